// The headless driver's commands and its state report.
#include "main/SimDriver.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "app/SaveManager.h"
#include "board/BoardGeometry.h"
#include "content/GameSession.h"
#include "content/StateReport.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/JsonDepth.h"
#include "engine/JsonNumber.h"
#include "engine/Renderer.h"
#include "platform/Services.h"

namespace quillavo {

namespace {

constexpr std::size_t kMaxLineBytes = 1 << 20;
// Ten minutes of game time: an answer comes within seconds even under the sanitizers, so a
// tool's timeouts stay meaningful; longer runs are several commands.
constexpr int kMaxFramesPerCommand = 60 * 60 * 10;
// A screen point lies within a million reference pixels of the screen (far off it is still a
// point: a finger outside the window); a cell within as many cells of the board.
constexpr float kMaxScreenCoordinate = 1'000'000.0f;
constexpr int kMaxCellCoordinate = 1'000'000;
// Which of the controls bound to one operation a call presses: the first up to this many.
constexpr int kMaxOperationIndex = 1'000'000;

nlohmann::ordered_json Error(const std::string& message) {
  return {{"ok", false}, {"error", message}};
}

nlohmann::ordered_json Ok() {
  return {{"ok", true}};
}

// A screen point in the 1280 x 800 reference from the command's x/y, a board cell or a world
// point; cells and world points are seen through the main camera.
std::optional<engine::Vector2> PointOf(const nlohmann::ordered_json& c, std::string& error) {
  std::optional<engine::Vector3> world;
  if (c.contains("cell")) {
    const auto& cell = c["cell"];
    std::optional<int> x, y;
    if (cell.is_array() && cell.size() == 2) {
      x = engine::WholeNumberIn<int>(cell[0], -kMaxCellCoordinate, kMaxCellCoordinate);
      y = engine::WholeNumberIn<int>(cell[1], -kMaxCellCoordinate, kMaxCellCoordinate);
    }
    if (!x || !y) {
      error = "cell must be [x, y] with whole numbers";
      return std::nullopt;
    }
    world = CellPosition(*x, *y);
  } else if (c.contains("world")) {
    const auto& at = c["world"];
    std::optional<float> x, y;
    if (at.is_array() && at.size() == 2) {
      x = engine::FiniteFloatWithin(at[0], kMaxScreenCoordinate);
      y = engine::FiniteFloatWithin(at[1], kMaxScreenCoordinate);
    }
    if (!x || !y) {
      error = "world must be [x, y] with numbers";
      return std::nullopt;
    }
    world = engine::Vector3{*x, *y, 0};
  }
  if (world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
      error = "no camera to see a cell or a world point through";
      return std::nullopt;
    }
    return cam->WorldToScreenPoint(*world);
  }
  if (c.contains("x") && c.contains("y")) {
    const auto x = engine::FiniteFloatWithin(c["x"], kMaxScreenCoordinate);
    const auto y = engine::FiniteFloatWithin(c["y"], kMaxScreenCoordinate);
    if (x && y) return engine::Vector2{*x, *y};
    error = "x and y must be numbers from -1000000 to 1000000";
    return std::nullopt;
  }
  error = "give x and y in screen pixels, a cell [x, y] or a world point [x, y]";
  return std::nullopt;
}

// Applies {name: value} as the command line would: a text as it is, a whole number or a switch
// as written. An unknown name or a value its setting refuses stops it.
bool ApplySettings(const nlohmann::ordered_json& given, platform::Settings& settings,
                   std::string& error) {
  if (!given.is_object()) {
    error = "settings must be an object of {name: value}";
    return false;
  }
  for (const auto& [name, value] : given.items()) {
    std::string text;
    if (value.is_string())
      text = value.get<std::string>();
    else if (value.is_boolean())
      text = value.get<bool>() ? "true" : "false";
    else if (value.is_number_integer())
      text = value.dump();
    else {
      error = "the value of setting " + name + " must be a text, a whole number or true/false";
      return false;
    }
    if (!settings.Set(name, text)) {
      // The value is not repeated: it may carry a secret.
      error = "unknown setting or unsuitable value: " + name;
      return false;
    }
  }
  return true;
}

// A driver makes at most the save file itself: its folder must be there already, as no folder
// path from outside is created.
bool SaveFolderExists(const std::string& savePath) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(savePath).parent_path();
  if (folder.empty()) return true;  // the working folder
  return std::filesystem::is_directory(folder, ec);
}

}  // namespace

SimDriver::SimDriver() = default;
SimDriver::~SimDriver() = default;

