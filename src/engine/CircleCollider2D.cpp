// Circle collider shape description.
#include "engine/CircleCollider2D.h"

namespace engine {

ColliderShape CircleCollider2D::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Circle;
  s.center = offset;
  s.radius = radius;
  return s;
}

}  // namespace engine
