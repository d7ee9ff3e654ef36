// Arrow: the guide arrow laid by a long press. When shown it points at the stage door;
// RandomAngle turns it anywhere.
#pragma once

#include "engine/Component.h"

namespace quillavo {

class Arrow : public engine::Component {
 public:
  void OnEnable() override;

  // Points at the board's door (MapManager.clearPosition).
  void FaceTheDoor();
  // A random whole angle in [0, 360) about the axis into the screen.
  void RandomAngle();
};

}  // namespace quillavo
