// What a sprite renderer showed when it was last read: its picture, tint, flips, sorting and
// world placement. Reading it again tells a frame whether anything of the sprite's picture
// changed since, and whether it moved, without redoing the placement's arithmetic for the
// many sprites that stood still.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/SortingLayers.h"
#include "engine/Sprite.h"

namespace engine {

class SpriteRenderer;

struct SpriteState {
  // What reading found different from the last time.
  struct Change {
    bool picture = false;    // anything that shows: shown or not, picture, tint, sorting, place
    bool placement = false;  // the world placement (it may show nothing)
    bool moved = false;      // shown before and now, in another place
  };

  // ---- read from the renderer ----
  bool shown = false;  // active, enabled, with a picture and some opacity
  std::shared_ptr<const Sprite> sprite;
  const Texture* texture = nullptr;
  std::uint64_t textureVersion = 0;
  RectI rect;
  Vector2 pivot;
  float spritePixelsPerUnit = 0;
  Color color;
  bool flipX = false, flipY = false;
  int order = 0;
  std::string layerName;
  Vector3 position;
  float degrees = 0;
  Vector2 scale;

  // ---- worked out from them ----
  DrawKey key{-1};  // layer -1 until the layer name is first read
  RectF bounds;  // the world rectangle the picture covers

  // Reads `renderer` again and brings the fields up to date.
  Change Read(const SpriteRenderer& renderer);

 private:
  bool placed_ = false;                 // the placement was read at least once
  std::uint64_t placementReadAt_ = 0;   // Transform::changeCount() when it was read
};

}  // namespace engine
