// Draws a frame: the main camera's view of the sprites, lines and effects sorted by layer,
// order, depth and creation, then the UI overlay letterboxed at 1280 x 800. The sprites below
// everything that moves are kept drawn in a layer between frames. One SDL renderer
// behind it: accelerated in a window, software into a picture for headless screenshots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine {

class Engine;
class Camera;
class SpriteRenderer;
class LineRenderer;

// How the 1280 x 800 reference fits into an output of another size: scaled to fit keeping its
// aspect, centred on whole pixels, with black bars on the two other sides.
struct Letterbox {
  float scale = 1, offsetX = 0, offsetY = 0;

  static Letterbox Fit(float outputWidth, float outputHeight);
  Vector2 ToOutput(Vector2 reference) const {
    return {offsetX + reference.x * scale, offsetY + reference.y * scale};
  }
  RectF ToOutput(RectF reference) const {
    return {offsetX + reference.x * scale, offsetY + reference.y * scale, reference.w * scale,
            reference.h * scale};
  }
  // An output point (a window pixel) in the reference space; outside the bars it lies outside
  // 0..1280 x 0..800.
  Vector2 ToReference(Vector2 output) const;
  // The output rectangle the reference fills.
  RectF viewport() const {
    return {offsetX, offsetY, kReferenceWidth * scale, kReferenceHeight * scale};
  }
};

class Renderer {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the current frame into the window (if one is open) and shows it.
  void Present();
  // Draws the current frame with the software renderer into a PNG at `path`.
  bool SaveScreenshot(const std::string& path);
  // Draws the current frame with the software renderer and encodes it as PNG bytes in memory;
  // empty when no picture could be made.
  std::vector<unsigned char> ScreenshotPng();
  // Draws the current frame with the software renderer without saving it (benchmarks, and
  // tests that only want the statistics).
  void DrawOffscreen();

  // ---- for layers that draw themselves (the UI overlay); valid while a frame is drawn ----
  // Rectangles are in the 1280 x 800 reference space, origin top left, y down. `pivot` is the
  // point of `dst` (in reference pixels from its top left) the picture turns about;
  // `angleDegrees` turns it counter-clockwise as seen on screen (as a z rotation does in the
  // world). An empty `src` (w or h <= 0) means the whole texture.
  void DrawTexture(const Texture& texture, RectI src, RectF dst, Color tint, float angleDegrees = 0,
                   Vector2 pivot = {}, bool flipX = false, bool flipY = false);
  void FillRect(RectF dst, Color color);

  // The sprites that sort below everything that moves are kept drawn between frames, and only
  // the cells of them that changed are drawn again. This forgets what is kept, so that the next
  // frame is drawn whole (the graphics device was reset; tests compare the two ways).
  void RedrawEverything();

  // Statistics of the last drawn frame (for tests and benchmarks).
  int lastDrawnSprites() const;
  int lastCulledSprites() const;
  int lastDrawnLines() const;

  // ---- the window backend (Window.cpp) ----
  // Draws into the window with this SDL window id from now on, with its own accelerated
  // renderer (vertical sync when it can). False when no renderer could be made for it.
  bool AttachWindow(std::uint32_t windowId);
  // Stops drawing into the window and frees what was made for it.
  void DetachWindow();
  bool hasWindow() const;
  // True when presenting waits for the display's refresh.
  bool vsync() const;

  // ---- bookkeeping of the components (they call these themselves while shown) ----
  void Track(SpriteRenderer& renderer, bool shown);
  void Track(LineRenderer& renderer, bool shown);
  void Track(Camera& camera, bool shown);
  // The first shown camera tagged "MainCamera", else the first shown camera; null if none.
  Camera* MainCamera() const;

  struct Impl;

 private:
  template <class T>
  void TrackIn(std::vector<T*>& list, T& item, bool shown);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
