// Physics2D: Box2D bodies for the colliders that move, a grid for the ones that stand still,
// exact overlap tests on the candidates both give, trigger delivery, and point and box queries
// over both.
//
// Only a collider with an enabled rigidbody (on its object or above) has a Box2D body. Every
// fixture is a sensor, so Box2D never pushes bodies apart; it only keeps the broad phase and
// the candidate contacts between moving bodies (which already obeys "at least one body is
// dynamic"). A collider that stands still is placed exactly as a body would place it (the same
// Box2D shape and transform, so the same tests give the same answers to the last bit) and filed
// in a grid; only a dynamic body meets it, and each step looks for those meetings in the grid
// around every dynamic body. Box2D pads polygons with a skin, so its "touching" is a little
// generous; each candidate is confirmed with an exact test that asks for a real overlap, which
// keeps neighbouring cells of a grid apart.
//
// Still colliders marked static are not looked at every step: only when a transform they hang
// from (their own or an ancestor's, all watched) has changed, or a rigidbody has come or gone
// on one of those.
#include "engine/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Rigidbody2D.h"
#include "engine/SpatialHash.h"

namespace engine {

namespace {

// The side of a bucket of the grid of still shapes, in world units (a little over a board cell,
// so a point meets a handful of cells).
constexpr float kGridBucket = 0.5f;

// Shapes that come closer than this without cutting deeper count as touching, not overlapping.
constexpr float kTouchTolerance = 1e-4f;
// Shapes thinner than this have no body part and are never found.
constexpr float kMinExtent = 1e-6f;

enum class BodyKind { Static, Kinematic, Dynamic };

b2BodyType ToBox2D(BodyKind kind) {
  switch (kind) {
    case BodyKind::Kinematic:
      return b2_kinematicBody;
    case BodyKind::Dynamic:
      return b2_dynamicBody;
    case BodyKind::Static:
      break;
  }
  return b2_staticBody;
}

// The shape as it goes into the body: in the body's frame, scale applied.
struct ShapeKey {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  float cx = 0, cy = 0, hx = 0, hy = 0, angle = 0, radius = 0;
  bool trigger = false;
  bool operator==(const ShapeKey&) const = default;
};

struct Pose {
  float x = 0, y = 0, angle = 0;  // radians
  bool operator==(const Pose&) const = default;
};

// A shape placed in the world: a convex polygon (outward normals) or a circle.
struct WorldShape {
  bool circle = false;
  b2Vec2 center{0, 0};
  float radius = 0;
  int count = 0;
  b2Vec2 vertices[b2_maxPolygonVertices];
  b2Vec2 normals[b2_maxPolygonVertices];
};

void Project(const WorldShape& s, b2Vec2 axis, float& lo, float& hi) {
  lo = hi = b2Dot(axis, s.vertices[0]);
  for (int i = 1; i < s.count; ++i) {
    float d = b2Dot(axis, s.vertices[i]);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

bool PolygonsOverlap(const WorldShape& a, const WorldShape& b) {
  for (const WorldShape* s : {&a, &b}) {
    for (int i = 0; i < s->count; ++i) {
      float aLo, aHi, bLo, bHi;
      Project(a, s->normals[i], aLo, aHi);
      Project(b, s->normals[i], bLo, bHi);
      if (aHi - bLo <= kTouchTolerance || bHi - aLo <= kTouchTolerance) return false;
    }
  }
  return true;
}

bool PolygonCircleOverlap(const WorldShape& poly, const WorldShape& circle) {
  b2Vec2 c = circle.center;
  bool inside = true;
  for (int i = 0; i < poly.count; ++i)
    if (b2Dot(poly.normals[i], c - poly.vertices[i]) > 0) inside = false;
  if (inside) return circle.radius > 0;
  float best = b2_maxFloat;
  for (int i = 0; i < poly.count; ++i) {
    b2Vec2 v1 = poly.vertices[i], v2 = poly.vertices[(i + 1) % poly.count];
    b2Vec2 e = v2 - v1;
    float len2 = b2Dot(e, e);
    float t = len2 > 0 ? std::clamp(b2Dot(c - v1, e) / len2, 0.0f, 1.0f) : 0.0f;
    b2Vec2 closest = v1 + t * e;
    best = std::min(best, b2Distance(c, closest));
  }
  return best < circle.radius - kTouchTolerance;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
  if (a.circle && b.circle)
    return b2Distance(a.center, b.center) < a.radius + b.radius - kTouchTolerance;
  if (a.circle) return PolygonCircleOverlap(b, a);
  if (b.circle) return PolygonCircleOverlap(a, b);
  return PolygonsOverlap(a, b);
}

WorldShape BoxShape(Vector2 center, Vector2 size, float degrees) {
  WorldShape s;
  s.count = 4;
  float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
  b2Rot q(degrees * kDeg2Rad);
  b2Vec2 c(center.x, center.y);
  const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  const b2Vec2 normals[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int i = 0; i < 4; ++i) {
    s.vertices[i] = c + b2Mul(q, corners[i]);
    s.normals[i] = b2Mul(q, normals[i]);
  }
  return s;
}

bool InMask(int layer, int layerMask) {
  if (layerMask == -1) return true;
  if (layer < 0 || layer > 31) return false;
  return ((static_cast<std::uint32_t>(layerMask) >> layer) & 1u) != 0;
}

// True while the object is neither destroyed nor on its way out with an ancestor.
bool Leaving(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (t->gameObject().destroyPending()) return true;
  return false;
}

}  // namespace

// One collider in the world, with what its body was last built from.
struct PhysicsEntry {
  Collider2D* collider = nullptr;
  Ref<Collider2D> ref;
  std::uint64_t serial = 0;  // registration order; names the entry in contact pairs
  b2Body* body = nullptr;
  b2Fixture* fixture = nullptr;
  ShapeKey key;
  Pose pose;
  BodyKind kind = BodyKind::Static;
  Ref<Rigidbody2D> rigidbody;
  std::uint64_t rigidbodyGeneration = 0;
  // What the body was last synced from: the collider's own shape and flag, and the transforms'
  // change count then (a placement stamped no later has not moved since).
  ColliderShape shape;
  bool trigger = false;
  std::uint64_t syncedAt = 0;
  // A collider that stands still has no body: its shape is placed here (hasShape is false for
  // one too thin to be found, as a body would have no fixture) and filed in the grid.
  bool inGrid = false;
  bool hasShape = false;
  b2Transform xf;
  b2PolygonShape polygon;
  b2CircleShape circle;
  b2AABB bounds;  // of the placed shape, skin included
  SpatialHash<PhysicsEntry>::Span span;
  // The last search that met it, so a search that meets it in several buckets takes it once.
  std::uint64_t searchMark = 0;
  // Which of the two sync lists it is on (the watched one: still and marked static), and where.
  bool watched = false;
  std::size_t listSlot = 0;
};

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.center == b.center && a.size == b.size && a.angle == b.angle &&
         a.radius == b.radius;
}

struct Physics2D::Impl {
  using Pair = std::pair<std::uint64_t, std::uint64_t>;

