// Arrow: the guide arrow laid by a long press. When shown it points at the stage door;
// RandomAngle turns it anywhere.
#pragma once

#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace quillavo {

class Arrow : public engine::Component {
 public:
  // Where the stage door stands (the board's clearPosition), set by the arrow's builder; an
  // arrow with no door to face keeps its turn.
  std::function<std::optional<engine::Vector3>()> door;

  void OnEnable() override;

  // Points at the door.
  void FaceTheDoor();
  // A random whole angle in [0, 360) about the axis into the screen.
  void RandomAngle();
};

}  // namespace quillavo
