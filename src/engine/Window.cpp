// SDL window, events and the frame loop.
#include "engine/Window.h"

#include <SDL.h>

#include <strings.h>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/UISystem.h"

namespace engine {

namespace {
constexpr int kMaxStepsPerFrame = 4;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool SameDriver(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Calls `fn` with each name of a comma separated list of drivers.
template <typename Fn>
void ForEachDriver(std::string_view drivers, Fn fn) {
  while (!drivers.empty()) {
    size_t comma = drivers.find(',');
    std::string_view name = drivers.substr(0, comma);
    if (!name.empty()) fn(name);
    if (comma == std::string_view::npos) break;
    drivers.remove_prefix(comma + 1);
  }
}

// Where the chosen drivers were to show the window, for the one line that says it failed.
std::string Where(const Window::VideoEnvironment& env, const Window::VideoChoice& choice) {
  if (choice.asked) return "with SDL_VIDEODRIVER=" + choice.drivers;
  std::string where = "on";
  if (!env.display.empty()) where += " DISPLAY=" + env.display;
  if (!env.display.empty() && !env.waylandDisplay.empty()) where += " or";
  if (!env.waylandDisplay.empty()) where += " WAYLAND_DISPLAY=" + env.waylandDisplay;
  return where;
}
}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  bool videoStarted = false;
  bool fingerDown = false;
  SDL_FingerID finger = 0;
  bool mouseDown = false;
  bool textInput = false;
  std::string error;
  std::function<bool()> playback;  // set while a recorded run plays
  bool playbackEnded = false;

  Vector2 ToReference(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return Letterbox::Fit(static_cast<float>(w), static_cast<float>(h)).ToReference({x, y});
  }

  void Close() {
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
  }

  // Returns false when the window asks to close.
  bool Pump(Engine& engine);

