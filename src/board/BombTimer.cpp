// BombTimer: the fuse of a timed bomb and its blast.
#include "board/BombTimer.h"

#include "board/CellWalker.h"
#include "board/MapManager.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"

namespace quillavo {

namespace {
constexpr const char* kTickCall = "TimerStart";
}

// Fills `render` only when it is still unset, so a renderer assigned beforehand is kept.
void BombTimer::Awake() {
  if (!render) render = gameObject().GetComponent<engine::SpriteRenderer>();
}

void BombTimer::StartFuse() {
  // Dropping any earlier repeat first keeps a second call from making the fuse burn at double
  // speed.
  CancelInvoke(kTickCall);
  InvokeRepeating(kTickCall, kTickSeconds, kTickSeconds, [this] { TimerStart(); });
}

void BombTimer::TimerStart() {
  if (gone_) return;
  ++ticks_;
  engine::SpriteRenderer* r = render.get();
  if (!r) return;
  // The test comes before the burn, so the blast falls on the tick after green has dropped below
  // zero: from a green of 1, a little over ten seconds.
  if (r->color.g < 0.0f) {
    Boom();
    return;
  }
  r->color.g -= kBurn;
  r->color.b -= kBurn;
}

void BombTimer::Boom() {
  if (gone_) return;
  // The fuse and an enemy's touch share this flag, so whichever comes first blasts and the other
  // does nothing.
  gone_ = true;
  CancelInvoke(kTickCall);
  if (MapManager* map = MapManager::instance.get()) {
    map->BoomABomb(x, y, false, 0);
    map->RemoveFromFlagsList(&gameObject());
  }
  engine::Destroy(&gameObject());
}

void BombTimer::OnTriggerEnter2D(engine::Collider2D& other) {
  if (gone_) return;
  engine::GameObject& body = other.gameObject();
  if (body.tag != "Enemy") return;
  gone_ = true;
  CancelInvoke(kTickCall);
  // The enemy is the object that carries its walk (its collider may sit on a child).
  engine::GameObject* enemy = &body;
  if (auto* walker = body.GetComponentInParent<CellWalker>())
    if (auto* walk = dynamic_cast<engine::Component*>(walker)) enemy = &walk->gameObject();
  MapManager* map = MapManager::instance.get();
  // The 1 asks for a pickup on any cell; Boom passes 0, which leaves one only on a crate.
  if (map) map->BoomABomb(x, y, false, 1);
  engine::Destroy(enemy);
  if (map) map->RemoveFromFlagsList(&gameObject());
  engine::Destroy(&gameObject());
}

}  // namespace quillavo
