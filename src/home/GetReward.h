// GetReward: one of the eight buttons of the reward panel. Each trades fish for something that
// lasts: a cat that comes to live in the room, a pen or a heart. Its place among its siblings
// is its reward number.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace quillavo {

class RoomUIIcon;

class GetReward : public engine::Component {
 public:
  // The price in fish.
  int needFish = 0;
  // The child named "Lock": shown while the player cannot pay.
  engine::Ref<engine::GameObject> lockObj;
  engine::Ref<RoomUIIcon> roomUIIcon;

  void Awake() override;
  void OnEnable() override;

  // Shows the lock exactly when the saved fish do not pay the price.
  void Refresh();
  void GetRewardButton();

  // The reward number: the button's place among its siblings.
  int n() const;

 private:
  engine::GameObject* Lock();
};

}  // namespace quillavo