  b2World world{b2Vec2(0, 0)};
  std::vector<std::unique_ptr<PhysicsEntry>> entries;
  // The entries synced at every step, and the still, static ones synced only after a watched
  // transform or rigidbody changed.
  std::vector<PhysicsEntry*> everyStep, onWatch;
  std::uint64_t watchedChangesSeen = 0;
  bool watchedStale = false;
  SpatialHash<PhysicsEntry> grid{kGridBucket};
  std::uint64_t searches = 0;
  std::vector<Rigidbody2D*> rigidbodies;
  std::uint64_t nextSerial = 1;
  // Bumped whenever a rigidbody comes or goes: colliders then look up theirs again.
  std::uint64_t rigidbodyGeneration = 1;
  // Trigger pairs that overlapped at the last step, by serial (smaller first).
  std::set<Pair> overlaps;
  // What the bodies were last synced with: the transforms' change count, and whether a
  // collider or rigidbody has come since.
  std::uint64_t syncedChangeCount = 0;
  bool stale = true;

  static PhysicsEntry* EntryOf(b2Fixture* f) {
    return reinterpret_cast<PhysicsEntry*>(f->GetUserData().pointer);
  }

  // The placed shape in the entry's own frame (null when it has none), and that frame.
  static const b2Shape* ShapePart(const PhysicsEntry& e) {
    if (!e.inGrid) return e.fixture ? e.fixture->GetShape() : nullptr;
    if (!e.hasShape) return nullptr;
    if (e.key.kind == ColliderShape::Kind::Box) return &e.polygon;
    return &e.circle;
  }
  static const b2Transform& FrameOf(const PhysicsEntry& e) {
    return e.inGrid ? e.xf : e.body->GetTransform();
  }

