// ServicesPoll: the once-a-frame poll of the device services.
#include "app/ServicesPoll.h"

#include "engine/Engine.h"
#include "platform/Services.h"

namespace quillavo {

void ServicesPoll::Update() {
  // The first scene's second service object lives one frame before it goes: one poll a frame.
  if (gameObject().destroyPending()) return;
  if (platform::Services* services = platform::Services::Current())
    services->Poll(engine::Time::unscaledDeltaTime());
}

}  // namespace quillavo
