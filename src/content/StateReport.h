// The state of a running game as the headless driver reports it, in the game's own names.
#pragma once

#include <nlohmann/json.hpp>

namespace quillavo {

class GameSession;

// Reading the state takes the sounds played and alerts shown since the last report.
nlohmann::ordered_json StateReport(GameSession& session);

}  // namespace quillavo
