// The home scene: the save and audio services of the game, the room with its furniture, cats
// and ghost, and the overlay with its panels, each made by its own builder and then linked.
#include "app/GetRankingRealTime.h"
#include "app/LoadMusic.h"
#include "app/SaveManager.h"
#include "app/ServicesBuilder.h"
#include "content/FurnitureCatalogue.h"
#include "content/GameScenes.h"
#include "content/GameSounds.h"
#include "content/HomeControls.h"
#include "content/HomeRefs.h"
#include "content/ServiceOverlays.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "home/CatParent.h"
#include "home/ChooseItem.h"
#include "home/Exchange.h"
#include "home/GetReward.h"
#include "home/HomeCat.h"
#include "home/RewardCanvas.h"
#include "home/RoomCanvas.h"
#include "home/RoomUIIcon.h"
#include "home/SettingCanvas.h"
#include "home/eastegg.h"

namespace quillavo {

void LinkHome(HomeRefs& refs) {
  for (HomeCat* cat : refs.cats) cat->ChooseItem = refs.choosePanel;
  for (GetReward* reward : refs.rewards) reward->roomUIIcon = refs.roomUIIcon;
  if (SettingCanvas* settings = refs.settingCanvas) {
    settings->rewardCanvas = refs.rewardPanel;
    settings->rankingCanvas = refs.rankingPanel;
    settings->roomUIIcon = refs.roomUIIcon;
  }
  if (refs.eastEgg) refs.eastEgg->shop = refs.rewardPanel;
  if (refs.ranking) refs.ranking->settingCanvas = refs.settingCanvas;
}

void BuildHomeScene(engine::Scene& scene) {
  HomeRefs refs;
  BuildHomeScene(scene, GameSounds::ServiceClips(), refs);
}

void BuildHomeScene(engine::Scene& scene, const ServiceClips& clips, HomeRefs& refs) {
  ServiceObjects services = BuildServices(scene, clips);
  BuildServiceOverlays(scene);
  // On a first start the new service is the one that lives on; on a return home it is a copy
  // that goes, and the living one gets the catalogue.
  SaveManager* save = SaveManager::instance ? SaveManager::instance.get()
                                            : services.save->GetComponent<SaveManager>();
  BuildHomeContent(scene, refs, save);
}

void BuildHomeContent(engine::Scene& scene, HomeRefs& refs, SaveManager* save) {
  if (save) {
    save->korFont = "KoreanFont";
    save->engFont = "EnglishFont";
    save->findItems = FurnitureCatalogue(save->itemKoreaName);
  }
  engine::Engine& engine = engine::Engine::Get();
  // Every reference is set before anything wakes.
  engine.BeginBatch();
  BuildHomeRoom(scene, refs);
  BuildHomeUI(scene, refs);
  LinkHome(refs);

  auto& controls = scene.Create("HomeControls").AddComponent<HomeControls>();
  controls.settings = refs.settingCanvas;
  controls.rewardCanvas = refs.rewardCanvas;
  controls.roomCanvas = refs.roomCanvas;
  controls.roomUIIcon = refs.roomUIIcon;
  controls.eastEgg = refs.eastEgg;
  controls.exchange = refs.exchange;
  for (GetReward* reward : refs.rewards) controls.rewards.emplace_back(reward);
  for (ChooseItem* choice : refs.choices) controls.choices.emplace_back(choice);
  controls.settingPanel = refs.settingPanel;
  controls.rewardPanel = refs.rewardPanel;
  controls.rankingPanel = refs.rankingPanel;
  controls.choosePanel = refs.choosePanel;
  if (!refs.cats.empty()) {
    controls.whiteCat = &refs.cats.front()->gameObject();
    refs.cats.front()->gameObject().SetActive(false);
  }

  scene.Create("LoadMusic").AddComponent<LoadMusic>().sound = SoundClips::Room;
  engine.EndBatch();
}

}  // namespace quillavo
