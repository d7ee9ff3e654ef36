// HomeControls: the home room's bound operations.
#include "content/HomeControls.h"

#include <string>

#include "app/AudioManager.h"
#include "engine/Engine.h"
#include "home/ChooseItem.h"
#include "home/Exchange.h"
#include "home/GetReward.h"
#include "home/RewardCanvas.h"
#include "home/RoomCanvas.h"
#include "home/RoomUIIcon.h"
#include "home/SettingCanvas.h"
#include "home/eastegg.h"

namespace quillavo {

namespace {

// Connects operation names to the home room's components and panels. Awake registers a handler
// under each name, and the handler follows one of this component's references when the operation
// is called, so a reference set or changed after Awake still counts. Rows of buttons share one
// name and are told apart by the call's index, which At checks.
template <typename T>
T* At(std::vector<engine::Ref<T>>& list, int index) {
  // A negative index or one past the end gives null, as an empty reference does, so the caller
  // needs just one check.
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

void PlayPa() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(EffectClips::Pa);
}

}  // namespace

void HomeControls::Awake() {
  engine::Operations& ops = engine::Engine::Get().operations();
  // Handlers refer to this component's own fields and must not run after it is gone; its lifetime
  // token is registered with each.
  const std::shared_ptr<bool>& owner = lifetime();
  // A press handler of one component, reached through the reference the builder set.
  auto bind = [&](const char* name, auto& ref, auto method) {
    ops.Register(name, owner, [&ref, method](const engine::OperationCall&) {
      if (auto* target = ref.get()) (target->*method)();
    });
  };
  // The n-th of a row of buttons bound to one operation.
  auto bindIndexed = [&](const char* name, auto& list, auto method) {
    // With three rewards, index 2 presses the last and index 3 does nothing.
    ops.Register(name, owner, [&list, method](const engine::OperationCall& call) {
      if (auto* target = At(list, call.index)) (target->*method)();
    });
  };
  bindIndexed("GetReward.GetRewardButton", rewards, &GetReward::GetRewardButton);
  bindIndexed("ChooseItem.GoToStage", choices, &ChooseItem::GoToStage);
  bind("SettingCanvas.Sound", settings, &SettingCanvas::Sound);
  bind("SettingCanvas.ShareRoom", settings, &SettingCanvas::ShareRoom);
  bind("SettingCanvas.Exit", settings, &SettingCanvas::Exit);
  bind("RewardCanvas.Refresh", rewardCanvas, &RewardCanvas::Refresh);
  bind("RewardCanvas.Review", rewardCanvas, &RewardCanvas::Review);
  bind("RoomCanvas.Review", roomCanvas, &RoomCanvas::Review);
  bind("RoomUIIcon.Refresh", roomUIIcon, &RoomUIIcon::Refresh);
  bind("eastegg.plus", eastEgg, &eastegg::plus);
  bind("Exchange.ShowDesc", exchange, &Exchange::ShowDesc);

  // The room's own wiring of its panels; opening one clicks.
  auto panel = [&](const char* name, engine::Ref<engine::GameObject>& ref, bool shown) {
    // One handler shape serves both directions: shown is fixed at registration, so an open
    // operation called twice leaves the panel open rather than toggling it.
    ops.Register(name, owner, [&ref, shown](const engine::OperationCall&) {
      if (engine::GameObject* o = ref.get()) o->SetActive(shown);
      // Closing is silent here; opening plays the effect even when the panel reference is empty.
      if (shown) PlayPa();
    });
  };
  panel("Home.OpenSettings", settingPanel, true);
  panel("Home.CloseSettings", settingPanel, false);
  panel("Home.OpenRewards", rewardPanel, true);
  panel("Home.CloseRewards", rewardPanel, false);
  panel("Home.CloseRanking", rankingPanel, false);
  panel("Home.CloseChoose", choosePanel, false);
}

// Activates the cat if its reference is set; an empty one is skipped.
void HomeControls::Start() {
  if (engine::GameObject* cat = whiteCat.get()) cat->SetActive(true);
}

}  // namespace quillavo
