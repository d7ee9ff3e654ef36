// Blends a colour over a rectangle of ARGB8888 (or RGB888) pixels with the very arithmetic of
// SDL's software renderer (the same bytes come out), in a loop the compiler can vectorise:
// SDL's own goes pixel by pixel and is the slowest part of a frame under a full-screen dimming
// panel.
#pragma once

#include <cstdint>

namespace engine {

// `pixels` points at the rectangle's top left pixel, rows `pitch` bytes apart. Without
// `alphaChannel` (RGB888) the top byte is written as zero, as SDL writes it.
void BlendFillArgb(std::uint32_t* pixels, int pitch, int width, int height, std::uint8_t r,
                   std::uint8_t g, std::uint8_t b, std::uint8_t a, bool alphaChannel = true);

}  // namespace engine
