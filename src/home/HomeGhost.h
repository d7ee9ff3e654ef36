// HomeGhost: the little ghost of the room. It fades in, then drifts about in small random
// steps for as long as the room is shown, turning back at the room's edges.
#pragma once

#include "engine/Component.h"

namespace quillavo {

class HomeGhost : public engine::Component {
 public:
  // The part of the room the ghost keeps to, so that it never drifts out of view.
  static constexpr float kLeft = -2.6f, kRight = 2.6f, kBottom = -1.3f, kTop = 1.6f;

  void Start() override;
  void DelayMove();
};

}  // namespace quillavo