  // Only for an entry with a shape.
  static WorldShape ShapeOf(const PhysicsEntry& e) {
    WorldShape s;
    const b2Transform& xf = FrameOf(e);
    const b2Shape* shape = ShapePart(e);
    if (shape->GetType() == b2Shape::e_circle) {
      auto* c = static_cast<const b2CircleShape*>(shape);
      s.circle = true;
      s.center = b2Mul(xf, c->m_p);
      s.radius = c->m_radius;
      return s;
    }
    auto* p = static_cast<const b2PolygonShape*>(shape);
    s.count = p->m_count;
    for (int i = 0; i < p->m_count; ++i) {
      s.vertices[i] = b2Mul(xf, p->m_vertices[i]);
      s.normals[i] = b2Mul(xf.q, p->m_normals[i]);
    }
    return s;
  }

  BodyKind DesiredKind(PhysicsEntry& e) const {
    if (e.rigidbodyGeneration != rigidbodyGeneration) {
      e.rigidbody = e.collider->attachedRigidbody();
      e.rigidbodyGeneration = rigidbodyGeneration;
    }
    Rigidbody2D* rb = e.rigidbody.get();
    if (!rb || !rb->enabled()) return BodyKind::Static;
    return rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
  }

  // The world placement of a collider's object. Siblings (the cells of a board) share their
  // parent's placement, so it is worked out once per run of siblings; the arithmetic is the
  // transform's own, so the result is the same to the last bit.
  struct Placement {
    Vector3 position, scale;
    float turn = 0;
  };
  struct ParentCache {
    const GameObject* parent = nullptr;
    Placement world;
    float cos = 1, sin = 0;
  };

  static Placement PlacementOf(const Transform& t, ParentCache& cache) {
    Transform* parentTransform = t.parent();
    if (!parentTransform) return {t.localPosition(), t.localScale(), t.localEulerAngles().z};
    const GameObject* parent = &parentTransform->gameObject();
    if (cache.parent != parent) {
      cache.parent = parent;
      cache.world = {parentTransform->position(), parentTransform->lossyScale(),
                     parentTransform->eulerAngles().z};
      float r = cache.world.turn * kDeg2Rad;
      cache.cos = std::cos(r);
      cache.sin = std::sin(r);
    }
    const Placement& p = cache.world;
    Vector3 local = t.localPosition(), scale = t.localScale();
    float x = local.x * p.scale.x, y = local.y * p.scale.y;
    Vector3 position{p.position.x + (x * cache.cos - y * cache.sin),
                     p.position.y + (x * cache.sin + y * cache.cos),
                     p.position.z + local.z * p.scale.z};
    return {position,
            {p.scale.x * scale.x, p.scale.y * scale.y, p.scale.z * scale.z},
            p.turn + t.localEulerAngles().z};
  }

  static void Measure(const Collider2D& c, const ColliderShape& shape, ParentCache& cache,
                      Pose& pose, ShapeKey& key) {
    Placement place = PlacementOf(c.transform(), cache);
    Vector3 p = place.position;
    Vector3 s = place.scale;
    pose = {p.x, p.y, place.turn * kDeg2Rad};
    key = {};
    key.kind = shape.kind;
    key.cx = shape.center.x * s.x;
    key.cy = shape.center.y * s.y;
    key.trigger = c.isTrigger;
    if (shape.kind == ColliderShape::Kind::Box) {
      key.hx = std::fabs(shape.size.x * s.x) / 2;
      key.hy = std::fabs(shape.size.y * s.y) / 2;
      // A mirrored object turns its boxes the other way.
      key.angle = shape.angle * kDeg2Rad * (s.x * s.y < 0 ? -1.0f : 1.0f);
    } else {
      key.radius = std::fabs(shape.radius) * std::max(std::fabs(s.x), std::fabs(s.y));
    }
  }

