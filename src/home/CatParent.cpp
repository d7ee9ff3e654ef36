// CatParent: which reward cats live in the room.
#include "home/CatParent.h"

#include "app/SaveManager.h"
#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace quillavo {

// Shows or hides the room's cats by the reward flags in the SaveManager, once at Start and again
// whenever EnableCat is called. Without a SaveManager the cats stay as the scene set them.
engine::Ref<CatParent> CatParent::instance;

void CatParent::Awake() {
  if (!engine::ClaimInstance(instance, *this)) return;
}

void CatParent::OnDestroy() {
  engine::ReleaseInstance(instance, *this);
}

void CatParent::Start() {
  EnableCat();
}

void CatParent::EnableCat() {
  SaveManager* save = SaveManager::instance.get();
  if (!save) return;
  auto show = [](engine::Ref<engine::GameObject>& cat, bool earned) {
    if (engine::GameObject* o = cat.get()) o->SetActive(earned);
  };
  // The cats belong to the even entries 0, 2, 4 and 6, so getRewards must hold at least seven.
  show(black, save->getRewards[0]);
  show(calico, save->getRewards[2]);
  show(glay, save->getRewards[4]);
  show(tabby, save->getRewards[6]);
}

}  // namespace quillavo
