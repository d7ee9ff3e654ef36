// Orthographic camera conversions and the choice of the main camera.
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Renderer.h"

namespace engine {

// Registers with the renderer while enabled and maps between world units and reference pixels with
// one scale around the camera's position, flipping y. Leaving goes through tracker_ and is skipped
// when that is null.
Camera::~Camera() {
  if (tracker_) tracker_->Track(*this, false);
}

Camera* Camera::main() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().renderer().MainCamera();
}

void Camera::OnEnable() {
  Engine::Get().renderer().Track(*this, true);
}

void Camera::OnDisable() {
  if (tracker_) tracker_->Track(*this, false);
}

float Camera::PixelsPerWorldUnit() const {
  // Keeps the division below finite when the size is zero, negative or NaN.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return kReferenceHeight / (2 * size);
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
  Vector3 c = transform().position();
  float k = PixelsPerWorldUnit();
  // With size 5 and the camera at the origin, k is 800 / 10 = 80, so screen (1280, 800) becomes
  // world (8, -5).
  return {c.x + (screen.x - kReferenceWidth / 2) / k, c.y - (screen.y - kReferenceHeight / 2) / k,
          c.z};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 c = transform().position();
  float k = PixelsPerWorldUnit();
  return {kReferenceWidth / 2 + (world.x - c.x) * k, kReferenceHeight / 2 - (world.y - c.y) * k};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  return Ray{ScreenToWorldPoint(screen), Vector3{0, 0, 1}};
}

RectF Camera::ViewRect() const {
  Vector3 c = transform().position();
  float h = 2 * orthographicSize, w = h * aspect();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace engine
