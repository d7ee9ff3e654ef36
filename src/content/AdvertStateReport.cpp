// The advert service's state as the driver reports it.
#include "content/AdvertStateReport.h"

#include "platform/Adverts.h"

namespace quillavo {

nlohmann::ordered_json AdvertsState(const platform::Adverts& adverts) {
  return {{"initialised", adverts.initialised()},
          {"ready", adverts.IsReady()},
          {"showing", adverts.showing()},
          {"secondsLeft", adverts.secondsLeft()}};
}

}  // namespace quillavo
