// RewardedRun: the run a watched rewarded advert pays into. The advert service sits in the app
// layer, below the run, so it knows the run only through this: the run's result panel is one,
// and hands itself to the advert service when its advert button asks for a video.
#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace quillavo {

class RewardedRun : public engine::Component {
 public:
  // The fish gathered in this run, paid once more by the advert.
  virtual int FishThisMap() const = 0;
  // The fish counter's icon, whose parent pulses as the fish come in; null when there is none.
  virtual engine::GameObject* FishIcon() const = 0;
  // Shows the new fish total.
  virtual void UpdateFish() = 0;
  // Leaves the run for the home room.
  virtual void GoToRoom() = 0;
};

}  // namespace quillavo
