// RotationY: an object that spins about its own vertical axis, 2 degrees a frame.
#pragma once

#include "engine/Component.h"

namespace quillavo {

class RotationY : public engine::Component {
 public:
  void Update() override;
};

}  // namespace quillavo
