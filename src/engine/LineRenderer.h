// Draws a thick polyline through its points (world or local space), its width and colour
// running from the start values to the end values along its length, in a sorting layer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

class Renderer;

class LineRenderer : public Component {
 public:
  std::vector<Vector3> points;
  bool useWorldSpace = true;                 // else the points are in the object's local space
  bool loop = false;                         // joins the last point back to the first
  float startWidth = 0.1f, endWidth = 0.1f;  // world units; never thinner than a pixel
  Color startColor = Color::White(), endColor = Color::White();
  bool additive = false;  // adds its light to what is under it (a glow)
  float haloPixels = 0;   // a soft halo this many screen pixels wide on each side
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  ~LineRenderer() override;

  int positionCount() const { return static_cast<int>(points.size()); }
  void SetPositionCount(int count) { points.resize(count > 0 ? count : 0); }
  // Out-of-range indexes are ignored (and read as the origin).
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetWidth(float width) { startWidth = endWidth = width; }
  void SetColor(Color c) { startColor = endColor = c; }

  // The points in world space.
  void WorldPoints(std::vector<Vector3>& out) const;

  // Subclasses that override these must call them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  Renderer* tracker_ = nullptr;
  std::size_t trackSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
