// GetReward: locks and claims.
#include "home/GetReward.h"

#include "app/AudioManager.h"
#include "app/SaveManager.h"
#include "app/Texts.h"
#include "engine/Engine.h"
#include "home/CatParent.h"
#include "home/RewardCanvas.h"
#include "home/RoomCanvas.h"
#include "home/RoomUIIcon.h"

namespace quillavo {

namespace {

// Sells one lasting reward for fish. When shown, a button whose reward is already claimed puts
// itself away; otherwise its lock follows the saved fish. A press checks lock, claim and price,
// takes the fish, grants the reward by number, then refreshes the cats, the counters and the
// sibling buttons before saving.
engine::GameObject* ChildNamed(engine::Transform& parent, const char* name) {
  for (int i = 0; i < parent.childCount(); ++i)
    if (parent.GetChild(i).gameObject().name == name) return &parent.GetChild(i).gameObject();
  return nullptr;
}

}  // namespace

void GetReward::Awake() {
  Lock();
}

engine::GameObject* GetReward::Lock() {
  // Looked up on first use and kept, so a Refresh from the panel does not depend on Awake having
  // run.
  if (!lockObj) lockObj = ChildNamed(transform(), "Lock");
  return lockObj.get();
}

int GetReward::n() const {
  // A button without a parent counts as number 0.
  return transform().parent() ? transform().GetSiblingIndex() : 0;
}

void GetReward::OnEnable() {
  SaveManager* save = SaveManager::instance.get();
  const int number = n();
  if (save && number < SaveManager::kRewardSlots && save->getRewards[number]) {
    gameObject().SetActive(false);
    return;
  }
  Refresh();
}

void GetReward::Refresh() {
  SaveManager* save = SaveManager::instance.get();
  if (!save) return;
  // With a price of 10, 9 fish show the lock and 10 hide it.
  if (engine::GameObject* lock = Lock()) lock->SetActive(save->fishAmount < needFish);
}

void GetReward::GetRewardButton() {
  SaveManager* save = SaveManager::instance.get();
  const int number = n();
  if (!save || number >= SaveManager::kRewardSlots) return;
  engine::GameObject* lock = Lock();
  if ((lock && lock->activeSelf()) || save->getRewards[number]) return;
  // The lock may be stale (shown before an earlier claim spent the fish): the price is
  // checked again, so the fish never go below zero.
  if (save->fishAmount < needFish) {
    Refresh();
    return;
  }
  save->getRewards[number] = true;
  // Paid before the refreshes below, which read the fish that are left: 12 fish at a price of 10
  // leave 2 for the other locks.
  save->fishAmount -= needFish;

  RoomCanvas* room = RoomCanvas::instance.get();
  switch (number) {
    // Numbers 1 and 5 give a pen, 3 and 7 a heart; the rest, such as 0 or 2, announce a cat.
    case 1:
    case 5:
      if (room) room->ShowDescText(Texts::Get("reward.gotPen"), 5);
      save->AddPens(1);
      break;
    case 3:
    case 7:
      if (room) room->ShowDescText(Texts::Get("reward.hpUp"), 5);
      save->AddMaxHP(1);
      break;
    default:
      if (AudioManager* audio = AudioManager::instance.get())
        audio->PlayEffect(EffectClips::Damage);
      if (room) room->ShowDescText(Texts::Get("reward.catCame"), 5);
      break;
  }
  if (CatParent* cats = CatParent::instance.get()) cats->EnableCat();
  if (RoomUIIcon* counters = roomUIIcon.get()) counters->Refresh();
  // Every other button's lock follows the fish that are left.
  if (engine::Transform* parent = transform().parent())
    if (RewardCanvas* panel = parent->gameObject().GetComponent<RewardCanvas>()) panel->Refresh();
  // Saved last, so the claim, the price and the pen or heart enter the record together.
  save->Save();
}

}  // namespace quillavo
