// Intro: the title cat's walk and pauses, the fish it eats on the way, and the cave.
#include <gtest/gtest.h>

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Rigidbody2D.h"
#include "presentation/Intro.h"

using namespace engine;
using quillavo::Intro;

namespace {

// Plays the title scene in miniature and follows the cat by its height and by which objects are
// active. The fixture places the cat below two fish and a cave on one vertical line, all with
// trigger colliders, and wires them into the Intro component before the first frame. Tests then
// let seconds pass, so the walk, the pause and the touches happen in the order the cat's speed of
// 0.3 units a second dictates.
class IntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& camObject = engine.Create("Main Camera");
    camObject.tag = "MainCamera";
    camObject.transform().SetPosition({0, 0, -10});
    cam = &camObject.AddComponent<Camera>();

    cave = &Body("cave", "StageClear", {0, 2.0f, 0}, {0.3f, 0.2f});
    fish1 = &Body("fish1", "Etc", {0, -0.3f, 0}, {0.2f, 0.14f});
    fish2 = &Body("fish2", "Etc", {0, 0.3f, 0}, {0.2f, 0.14f});
    chat = &engine.Create("chat");
    chat->SetActive(false);

    cat = &Body("introCat", "Untagged", {0, -0.95f, -5}, {0.18f, 0.18f});
    cat->AddComponent<Rigidbody2D>();
    intro = &cat->AddComponent<Intro>();
    intro->cam = cam;
    intro->chat = chat;
    intro->fish1 = fish1;
    intro->fish2 = fish2;
    intro->cave = cave;
  }
  GameObject& Body(const char* name, const char* tag, Vector3 at, Vector2 size) {
    GameObject& o = engine.Create(name);
    o.tag = tag;
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider2D>(size).isTrigger = true;
    return o;
  }
  float CatY() { return cat->transform().position().y; }
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame, as the cast alone would drop one when the float
    // product falls just under a whole number.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine.Step();
  }

  Engine engine;
  Camera* cam = nullptr;
  GameObject *cave = nullptr, *fish1 = nullptr, *fish2 = nullptr, *chat = nullptr, *cat = nullptr;
  Intro* intro = nullptr;
};

TEST_F(IntroTest, TheCatWalksTwoSecondsPausesWithItsBubbleThenWalksTwelveMore) {
  Seconds(1.0f);
  EXPECT_NEAR(CatY(), -0.95f + 0.3f * 1.0f, 0.02f);
  EXPECT_FALSE(chat->activeSelf());
  Seconds(1.1f);  // past 2 s of walking: the pause
  EXPECT_FALSE(intro->move);
  EXPECT_TRUE(chat->activeSelf());
  const float paused = CatY();
  // The pause began at 2 s, so at 3.4 s it has lasted 1.4 s and the cat must not have moved at
  // all.
  Seconds(1.3f);
  EXPECT_EQ(CatY(), paused);
  Seconds(0.3f);  // 1.5 s after the pause began, Rego
  EXPECT_TRUE(intro->move);
  EXPECT_FALSE(chat->activeSelf());
  EXPECT_GT(CatY(), paused);
  // Walking again, t restarts far below zero, which is what makes the second walk much longer than
  // the first.
  EXPECT_LT(intro->t, -9.5f);
}

TEST_F(IntroTest, FishTouchedByTheCatDisappearAndComeBackOnReStart) {
  Seconds(2.0f);  // the first fish at -0.3 is reached after about 1.6 s
  EXPECT_FALSE(fish1->activeSelf());
  EXPECT_TRUE(fish2->activeSelf());
  // The boxes of cat and second fish meet at a height of 0.14, 1.09 units up: about 3.6 s of
  // walking plus the 1.5 s pause, well within 7 s.
  Seconds(5.0f);
  EXPECT_FALSE(fish2->activeSelf());
  intro->ReStart();
  EXPECT_TRUE(fish1->activeSelf());
  EXPECT_TRUE(fish2->activeSelf());
  EXPECT_NEAR(CatY(), -0.95f, 1e-5f);
  EXPECT_EQ(intro->t, 0.0f);
}

TEST_F(IntroTest, ReStartPutsTheCameraBack) {
  engine.Step();
  cam->transform().SetPosition({4, 4, -10});
  intro->ReStart();
  EXPECT_EQ(cam->transform().position(), Vector3(0, 0, -10));
}

TEST_F(IntroTest, TheCatVanishesIntoTheCaveAndNothingElseMoves) {
  // The cave is met at a height of about 1.81, after some 9.2 s of walking and the pause, so 14 s
  // leave a few seconds to spare.
  Seconds(14.0f);
  EXPECT_FALSE(cat->activeSelf());
  EXPECT_TRUE(cave->activeSelf());
  const float stopped = CatY();
  const bool bubble = chat->activeSelf();
  Seconds(5.0f);
  EXPECT_EQ(CatY(), stopped);
  EXPECT_EQ(chat->activeSelf(), bubble);
}

}  // namespace