  // Makes the Box2D shape of the key in `polygon` or `circle`; false for a shape too thin to
  // be found.
  static bool MakeShape(const ShapeKey& key, b2PolygonShape& polygon, b2CircleShape& circle) {
    if (key.kind == ColliderShape::Kind::Box) {
      if (key.hx < kMinExtent || key.hy < kMinExtent) return false;
      polygon.SetAsBox(key.hx, key.hy, b2Vec2(key.cx, key.cy), key.angle);
      return true;
    }
    if (key.radius < kMinExtent) return false;
    circle.m_p.Set(key.cx, key.cy);
    circle.m_radius = key.radius;
    return true;
  }

  void BuildFixture(PhysicsEntry& e, const ShapeKey& key) {
    e.key = key;
    e.fixture = nullptr;
    b2PolygonShape polygon;
    b2CircleShape circle;
    if (!MakeShape(key, polygon, circle)) return;
    b2FixtureDef def;
    def.isSensor = true;
    def.density = 0;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&e);
    if (key.kind == ColliderShape::Kind::Box)
      def.shape = &polygon;
    else
      def.shape = &circle;
    e.fixture = e.body->CreateFixture(&def);
  }

  static SpatialHash<PhysicsEntry>::Box GridBox(const b2AABB& box) {
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y};
  }

  // Places a still collider in the grid, giving up its body if it had one.
  void PlaceStill(PhysicsEntry& e, const Pose& pose, const ShapeKey& key) {
    if (e.body) {
      world.DestroyBody(e.body);
      e.body = nullptr;
      e.fixture = nullptr;
    } else if (e.inGrid && pose == e.pose && key == e.key) {
      return;
    }
    e.inGrid = true;
    e.kind = BodyKind::Static;
    e.pose = pose;
    e.key = key;
    e.xf = b2Transform(b2Vec2(pose.x, pose.y), b2Rot(pose.angle));
    e.hasShape = MakeShape(key, e.polygon, e.circle);
    if (!e.hasShape) {
      grid.Remove(&e, e.span);
      return;
    }
    ShapePart(e)->ComputeAABB(&e.bounds, e.xf, 0);
    grid.Place(&e, e.span, GridBox(e.bounds));
  }

  void LeaveGrid(PhysicsEntry& e) {
    if (!e.inGrid) return;
    grid.Remove(&e, e.span);
    e.inGrid = false;
    e.hasShape = false;
  }

  // Calls visit(entry) once for every still entry with a shape whose bounds meet the box (a
  // shape that holds a point of the box or cuts into it always does).
  template <class Visit>
  void ForEachStillNear(const b2AABB& box, Visit&& visit) {
    const std::uint64_t search = ++searches;
    grid.ForEachNear(GridBox(box), [&](PhysicsEntry* e) {
      if (e->searchMark == search) return;
      e->searchMark = search;
      if (e->hasShape && b2TestOverlap(e->bounds, box)) visit(*e);
    });
  }

  // True when nothing the body is built from has changed since its last sync, so a sync would
  // find the same pose, shape and kind.
  bool Unchanged(PhysicsEntry& e, const ColliderShape& shape) const {
    return (e.body || e.inGrid) && e.trigger == e.collider->isTrigger &&
           SameShape(e.shape, shape) && DesiredKind(e) == e.kind &&
           e.collider->transform().placementStamp() <= e.syncedAt;
  }

