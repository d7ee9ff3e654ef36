// RewardCanvas: the reward panel with its eight reward buttons.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace quillavo {

class GetReward;

class RewardCanvas : public engine::Component {
 public:
  std::vector<engine::Ref<GetReward>> rewards;

  // Shows or hides every button's lock.
  void Refresh();
  // Opens the game's page in the store.
  void Review();
};

}  // namespace quillavo
