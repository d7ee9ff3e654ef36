/*
 * Turns one fuzz input into command lines, decides line by line which of them the driver may see,
 * and checks the shape of what the driver answers. A target splits the input once, then passes
 * each line through StaysInSession with the same Allowance, so what one line spends is gone for
 * the lines after it. Lines let through are run, and their answers go to IsOneAnswerLine.
 */
#include "DriverLines.h"

#include <algorithm>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

namespace fuzz_support {

namespace {

// The operations that load a scene.
const std::set<std::string> kSceneLoads = {"SaveManager.LoadScene",   "ChooseItem.GoToStage",
                                           "FindItem.GoToRoom",       "FindItem.GetButton",
                                           "SettingCanvas.Exit",      "Intro.ReStart",
                                           "GameManager.ShowFindItem"};

// The operation that builds the stage's board anew.
constexpr const char* kBoardRebuild = "GameManager.GameStart";

}  // namespace

// A closing line feed adds no empty line: "a\n" gives just "a", while "\n\n" gives two empty
// lines.
std::vector<std::string> LinesOf(std::string_view input) {
  std::vector<std::string> lines;
  while (!input.empty()) {
    std::size_t end = input.find('\n');
    lines.emplace_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return lines;
}

bool StaysInSession(const std::string& line, Allowance& allowance) {
  int& framesLeft = allowance.frames;
  // The parser keeps its own stack, so any depth is safe to read here.
  nlohmann::json command = nlohmann::json::parse(line, nullptr, false);
  // Malformed lines must reach the driver, since its answer to them is under test; a failed parse
  // yields a discarded value, which is no object.
  if (!command.is_object()) return true;
  auto cmd = command.find("cmd");
  if (cmd == command.end() || !cmd->is_string()) return true;
  const std::string& name = cmd->get_ref<const std::string&>();
  if (name == "boot" || name == "screenshot" || name == "replay" || name == "record") return false;
  if (name == "state") return command.contains("only");
  if (name == "call") {
    auto op = command.find("op");
    if (op != command.end() && op->is_string()) {
      const std::string& opName = op->get_ref<const std::string&>();
      if (kSceneLoads.count(opName) > 0) return false;
      if (opName == kBoardRebuild) return allowance.boardRebuilds-- > 0;
    }
  }
  if (name == "frames") {
    auto n = command.find("n");
    if (n == command.end()) return framesLeft-- > 0;
    if (n->is_number_unsigned()) {
      // The count may stand below zero after refused single frames; cast unclamped, -1 would
      // become a huge number and let any request through.
      if (n->get<std::uint64_t>() > static_cast<std::uint64_t>(std::max(framesLeft, 0)))
        return false;
      framesLeft -= n->get<int>();
    } else if (n->is_number_integer()) {
      // Refused by the driver; one far below an int's range might be taken for many frames.
      return n->get<std::int64_t>() >= std::numeric_limits<int>::min();
    }
  }
  return true;
}

bool IsOneAnswerLine(const std::string& answer) {
  // The parser takes a line feed between tokens as white space, so it has to be looked for
  // separately.
  if (answer.find('\n') != std::string::npos) return false;
  nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
  if (!parsed.is_object()) return false;
  auto ok = parsed.find("ok");
  return ok != parsed.end() && ok->is_boolean();
}

}  // namespace fuzz_support
