// Fade and FadeInAfterMinutes: how each enemy type comes into view, the slow vanishing, the
// ghost's dissolving onto the hero, and the title's delayed fade-ins and their stopping.
#include <gtest/gtest.h>

#include "enemies/EnemyMove.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "presentation/Fade.h"
#include "presentation/FadeInAfterMinutes.h"

using namespace engine;
using quillavo::EnemyMove;
using quillavo::Fade;
using quillavo::FadeInAfterMinutes;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class FadeTest : public ::testing::Test {
 protected:
  // An enemy-like object of `type` whose sprite starts at `alpha`. Its EnemyMove is disabled:
  // only the fader is under test.
  Fade& MakeFader(EnemyMove::EnemyType type, float alpha, float spd = 2.0f) {
    GameObject& o = engine.Create("enemy");
    auto& renderer = o.AddComponent<SpriteRenderer>();
    renderer.color = Color(1, 1, 1, alpha);
    auto& mover = o.AddComponent<EnemyMove>();
    mover.type = type;
    mover.SetEnabled(false);
    auto& fade = o.AddComponent<Fade>();
    fade.render = &renderer;
    fade.spd = spd;
    return fade;
  }
  float Alpha(const Fade& fade) { return fade.render->color.a; }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }

  Engine engine;
};

TEST_F(FadeTest, AGhostComesIntoViewAtItsRateAndAWalkingBombAtOnce) {
  Fade& ghost = MakeFader(EnemyMove::EnemyType::ghost, 0, 2.0f);
  Fade& bomb = MakeFader(EnemyMove::EnemyType::moveBomb, 0);
  ghost.FadeOut();
  bomb.FadeOut();
  // The first step is taken at the call.
  EXPECT_NEAR(Alpha(ghost), kStep * 2.0f, 1e-5f);
  EXPECT_GE(Alpha(bomb), 1.0f);
  Steps(10);
  EXPECT_NEAR(Alpha(ghost), 11 * kStep * 2.0f, 1e-4f);
  Steps(40);  // 51 steps of 1/30 carry it past 1, where the loop ends
  EXPECT_GE(Alpha(ghost), 1.0f);
  EXPECT_FALSE(ghost.IsSequenceRunning("DoFadeOut"));
  EXPECT_FALSE(bomb.IsSequenceRunning("DoFadeOut"));
}

TEST_F(FadeTest, FadeOutOnAnOpaqueSpriteEndsAtOnceWithoutAChange) {
  Fade& fade = MakeFader(EnemyMove::EnemyType::ghost, 1.0f);
  fade.FadeOut();
  EXPECT_FALSE(fade.IsSequenceRunning("DoFadeOut"));
  EXPECT_EQ(Alpha(fade), 1.0f);
}

TEST_F(FadeTest, APumpkinKeepsItsOpacityUntilFadeInStopsTheIdleLoop) {
  Fade& fade = MakeFader(EnemyMove::EnemyType::pumpkin, 0.5f);
  fade.FadeOut();
  Steps(30);
  EXPECT_EQ(Alpha(fade), 0.5f);
  EXPECT_TRUE(fade.IsSequenceRunning("DoFadeOut"));
  fade.FadeIn();
  EXPECT_FALSE(fade.IsSequenceRunning("DoFadeOut"));
  EXPECT_NEAR(Alpha(fade), 0.5f - kStep * 0.1f, 1e-6f);
}

TEST_F(FadeTest, FadeInVanishesInTenSecondsAndFadeOutStopsIt) {
  Fade& fade = MakeFader(EnemyMove::EnemyType::ghost, 1.0f, 1.0f);
  fade.FadeIn();
  Steps(59);  // 60 steps in all: one second
  EXPECT_NEAR(Alpha(fade), 0.9f, 1e-4f);
  fade.FadeOut();
  EXPECT_FALSE(fade.IsSequenceRunning("DoFadeIn"));
  Steps(5);
  EXPECT_GT(Alpha(fade), 0.9f);
}

TEST_F(FadeTest, TwoFadeOutsRunSideBySide) {
  Fade& fade = MakeFader(EnemyMove::EnemyType::ghost, 0, 1.0f);
  fade.FadeOut();
  fade.FadeOut();
  Steps(9);
  EXPECT_NEAR(Alpha(fade), 20 * kStep, 1e-4f);
}

TEST_F(FadeTest, FadeOutAndInShowsThenStartsVanishingAfterOneAndAHalfSeconds) {
  Fade& fade = MakeFader(EnemyMove::EnemyType::moveBomb, 0);
  fade.FadeOutAndIn();
  EXPECT_GE(Alpha(fade), 1.0f);
  Steps(80);
  EXPECT_FALSE(fade.IsSequenceRunning("DoFadeIn"));
  Steps(20);
  EXPECT_TRUE(fade.IsSequenceRunning("DoFadeIn"));
  EXPECT_LT(Alpha(fade), 1.0f);
}

