// A sprite: a rectangle of a texture with a pivot, shown at a fixed number of pixels per world
// unit (a board cell of 16 pixels is 0.3 world units).
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

constexpr float kPixelsPerUnit = 16.0f / 0.3f;

struct RectI {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const RectI&) const = default;
};

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr bool operator==(const RectF&) const = default;
};

struct Sprite {
  std::string name;
  TextureRef texture;
  RectI rect;                 // pixels of the texture, origin at its top left
  Vector2 pivot{0.5f, 0.5f};  // 0..1 from the bottom left of the rectangle
  float pixelsPerUnit = kPixelsPerUnit;
  // Size in world units.
  Vector2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};

}  // namespace engine
