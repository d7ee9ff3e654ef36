// A rectangular collision shape: size in the object's space, turned by an extra angle.
#pragma once

#include "engine/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};
  float angle = 0;  // degrees, on top of the object's own turn

  BoxCollider2D() = default;
  explicit BoxCollider2D(Vector2 s) : size(s) {}

  ColliderShape LocalShape() const override;
};

}  // namespace engine
