// The opaque core of a picture: a rectangle in which no pixel shows through. Blending an opaque
// pixel over an opaque output gives the pixel itself, so a picture's core can be copied where
// the whole would be blended, for the same bytes at a fraction of the work.
#pragma once

#include <cstdint>

namespace engine {

struct CoreRect {
  int x = 0, y = 0, w = 0, h = 0;
  long long area() const { return static_cast<long long>(w) * h; }
};

// A rectangle of ARGB8888 `pixels` (width x height, `stride` pixels from one row to the next)
// in which every pixel's alpha is 255, grown from the picture's centre: the run of opaque
// pixels through the centre along its middle row, then the rows above and below that are
// opaque all across that run. Empty when the centre shows through.
CoreRect OpaqueCore(const std::uint32_t* pixels, int stride, int width, int height);

}  // namespace engine
