// Draws a frame: the main camera's view of the sprites, lines and effects sorted by layer,
// order, depth and creation, then the UI overlay letterboxed at 1280 x 800. One SDL renderer
// behind it: accelerated in a window, software into a picture for headless screenshots.
#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine {

class Engine;

class Renderer {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer();

  // Draws the current frame into the window (if one is open) and shows it.
  void Present();
  // Draws the current frame with the software renderer into a PNG at `path`.
  bool SaveScreenshot(const std::string& path);

  // ---- for layers that draw themselves (the UI overlay); valid while a frame is drawn ----
  // Rectangles are in the 1280 x 800 reference space, origin top left, y down. `pivot` is the
  // point of `dst` (in reference pixels from its top left) the picture turns about.
  void DrawTexture(const Texture& texture, RectI src, RectF dst, Color tint, float angleDegrees = 0,
                   Vector2 pivot = {}, bool flipX = false, bool flipY = false);
  void FillRect(RectF dst, Color color);

  // Statistics of the last drawn frame (for tests and benchmarks).
  int lastDrawnSprites() const;
  int lastCulledSprites() const;

  struct Impl;

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
