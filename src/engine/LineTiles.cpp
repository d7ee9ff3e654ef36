// Which squares of the output a polyline passes near.
#include "engine/LineTiles.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The distance from `p` to the segment from `a` to `b`.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a, ap = p - a;
  const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
  float t = lengthSquared > 0 ? (ap.x * ab.x + ap.y * ab.y) / lengthSquared : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return (p - (a + ab * t)).Length();
}

int TileIndex(float v) {
  return static_cast<int>(std::floor(v / kLineTileSide));
}

}  // namespace

void LineTiles(const std::vector<Vector2>& points, float reach, const SDL_Rect& clip,
               std::vector<SDL_Rect>& tiles) {
  tiles.clear();
  if (points.empty() || clip.w <= 0 || clip.h <= 0) return;
  const Extent e = ExtentOf(points);
  const float minX = e.min.x, maxX = e.max.x, minY = e.min.y, maxY = e.max.y;
  // Only squares that meet the clip.
  const int fromX = std::max(TileIndex(minX - reach), TileIndex(static_cast<float>(clip.x)));
  const int toX = std::min(TileIndex(maxX + reach), TileIndex(static_cast<float>(clip.x + clip.w - 1)));
  const int fromY = std::max(TileIndex(minY - reach), TileIndex(static_cast<float>(clip.y)));
  const int toY = std::min(TileIndex(maxY + reach), TileIndex(static_cast<float>(clip.y + clip.h - 1)));
  // A square is near when its centre is within reach plus half its diagonal.
  const float near = reach + kLineTileSide * 0.7072f;
  for (int ty = fromY; ty <= toY; ++ty)
    for (int tx = fromX; tx <= toX; ++tx) {
      const Vector2 centre{(static_cast<float>(tx) + 0.5f) * kLineTileSide,
                           (static_cast<float>(ty) + 0.5f) * kLineTileSide};
      bool hit = points.size() == 1 && (centre - points[0]).Length() <= near;
      for (std::size_t i = 1; i < points.size() && !hit; ++i)
        hit = DistanceToSegment(centre, points[i - 1], points[i]) <= near;
      if (!hit) continue;
      const SDL_Rect square{tx * kLineTileSide, ty * kLineTileSide, kLineTileSide, kLineTileSide};
      SDL_Rect cut;
      if (SDL_IntersectRect(&square, &clip, &cut)) tiles.push_back(cut);
    }
}

}  // namespace engine
