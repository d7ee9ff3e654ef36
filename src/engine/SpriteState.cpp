// Reading a sprite renderer's look and placement, and telling what changed.
#include "engine/SpriteState.h"

#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

namespace engine {

// Compares a renderer with the values kept from the last read, copies over what differs and
// reports it. Look fields are read only while the sprite shows, but placement is followed even
// while hidden. The sort key and bounds are rebuilt last, from the fresh fields, and only when
// something visible changed.
SpriteState::Change SpriteState::Read(const SpriteRenderer& r) {
  Change change;
  const Sprite* s = r.sprite.get();
  const bool nowShown = r.isActiveAndEnabled() && s && s->texture && s->rect.w > 0 &&
                        s->rect.h > 0 && r.color.a > 0;
  bool look = nowShown != shown;
  if (nowShown) {
    if (s != sprite.get()) {
      sprite = r.sprite;
      look = true;
    }
    if (s->texture.get() != texture || s->texture->version() != textureVersion ||
        !(s->rect == rect) || !(s->pivot == pivot) || s->pixelsPerUnit != spritePixelsPerUnit) {
      texture = s->texture.get();
      textureVersion = s->texture->version();
      rect = s->rect;
      pivot = s->pivot;
      spritePixelsPerUnit = s->pixelsPerUnit;
      look = true;
    }
    // A negative layer means the name was never looked up, so even an empty or unchanged name gets
    // through once.
    if (!(r.color == color) || r.flipX != flipX || r.flipY != flipY ||
        r.sortingOrder != order || key.layer < 0 || r.sortingLayerName != layerName) {
      if (key.layer < 0 || r.sortingLayerName != layerName) {
        layerName = r.sortingLayerName;
        key.layer = SortingLayers::IndexOf(layerName);
      }
      color = r.color;
      flipX = r.flipX;
      flipY = r.flipY;
      order = r.sortingOrder;
      look = true;
    }
  }
  const Transform& t = r.transform();
  // The stamp spares the position, scale and angle arithmetic when the transform has not changed
  // since the last read.
  if (!placed_ || t.placementStamp() > placementReadAt_) {
    const Vector3 p = t.position(), lossy = t.lossyScale();
    const float z = t.eulerAngles().z;
    const Vector2 sc{lossy.x, lossy.y};
    change.placement = !placed_ || !(p == position) || z != degrees || !(sc == scale);
    // `shown` still holds the previous answer here, so it must not be updated before this line.
    change.moved = placed_ && change.placement && shown && nowShown;
    position = p;
    degrees = z;
    scale = sc;
    placed_ = true;
    placementReadAt_ = Transform::changeCount();
  }
  shown = nowShown;
  if (nowShown && (look || change.placement)) {
    key.order = order;
    key.depth = position.z;
    key.id = r.instanceId();
    bounds = SpriteRenderer::WorldBounds(*sprite, position, degrees, scale, flipX, flipY);
  }
  change.picture = look || (nowShown && change.placement);
  return change;
}

}  // namespace engine
