// The base of the 2D collision shapes: an offset in the object's space, a trigger flag, a mark
// for shapes that seldom move, and the bookkeeping that puts the shape into the physics world
// while it is shown.
#pragma once

#include <cstddef>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Physics2D;
class Rigidbody2D;

// A shape in its object's space, before the object's scale and turn are applied.
struct ColliderShape {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vector2 center;       // the collider's offset
  Vector2 size{1, 1};   // boxes
  float angle = 0;      // boxes: extra turn in degrees
  float radius = 0.5f;  // circles
};

class Collider2D : public Component {
 public:
  Vector2 offset;
  bool isTrigger = false;
  // Set by a builder, before the collider is first shown, for a shape that seldom moves (the
  // cells of a board): physics then looks at it again only when its transform or an
  // ancestor's changes, or when it is shown again, instead of at every step. Its own fields
  // (offset, size, trigger flag, ...) are to be changed only while it is hidden.
  bool isStatic = false;

  ~Collider2D() override;

  // The shape as it is set now; physics builds its body from this on every step.
  virtual ColliderShape LocalShape() const = 0;

  // The rigidbody that makes this collider move: on its object or on a parent; null for a
  // collider that stands still.
  Rigidbody2D* attachedRigidbody() const;
  // True when the point lies inside the shape as it stands now; false while not shown.
  bool OverlapPoint(Vector2 point) const;

  // Subclasses that override these must call them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;
  Physics2D* tracker_ = nullptr;
  std::size_t trackSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
