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

template <typename T>
T* At(std::vector<engine::Ref<T>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

void PlayPa() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(EffectClips::Pa);
}

}  // namespace

void HomeControls::Awake() {
  engine::Operations& ops = engine::Engine::Get().operations();
  auto bind = [&](const std::string& name, std::function<void(const engine::OperationCall&)> fn) {
    ops.Register(name, lifetime(), std::move(fn));
  };
  bind("GetReward.GetRewardButton", [this](const engine::OperationCall& call) {
    if (GetReward* reward = At(rewards, call.index)) reward->GetRewardButton();
  });
  bind("ChooseItem.GoToStage", [this](const engine::OperationCall& call) {
    if (ChooseItem* choice = At(choices, call.index)) choice->GoToStage();
  });
  bind("SettingCanvas.Sound", [this](const engine::OperationCall&) {
    if (SettingCanvas* s = settings.get()) s->Sound();
  });
  bind("SettingCanvas.ShareRoom", [this](const engine::OperationCall&) {
    if (SettingCanvas* s = settings.get()) s->ShareRoom();
  });
  bind("SettingCanvas.Exit", [this](const engine::OperationCall&) {
    if (SettingCanvas* s = settings.get()) s->Exit();
  });
  bind("RewardCanvas.Refresh", [this](const engine::OperationCall&) {
    if (RewardCanvas* r = rewardCanvas.get()) r->Refresh();
  });
  bind("RewardCanvas.Review", [this](const engine::OperationCall&) {
    if (RewardCanvas* r = rewardCanvas.get()) r->Review();
  });
  bind("RoomCanvas.Review", [this](const engine::OperationCall&) {
    if (RoomCanvas* r = roomCanvas.get()) r->Review();
  });
  bind("RoomUIIcon.Refresh", [this](const engine::OperationCall&) {
    if (RoomUIIcon* r = roomUIIcon.get()) r->Refresh();
  });
  bind("eastegg.plus", [this](const engine::OperationCall&) {
    if (eastegg* e = eastEgg.get()) e->plus();
  });
  bind("Exchange.ShowDesc", [this](const engine::OperationCall&) {
    if (Exchange* e = exchange.get()) e->ShowDesc();
  });

  // The room's own wiring of its panels.
  auto show = [](engine::Ref<engine::GameObject>& panel, bool shown) {
    if (engine::GameObject* o = panel.get()) o->SetActive(shown);
  };
  bind("Home.OpenSettings", [this, show](const engine::OperationCall&) {
    show(settingPanel, true);
    PlayPa();
  });
  bind("Home.CloseSettings",
       [this, show](const engine::OperationCall&) { show(settingPanel, false); });
  bind("Home.OpenRewards", [this, show](const engine::OperationCall&) {
    show(rewardPanel, true);
    PlayPa();
  });
  bind("Home.CloseRewards",
       [this, show](const engine::OperationCall&) { show(rewardPanel, false); });
  bind("Home.CloseRanking",
       [this, show](const engine::OperationCall&) { show(rankingPanel, false); });
  bind("Home.CloseChoose",
       [this, show](const engine::OperationCall&) { show(choosePanel, false); });
}

void HomeControls::Start() {
  if (engine::GameObject* cat = whiteCat.get()) cat->SetActive(true);
}

}  // namespace quillavo
