// RoomUIIcon: the room's counters of hearts, fish and pens.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace quillavo {

class RoomUIIcon : public engine::Component {
 public:
  engine::Ref<engine::Text> currentHp;
  engine::Ref<engine::Text> totalHP;
  engine::Ref<engine::Text> fishText;
  engine::Ref<engine::Text> penText;

  void OnEnable() override;
  // Writes the saved hearts, fish and pens into the counters.
  void Refresh();
};

}  // namespace quillavo