std::string SimDriver::HandleLine(const std::string& line, bool& quit) {
  json answer;
  if (line.size() > kMaxLineBytes) {
    answer = Error("line too long");
  } else if (!engine::NestsWithin(line, engine::kMaxJsonDepth)) {
    answer = Error("the line nests deeper than " + std::to_string(engine::kMaxJsonDepth));
  } else {
    json command = engine::ParseWithinDepth<json>(line);
    if (command.is_discarded()) {
      answer = Error("not a JSON object");
    } else if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) {
      answer = Error("a command is an object with a \"cmd\" text");
    } else {
      answer = Dispatch(command, quit);
      replay_.AfterCommand(command, answer);
    }
  }
  // An answer comes once what its command saved is on disk, so a tool that kills the driver
  // after an answer finds the store as the game left it.
  if (session_) session_->services().saveStore().Flush();
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

SimDriver::json SimDriver::Dispatch(const json& c, bool& quit) {
  const std::string cmd = c["cmd"].get<std::string>();
  if (cmd == "quit") {
    quit = true;
    return Ok();
  }
  if (cmd == "boot") return Boot(c);
  if (cmd == "replay") return replay_.Replay(c, session_);
  if (!session_) return Error("not booted: send boot first");
  if (cmd == "frames") return Frames(c);
  if (cmd == "pointer") return Pointer(c);
  if (cmd == "key") return Key(c);
  if (cmd == "call") return Call(c);
  if (cmd == "drag") return Drag(c);
  if (cmd == "set") return Set(c);
  if (cmd == "state") return State(c);
  if (cmd == "screenshot") return Screenshot(c);
  return Error("unknown command: " + cmd);
}

SimDriver::json SimDriver::Boot(const json& c) {
  SessionOptions options;
  options.headless = true;
  options.temporarySave = true;
  if (c.contains("seed")) {
    const auto seed = engine::WholeNumberIn<std::uint64_t>(c["seed"]);
    if (!seed) return Error("seed must be a whole number from 0 to 18446744073709551615");
    options.seed = *seed;
  }
  if (c.contains("lang")) {
    if (!c["lang"].is_string()) return Error("lang must be a language code such as \"ko\"");
    options.deviceLanguage = c["lang"].get<std::string>();
  }
  if (c.contains("save")) {
    if (!c["save"].is_string()) return Error("save must be a path");
    options.savePath = c["save"].get<std::string>();
  }
  if (c.contains("settings")) {
    std::string error;
    if (!ApplySettings(c["settings"], options.settings, error)) return Error(error);
  }
  const std::string savePath =
      options.savePath.empty() ? options.settings.savePath() : options.savePath;
  if (!savePath.empty() && !SaveFolderExists(savePath))
    return Error("the folder of the save path does not exist: " + savePath);
  std::string scene;
  if (c.contains("scene")) {
    if (!c["scene"].is_string()) return Error("scene must be \"Home\" or \"MineSweeper\"");
    scene = c["scene"].get<std::string>();
  }
  std::optional<int> level, findItem;
  if (c.contains("level")) {
    // Only the stages a player can choose (piece i of the catalogue starts stage i): a harder
    // one's board would outgrow the cell pool.
    level = engine::WholeNumberIn<int>(c["level"], 0, kHighestStage);
    if (!level)
      return Error("level must be a stage level from 0 to " + std::to_string(kHighestStage));
  }
  if (c.contains("findItemNumber")) {
    findItem = engine::WholeNumberIn<int>(c["findItemNumber"], 0, 15);
    if (!findItem) return Error("findItemNumber must be a catalogue index from 0 to 15");
  }
  if (std::string why = SimReplay::CheckBoot(c); !why.empty()) return Error(why);
  replay_.Stop();
  session_.reset();
  auto session = std::make_unique<GameSession>(options);
  replay_.BeforeStart(c, *session);
  if (!session->Start()) return Error("the game could not start");
  if (!scene.empty() && !session->Enter(scene, level, findItem))
    return Error("unknown scene: " + scene);
  session_ = std::move(session);
  if (std::string why = replay_.AfterBoot(c, *session_); !why.empty()) {
    session_.reset();
    return Error(why);
  }
  json answer = Ok();
  answer["scene"] = session_->engine().activeScene().name();
  answer["savePath"] = session_->savePath();
  return answer;
}

