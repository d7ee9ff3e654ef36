// ClickToDisable: an object that is removed when the player taps one of its shapes.
#pragma once

#include "engine/Component.h"

namespace quillavo {

class ClickToDisable : public engine::Component {
 public:
  void Update() override;
};

}  // namespace quillavo
