// RotationY: 2 degrees a frame about the object's own vertical axis.
#include "presentation/RotationY.h"

namespace quillavo {

void RotationY::Update() {
  engine::Vector3 euler = transform().localEulerAngles();
  euler.y += 2;
  transform().SetLocalEulerAngles(euler);
}

}  // namespace quillavo
