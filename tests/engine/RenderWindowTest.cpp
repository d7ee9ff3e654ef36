// The window backend: the video driver chosen from the environment, and under SDL's dummy video
// driver pointer events mapped through the letterbox, a finger's mouse copy ignored, the back
// key, the application pausing and ending, and the ways the loop ends.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/Window.h"

using namespace engine;

namespace {

// Logs what the game sees of the pointer and the back key, frame by frame.
struct InputLog : Component {
  std::vector<Vector2> downs, ups;
  int backs = 0;
  void Update() override {
    Input& in = Engine::Get().input();
    if (in.pointerDown()) downs.push_back(in.pointerPosition());
    if (in.pointerUp()) ups.push_back(in.pointerPosition());
    if (in.backPressed()) ++backs;
  }
};

void PushButton(Uint32 type, int x, int y, Uint32 which) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  SDL_PushEvent(&e);
}

TEST(RenderWindowTest, TheVideoDriverIsChosenFromTheEnvironmentNeverLeftToFallBack) {
  struct Case {
    Window::VideoEnvironment environment;  // SDL_VIDEODRIVER, DISPLAY, WAYLAND_DISPLAY
    std::string drivers;
    bool windowed;
  };
  const Case cases[] = {
      {{"", "", ""}, "", false},  // no display: the headless demo, nothing probed
      {{"", ":0", ""}, "x11", true},
      {{"", "", "wayland-0"}, "wayland", true},
      {{"", ":0", "wayland-0"}, "x11,wayland", true},
      {{"dummy", ":0", ""}, "dummy", false},  // asked for: no window although a display is set
      {{"offscreen", "", ""}, "offscreen", false},
      {{"wayland", ":0", "wayland-0"}, "wayland", true},
      {{"x11,offscreen", ":0", ""}, "x11,offscreen", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("SDL_VIDEODRIVER=" + c.environment.videoDriver + " DISPLAY=" +
                 c.environment.display + " WAYLAND_DISPLAY=" + c.environment.waylandDisplay);
    Window::VideoChoice choice = Window::ChooseVideo(c.environment);
    EXPECT_EQ(choice.drivers, c.drivers);
    EXPECT_EQ(choice.windowed(), c.windowed);
  }
}

TEST(RenderWindowTest, OnlyAChosenDriverIsAcceptedOnceOpenAndAWindowlessOneOnlyWhenAsked) {
  struct Case {
    Window::VideoChoice choice;
    const char* opened;  // what SDL_GetCurrentVideoDriver reports
    bool accepted;
  };
  const Case cases[] = {
      {{"x11", false}, "x11", true},
      {{"x11,wayland", false}, "wayland", true},
      {{"x11", false}, "offscreen", false},  // SDL's own fallback
      {{"x11", false}, "wayland", false},
      {{"offscreen", false}, "offscreen", false},
      {{"offscreen", true}, "offscreen", true},
      {{"DUMMY", true}, "dummy", true},  // SDL takes names in any case
      {{"x11,offscreen", true}, "offscreen", true},
      {{"x11", true}, "dummy", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice.drivers + (c.choice.asked ? " (asked)" : "") + " -> " + c.opened);
    EXPECT_EQ(c.choice.Accepts(c.opened), c.accepted);
  }
}

TEST(RenderWindowTest, PointerAndBackKeyReachTheGameThroughTheLetterbox) {
  Engine engine;
  InputLog& log = engine.Create("log").AddComponent<InputLog>();
  Window window;
  // 1600 x 800: the reference sits 160 pixels in from the left.
  ASSERT_TRUE(window.Open("test", 1600, 800)) << SDL_GetError();
  int frame = 0;
  bool released = false;
  window.Run(engine, [&] {
    ++frame;
    if (frame == 2) {
      PushButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);  // a finger's copy: ignored
      PushButton(SDL_MOUSEBUTTONDOWN, 800, 400, 0);
    }
    if (!log.downs.empty() && !released) {
      released = true;
      PushButton(SDL_MOUSEBUTTONUP, 100, 100, SDL_TOUCH_MOUSEID);
      PushButton(SDL_MOUSEBUTTONUP, 1440, 800, 0);
      SDL_Event key{};
      key.type = SDL_KEYDOWN;
      key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      SDL_PushEvent(&key);
    }
    return frame < 600 && !(log.backs > 0 && !log.ups.empty());
  });
  ASSERT_EQ(log.downs.size(), 1u);
  EXPECT_FLOAT_EQ(log.downs[0].x, 640);
  EXPECT_FLOAT_EQ(log.downs[0].y, 400);
  ASSERT_EQ(log.ups.size(), 1u);
  EXPECT_FLOAT_EQ(log.ups[0].x, 1280);
  EXPECT_FLOAT_EQ(log.ups[0].y, 800);
  EXPECT_EQ(log.backs, 1);
  EXPECT_GT(engine.frameCount(), 0);
  EXPECT_FALSE(engine.renderer().hasWindow());  // the window's renderer goes with the loop
}

TEST(RenderWindowTest, OnlyLeavingTheScreenPausesAndClosingTheWindowEndsTheApplication) {
  struct Step {
    Uint32 type;
    Uint8 windowEvent;
    bool paused;  // once the event is through
  };
  const Step steps[] = {
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, false},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, true},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
      {SDL_APP_WILLENTERBACKGROUND, 0, true},
      {SDL_APP_DIDENTERFOREGROUND, 0, false},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED, false},
  };
  const size_t count = std::size(steps);
  Engine engine;
  Window window;
  ASSERT_TRUE(window.Open("test", 640, 400)) << SDL_GetError();
  std::vector<bool> paused;
  bool quitSignalledEarly = false;
  size_t next = 0;
  int frames = 0;
  window.Run(engine, [&] {
    // The event pushed a frame ago has been pumped since.
    if (next > 0 && next <= count) paused.push_back(engine.applicationPaused());
    quitSignalledEarly = quitSignalledEarly || engine.applicationQuitSignalled();
    SDL_Event e{};
    e.type = next < count ? steps[next].type : static_cast<Uint32>(SDL_QUIT);
    if (next < count) e.window.event = steps[next].windowEvent;
    if (next <= count) SDL_PushEvent(&e);
    ++next;
    return ++frames < 600;
  });
  ASSERT_EQ(paused.size(), count);
  for (size_t i = 0; i < count; ++i) EXPECT_EQ(paused[i], steps[i].paused) << "step " << i;
  EXPECT_FALSE(quitSignalledEarly);
  EXPECT_TRUE(engine.applicationQuitSignalled());
  EXPECT_LT(frames, 600);
}

TEST(RenderWindowTest, TheGameCanQuitTheLoop) {
  Engine engine;
  Window window;
  ASSERT_TRUE(window.Open("test", 640, 400)) << SDL_GetError();
  int frames = 0;
  window.Run(engine, [&] {
    if (++frames == 3) engine.Quit();
    return frames < 600;
  });
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(engine.applicationQuitSignalled());
}

}  // namespace
