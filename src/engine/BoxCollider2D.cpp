// Box collider shape description.
#include "engine/BoxCollider2D.h"

namespace engine {

ColliderShape BoxCollider2D::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = offset;
  s.size = size;
  s.angle = angle;
  return s;
}

}  // namespace engine