  void Sync(PhysicsEntry& e, const ColliderShape& shape, ParentCache& cache) {
    e.shape = shape;
    e.trigger = e.collider->isTrigger;
    e.syncedAt = Transform::changeCount();
    Pose pose;
    ShapeKey key;
    Measure(*e.collider, shape, cache, pose, key);
    BodyKind kind = DesiredKind(e);
    if (kind == BodyKind::Static) {
      PlaceStill(e, pose, key);
      return;
    }
    LeaveGrid(e);
    if (!e.body) {
      b2BodyDef def;
      def.type = ToBox2D(kind);
      def.position.Set(pose.x, pose.y);
      def.angle = pose.angle;
      def.fixedRotation = true;
      def.gravityScale = 0;
      def.allowSleep = false;  // a sleeping body's contacts would not be updated
      def.userData.pointer = reinterpret_cast<std::uintptr_t>(&e);
      e.body = world.CreateBody(&def);
      e.kind = kind;
      e.pose = pose;
      BuildFixture(e, key);
      return;
    }
    bool moved = !(pose == e.pose);
    if (kind != e.kind) {
      e.body->SetType(ToBox2D(kind));
      e.kind = kind;
      moved = true;  // SetTransform makes Box2D look for the new contacts in this step
    }
    if (!(key == e.key)) {
      if (e.fixture) e.body->DestroyFixture(e.fixture);
      BuildFixture(e, key);
    }
    if (moved) {
      e.body->SetTransform(b2Vec2(pose.x, pose.y), pose.angle);
      e.pose = pose;
    }
  }

  void AddToList(PhysicsEntry& e, bool watched) {
    std::vector<PhysicsEntry*>& list = watched ? onWatch : everyStep;
    e.watched = watched;
    e.listSlot = list.size();
    list.push_back(&e);
  }

  void RemoveFromList(PhysicsEntry& e) {
    std::vector<PhysicsEntry*>& list = e.watched ? onWatch : everyStep;
    const std::size_t slot = e.listSlot;
    if (slot + 1 != list.size()) {
      list[slot] = list.back();
      list[slot]->listSlot = slot;
    }
    list.pop_back();
  }

  // A collider belongs on the watched list while it stands still in the grid and is marked
  // static; its transform and every ancestor's are then watched, so a move is noticed.
  static bool BelongsOnWatch(const PhysicsEntry& e) { return e.inGrid && e.collider->isStatic; }
  static void WatchPlacement(const PhysicsEntry& e) {
    for (Transform* t = &e.collider->transform(); t; t = t->parent()) t->Watch();
  }

  // Syncs the entries of a list; those that now belong on the other list are set aside in
  // `moving`.
  void SyncList(const std::vector<PhysicsEntry*>& list, ParentCache& cache,
                std::vector<PhysicsEntry*>& moving) {
    for (PhysicsEntry* e : list) {
      const ColliderShape shape = e->collider->LocalShape();
      if (!Unchanged(*e, shape)) {
        Sync(*e, shape, cache);
        // Its ancestors may be new (a new parent): they are watched from now on too.
        if (BelongsOnWatch(*e)) WatchPlacement(*e);
      }
      if (BelongsOnWatch(*e) != e->watched) moving.push_back(e);
    }
  }

  void SyncAll() {
    ParentCache cache;
    std::vector<PhysicsEntry*> moving;
    SyncList(everyStep, cache, moving);
    if (watchedStale || watchedChangesSeen != Transform::watchedChangeCount()) {
      // Read before the sync, which may watch more transforms but moves none.
      watchedChangesSeen = Transform::watchedChangeCount();
      SyncList(onWatch, cache, moving);
      watchedStale = false;
    }
    for (PhysicsEntry* e : moving) {
      RemoveFromList(*e);
      const bool watch = BelongsOnWatch(*e);
      if (watch) WatchPlacement(*e);
      AddToList(*e, watch);
    }
    syncedChangeCount = Transform::changeCount();
    stale = false;
  }

  // Before a query: only when something may have moved since the last sync.
  void SyncIfMoved() {
    if (stale || syncedChangeCount != Transform::changeCount()) SyncAll();
  }

  std::vector<Collider2D*> Sorted(std::vector<PhysicsEntry*>& hits, int layerMask) const {
    std::vector<std::pair<float, Collider2D*>> keyed;
    keyed.reserve(hits.size());
    for (PhysicsEntry* e : hits) {
      Collider2D* c = e->collider;
      if (!InMask(c->gameObject().layer, layerMask)) continue;
      keyed.emplace_back(c->transform().position().z, c);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return a.second->instanceId() < b.second->instanceId();
    });
    std::vector<Collider2D*> out;
    out.reserve(keyed.size());
    for (auto& k : keyed) out.push_back(k.second);
    return out;
  }
};

Physics2D::Physics2D(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->world.SetAllowSleeping(false);
  // Nothing applies forces (every fixture is a sensor and steps take no time): no clearing
  // pass over every body each step.
  impl_->world.SetAutoClearForces(false);
}

