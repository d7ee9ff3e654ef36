// The window backend under SDL's dummy video driver: pointer events mapped through the
// letterbox, a finger's mouse copy ignored, the back key, and the ways the loop ends.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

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

TEST(RenderWindowTest, NoRealDisplayUnderTheDummyDriver) {
  EXPECT_FALSE(Window::DisplayAvailable());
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
}

}  // namespace
