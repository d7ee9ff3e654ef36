// A round collision shape; its radius grows with the larger of the object's x and y scales.
#pragma once

#include "engine/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  CircleCollider2D() = default;
  explicit CircleCollider2D(float r) : radius(r) {}

  ColliderShape LocalShape() const override;
};

}  // namespace engine
