// The desktop window backend: an SDL window letterboxing the 1280 x 800 reference, its event
// pump (pointer, back key, text input) feeding the engine, and the fixed-step frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // True when a real display can be opened (false without one, and for SDL's dummy and
  // offscreen video drivers).
  static bool DisplayAvailable();
  // Opens a resizable window; false when it cannot be made.
  bool Open(const std::string& title, int width, int height);
  // Runs the game in the window until it is closed, the game quits, or `perFrame` (called once
  // per displayed frame) returns false. Logic steps at 60 Hz, at most 4 per displayed frame;
  // any further backlog is dropped.
  void Run(Engine& engine, const std::function<bool()>& perFrame = {});

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
