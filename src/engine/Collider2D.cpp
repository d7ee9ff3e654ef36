// Collider bookkeeping: shown colliders are in the physics world, hidden ones are not.
#include "engine/Collider2D.h"

#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
  if (tracker_) tracker_->Track(*this, false);
}

void Collider2D::OnEnable() {
  Engine::Get().physics().Track(*this, true);
}

void Collider2D::OnDisable() {
  if (tracker_) tracker_->Track(*this, false);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody2D>();
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  return tracker_ && tracker_->Contains(*this, point);
}

}  // namespace engine
