// Shows a sprite at its object's world position, z rotation and scale, about the sprite's
// pivot, tinted by `color`, in a named sorting layer and order.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

class Renderer;

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<const Sprite> sprite;
  Color color;
  bool flipX = false, flipY = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<const Sprite> s) : sprite(std::move(s)) {}
  ~SpriteRenderer() override;

  // The world rectangle (x, y of the bottom left corner, w, h) the picture covers as it would
  // be drawn now, turned pictures included; empty without a sprite.
  RectF WorldBounds() const;
  // The same for any placement of a sprite: the pivot at `position`, turned by `degrees`
  // about z, scaled by `scale` (negative scale mirrors).
  static RectF WorldBounds(const Sprite& sprite, Vector3 position, float degrees, Vector2 scale,
                           bool flipX, bool flipY);

  // Subclasses that override these must call them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  Renderer* tracker_ = nullptr;
  std::size_t trackSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
