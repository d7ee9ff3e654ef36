// Rigidbody bookkeeping: physics re-reads which colliders move whenever one comes or goes.
#include "engine/Rigidbody2D.h"

#include "engine/Engine.h"
#include "engine/Physics2D.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
  if (tracker_) tracker_->Track(*this, false);
}

void Rigidbody2D::MovePosition(Vector2 point) {
  Vector3 p = transform().position();
  transform().SetPosition({point.x, point.y, p.z});
}

void Rigidbody2D::OnEnable() {
  Engine::Get().physics().Track(*this, true);
}

void Rigidbody2D::OnDisable() {
  if (tracker_) tracker_->Track(*this, false);
}

}  // namespace engine
