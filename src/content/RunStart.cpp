// A run's start: taken from a session, kept in a replay's header, and started again.
#include "content/RunStart.h"

#include "app/SaveManager.h"
#include "board/BoardGeometry.h"
#include "content/GameSession.h"
#include "engine/Engine.h"
#include "platform/Services.h"

namespace quillavo {

namespace {

using json = nlohmann::ordered_json;

// The settings a run's play depends on: the language the texts are in and whether adverts can
// be watched. Addresses, folders and the seed (kept on its own) are not among them: a replay
// takes the network's answers from its file, whatever the address.
constexpr const char* kGameSettings[] = {"language", "adverts"};

// The records SaveManager reads when the game starts.
constexpr const char* kSaveKeys[] = {SaveManager::kRecordKey, SaveManager::kFoundKey};

// A whole number from lo to hi at `key`, when there is one; false when it is there but is not.
bool OptionalWhole(const json& start, const char* key, int lo, int hi, std::optional<int>& out) {
  // A missing key is no error: `out` stays empty, which later means that no choice was recorded.
  if (!start.contains(key)) return true;
  const json& v = start[key];
  // Turns away strings, null and fractions, and also 1.0, which JSON reads as a floating-point
  // number.
  if (!v.is_number_integer()) return false;
  // The library keeps unsigned and signed whole numbers apart. A huge unsigned value read as
  // signed could wrap round, 18446744073709551615 to -1, so it is compared unsigned. That branch
  // does not test `lo` and casts `hi`, so callers must keep `lo` at 0 or below and `hi` at 0 or
  // above.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                             : (v.get<std::int64_t>() < lo || v.get<std::int64_t>() > hi))
    return false;
  out = static_cast<int>(v.get<std::int64_t>());
  return true;
}

}  // namespace

// A setting without a value is left out rather than kept as an empty string, so StartAgain leaves
// it unset too.
std::map<std::string, std::string> GameSettings(const platform::Settings& settings) {
  std::map<std::string, std::string> kept;
  for (const char* key : kGameSettings)
    if (auto value = settings.Get(key)) kept[key] = *value;
  return kept;
}

// A key the store has no bytes for is left out, so a first run's missing save stays missing when
// the run is started again.
std::map<std::string, std::string> SaveRecordsOf(GameSession& session) {
  std::map<std::string, std::string> records;
  platform::SaveStore& store = session.services().saveStore();
  for (const char* key : kSaveKeys)
    if (auto bytes = store.Load(key)) records[key] = *bytes;
  return records;
}

// The scene and stage choices are written only when set, which ReadRunStart reads back as empty.
// The settings and save objects are written even when they hold nothing. The seed is not here,
// because the header has its own field for it.
json StartObject(const RunStart& start) {
  json out = json::object();
  out["lang"] = start.deviceLanguage;
  json settings = json::object();
  for (const auto& [key, value] : start.settings) settings[key] = value;
  out["settings"] = settings;
  if (start.scene) out["scene"] = *start.scene;
  if (start.level) out["level"] = *start.level;
  if (start.findItemNumber) out["findItemNumber"] = *start.findItemNumber;
  json save = json::object();
  for (const auto& [key, bytes] : start.saveRecords) save[key] = bytes;
  out["save"] = save;
  return out;
}

std::optional<RunStart> ReadRunStart(const engine::ReplayHeader& header, std::string& error) {
  RunStart start;
  start.seed = header.seed;
  const json& s = header.start;
  auto refuse = [&](const std::string& why) -> std::optional<RunStart> {
    error = "line 1: " + why;
    return std::nullopt;
  };
  if (s.contains("lang")) {
    if (!s["lang"].is_string()) return refuse("the start's lang must be a language code");
    start.deviceLanguage = s["lang"].get<std::string>();
  }
  if (s.contains("settings")) {
    if (!s["settings"].is_object()) return refuse("the start's settings must be an object");
    // A scratch object, used only to learn from Set whether a value is accepted. StartAgain later
    // sets the same values without testing the result, so a bad one has to be caught here.
    platform::Settings check;
    for (const auto& [key, value] : s["settings"].items()) {
      bool known = false;
      for (const char* game : kGameSettings) known = known || key == game;
      if (!known || !value.is_string() || !check.Set(key, value.get<std::string>()))
        return refuse("the start's setting " + key + " is not one a run is started with");
      start.settings[key] = value.get<std::string>();
    }
  }
  if (s.contains("scene")) {
    if (!s["scene"].is_string()) return refuse("the start's scene must be a scene's name");
    start.scene = s["scene"].get<std::string>();
  }
  // Both ends are allowed, so 0 and kHighestStage pass, and -1 is refused.
  if (!OptionalWhole(s, "level", 0, kHighestStage, start.level))
    return refuse("the start's level must be a stage level from 0 to " +
                  std::to_string(kHighestStage));
  if (!OptionalWhole(s, "findItemNumber", 0, 15, start.findItemNumber))
    return refuse("the start's findItemNumber must be a catalogue index from 0 to 15");
  if (s.contains("save")) {
    if (!s["save"].is_object()) return refuse("the start's save must be an object of records");
    for (const auto& [key, bytes] : s["save"].items()) {
      // Only the keys that SaveRecordsOf collects may come back, so a header cannot put other
      // records into the store.
      bool known = false;
      for (const char* saved : kSaveKeys) known = known || key == saved;
      if (!known || !bytes.is_string())
        return refuse("the start's save holds an unknown record: " + key);
      start.saveRecords[key] = bytes.get<std::string>();
    }
  }
  return start;
}

// The order matters: options before the session is made, the network's replay mode and the save
// records before Start, and the scene after it. Each early return destroys the half-made session
// through its unique_ptr.
std::unique_ptr<GameSession> StartAgain(const RunStart& start, bool headless, std::string& error) {
  SessionOptions options;
  options.headless = headless;
  options.temporarySave = true;
  options.seed = start.seed;
  options.deviceLanguage = start.deviceLanguage;
  for (const auto& [key, value] : start.settings) options.settings.Set(key, value);
  auto session = std::make_unique<GameSession>(std::move(options));
  platform::Services& services = session->services();
  // Switched before Start, so that requests made during start-up also wait for the recorded
  // outcomes.
  services.http().ReplayOutcomes();
  // Stored before Start because the game reads these records as it starts; put in later, they
  // would come too late for that reading.
  for (const auto& [key, bytes] : start.saveRecords) {
    if (!services.saveStore().Store(key, bytes)) {
      error = "the recorded save could not be put in a temporary store";
      return nullptr;
    }
  }
  if (!session->Start()) {
    error = "the game could not start";
    return nullptr;
  }
  // The stage choice counts only together with a scene: without one, level and findItemNumber are
  // not used and the session stays where Start left it. ReadRunStart checked only that the scene
  // is a string, so an unknown name first shows here.
  if (start.scene && !session->Enter(*start.scene, start.level, start.findItemNumber)) {
    error = "line 1: the start's scene is unknown: " + *start.scene;
    return nullptr;
  }
  return session;
}

}  // namespace quillavo
