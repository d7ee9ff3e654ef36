// The orthographic camera: what part of the world is shown, and the conversions between the
// 1280 x 800 screen reference (origin top left, y down) and the world (y up). The camera
// looks along +z; the view always has the reference's aspect, the window letterboxes it.
#pragma once

#include <cstddef>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

class Renderer;

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  // Half the height of the view in world units.
  float orthographicSize = 5;
  Color backgroundColor = Color::Black();

  ~Camera() override;

  // The first active, enabled camera whose object is tagged "MainCamera", else the first
  // active, enabled camera (in creation order); null when there is none.
  static Camera* main();
  // Width over height of the view: always 1280 / 800.
  static constexpr float aspect() { return 1280.0f / 800.0f; }

  // A screen reference point on the camera's plane (z is the camera's z).
  Vector3 ScreenToWorldPoint(Vector2 screen) const;
  // Where a world point shows on the screen reference.
  Vector2 WorldToScreenPoint(Vector3 world) const;
  // The ray from the screen point along the view direction, starting at the camera's z.
  Ray ScreenPointToRay(Vector2 screen) const;
  // The world rectangle in view: x, y of its bottom left corner, w, h.
  RectF ViewRect() const;
  // Screen reference pixels per world unit.
  float PixelsPerWorldUnit() const;

  // Subclasses that override these must call them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  Renderer* tracker_ = nullptr;
  std::size_t trackSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
