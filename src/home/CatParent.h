// CatParent: the parent of the four cats that come to live in the room as rewards; it shows
// exactly those the player has earned.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace quillavo {

class CatParent : public engine::Component {
 public:
  static engine::Ref<CatParent> instance;

  engine::Ref<engine::GameObject> black;
  engine::Ref<engine::GameObject> calico;
  engine::Ref<engine::GameObject> glay;
  engine::Ref<engine::GameObject> tabby;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  // Shows or hides the four reward cats from the claimed rewards.
  void EnableCat();
};

}  // namespace quillavo
