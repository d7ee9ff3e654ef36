// SDL window, events and the frame loop.
#include "engine/Window.h"

#include <SDL.h>

#include <cstring>

#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/UISystem.h"

namespace engine {

namespace {
constexpr int kMaxStepsPerFrame = 4;
}

struct Window::Impl {
  SDL_Window* window = nullptr;
  bool videoStarted = false;
  bool fingerDown = false;
  SDL_FingerID finger = 0;
  bool mouseDown = false;
  bool textInput = false;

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
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
  impl_->Close();
  if (impl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::DisplayAvailable() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  bool real = driver && std::strcmp(driver, "dummy") != 0 &&
              std::strcmp(driver, "offscreen") != 0 && SDL_GetNumVideoDisplays() > 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

bool Window::Open(const std::string& title, int width, int height) {
  impl_->Close();
  if (!impl_->videoStarted) {
    // A mouse must not also arrive as a finger; a finger's copy as a mouse is ignored below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    impl_->videoStarted = true;
  }
  impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width > 0 ? width : 1280, height > 0 ? height : 800,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl_->window) return false;
  // Desktop SDL starts with text input on; the UI turns it on when a field wants it.
  SDL_StopTextInput();
  impl_->textInput = false;
  return true;
}

bool Window::Impl::Pump(Engine& engine) {
  Input& input = engine.input();
  UISystem& ui = engine.ui();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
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
          ui.OnBackspace();
        } else if (textInput && (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                 e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
          if (!e.key.repeat) ui.OnReturn();
        }
        break;
      case SDL_TEXTINPUT:
        if (textInput) ui.OnTextInput(e.text.text);
        break;
      case SDL_TEXTEDITING:
        if (textInput) ui.OnTextEditing(e.edit.text, e.edit.start);
        break;
      default:
        break;
    }
  }
  return true;
}

void Window::Run(Engine& engine, const std::function<bool()>& perFrame) {
  Impl& m = *impl_;
  if (!m.window) return;
  Renderer& renderer = engine.renderer();
  if (!renderer.AttachWindow(SDL_GetWindowID(m.window))) return;

  ScreenRequest applied = engine.screen();
  applied.fullScreen = false;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double backlog = kFixedStep;  // the first displayed frame steps once

  for (;;) {
    Uint64 frameStart = SDL_GetPerformanceCounter();
    if (!m.Pump(engine)) break;

    bool wants = engine.ui().wantsTextInput();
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
      engine.Step();
      backlog -= kFixedStep;
      ++steps;
    }
    if (backlog >= kFixedStep) backlog = 0;  // too far behind: drop the rest
    if (engine.screen().quitRequested) break;

    renderer.Present();
    if (perFrame && !perFrame()) break;

    // The game's screen requests.
    ScreenRequest& want = engine.screen();
    if (want.quitRequested) break;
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
  renderer.DetachWindow();
}

}  // namespace engine
