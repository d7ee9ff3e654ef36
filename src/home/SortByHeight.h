// SortByHeight: things standing on the room's floor are drawn lower-in-front: the lower an
// object stands, the later its sprite is drawn.
#pragma once

#include "engine/Component.h"

namespace quillavo {

class SortByHeight : public engine::Component {
 public:
  // Drawing orders per world unit of height.
  static constexpr float kOrdersPerUnit = 100;

  void Start() override { Apply(); }
  void Update() override { Apply(); }
  // The drawing order for an object standing at height y.
  static int OrderFor(float y);

 private:
  void Apply();
};

}  // namespace quillavo
