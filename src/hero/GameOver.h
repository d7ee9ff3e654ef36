// GameOver: the game-over caption shown when the hero dies; it pops from a dot to full size.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace quillavo {

class GameOver : public engine::Component {
 public:
  static constexpr float kPopSeconds = 1.0f;

  // The caption's scale when it first wakes (the caption may start hidden, so this is read
  // before the first pop changes it).
  engine::Vector3 vec{1, 1, 1};

  void Awake() override;

  // Scale (0.02, 0.02, 0), then grows to (1, 1, 1) over a second.
  void Gameover();
  // Back to the scale recorded at scene start.
  void ReturnScale();
};

}  // namespace quillavo
