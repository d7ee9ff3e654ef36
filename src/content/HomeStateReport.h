// The home room's section of the headless driver's state report.
#pragma once

#include <nlohmann/json.hpp>

namespace quillavo {

// The "home" section: the furniture, the cats, the ghost, the room's texts, counters, rewards
// and stage choices, in the game's own names. Null when no home room is running.
nlohmann::ordered_json HomeState();

}  // namespace quillavo
