// The objects of the home scene that its builders hand to one another: the room builder makes
// the room, its furniture parent, the cats and the ghost; the overlay builder makes the
// counters, the hint line and the panels; the link step sets the references between them
// before anything wakes.
#pragma once

#include <vector>

#include "engine/GameObject.h"

namespace engine {
class Scene;
}

namespace quillavo {

class CatParent;
class ChooseItem;
class GetRankingRealTime;
class GetReward;
class HomeCat;
class RewardCanvas;
class RoomCanvas;
class SaveManager;
struct ServiceClips;
class RoomUIIcon;
class SettingCanvas;
class eastegg;
class Exchange;

struct HomeRefs {
  engine::GameObject* mainCamera = nullptr;
  // Made by the room builder.
  engine::GameObject* trash = nullptr;
  engine::GameObject* window = nullptr;  // the hidden spot lies on it
  std::vector<HomeCat*> cats;            // the white cat first, then the four reward cats
  CatParent* catParent = nullptr;
  // Made by the overlay builder.
  engine::GameObject* canvas = nullptr;  // the main overlay
  engine::GameObject* settingPanel = nullptr;
  engine::GameObject* rewardPanel = nullptr;
  engine::GameObject* rankingPanel = nullptr;
  engine::GameObject* choosePanel = nullptr;
  engine::GameObject* eastEggSpot = nullptr;
  RoomCanvas* roomCanvas = nullptr;
  RoomUIIcon* roomUIIcon = nullptr;
  SettingCanvas* settingCanvas = nullptr;
  GetRankingRealTime* ranking = nullptr;
  RewardCanvas* rewardCanvas = nullptr;
  eastegg* eastEgg = nullptr;
  Exchange* exchange = nullptr;
  std::vector<GetReward*> rewards;
  std::vector<ChooseItem*> choices;
};

// The room: floor and wall, the window, the table and the cat tower with their table-top
// spots, the trash, the furniture parent, the dust pool, the five cats and the ghost.
void BuildHomeRoom(engine::Scene& scene, HomeRefs& refs);
// The overlay: counters, buttons, the hint line, the settings, reward, ranking and
// choose-a-target panels, the curtain, the trash's hint and the hidden spot.
void BuildHomeUI(engine::Scene& scene, HomeRefs& refs);
// Sets the references between the room and the overlay.
void LinkHome(HomeRefs& refs);
// The whole room, overlay and press handlers, linked; `save` gets the furniture catalogue and
// the fonts.
void BuildHomeContent(engine::Scene& scene, HomeRefs& refs, SaveManager* save);
// The home scene as the game builds it: the save and audio services with these clips, then
// the room.
void BuildHomeScene(engine::Scene& scene, const ServiceClips& clips, HomeRefs& refs);

}  // namespace quillavo
