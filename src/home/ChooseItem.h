// ChooseItem: a button of the choose-a-target panel. Its place among its siblings is the
// catalogue index of the piece the next run hunts for; its level is the stage that run plays.
#pragma once

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"

namespace quillavo {

class ChooseItem : public engine::Component {
 public:
  int level = 0;
  // The curtain that falls over the screen before the dungeon loads.
  engine::Ref<engine::Image> fadeImg;

  void GoToStage();
  // The catalogue index this button hunts for.
  int index() const;
};

}  // namespace quillavo