  // A text event reaches the focused field, and whoever records the run.
  static void Type(Engine& engine, const TextEvent& event) {
    engine.input().NoteText(event);
    engine.ui().OnText(event);
  }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
  impl_->Close();
  if (impl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // What SDL set up beyond its subsystems (its D-Bus connection) goes with the last of them,
  // also when opening the display failed.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

Window::VideoEnvironment Window::VideoEnvironment::Current() {
  return {Variable("SDL_VIDEODRIVER"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY")};
}

Window::VideoChoice Window::ChooseVideo(const VideoEnvironment& environment) {
  if (!environment.videoDriver.empty()) return {environment.videoDriver, true};
  // Both are set under XWayland; SDL 2 draws its own frame only under X11, so X11 goes first.
  std::string drivers;
  if (!environment.display.empty()) drivers = "x11";
  if (!environment.waylandDisplay.empty()) drivers += drivers.empty() ? "wayland" : ",wayland";
  return {drivers, false};
}

bool Window::IsRealVideoDriver(std::string_view driver) {
  for (std::string_view windowless : {"dummy", "offscreen", "evdev"})
    if (SameDriver(driver, windowless)) return false;
  return !driver.empty();
}

bool Window::VideoChoice::windowed() const {
  bool real = false;
  ForEachDriver(drivers, [&](std::string_view name) { real = real || IsRealVideoDriver(name); });
  return real;
}

bool Window::VideoChoice::Accepts(std::string_view driver) const {
  bool chosen = false;
  ForEachDriver(drivers,
                [&](std::string_view name) { chosen = chosen || SameDriver(name, driver); });
  return chosen && (asked || IsRealVideoDriver(driver));
}

void Window::PlayBack(std::function<bool()> beforeStep) {
  impl_->playback = std::move(beforeStep);
  impl_->playbackEnded = false;
}

const std::string& Window::error() const {
  return impl_->error;
}

bool Window::Open(const std::string& title, int width, int height) {
  impl_->Close();
  impl_->error.clear();
  const VideoEnvironment environment = VideoEnvironment::Current();
  const VideoChoice choice = ChooseVideo(environment);
  if (choice.drivers.empty()) {
    impl_->error = "there is no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  if (!impl_->videoStarted) {
    // A mouse must not also arrive as a finger; a finger's copy as a mouse is ignored below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Only the chosen drivers: left to itself SDL falls back on its offscreen driver when the
    // display does not answer, and the game would run on with no window.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, choice.drivers.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      impl_->error =
          "cannot reach the display " + Where(environment, choice) + " (" + SDL_GetError() + ")";
      return false;
    }
    impl_->videoStarted = true;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || !choice.Accepts(driver)) {
    impl_->error = std::string("SDL opened its ") + (driver ? driver : "unknown") +
                   " video driver, not " + choice.drivers;
    return false;
  }
  impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width > 0 ? width : 1280, height > 0 ? height : 800,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl_->window) {
    impl_->error = std::string("SDL could not create a window ") + Where(environment, choice) +
                   " (" + SDL_GetError() + ")";
    return false;
  }
  // Desktop SDL starts with text input on; the UI turns it on when a field wants it.
  SDL_StopTextInput();
  impl_->textInput = false;
  return true;
}

bool Window::Impl::Pump(Engine& engine) {
  Input& input = engine.input();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) return false;
    // A recorded run plays on its own: what the player does is not part of it.
    if (playback) continue;
    switch (e.type) {
      // Only leaving the screen pauses (what the game holds is saved); losing the focus to
      // another window does not.
      case SDL_APP_WILLENTERBACKGROUND:
        engine.SignalApplicationPause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        engine.SignalApplicationPause(false);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          engine.SignalApplicationPause(true);
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                 e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
          engine.SignalApplicationPause(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (fingerDown) break;
        mouseDown = true;
        input.PushPointer(PointerAction::Down, ToReference(static_cast<float>(e.button.x),
                                                           static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (!mouseDown) break;
        mouseDown = false;
        input.PushPointer(PointerAction::Up, ToReference(static_cast<float>(e.button.x),
                                                         static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown) break;
        input.PushPointer(PointerAction::Move, ToReference(static_cast<float>(e.motion.x),
                                                           static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Only the first finger down drives the pointer.
        if (e.type == SDL_FINGERDOWN) {
          if (fingerDown || mouseDown) break;
          fingerDown = true;
          finger = e.tfinger.fingerId;
        } else if (!fingerDown || e.tfinger.fingerId != finger) {
          break;
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        Vector2 at =
            ToReference(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
        PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                               : e.type == SDL_FINGERUP ? PointerAction::Up
                                                        : PointerAction::Move;
        if (e.type == SDL_FINGERUP) fingerDown = false;
        input.PushPointer(action, at);
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
            e.key.keysym.scancode == SDL_SCANCODE_AC_BACK || e.key.keysym.sym == SDLK_AC_BACK) {
          if (!e.key.repeat) input.PushBack();
        } else if (textInput && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
          Type(engine, {TextAction::Backspace, {}, 0});
        } else if (textInput && (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                 e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
          if (!e.key.repeat) Type(engine, {TextAction::Return, {}, 0});
        }
        break;
      case SDL_TEXTINPUT:
        if (textInput) Type(engine, {TextAction::Type, e.text.text, 0});
        break;
      case SDL_TEXTEDITING:
        if (textInput) Type(engine, {TextAction::Compose, e.edit.text, e.edit.start});
        break;
      default:
        break;
    }
  }
  return true;
}

bool Window::Run(Engine& engine, const std::function<bool()>& perFrame) {
  Impl& m = *impl_;
  if (!m.window) {
    if (m.error.empty()) m.error = "the window is not open";
    return false;
  }
  Renderer& renderer = engine.renderer();
  if (!renderer.AttachWindow(SDL_GetWindowID(m.window))) {
    m.error = std::string("the window cannot be drawn into (") + SDL_GetError() + ")";
    return false;
  }

  ScreenRequest applied = engine.screen();
  applied.fullScreen = false;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double backlog = kFixedStep;  // the first displayed frame steps once

  // The application ends when the window is closed or the game quits, while the engine still
  // stands; a loop stopped by `perFrame` leaves that to its caller.
  bool ended = false;
  for (;;) {
    Uint64 frameStart = SDL_GetPerformanceCounter();
    if (!m.Pump(engine)) {
      ended = true;
      break;
    }

    bool wants = !m.playback && engine.ui().wantsTextInput();
    if (wants != m.textInput) {
      m.textInput = wants;
      if (wants)
        SDL_StartTextInput();
      else
        SDL_StopTextInput();
    }

    Uint64 now = SDL_GetPerformanceCounter();
    backlog += static_cast<double>(now - last) / static_cast<double>(frequency);
    last = now;
    int steps = 0;
    while (backlog >= kFixedStep && steps < kMaxStepsPerFrame) {
      if (m.playback && (m.playbackEnded || !m.playback())) {
        m.playbackEnded = true;
        backlog = 0;
        break;
      }
      engine.Step();
      backlog -= kFixedStep;
      ++steps;
    }
    if (backlog >= kFixedStep) backlog = 0;  // too far behind: drop the rest
    if (engine.screen().quitRequested) {
      ended = true;
      break;
    }

    renderer.Present();
    if (perFrame && !perFrame()) break;

    // The game's screen requests.
    ScreenRequest& want = engine.screen();
    if (want.quitRequested) {
      ended = true;
      break;
    }
    if (want.fullScreen != applied.fullScreen) {
      SDL_SetWindowFullscreen(m.window, want.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      applied.fullScreen = want.fullScreen;
    }
    if ((want.width != applied.width || want.height != applied.height) && want.width > 0 &&
        want.height > 0) {
      if (!want.fullScreen) SDL_SetWindowSize(m.window, want.width, want.height);
      applied.width = want.width;
      applied.height = want.height;
    }

    // Without vertical sync wait out the rest of the frame; with it, still wait when
    // presenting returned far too soon (a hidden window, a display faster than the target).
    int fps = want.targetFrameRate > 0 ? want.targetFrameRate : 60;
    double frameTime = 1.0 / fps;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                   static_cast<double>(frequency);
    if (spent < frameTime && (!renderer.vsync() || spent < frameTime / 2))
      SDL_Delay(static_cast<Uint32>((frameTime - spent) * 1000.0));
  }
  if (m.textInput) SDL_StopTextInput();
  m.textInput = false;
  if (ended) engine.SignalApplicationQuit();
  renderer.DetachWindow();
  return true;
}

}  // namespace engine
