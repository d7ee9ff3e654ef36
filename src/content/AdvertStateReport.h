// The rewarded-advert service's part of the driver's state report.
#pragma once

#include <nlohmann/json.hpp>

namespace platform {
class Adverts;
}

namespace quillavo {

// {"initialised", "ready", "showing", "secondsLeft"}.
nlohmann::ordered_json AdvertsState(const platform::Adverts& adverts);

}  // namespace quillavo
