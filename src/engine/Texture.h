// A picture held as RGBA pixels in memory. Renderers upload it on first use and again after
// its pixels change (version()); an opaque one (no pixel with alpha below 255) is drawn
// without blending when its tint is opaque too.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture {
 public:
  // Pixels are 0xRRGGBBAA, row by row from the top.
  Texture(int width, int height, std::vector<std::uint32_t> pixels);
  static std::shared_ptr<Texture> Make(int width, int height, std::vector<std::uint32_t> pixels) {
    return std::make_shared<Texture>(width, height, std::move(pixels));
  }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  void SetPixels(std::vector<std::uint32_t> pixels);
  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }
  // True when every pixel's alpha is 255 (known whenever the pixels are set).
  bool opaque() const { return opaque_; }

 private:
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  bool opaque_ = true;

  void MeasureOpacity();
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace engine
