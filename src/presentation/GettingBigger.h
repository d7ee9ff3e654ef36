// GettingBigger: an icon that swells frame by frame while a pickup is counted, until it is
// put back to its rest scale.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace quillavo {

class GettingBigger : public engine::Component {
 public:
  // Growing now.
  bool change = false;
  // The rest scale.
  engine::Vector3 vec{1, 1, 1};
  // Growth per frame.
  engine::Vector3 plusvec{0.02f, 0.02f, 0};

  void Start() override;
  void Update() override;

  void ReturnScale();
};

}  // namespace quillavo