Physics2D::~Physics2D() {
  for (auto& e : impl_->entries) {
    e->collider->tracker_ = nullptr;
    e->collider->trackSlot_ = static_cast<std::size_t>(-1);
  }
  for (Rigidbody2D* rb : impl_->rigidbodies) rb->tracker_ = nullptr;
}

std::size_t Physics2D::colliderCount() const {
  return impl_->entries.size();
}

std::size_t Physics2D::bodyCount() const {
  return static_cast<std::size_t>(impl_->world.GetBodyCount());
}

void Physics2D::Track(Collider2D& collider, bool shown) {
  Impl& m = *impl_;
  if (shown) {
    if (collider.tracker_) return;
    auto e = std::make_unique<PhysicsEntry>();
    e->collider = &collider;
    e->ref = Ref<Collider2D>(&collider);
    e->serial = m.nextSerial++;
    collider.tracker_ = this;
    collider.trackSlot_ = m.entries.size();
    m.AddToList(*e, false);
    m.entries.push_back(std::move(e));
    m.stale = true;
    return;
  }
  if (collider.tracker_ != this) return;
  std::size_t slot = collider.trackSlot_;
  PhysicsEntry& e = *m.entries[slot];
  if (e.body) m.world.DestroyBody(e.body);
  m.LeaveGrid(e);
  m.RemoveFromList(e);
  std::uint64_t serial = e.serial;
  std::erase_if(m.overlaps,
                [serial](const Impl::Pair& p) { return p.first == serial || p.second == serial; });
  if (slot + 1 != m.entries.size()) {
    m.entries[slot] = std::move(m.entries.back());
    m.entries[slot]->collider->trackSlot_ = slot;
  }
  m.entries.pop_back();
  collider.tracker_ = nullptr;
  collider.trackSlot_ = static_cast<std::size_t>(-1);
}

void Physics2D::Track(Rigidbody2D& body, bool shown) {
  Impl& m = *impl_;
  ++m.rigidbodyGeneration;
  m.stale = true;
  // Only a still collider on this object or below it can be made to move by it.
  if (body.transform().watched()) m.watchedStale = true;
  if (shown) {
    if (body.tracker_) return;
    body.tracker_ = this;
    m.rigidbodies.push_back(&body);
  } else if (body.tracker_ == this) {
    std::erase(m.rigidbodies, &body);
    body.tracker_ = nullptr;
  }
}

void Physics2D::SyncTransforms() {
  impl_->SyncAll();
}