SimDriver::json SimDriver::Frames(const json& c) {
  int n = 1;
  if (c.contains("n")) {
    const auto given = engine::WholeNumberIn<int>(c["n"], 0, kMaxFramesPerCommand);
    if (!given)
      return Error("n must be a whole number from 0 to " + std::to_string(kMaxFramesPerCommand));
    n = *given;
  }
  engine::Engine& engine = session_->engine();
  // A game that has asked to end runs no more frames, as the window would have closed; the
  // driver stays to answer, so that a test can read what the game left behind.
  for (int i = 0; i < n && !engine.screen().quitRequested; ++i) engine.Step();
  json answer = Ok();
  answer["frame"] = engine.frameCount();
  if (engine.screen().quitRequested) answer["exited"] = true;
  return answer;
}

SimDriver::json SimDriver::Pointer(const json& c) {
  if (!c.contains("action") || !c["action"].is_string())
    return Error("action must be \"down\", \"move\" or \"up\"");
  std::string action = c["action"].get<std::string>();
  engine::PointerAction kind;
  if (action == "down")
    kind = engine::PointerAction::Down;
  else if (action == "move")
    kind = engine::PointerAction::Move;
  else if (action == "up")
    kind = engine::PointerAction::Up;
  else
    return Error("action must be \"down\", \"move\" or \"up\"");
  std::string error;
  auto point = PointOf(c, error);
  if (!point) return Error(error);
  session_->engine().input().PushPointer(kind, *point);
  json answer = Ok();
  answer["x"] = point->x;
  answer["y"] = point->y;
  return answer;
}

SimDriver::json SimDriver::Key(const json& c) {
  if (!c.contains("key") || c["key"] != "back") return Error("the only key is \"back\"");
  session_->engine().input().PushBack();
  return Ok();
}

SimDriver::json SimDriver::Call(const json& c) {
  if (!c.contains("op") || !c["op"].is_string()) return Error("op must name an operation");
  engine::OperationCall call;
  if (c.contains("index")) {
    const auto index = engine::WholeNumberIn<int>(c["index"], 0, kMaxOperationIndex);
    if (!index)
      return Error("index must be a whole number from 0 to " + std::to_string(kMaxOperationIndex));
    call.index = *index;
  }
  // The line's nesting was checked before it was parsed, so the arguments copy safely.
  if (c.contains("args")) call.args = nlohmann::json::parse(c["args"].dump());
  std::string op = c["op"].get<std::string>();
  std::string refusal;
  switch (session_->engine().operations().Call(op, call, refusal)) {
    case engine::CallOutcome::NoSuchOperation:
      return Error("no such operation: " + op);
    case engine::CallOutcome::Refused:
      return Error(op + ": " + refusal);
    case engine::CallOutcome::Done:
      break;
  }
  return Ok();
}

SimDriver::json SimDriver::Drag(const json& c) {
  if (!c.contains("icon") || !c["icon"].is_string())
    return Error("icon must be \"flag\", \"catflag\" or \"bomb\"");
  std::string icon = c["icon"].get<std::string>();
  if (icon != "flag" && icon != "catflag" && icon != "bomb")
    return Error("icon must be \"flag\", \"catflag\" or \"bomb\"");
  std::string error;
  auto point = PointOf(c, error);
  if (!point) return Error(error);
  if (!session_->Drag(icon, *point, error)) return Error(error);
  return Ok();
}

SimDriver::json SimDriver::Set(const json& c) {
  std::string error;
  if (c.contains("fields")) {
    if (c.contains("field") || c.contains("value"))
      return Error("give field and value, or fields, not both");
    if (!session_->SetFields(c["fields"], error)) return Error(error);
    return Ok();
  }
  if (!c.contains("field") || !c["field"].is_string()) return Error("field must be named");
  if (!c.contains("value")) return Error("value is missing");
  if (!session_->SetField(c["field"].get<std::string>(), c["value"], error)) return Error(error);
  return Ok();
}

SimDriver::json SimDriver::State(const json& c) {
  json answer = Ok();
  if (!c.contains("only")) {
    answer.update(StateReport(*session_));
    return answer;
  }
  if (!c["only"].is_array()) return Error("only must list the sections to report");
  std::set<std::string> only;
  for (const json& section : c["only"]) {
    if (!section.is_string()) return Error("only must list the sections to report");
    only.insert(section.get<std::string>());
  }
  answer.update(StateReport(*session_, &only));
  return answer;
}

SimDriver::json SimDriver::Screenshot(const json& c) {
  if (!c.contains("path") || !c["path"].is_string()) return Error("path must name a PNG file");
  std::string path = c["path"].get<std::string>();
  if (!session_->engine().renderer().SaveScreenshot(path))
    return Error("the screenshot could not be written to " + path);
  json answer = Ok();
  answer["path"] = path;
  return answer;
}

}  // namespace quillavo
