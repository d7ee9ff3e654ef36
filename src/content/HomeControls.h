// HomeControls: binds the home room's press handlers by name, so that a control, a tool or a
// test presses them the way a finger would, and opens and closes the room's panels.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace quillavo {

class ChooseItem;
class Exchange;
class GetReward;
class RewardCanvas;
class RoomCanvas;
class RoomUIIcon;
class SettingCanvas;
class eastegg;

class HomeControls : public engine::Component {
 public:
  engine::Ref<SettingCanvas> settings;
  engine::Ref<RewardCanvas> rewardCanvas;
  engine::Ref<RoomCanvas> roomCanvas;
  engine::Ref<RoomUIIcon> roomUIIcon;
  engine::Ref<eastegg> eastEgg;
  engine::Ref<Exchange> exchange;
  std::vector<engine::Ref<GetReward>> rewards;
  std::vector<engine::Ref<ChooseItem>> choices;
  engine::Ref<engine::GameObject> settingPanel;
  engine::Ref<engine::GameObject> rewardPanel;
  engine::Ref<engine::GameObject> rankingPanel;
  engine::Ref<engine::GameObject> choosePanel;
  // The cat every player starts with: it takes its place once the furniture stands.
  engine::Ref<engine::GameObject> whiteCat;

  void Awake() override;
  void Start() override;
};

}  // namespace quillavo