void Physics2D::Step() {
  Impl& m = *impl_;
  m.SyncAll();
  // A step of no time: Box2D finds and updates the contacts but moves nothing.
  m.world.Step(0, 1, 1);

  // Gather the trigger overlaps of this step; game code runs only after the world is done.
  std::set<Impl::Pair> now;
  std::vector<std::pair<PhysicsEntry*, PhysicsEntry*>> began;
  for (b2Contact* c = m.world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    PhysicsEntry* a = Impl::EntryOf(c->GetFixtureA());
    PhysicsEntry* b = Impl::EntryOf(c->GetFixtureB());
    if (!a || !b || (!a->key.trigger && !b->key.trigger)) continue;
    // Colliders that move as one body never meet each other.
    if (a->rigidbody && a->rigidbody == b->rigidbody) continue;
    if (!Overlap(Impl::ShapeOf(*a), Impl::ShapeOf(*b))) continue;
    if (a->serial > b->serial) std::swap(a, b);
    Impl::Pair pair{a->serial, b->serial};
    now.insert(pair);
    if (!m.overlaps.count(pair)) began.emplace_back(a, b);
  }
  // Dynamic bodies against the still colliders around them (a kinematic body meets none).
  for (b2Body* body = m.world.GetBodyList(); body; body = body->GetNext()) {
    if (body->GetType() != b2_dynamicBody) continue;
    PhysicsEntry* mover = reinterpret_cast<PhysicsEntry*>(body->GetUserData().pointer);
    if (!mover || !mover->fixture) continue;
    const WorldShape moving = Impl::ShapeOf(*mover);
    b2AABB around;
    mover->fixture->GetShape()->ComputeAABB(&around, body->GetTransform(), 0);
    m.ForEachStillNear(around, [&](PhysicsEntry& still) {
      if (!mover->key.trigger && !still.key.trigger) return;
      if (!Overlap(moving, Impl::ShapeOf(still))) return;
      PhysicsEntry* a = mover;
      PhysicsEntry* b = &still;
      if (a->serial > b->serial) std::swap(a, b);
      Impl::Pair pair{a->serial, b->serial};
      now.insert(pair);
      if (!m.overlaps.count(pair)) began.emplace_back(a, b);
    });
  }
  m.overlaps = std::move(now);
  std::sort(began.begin(), began.end(), [](const auto& x, const auto& y) {
    return std::pair(x.first->serial, x.second->serial) <
           std::pair(y.first->serial, y.second->serial);
  });

  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> events;
  events.reserve(began.size());
  for (auto& [a, b] : began) events.emplace_back(a->ref, b->ref);
  auto usable = [](Collider2D* c) { return c && c->tracker_ && !Leaving(c->gameObject()); };
  auto deliver = [](GameObject& target, Collider2D& other) {
    std::vector<Ref<Component>> comps;
    comps.reserve(target.components().size());
    for (auto& c : target.components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (c && c->isActiveAndEnabled()) c->OnTriggerEnter2D(other);
    }
  };
  for (auto& [refA, refB] : events) {
    // An earlier handler may have hidden or destroyed one of the two.
    Collider2D* a = refA.get();
    Collider2D* b = refB.get();
    if (!usable(a) || !usable(b)) continue;
    deliver(a->gameObject(), *b);
    if (!refA || !refB) continue;
    deliver(b->gameObject(), *a);
  }
}

bool Physics2D::Contains(const Collider2D& collider, Vector2 point) {
  if (collider.tracker_ != this) return false;
  Impl& m = *impl_;
  m.SyncIfMoved();
  const PhysicsEntry& e = *m.entries[collider.trackSlot_];
  const b2Shape* shape = Impl::ShapePart(e);
  return shape && shape->TestPoint(Impl::FrameOf(e), b2Vec2(point.x, point.y));
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  Impl& m = *impl_;
  m.SyncIfMoved();
  struct Query : b2QueryCallback {
    b2Vec2 point;
    std::vector<PhysicsEntry*> hits;
    bool ReportFixture(b2Fixture* f) override {
      if (f->TestPoint(point)) hits.push_back(Impl::EntryOf(f));
      return true;
    }
  } query;
  query.point.Set(point.x, point.y);
  b2AABB box;
  box.lowerBound.Set(point.x - kMinExtent, point.y - kMinExtent);
  box.upperBound.Set(point.x + kMinExtent, point.y + kMinExtent);
  m.world.QueryAABB(&query, box);
  m.ForEachStillNear(box, [&](PhysicsEntry& e) {
    if (Impl::ShapePart(e)->TestPoint(e.xf, query.point)) query.hits.push_back(&e);
  });
  return m.Sorted(query.hits, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                  int layerMask) {
  Impl& m = *impl_;
  m.SyncIfMoved();
  struct Query : b2QueryCallback {
    WorldShape shape;
    std::vector<PhysicsEntry*> hits;
    bool ReportFixture(b2Fixture* f) override {
      PhysicsEntry* e = Impl::EntryOf(f);
      if (Overlap(shape, Impl::ShapeOf(*e))) hits.push_back(e);
      return true;
    }
  } query;
  query.shape = BoxShape(center, size, angle);
  b2AABB box;
  box.lowerBound = box.upperBound = query.shape.vertices[0];
  for (int i = 1; i < 4; ++i) {
    box.lowerBound = b2Min(box.lowerBound, query.shape.vertices[i]);
    box.upperBound = b2Max(box.upperBound, query.shape.vertices[i]);
  }
  m.world.QueryAABB(&query, box);
  m.ForEachStillNear(box, [&](PhysicsEntry& e) {
    if (Overlap(query.shape, Impl::ShapeOf(e))) query.hits.push_back(&e);
  });
  return m.Sorted(query.hits, layerMask);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
  auto all = OverlapBoxAll(center, size, angle, layerMask);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
