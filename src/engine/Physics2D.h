// 2D physics: the colliders that are shown, their contacts and the queries over them.
//
// Transforms drive bodies, never the other way round. Every step brings each collider's body up
// to date with its world placement and shape (a collider whose transform, ancestors included,
// and shape have not changed keeps its body as it is; one marked static is looked at only
// when a transform it hangs from has changed), lets the physics world find the contacts, then
// calls OnTriggerEnter2D on both objects of every trigger contact that began. Only colliders
// that move (an enabled Rigidbody2D on them or above) have a body in the physics engine; the
// ones that stand still are kept in a grid, with the same answers.
// Shapes overlap only when they truly cut into each other: shapes that merely touch along an
// edge (neighbouring cells of a grid) neither meet nor fire.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Engine;
class Collider2D;
class Rigidbody2D;

class Physics2D {
 public:
  explicit Physics2D(Engine& engine);
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // The physics phase of a frame: sync the bodies, find contacts, deliver trigger contacts.
  void Step();
  // Brings every collider's placement and shape in the physics world up to date. Every step
  // does this; a query does it when a transform has changed since (so queries see objects
  // moved this frame). A change to a collider's own fields (size, offset, radius, ...) is
  // seen by queries after the next step or after this call.
  void SyncTransforms();

  // Every collider containing the point (edges included), nearest to the camera first (the
  // camera looks along +z, so a smaller world z is nearer), then in creation order. Bit n of
  // layerMask selects GameObject::layer n. Triggers are included.
  std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = -1);
  Collider2D* OverlapPoint(Vector2 point, int layerMask = -1);
  // Every collider that cuts into the box (size in world units, turned by `angle` degrees),
  // in the same order.
  std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle = 0,
                                         int layerMask = -1);
  Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle = 0, int layerMask = -1);

  // How many colliders are in the world now, and how many of them have a Box2D body (those
  // that move: the ones that stand still are kept in a grid instead).
  std::size_t colliderCount() const;
  std::size_t bodyCount() const;
  // True when the collider is in the world and its shape contains the point.
  bool Contains(const Collider2D& collider, Vector2 point);

  // ---- bookkeeping of the components (they call these themselves while shown) ----
  void Track(Collider2D& collider, bool shown);
  void Track(Rigidbody2D& body, bool shown);

  struct Impl;

 private:
  [[maybe_unused]] Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
