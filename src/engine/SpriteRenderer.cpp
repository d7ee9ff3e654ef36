// Sprite renderer bookkeeping and bounds.
#include "engine/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace engine {

// Keeps enabled renderers registered with the Renderer and works out the world rectangle a placed
// sprite covers. Leaving goes through tracker_, so it does nothing while that is null.
SpriteRenderer::~SpriteRenderer() {
  if (tracker_) tracker_->Track(*this, false);
}

void SpriteRenderer::OnEnable() {
  Engine::Get().renderer().Track(*this, true);
}

void SpriteRenderer::OnDisable() {
  if (tracker_) tracker_->Track(*this, false);
}

RectF SpriteRenderer::WorldBounds() const {
  if (!sprite) return {};
  const Transform& t = transform();
  Vector3 s = t.lossyScale();
  return WorldBounds(*sprite, t.position(), t.eulerAngles().z, {s.x, s.y}, flipX, flipY);
}

RectF SpriteRenderer::WorldBounds(const Sprite& sprite, Vector3 position, float degrees,
                                  Vector2 scale, bool flipX, bool flipY) {
  Vector2 size = sprite.worldSize();
  float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
  // A flip and a negative scale on the same axis cancel out.
  bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
  // Mirroring happens about the pivot, so a pivot at 0.25 lies 0.75 from the new left edge.
  float px = fx ? 1 - sprite.pivot.x : sprite.pivot.x;
  float py = fy ? 1 - sprite.pivot.y : sprite.pivot.y;
  float x0 = -px * w, x1 = x0 + w, y0 = -py * h, y1 = y0 + h;
  // Whole turns skip the trigonometry and keep the exact width and height.
  if (std::fmod(degrees, 360.0f) == 0) return {position.x + x0, position.y + y0, w, h};
  Vector2 corners[4] = {Rotate({x0, y0}, degrees), Rotate({x1, y0}, degrees),
                        Rotate({x0, y1}, degrees), Rotate({x1, y1}, degrees)};
  // The box around the turned corners, still relative to the pivot until the position is added.
  const Extent e = ExtentOf(corners);
  return {position.x + e.min.x, position.y + e.min.y, e.max.x - e.min.x, e.max.y - e.min.y};
}

}  // namespace engine
