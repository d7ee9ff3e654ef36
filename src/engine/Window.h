// The desktop window backend: an SDL window letterboxing the 1280 x 800 reference, its event
// pump (pointer, back key, text input, the application pausing and ending) feeding the engine,
// and the fixed-step frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Engine;

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // What the video driver is chosen from; a variable that is unset is empty.
  struct VideoEnvironment {
    std::string videoDriver;     // SDL_VIDEODRIVER
    std::string display;         // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    static VideoEnvironment Current();
  };
  // The SDL video drivers to try, comma separated in order as SDL takes them; empty without a
  // display. SDL is never left to fall back on its own: a windowless driver (dummy, offscreen)
  // is only used when SDL_VIDEODRIVER names it.
  struct VideoChoice {
    std::string drivers;
    bool asked = false;  // SDL_VIDEODRIVER named the drivers
    // True when one of the drivers shows a window on a screen.
    bool windowed() const;
    // True when `driver`, the one SDL ended up with, is one of the chosen ones and, unless it
    // was asked for, a real one.
    bool Accepts(std::string_view driver) const;
  };
  static VideoChoice ChooseVideo(const VideoEnvironment& environment);
  // False for SDL's video drivers that show nothing on a screen.
  static bool IsRealVideoDriver(std::string_view driver);

  // Opens a resizable window with the drivers chosen from the process's environment; false when
  // it cannot be made or SDL opened some other driver, with the reason in error().
  bool Open(const std::string& title, int width, int height);
  // Runs the game in the window until it is closed, the game quits, or `perFrame` (called once
  // per displayed frame) returns false. Logic steps at 60 Hz, at most 4 per displayed frame;
  // any further backlog is dropped. Minimising the window or the system sending the game to the
  // background pauses the application (Engine::SignalApplicationPause), restoring it resumes;
  // losing the focus does neither. Closing the window or the game quitting signals the
  // application's quit before Run returns. False, with the reason in error(), when the window
  // cannot be drawn into.
  bool Run(Engine& engine, const std::function<bool()>& perFrame = {});
  // Makes Run play a recorded run: before each logic step `beforeStep` puts in what that step
  // takes, and returns false once the run has no step left; the game then stays on its last
  // frame until the window is closed. Meanwhile the player's pointer, keys and text and the
  // window's minimising reach the game no more: only closing the window does.
  void PlayBack(std::function<bool()> beforeStep);
  // Why Open or Run failed, in one line.
  const std::string& error() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
