// The ranking board's and the object store's sections of the headless driver's state report.
#pragma once

#include <nlohmann/json.hpp>

namespace platform {
class Services;
}

namespace quillavo {

// The "ranking" section: the texts of the board's rows and of the player's own row, the
// nickname field's text, and the network requests made lately (addresses with their secrets
// hidden). Null when no ranking board is running.
nlohmann::ordered_json RankingState(platform::Services& services);

// The "uploads" section: the object store's uploads made lately, oldest first.
nlohmann::ordered_json UploadsState(platform::Services& services);

}  // namespace quillavo
