// In-memory RGBA pictures.
#include "engine/Texture.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps a picture's pixel count matched to its size, numbers each texture and tracks its changes
// and opacity.
std::uint64_t nextTextureId = 1;
}

Texture::Texture(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)), id_(nextTextureId++) {
  // Negative sizes count as zero. Missing pixels become 0, which is transparent, and surplus ones
  // are dropped.
  pixels_.resize(static_cast<std::size_t>(width_ > 0 ? width_ : 0) *
                 static_cast<std::size_t>(height_ > 0 ? height_ : 0));
  MeasureOpacity();
}

void Texture::SetPixels(std::vector<std::uint32_t> pixels) {
  // The size is fixed at construction, so new pixels are fitted to it.
  pixels.resize(pixels_.size());
  pixels_ = std::move(pixels);
  ++version_;
  MeasureOpacity();
}

void Texture::MeasureOpacity() {
  opaque_ = std::all_of(pixels_.begin(), pixels_.end(),
                        [](std::uint32_t p) { return (p & 0xFFu) == 0xFFu; });
}

}  // namespace engine
