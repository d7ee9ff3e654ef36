// Blending a colour over ARGB8888 pixels: each channel becomes c * a / 255 + d * (255 - a) / 255
// (the colour's alpha for the alpha channel), every division rounding down, as SDL does. The
// channels are worked on as bytes in 16-bit lanes: (x + 1 + (x >> 8)) >> 8 is x / 255 rounded
// down for every x up to 255 * 255.
#include "engine/BlendFill.h"

#include <bit>
#include <cstdint>

namespace engine {

namespace {

std::uint8_t Div255(std::uint16_t x) {
  return static_cast<std::uint8_t>((x + 1u + (x >> 8)) >> 8);
}

}  // namespace

void BlendFillArgb(std::uint32_t* pixels, int pitch, int width, int height, std::uint8_t r,
                   std::uint8_t g, std::uint8_t b, std::uint8_t a, bool alphaChannel) {
  const auto inva = static_cast<std::uint16_t>(255u - a);
  const std::uint16_t alpha = a;
  // What the colour adds to each byte of a pixel, in memory order.
  const std::uint8_t blue = Div255(static_cast<std::uint16_t>(b * alpha));
  const std::uint8_t green = Div255(static_cast<std::uint16_t>(g * alpha));
  const std::uint8_t red = Div255(static_cast<std::uint16_t>(r * alpha));
  const std::uint8_t add[4] = {
      std::endian::native == std::endian::little ? blue : a,
      std::endian::native == std::endian::little ? green : red,
      std::endian::native == std::endian::little ? red : green,
      std::endian::native == std::endian::little ? a : blue,
  };
  auto* row = reinterpret_cast<std::uint8_t*>(pixels);
  const int bytes = width * 4;
  for (int y = 0; y < height; ++y, row += pitch)
    for (int i = 0; i < bytes; i += 4)
      for (int k = 0; k < 4; ++k)
        row[i + k] = static_cast<std::uint8_t>(
            Div255(static_cast<std::uint16_t>(inva * row[i + k])) + add[k]);
  if (alphaChannel) return;
  row = reinterpret_cast<std::uint8_t*>(pixels);
  for (int y = 0; y < height; ++y, row += pitch) {
    auto* p = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < width; ++x) p[x] &= 0x00FFFFFFu;
  }
}

}  // namespace engine
