// Finding the opaque core of a picture.
#include "engine/OpaqueCore.h"

namespace engine {

CoreRect OpaqueCore(const std::uint32_t* pixels, int stride, int width, int height) {
  if (!pixels || width <= 0 || height <= 0 || stride < width) return {};
  auto opaque = [&](int x, int y) {
    return (pixels[static_cast<long long>(y) * stride + x] >> 24) == 0xFFu;
  };
  const int cx = width / 2, cy = height / 2;
  if (!opaque(cx, cy)) return {};
  // The run is half-open, x1 being one past its last pixel: with width 5 and columns 1 to 3
  // opaque, it grows from [2, 3) to [1, 4), three wide.
  int x0 = cx, x1 = cx + 1;
  while (x0 > 0 && opaque(x0 - 1, cy)) --x0;
  while (x1 < width && opaque(x1, cy)) ++x1;
  // The run keeps its width, so one see-through pixel within it ends the growth that way.
  auto rowOpaque = [&](int y) {
    for (int x = x0; x < x1; ++x)
      if (!opaque(x, y)) return false;
    return true;
  };
  int y0 = cy, y1 = cy + 1;
  while (y0 > 0 && rowOpaque(y0 - 1)) --y0;
  while (y1 < height && rowOpaque(y1)) ++y1;
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
