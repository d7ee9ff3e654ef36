// The headless driver: runs the game without a window and speaks JSON Lines, one command per
// input line and one answer per line. Frames advance only when asked, each of exactly 1/60 s.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "main/SimReplay.h"

namespace quillavo {

class GameSession;

class SimDriver {
 public:
  SimDriver();
  ~SimDriver();

  // Answers one input line. Sets `quit` when the line asked to end.
  std::string HandleLine(const std::string& line, bool& quit);

 private:
  using json = nlohmann::ordered_json;
  json Dispatch(const json& command, bool& quit);
  json Boot(const json& command);
  json Frames(const json& command);
  json Pointer(const json& command);
  json Key(const json& command);
  json Call(const json& command);
  json Drag(const json& command);
  json Set(const json& command);
  json State(const json& c);
  json Screenshot(const json& command);

  std::unique_ptr<GameSession> session_;
  // After the session: a recording ends before its session goes.
  SimReplay replay_;
};

}  // namespace quillavo
