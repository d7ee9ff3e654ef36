// Transform hierarchy arithmetic.
#include "engine/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

// Works out world position, angle and scale on request by climbing the parents; only local values
// are stored. The world setters do the inverse, converting into the parent's space before storing.
// Placement changes go through Touch, whose stamps let caches tell whether anything moved, while
// reordering siblings leaves the stamps alone.
Transform* Transform::parent() const { return parent_ ? &parent_->transform() : nullptr; }

// An ancestor's move shifts this object without touching its own stamp: own 4 and parent 9 give 9.
std::uint64_t Transform::placementStamp() const {
  std::uint64_t latest = stamp_;
  for (const GameObject* p = parent_; p; p = p->transform().parent_)
    latest = std::max(latest, p->transform().stamp_);
  return latest;
}

// An index out of range, negative included, throws std::out_of_range.
Transform& Transform::GetChild(int index) const { return children_.at(index)->transform(); }

// Scale, then turn, then shift. At position (10, 0) with scale 2 and angle 180, local (1, 0)
// becomes (2, 0), (-2, 0) and finally (8, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 scale = lossyScale();
  Vector2 scaled{local.x * scale.x, local.y * scale.y};
  Vector2 turned = Rotate(scaled, eulerAngles().z);
  Vector3 origin = position();
  return {origin.x + turned.x, origin.y + turned.y, origin.z + local.z * scale.z};
}

// Undoes TransformPoint's steps in reverse order. An axis scaled to zero has no inverse and yields
// 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 origin = position();
  Vector3 scale = lossyScale();
  Vector2 turned = Rotate({world.x - origin.x, world.y - origin.y}, -eulerAngles().z);
  auto safeDiv = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
  return {safeDiv(turned.x, scale.x), safeDiv(turned.y, scale.y),
          safeDiv(world.z - origin.z, scale.z)};
}

// Recursive: the parent's TransformPoint asks for its own position, and so on up to the root.
Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->transform().TransformPoint(localPosition_);
}

void Transform::SetPosition(Vector3 world) {
  Touch();
  localPosition_ = parent_ ? parent_->transform().InverseTransformPoint(world) : world;
}

Vector3 Transform::eulerAngles() const {
  if (!parent_) return localEuler_;
  Vector3 p = parent_->transform().eulerAngles();
  // Only z adds up: parent 30 and local 15 read as 45.
  return {localEuler_.x, localEuler_.y, p.z + localEuler_.z};
}

void Transform::SetEulerAngles(Vector3 world) {
  Touch();
  if (!parent_) {
    localEuler_ = world;
    return;
  }
  Vector3 p = parent_->transform().eulerAngles();
  localEuler_ = {world.x, world.y, world.z - p.z};
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  Vector3 p = parent_->transform().lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  // Covers detaching an object that is already a root, since both are then null.
  if (target == parent_ || target == &owner_) return;
  // Refuse to make an object a child of its own descendant.
  for (Transform* t = newParent; t; t = t->parent())
    if (&t->gameObject() == &owner_) return;
  Touch();
  // Read before Reparent, while these still follow from the old parent.
  Vector3 worldPos = position(), worldEuler = eulerAngles(), worldScale = lossyScale();
  owner_.scene().Reparent(owner_, target);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerAngles(worldEuler);
    if (newParent) {
      Vector3 ps = newParent->lossyScale();
      auto safeDiv = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
      // World scale 2 under a parent of scale 4 is stored as 0.5. This write relies on the earlier
      // Touch for its stamp.
      localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                     safeDiv(worldScale.z, ps.z)};
    } else {
      localScale_ = worldScale;
    }
  }
  // Runs whichever way the flag is set, because the new ancestors may differ in being active.
  owner_.RefreshActiveInHierarchy();
}

// Objects without a parent are counted among the scene's roots; one not found in its list reports
// 0.
int Transform::GetSiblingIndex() const {
  const auto& siblings = parent_ ? parent_->transform().children_ : owner_.scene().roots();
  auto it = std::find(siblings.begin(), siblings.end(), &owner_);
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

// Roots keep their order. The erase requires that the parent's list holds this object.
void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& siblings = parent_->transform().children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), &owner_));
  siblings.push_back(&owner_);
}

void Transform::SetAsFirstSibling() {
  if (!parent_) return;
  auto& siblings = parent_->transform().children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), &owner_));
  siblings.insert(siblings.begin(), &owner_);
}

// Searches direct children only and returns the first match in sibling order, or null.
Transform* Transform::Find(const char* childName) const {
  for (GameObject* child : children_)
    if (child->name == childName) return &child->transform();
  return nullptr;
}

}  // namespace engine
