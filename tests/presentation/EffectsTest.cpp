// The small effects: camera shake, the swelling icon, the blinking image, the spinning object,
// tap to remove, and the guide arrow that points at the door.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "presentation/Arrow.h"
#include "presentation/CamShake.h"
#include "presentation/ClickToDisable.h"
#include "presentation/Flickering.h"
#include "presentation/GettingBigger.h"
#include "presentation/RotationY.h"

using namespace engine;
using quillavo::Arrow;
using quillavo::CamShake;
using quillavo::ClickToDisable;
using quillavo::Flickering;
using quillavo::GettingBigger;
using quillavo::RotationY;

namespace {

// Runs each small effect on a real engine, one frame at a time, and checks the transform, colour
// or lifetime it leaves behind. A test creates objects in the fixture's engine, wires the
// component's public fields by hand, starts the effect and then steps; frame counts stand for
// time, at 60 frames a second. The arrow tests have a fixture of their own and step no frames,
// because the angle is read straight after the arrow is shown or turned.
class EffectsTest : public ::testing::Test {
 protected:
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  Camera& MakeCamera(Vector3 at) {
    GameObject& o = engine.Create("Main Camera");
    o.tag = "MainCamera";
    o.transform().SetPosition(at);
    return o.AddComponent<Camera>();
  }
  Engine engine;
};

TEST_F(EffectsTest, AShakeWandersForTwoTenthsOfASecondThenTheCameraGoesBack) {
  Camera& cam = MakeCamera({1, 2, -10});
  auto& shaker = engine.Create("mm").AddComponent<CamShake>();
  shaker.cam = &cam;
  engine.Step();
  shaker.ShakeCam();
  Steps(3);
  const Vector3 moved = cam.transform().position();
  EXPECT_TRUE(moved.x != 1 || moved.y != 2);
  // Three frames of wandering can add up to 0.3 on an axis; the small extra allows for float
  // rounding.
  EXPECT_LE(std::fabs(moved.x - 1), 0.3f + 1e-5f);  // at most 0.1 a frame on each axis
  EXPECT_EQ(moved.z, -10);
  Steps(10);  // 13 frames: about 0.22 s
  EXPECT_FALSE(shaker.shake);
  EXPECT_EQ(cam.transform().position(), Vector3(1, 2, -10));
}

TEST_F(EffectsTest, ASecondShakeRestsTheCameraWhereTheFirstHadMovedIt) {
  Camera& cam = MakeCamera({0, 0, -10});
  auto& shaker = engine.Create("mm").AddComponent<CamShake>();
  shaker.cam = &cam;
  engine.Step();
  shaker.ShakeCam();
  Steps(6);
  shaker.ShakeCam();
  const Vector3 displaced = cam.transform().position();
  // The second call overwrites the rest position in vec with wherever the camera stands now, so
  // the original (0, 0) is lost and the camera ends at the displaced point.
  EXPECT_EQ(shaker.vec, displaced);
  Steps(7);  // 0.2 s after the first call: its StopShake ends the shake
  EXPECT_FALSE(shaker.shake);
  EXPECT_EQ(cam.transform().position(), displaced);
  // That makes 19 frames since the second call, more than its own 0.2 s (12 frames), so a later
  // stop from that call must not move the camera either.
  Steps(12);
  EXPECT_EQ(cam.transform().position(), displaced);
}

TEST_F(EffectsTest, ASwellingIconGrowsEveryFrameUntilItIsPutBack) {
  GameObject& icon = engine.Create("heart");
  icon.transform().SetLocalScale({2, 2, 1});
  auto& grow = icon.AddComponent<GettingBigger>();
  engine.Step();
  grow.change = true;
  Steps(100);
  // A hundred frames take the scale from 2 to 4, about 0.02 a frame, on x while z keeps its 1.
  EXPECT_NEAR(icon.transform().localScale().x, 4.0f, 1e-3f);  // no limit
  EXPECT_EQ(icon.transform().localScale().z, 1.0f);
  grow.ReturnScale();
  EXPECT_FALSE(grow.change);
  EXPECT_EQ(icon.transform().localScale(), Vector3(2, 2, 1));
  // More frames after ReturnScale show that clearing change really ends the growth, not just that
  // the scale was reset once.
  Steps(5);
  EXPECT_EQ(icon.transform().localScale(), Vector3(2, 2, 1));
}

TEST_F(EffectsTest, ABlinkingImageGoesOffAfterSpdThenTogglesEveryTwoSpd) {
  GameObject& canvas = engine.Create("canvas");
  canvas.AddComponent<Canvas>();
  GameObject& o = engine.Create("blink", &canvas);
  auto& image = o.AddComponent<Image>();
  image.color = Color(0.5f, 0.5f, 0.5f, 1);
  auto& blink = o.AddComponent<Flickering>();
  blink.img = &image;
  blink.spd = 0.5f;
  blink.StartFlickering();
  // Each check sits one frame either side of a toggle: 0.5 s is frame 30, so 29 frames are too few
  // and 31 enough; the next toggle at 1.5 s is frame 90, checked at 89 and 91.
  Steps(29);
  EXPECT_EQ(image.color, Color(0.5f, 0.5f, 0.5f, 1));
  Steps(2);  // 0.5 s
  EXPECT_EQ(image.color, Color::Clear());
  Steps(58);
  EXPECT_EQ(image.color, Color::Clear());
  Steps(2);  // 1.5 s
  // The image comes back black, not in the grey it started with: the toggles write fixed colours
  // and do not remember the original.
  EXPECT_EQ(image.color, Color::Black());
  Steps(60);  // 2.5 s
  EXPECT_EQ(image.color, Color::Clear());
  blink.OffFlickering();
  // Four seconds would hold several toggles at this speed, so an unchanged colour means the loop
  // has stopped. OffFlickering leaves the image in whichever state it was, here clear.
  Steps(240);
  EXPECT_EQ(image.color, Color::Clear());
}

TEST_F(EffectsTest, ASpinningObjectTurnsTwoDegreesAFrameAboutItsVerticalAxis) {
  GameObject& o = engine.Create("coin");
  o.AddComponent<RotationY>();
  Steps(45);
  EXPECT_NEAR(o.transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(o.transform().localEulerAngles().z, 0.0f);
}

TEST_F(EffectsTest, ATapOnTheObjectsShapeRemovesItAndATapElsewhereDoesNot) {
  Camera& cam = MakeCamera({0, 0, -10});
  GameObject& target = engine.Create("tapme");
  target.transform().SetPosition({1, 1, 0});
  target.AddComponent<BoxCollider2D>(Vector2{0.5f, 0.5f});
  target.AddComponent<ClickToDisable>();
  // The Ref tests false once the object is destroyed, whereas the plain reference target must not
  // be used after that.
  Ref<GameObject> alive = &target;
  engine.Step();

  // Sends a press and a release at the screen point of a world position, each followed by its own
  // frame so that the engine handles them separately.
  auto tap = [&](Vector3 world) {
    const Vector2 screen = cam.WorldToScreenPoint(world);
    engine.input().PushPointer(PointerAction::Down, screen);
    engine.Step();
    engine.input().PushPointer(PointerAction::Up, screen);
    engine.Step();
  };
  tap({-1, -1, 0});
  EXPECT_TRUE(alive);
  // This point is 0.1 off the centre (1, 1) on each axis, inside the box without hitting its
  // middle.
  tap({1.1f, 0.9f, 0});
  EXPECT_FALSE(alive);
}

TEST_F(EffectsTest, ATapOverTheInterfaceLeavesTheObject) {
  Camera& cam = MakeCamera({0, 0, -10});
  GameObject& target = engine.Create("tapme");
  target.AddComponent<BoxCollider2D>(Vector2{0.5f, 0.5f});
  target.AddComponent<ClickToDisable>();
  Ref<GameObject> alive = &target;
  GameObject& canvas = engine.Create("ui");
  canvas.AddComponent<Canvas>();
  GameObject& panel = engine.Create("panel", &canvas);
  // The panel is stretched over the whole canvas, so the press at the object's centre also lands
  // on the interface.
  panel.AddComponent<RectTransform>().Stretch();
  panel.AddComponent<Image>();
  engine.Step();
  engine.input().PushPointer(PointerAction::Down, cam.WorldToScreenPoint({0, 0, 0}));
  engine.Step();
  EXPECT_TRUE(alive);
}

class ArrowTest : public ::testing::Test {
 protected:
  // An arrow shown at `where`, with the door at (3, 3).
  float ArrowAt(Vector3 where) {
    GameObject& o = engine.Create("arrow");
    // The arrow takes its direction on being activated, so it is kept inactive until its position
    // and door are set; the angle can then be read without a frame.
    o.SetActive(false);
    o.transform().SetPosition(where);
    o.AddComponent<Arrow>().door = [] { return std::optional<Vector3>(Vector3{3, 3, 0}); };
    o.SetActive(true);
    return o.transform().eulerAngles().z;
  }
  Engine engine;
};

TEST_F(ArrowTest, AShownArrowPointsAtTheDoor) {
  struct Case {
    Vector3 at;
    float degrees;
  };
  // The angle is that of the vector from arrow to door, measured from the x axis: from (3, 5) the
  // door lies at (0, -2), which gives -90, and from (2, 2) it lies at (1, 1), which gives 45.
  for (const Case& c : {Case{{3, 5, 0}, -90}, Case{{5, 3, 0}, 180}, Case{{1, 3, 0}, 0},
                        Case{{2, 2, 0}, 45}, Case{{3, 1.5f, 0}, 90}}) {
    EXPECT_NEAR(ArrowAt(c.at), c.degrees, 1e-3f) << c.at.x << "," << c.at.y;
  }
}

TEST_F(ArrowTest, ARandomAngleIsAWholeDegreeBelowThreeHundredSixty) {
  GameObject& o = engine.Create("arrow");
  auto& arrow = o.AddComponent<Arrow>();
  // The angle is random, so many draws are checked against the range and for a fraction, rather
  // than one against a fixed value.
  for (int i = 0; i < 200; ++i) {
    arrow.RandomAngle();
    const float z = o.transform().eulerAngles().z;
    EXPECT_GE(z, 0.0f);
    EXPECT_LT(z, 360.0f);
    EXPECT_EQ(z, std::floor(z));
  }
}

}  // namespace
