// Blends a tinted picture over ARGB8888 (or RGB888) pixels with the very arithmetic SDL's
// software renderer uses for a picture drawn with a colour or alpha modulation (the same bytes
// come out). SDL takes its slowest, general path for such a picture, pixel by pixel, every
// frame; here the tint is applied once, to a premultiplied copy, and each frame only blends it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The premultiplied copy of `count` ARGB8888 pixels tinted by (r, g, b, a), as SDL works it
// out for each pixel before blending: the colour and the alpha modulated, then the colour
// multiplied by the alpha, every division by 255 rounding down. Alpha in the top byte.
void PremultiplyTinted(const std::uint32_t* argb, std::size_t count, std::uint8_t r,
                       std::uint8_t g, std::uint8_t b, std::uint8_t a, std::uint32_t* out);

// Blends a width x height premultiplied picture (`src`, rows `srcStride` pixels apart) over the
// pixels at `dst` (rows `dstPitch` bytes apart): each channel becomes s + d * (255 - sa) / 255.
// Without `alphaChannel` (RGB888) the top byte is written as zero, as SDL writes it.
void BlendPremultiplied(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int srcStride,
                        int width, int height, bool alphaChannel = true);

}  // namespace engine
