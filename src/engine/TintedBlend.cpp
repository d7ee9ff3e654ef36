// Tinted pictures blended as SDL's software renderer blends them. (x + 1 + (x >> 8)) >> 8 is
// x / 255 rounded down for every x up to 255 * 255, and every product here stays within that;
// the blend works it out for two channels at once, each in 16 bits of a word.
#include "engine/TintedBlend.h"

namespace engine {

namespace {

std::uint32_t Div255(std::uint32_t x) {
  return (x + 1u + (x >> 8)) >> 8;
}

}  // namespace

void PremultiplyTinted(const std::uint32_t* argb, std::size_t count, std::uint8_t r,
                       std::uint8_t g, std::uint8_t b, std::uint8_t a, std::uint32_t* out) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = argb[i];
    const std::uint32_t sa = Div255((p >> 24) * a);
    const std::uint32_t sr = Div255(Div255(((p >> 16) & 0xFFu) * r) * sa);
    const std::uint32_t sg = Div255(Div255(((p >> 8) & 0xFFu) * g) * sa);
    const std::uint32_t sb = Div255(Div255((p & 0xFFu) * b) * sa);
    out[i] = (sa << 24) | (sr << 16) | (sg << 8) | sb;
  }
}

void BlendPremultiplied(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int srcStride,
                        int width, int height, bool alphaChannel) {
  const std::uint32_t keep = alphaChannel ? 0xFFFFFFFFu : 0x00FFFFFFu;
  auto* row = reinterpret_cast<std::uint8_t*>(dst);
  for (int y = 0; y < height; ++y, row += dstPitch, src += srcStride) {
    auto* d = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t s = src[x];
      const std::uint32_t inva = 255u - (s >> 24);
      const std::uint32_t p = d[x];
      // Two channels a word, each in 16 bits: red and blue, then alpha and green.
      std::uint32_t rb = (p & 0x00FF00FFu) * inva;
      std::uint32_t ag = ((p >> 8) & 0x00FF00FFu) * inva;
      rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
      ag = ((ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
      // No channel carries into the next: s <= sa and d * (255 - sa) / 255 <= 255 - sa.
      d[x] = (s + (rb | (ag << 8))) & keep;
    }
  }
}

}  // namespace engine
