// HomeCat: one of the cats living in the room. When shown it takes a spot (a table top or free
// floor) and plays an idle animation every 20 to 29 seconds; a touch on it makes it the hero
// of the next run and opens the choice of the run's target.
#pragma once

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace quillavo {

class HomeCat : public engine::Component {
 public:
  engine::Ref<engine::Animator> ani;
  // 0 white, 1 black, 2 calico, 3 gray, 4 tabby: the coat the hero wears in the dungeon.
  int num = 0;
  // The choose-a-target panel.
  engine::Ref<engine::GameObject> ChooseItem;

  // The floor area a cat may sit on.
  static constexpr float kFloorHalfWidth = 1.8f;
  static constexpr float kFloorHalfHeight = 0.9f;
  // Floor spots drawn before a cat settles for the last one (a room crammed with furniture
  // may have no free spot at all).
  static constexpr int kMaxFloorDraws = 200;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  void SetPosition();
  void RandomAnimation();
  // The num of the cat under a screen point, or -1.
  static int GetCatNumber(engine::Vector2 screen);

  // Where the cat sits now: on a table top or on the floor.
  bool onTable() const { return onTable_; }

 private:
  bool FloorSpotFree(engine::Vector2 spot) const;
  bool onTable_ = false;
};

}  // namespace quillavo