// The fader tells its `dissolved` hook once the ghost is gone: from then on the ghost rides on
// the hero (the enemy's side of that is in the enemies' tests).
class DissolveTest : public FadeTest {
 protected:
  Fade& MakeGhost(float alpha) {
    Fade& fade = MakeFader(EnemyMove::EnemyType::ghost, alpha);
    fade.dissolved = [this] { ++told; };
    return fade;
  }
  int told = 0;
};

TEST_F(DissolveTest, AGhostDissolvesToThirtyPercentThenRidesOnTheHero) {
  Fade& fade = MakeGhost(1.0f);
  Ref<GameObject> enemy = &fade.gameObject();
  fade.FadeOutAndDestroy();
  // 0.7 of opacity at 0.8 a second: about 52 steps.
  Steps(50);
  EXPECT_TRUE(enemy);
  EXPECT_EQ(told, 0);
  Steps(5);
  EXPECT_FALSE(enemy);
  EXPECT_EQ(told, 1);
}

TEST_F(DissolveTest, AGhostAlreadyFaintRidesOnTheHeroInTheFirstStep) {
  Fade& fade = MakeGhost(0.3f);
  Ref<GameObject> enemy = &fade.gameObject();
  fade.FadeOutAndDestroy();
  EXPECT_EQ(told, 1);
  engine.Step();
  EXPECT_FALSE(enemy);
}

class FadeInAfterMinutesTest : public ::testing::Test {
 protected:
  FadeInAfterMinutes& MakeFadeIn(float minutes, float spd, Color color = Color(1, 1, 1, 0)) {
    GameObject& o = engine.Create("temp");
    auto& image = o.AddComponent<Image>();
    image.color = color;
    auto& fade = o.AddComponent<FadeInAfterMinutes>();
    fade.image = &image;
    fade.minutes = minutes;
    fade.spd = spd;
    return fade;
  }
  float Alpha(const FadeInAfterMinutes& f) { return f.image->color.a; }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  Engine engine;
};

TEST_F(FadeInAfterMinutesTest, FadesInAfterTheDelayAndStopsAtEightTenths) {
  FadeInAfterMinutes& fade = MakeFadeIn(1.0f, 1.2f);
  Steps(58);
  EXPECT_TRUE(fade.ing);
  EXPECT_EQ(Alpha(fade), 0.0f);
  Steps(12);  // the delay has run out in step 60
  EXPECT_GT(Alpha(fade), 0.1f);
  Steps(60);
  EXPECT_GE(Alpha(fade), 0.8f);
  EXPECT_LT(Alpha(fade), 0.8f + 1.2f * kStep + 1e-5f);
  EXPECT_FALSE(fade.IsSequenceRunning("DoFadeIn"));
}

TEST_F(FadeInAfterMinutesTest, StopDuringTheDelayPreventsTheFade) {
  FadeInAfterMinutes& fade = MakeFadeIn(0.5f, 2.0f);
  Steps(10);
  fade.StopFadeIn();
  EXPECT_FALSE(fade.ing);
  Steps(120);
  EXPECT_EQ(Alpha(fade), 0.0f);
}

TEST_F(FadeInAfterMinutesTest, StopDuringTheFadeKeepsTheOpacityReached) {
  FadeInAfterMinutes& fade = MakeFadeIn(0.5f, 0.6f);
  Steps(50);
  const float reached = Alpha(fade);
  EXPECT_GT(reached, 0.0f);
  fade.StopFadeIn();
  Steps(60);
  EXPECT_EQ(Alpha(fade), reached);
}

TEST_F(FadeInAfterMinutesTest, ASecondStartFadeRestoresTheLatestColourForEachFadeIn) {
  FadeInAfterMinutes& fade = MakeFadeIn(1.0f, 0.6f, Color(0.2f, 0.4f, 0.6f, 0));
  Steps(30);  // half of the first delay
  fade.image->color = Color(1, 1, 1, 0.5f);
  fade.StartFade();  // remembers the new colour; the first FadeIn still waits
  EXPECT_EQ(fade.vec, Color(1, 1, 1, 0.5f));
  Steps(35);  // the first FadeIn has restored the latest colour and fades from it
  EXPECT_EQ(fade.image->color.r, 1.0f);
  EXPECT_GT(Alpha(fade), 0.5f);
  EXPECT_LT(Alpha(fade), 0.6f);
  fade.image->color = Color(0.3f, 0.3f, 0.3f, 0.1f);
  Steps(30);  // past the second FadeIn: the colour is restored again
  EXPECT_EQ(fade.image->color.r, 1.0f);
  // Two fades now raise the opacity side by side.
  const float before = Alpha(fade);
  engine.Step();
  EXPECT_NEAR(Alpha(fade) - before, 2 * 0.6f * kStep, 1e-5f);
}

}  // namespace
