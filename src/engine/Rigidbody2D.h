// Marks an object (and the colliders on it and below it) as one that moves. Its transform
// still decides where it is: physics only finds its contacts. A dynamic body meets every
// other body; a kinematic one meets dynamic bodies only.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Physics2D;

class Rigidbody2D : public Component {
 public:
  bool isKinematic = false;

  ~Rigidbody2D() override;

  Vector2 position() const { return transform().position().xy(); }
  // Moves the object to a world point, keeping its depth.
  void MovePosition(Vector2 point);

  // Subclasses that override these must call them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;
  Physics2D* tracker_ = nullptr;
};

}  // namespace engine
