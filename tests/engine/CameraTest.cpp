// The camera's screen and world conversions, the letterbox that fits the reference into a
// window, and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"

using namespace engine;

namespace {

void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  Camera& MakeCamera(Vector3 at, float size, const char* tag = "MainCamera") {
    GameObject& o = engine.Create("Camera");
    o.tag = tag;
    o.transform().SetPosition(at);
    Camera& c = o.AddComponent<Camera>();
    c.orthographicSize = size;
    return c;
  }
  Engine engine;
};

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
  Camera& cam = MakeCamera({1.5f, -2, -10}, 2.5f);  // 160 reference pixels per unit
  struct Case {
    Vector2 screen;
    Vector2 world;
  };
  const Case cases[] = {
      {{640, 400}, {1.5f, -2}},         // the centre is the camera's position
      {{0, 0}, {1.5f - 4, -2 + 2.5f}},  // top left: y up in the world, down on screen
      {{1280, 800}, {1.5f + 4, -2 - 2.5f}},
      {{800, 240}, {2.5f, -1}},
  };
  for (const Case& c : cases) {
    Vector3 w = cam.ScreenToWorldPoint(c.screen);
    ExpectNear(w.xy(), c.world);
    EXPECT_FLOAT_EQ(w.z, -10);
    ExpectNear(cam.WorldToScreenPoint({c.world.x, c.world.y, 3}), c.screen);
  }
  RectF view = cam.ViewRect();
  EXPECT_NEAR(view.w / view.h, 1.6f, 1e-5f);
  EXPECT_NEAR(view.h, 5, 1e-5f);

  Ray ray = cam.ScreenPointToRay({800, 240});
  ExpectNear(ray.origin.xy(), {2.5f, -1});
  EXPECT_FLOAT_EQ(ray.origin.z, -10);
  EXPECT_EQ(ray.direction, (Vector3{0, 0, 1}));
  EXPECT_FLOAT_EQ(ray.GetPoint(10).z, 0);
}

TEST_F(CameraTest, MainCameraIsTheFirstShownTaggedOneElseTheFirstShown) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& plain = MakeCamera({}, 5, "Untagged");
  EXPECT_EQ(Camera::main(), &plain);
  Camera& tagged = MakeCamera({}, 5);
  Camera& tagged2 = MakeCamera({}, 5);
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &tagged2);
  tagged2.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &plain);
  tagged.gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), &tagged);  // creation order, not the order shown
  engine.Destroy(&tagged.gameObject());
  engine.Destroy(&plain.gameObject());
  engine.Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(LetterboxTest, FitsTheReferenceKeepingItsAspect) {
  struct Case {
    float w, h;
    float scale, offsetX, offsetY;
  };
  const Case cases[] = {
      {1280, 800, 1, 0, 0},       {2560, 1600, 2, 0, 0},
      {1920, 1080, 1.35f, 96, 0},  // wider: bars left and right
      {1280, 1024, 1, 0, 112},     // taller: bars above and below
      {640, 800, 0.5f, 0, 200},
  };
  for (const Case& c : cases) {
    Letterbox box = Letterbox::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY) << c.w << "x" << c.h;
    // Window pixels and reference points map both ways; the corners land on the viewport.
    ExpectNear(box.ToReference(box.ToOutput(Vector2{123, 456})), {123, 456});
    ExpectNear(box.ToReference({c.offsetX, c.offsetY}), {0, 0});
    ExpectNear(box.ToReference({c.w - c.offsetX, c.h - c.offsetY}), {1280, 800});
  }
  // A click in the left bar of a wide window lies left of the reference.
  EXPECT_LT(Letterbox::Fit(1920, 1080).ToReference({10, 500}).x, 0);
  // A window with no area maps everything to the origin rather than dividing by zero.
  EXPECT_EQ(Letterbox::Fit(0, 0).ToReference({5, 5}), (Vector2{0, 0}));
}

}  // namespace
