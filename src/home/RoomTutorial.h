// RoomTutorial: the hint shown when the room starts: on the first visit the call to touch a
// cat; later either that call or the tip that furniture can be dragged.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace quillavo {

class RoomTutorial : public engine::Component {
 public:
  // Shown together with the dragging tip.
  engine::Ref<engine::GameObject> nyannyanText;

  void Start() override;
};

}  // namespace quillavo
