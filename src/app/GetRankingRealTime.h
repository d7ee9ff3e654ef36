// GetRankingRealTime: the ranking board of the home room. Its button opens the ranking panel;
// until the board can be reached the panel says so.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace quillavo {

class GetRankingRealTime : public engine::Component {
 public:
  static engine::Ref<GetRankingRealTime> instance;

  // The ranking panel.
  engine::Ref<engine::GameObject> rankingCanvas;

  void Awake() override;
  void OnDestroy() override;

  // Opens the ranking panel.
  void ShowRankingData();
};

}  // namespace quillavo
