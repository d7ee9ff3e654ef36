// HomeGhost: fading in and drifting about.
#include "home/HomeGhost.h"

#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tweens.h"

namespace quillavo {

void HomeGhost::Start() {
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>())
    engine::Tweens::Fade(*sprite, 0.6f, 3.0f);
  DelayMove();
}

void HomeGhost::DelayMove() {
  // Only shows: the look stream, so the ghost's drift never moves a rule draw.
  engine::Random& random = engine::Engine::Get().looks();
  float dx = random.Float(-0.1f, 0.1f);
  float dy = random.Float(-0.1f, 0.1f);
  const engine::Vector3 at = transform().position();
  // At an edge the step turns back into the room.
  if ((at.x + dx < kLeft && dx < 0) || (at.x + dx > kRight && dx > 0)) dx = -dx;
  if ((at.y + dy < kBottom && dy < 0) || (at.y + dy > kTop && dy > 0)) dy = -dy;
  const engine::Vector3 scale = transform().localScale();
  transform().SetLocalScale({dx < 0 ? -0.6f : 0.6f, scale.y, scale.z});
  engine::Tweens::Move(transform(), {at.x + dx, at.y + dy, -1}, 1.0f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] { DelayMove(); });
}

}  // namespace quillavo
