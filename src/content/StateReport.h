// The state of a running game as the headless driver reports it, in the game's own names.
#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace quillavo {

class GameSession;

// Reading the state takes the sounds played and alerts shown since the last report; shares
// are every share so far. With `only`, just the named sections are reported ("scene", "frame",
// "time", "timeScale" and "exited" always are): a bot that polls the hero's cell need not read
// a whole board each time. Sounds and alerts left out stay to be reported later.
nlohmann::ordered_json StateReport(GameSession& session,
                                   const std::set<std::string>* only = nullptr);

}  // namespace quillavo
