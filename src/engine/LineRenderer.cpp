// Line renderer points and bookkeeping.
#include "engine/LineRenderer.h"

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace engine {

// Keeps the line tracked by the renderer while it is enabled and gives bounds-checked access to
// its points. Disabling and destruction go through tracker_ instead of the engine, and do nothing
// when it is null.
LineRenderer::~LineRenderer() {
  if (tracker_) tracker_->Track(*this, false);
}

void LineRenderer::OnEnable() {
  Engine::Get().renderer().Track(*this, true);
}

void LineRenderer::OnDisable() {
  if (tracker_) tracker_->Track(*this, false);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) return;
  points[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return points[static_cast<std::size_t>(index)];
}

void LineRenderer::WorldPoints(std::vector<Vector3>& out) const {
  // Clearing keeps the capacity, so a caller that passes the same vector again avoids most
  // allocations.
  out.clear();
  out.reserve(points.size());
  if (useWorldSpace) {
    out.insert(out.end(), points.begin(), points.end());
    return;
  }
  const Transform& t = transform();
  for (const Vector3& p : points) out.push_back(t.TransformPoint(p));
}

}  // namespace engine
