// Recording a driven session and replaying a recorded run headless.
#include "main/SimReplay.h"

#include <set>

#include "content/GameSession.h"
#include "content/RunPlayback.h"
#include "content/RunStart.h"
#include "content/StateReport.h"
#include "engine/Engine.h"
#include "platform/Device.h"
#include "platform/Services.h"

namespace quillavo {

namespace {

nlohmann::ordered_json Error(const std::string& message) {
  return {{"ok", false}, {"error", message}};
}

}  // namespace

// Boot calls this before it ends the old recording and session, so an unsuitable "record" leaves
// the running game untouched. Only type and emptiness are checked here; a file that cannot be
// written shows up in AfterBoot.
std::string SimReplay::CheckBoot(const json& boot) {
  if (boot.contains("record") &&
      (!boot["record"].is_string() || boot["record"].get<std::string>().empty()))
    return "record must be the path of the replay file to write";
  return {};
}

// Clearing first keeps a failed earlier boot's records out of this one. The copy is taken before
// GameSession::Start, so it holds the save as it was before the game ran.
void SimReplay::BeforeStart(const json& boot, GameSession& session) {
  recorder_.reset();
  saveAtStart_.clear();
  if (boot.contains("record")) saveAtStart_ = SaveRecordsOf(session);
}

std::string SimReplay::AfterBoot(const json& boot, GameSession& session) {
  if (!boot.contains("record")) return {};
  // The boot's own options, as it took them: it has checked them already.
  RunStart start;
  // Read back from the engine because "seed" is optional in the command.
  start.seed = session.engine().config().seed;
  start.deviceLanguage =
      boot.contains("lang") ? boot["lang"].get<std::string>() : platform::Device::SystemLanguage();
  if (start.deviceLanguage.empty()) start.deviceLanguage = "en";
  start.settings = GameSettings(session.services().settings());
  if (boot.contains("scene")) start.scene = boot["scene"].get<std::string>();
  // Boot uses level and findItemNumber only to enter a scene, so without one they did not shape
  // the run.
  if (start.scene && boot.contains("level")) start.level = boot["level"].get<int>();
  if (start.scene && boot.contains("findItemNumber"))
    start.findItemNumber = boot["findItemNumber"].get<int>();
  start.saveRecords = std::move(saveAtStart_);
  auto recorder = std::make_unique<RunRecorder>(session, start, "driver");
  std::string error;
  // The recorder stays local until its file is accepted: on failure recorder_ remains null and
  // Boot drops the session as well.
  if (!recorder->AddFile(boot["record"].get<std::string>(), error)) return error;
  recorder_ = std::move(recorder);
  return {};
}

void SimReplay::AfterCommand(const json& c, const json& answer) {
  if (!recorder_ || !answer.is_object() || answer.value("ok", false) != true) return;
  const std::string cmd = c["cmd"].get<std::string>();
  if (cmd == "call") {
    // A missing index counts as 0 and missing args as null. Dumping and parsing turns the ordered
    // JSON into the plain type.
    recorder_->Called(
        c["op"].get<std::string>(), c.value("index", 0),
        c.contains("args") ? nlohmann::json::parse(c["args"].dump()) : nlohmann::json());
  } else if (cmd == "set") {
    if (c.contains("fields"))
      recorder_->SetMany(c["fields"]);
    else
      recorder_->SetOne(c["field"].get<std::string>(), c["value"]);
  }
  // Runs for each accepted command: "frames" writes nothing above, so only this call notes how far
  // it ran.
  recorder_->Reached();
}

SimReplay::json SimReplay::Replay(const json& c, std::unique_ptr<GameSession>& session) {
  if (!c.contains("path") || !c["path"].is_string()) return Error("path must name a replay file");
  std::optional<long long> until;
  if (c.contains("until")) {
    // Refuses -1 and 2.5 alike, and compares unsigned before the cast so that a huge number cannot
    // turn negative.
    if (!c["until"].is_number_unsigned() ||
        c["until"].get<std::uint64_t>() > static_cast<std::uint64_t>(engine::kMaxReplayFrame))
      return Error("until must be a frame number from 0");
    until = static_cast<long long>(c["until"].get<std::uint64_t>());
  }
  long long every = 0;
  if (c.contains("every")) {
    if (!c["every"].is_number_unsigned() || c["every"].get<std::uint64_t>() < 1 ||
        c["every"].get<std::uint64_t>() > static_cast<std::uint64_t>(engine::kMaxReplayFrame))
      return Error("every must be a number of frames from 1");
    every = static_cast<long long>(c["every"].get<std::uint64_t>());
  }
  std::set<std::string> only;
  if (c.contains("only")) {
    if (!c["only"].is_array()) return Error("only must list the sections to report");
    for (const json& section : c["only"]) {
      if (!section.is_string()) return Error("only must list the sections to report");
      only.insert(section.get<std::string>());
    }
  }
  // The driver's session goes first: two games never run at once.
  recorder_.reset();
  // From here the old game is gone even if the file fails to load; session then stays null and
  // commands such as "frames" are refused until a boot or replay succeeds.
  session.reset();
  std::string error;
  std::optional<LoadedRun> run = LoadRun(c["path"].get<std::string>(), true, error);
  if (!run) return Error(error);
  // Presence decides, not content: "only": [] still passes a set, while leaving it out passes
  // null.
  const std::set<std::string>* sections = c.contains("only") ? &only : nullptr;
  json states = json::array();
  GameSession& played = *run->session;
  // With every 60, frame 120 is reported (120 % 60 is 0) and frame 130 is not. Testing every > 0
  // first avoids a division by zero.
  run->playback->PlayTo(until, [&] {
    if (every > 0 && played.engine().frameCount() % every == 0)
      states.push_back(StateReport(played, sections));
  });
  // Moving the pointer leaves the game object in place, so the playback can still be asked about
  // it below. A diverged run is handed over too, open to further commands.
  session = std::move(run->session);
  const bool diverged = !run->playback->divergence().empty();
  json answer = diverged ? Error(run->playback->divergence()) : json{{"ok", true}};
  if (run->playback->replay().cutShort) answer["cutShort"] = true;
  if (every > 0) answer["states"] = std::move(states);
  if (diverged)
    answer["frame"] = session->engine().frameCount();
  else
    answer.update(StateReport(*session, sections));  // the frame is in it
  return answer;
}

}  // namespace quillavo
