// Tweens: end values, relative ends, delays and callbacks, the zero-duration rule, clocks,
// loops, and tweens whose target is destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "engine/Tweens.h"

using namespace engine;

namespace {

// Each test drives its own engine by hand, so time passes only when it calls Step.
class TweenTest : public ::testing::Test {
 protected:
  // The tests count on 60 steps to a second: 15 steps are 0.25 s and 30 are 0.5 s at normal time
  // scale.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  Engine engine;
};

// For values on the way, where rounding shows. End values are mostly compared with EXPECT_EQ
// instead, since a tween must land on them exactly.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Odd durations, a slow clock and overshooting eases: the last value is still the exact end.
TEST_F(TweenTest, ShortcutsEndExactlyOnTheirValues) {
  // At this scale a step is worth about 0.0062 s of game time. The 122 steps below make about 0.75
  // s, enough for the longest tween of 0.41 s, and no duration is a whole number of steps.
  engine.SetTimeScale(0.37f);
  GameObject& o = engine.Create("o");
  Transform& t = o.transform();
  t.SetLocalPosition({0.1f, 0.2f, 0.3f});
  auto& sprite = o.AddComponent<SpriteRenderer>();
  GameObject& ui = engine.Create("ui");
  auto& image = ui.AddComponent<Image>();
  GameObject& label = engine.Create("label");
  auto& text = label.AddComponent<Text>();

  const Vector3 scaleTo{1.3f, 0.7f, 1.1f}, moveTo{-2.7f, 3.1f, -1}, eulerTo{0, 0, 271.3f};
  Tweens::Scale(t, scaleTo, 0.33f).SetEase(Ease::OutBack);
  Tweens::MoveLocal(t, moveTo, 0.41f).SetEase(Ease::InOutElastic);
  Tweens::Rotate(t, eulerTo, 0.29f).SetEase(Ease::InOutBounce);
  Tweens::Fade(sprite, 0.3f, 0.23f);
  Tweens::Fade(image, 0.1f, 0.19f).SetEase(Ease::Linear);
  Tweens::Fade(text, 0.7f, 0.37f).SetEase(Ease::InExpo);
  Steps(2);
  EXPECT_NE(t.localScale(), scaleTo);  // under way
  Steps(120);
  EXPECT_EQ(t.localScale(), scaleTo);
  EXPECT_EQ(t.localPosition(), moveTo);
  EXPECT_EQ(t.localEulerAngles(), eulerTo);
  // Only the alpha has moved; the other three channels are still at 1.
  EXPECT_EQ(sprite.color, Color(1, 1, 1, 0.3f));
  EXPECT_EQ(image.color.a, 0.1f);
  EXPECT_EQ(text.color.a, 0.7f);
  // Finished tweens must leave the manager's list as well as stop writing.
  EXPECT_EQ(engine.tweens().activeCount(), 0);
}

TEST_F(TweenTest, MoveReachesTheWorldPointUnderAMovedParent) {
  GameObject& parent = engine.Create("parent");
  parent.transform().SetPosition({5, 1, 0});
  parent.transform().SetLocalScale({2, 2, 1});
  GameObject& child = engine.Create("child", &parent);
  // The child starts at its parent's position, (5, 1, 0), so half-way is (3, 0, 0). At the end its
  // local position is the world offset divided by the parent's scale: (1 - 5) / 2 = -2 and (-1 -
  // 1) / 2 = -1.
  Tweens::Move(child.transform(), {1, -1, 0}, 0.5f).SetEase(Ease::Linear);
  Steps(15);
  ExpectNear(child.transform().position(), {3, 0, 0});
  Steps(15);
  ExpectNear(child.transform().position(), {1, -1, 0});
  ExpectNear(child.transform().localPosition(), {-2, -1, 0});
}

// The start value (and so a relative end) is read when the delay is over, not when made.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Transform& a = engine.Create("a").transform();
  Transform& b = engine.Create("b").transform();
  // The delay is 30 steps. The first tween has an absolute end, the second adds (1, 2, 0) to
  // wherever it starts.
  Tweens::MoveLocal(a, {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Tweens::MoveLocal(b, {1, 2, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f).SetRelative();
  // Still inside the delay. The positions set next are the ones both tweens must start from;
  // starting from the old zero would give 5 and 0.5 at half-way.
  Steps(10);
  a.SetLocalPosition({4, 0, 0});
  b.SetLocalPosition({3, 3, 0});
  Steps(20);  // the delay is over
  ExpectNear(a.localPosition(), {4, 0, 0});
  // Half of the one-second move: 4 to 10 gives 7, and the relative tween has added (0.5, 1) to (3,
  // 3).
  Steps(30);
  ExpectNear(a.localPosition(), {7, 0, 0});
  ExpectNear(b.localPosition(), {3.5f, 4, 0});
  Steps(30);
  EXPECT_EQ(a.localPosition(), Vector3(10, 0, 0));
  EXPECT_EQ(b.localPosition(), Vector3(4, 5, 0));
}

TEST_F(TweenTest, DelaysAndCompletionsRunInTimeOrder) {
  GameObject& o = engine.Create("o");
  auto& owner = o.AddComponent<SpriteRenderer>();
  std::vector<std::string> log;
  // By duration, the call is due at step 15, the scale at step 30, and the fade at 0.25 + 0.5 =
  // 0.75 s, step 45. The order in which they are made differs from the order in which they end.
  Tweens::Scale(o.transform(), {2, 2, 2}, 0.5f).OnComplete([&] { log.push_back("scale"); });
  Tweens::DelayedCall(owner, 0.25f, [&] { log.push_back("call"); }).OnComplete([&] {
    log.push_back("call-done");
  });
  Tweens::Fade(owner, 0, 0.5f).SetDelay(0.25f).OnComplete([&] { log.push_back("fade"); });
  // One step short of the call; the single step after it makes the quarter second.
  Steps(14);
  EXPECT_TRUE(log.empty());
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"call", "call-done"}));
  Steps(15);
  EXPECT_EQ(log.back(), "scale");
  EXPECT_GT(owner.color.a, 0.0f) << "the fade is only half-way";
  // Step 44, the last one before the fade ends, so the log must still have three entries.
  Steps(14);
  EXPECT_EQ(log.size(), 3u);
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"call", "call-done", "scale", "fade"}));
  Steps(60);
  EXPECT_EQ(log.size(), 4u) << "each callback runs once";
}

// Records whether a tween of zero duration changes its target at once. sawChange starts as true,
// so the test also fails if Update never reaches the tween.
struct ZeroTweenOnUpdate : Component {
  bool sawChange = true;
  void Update() override {
    // Acts only on the first step, so that later updates cannot overwrite what was seen.
    if (Time::frameCount() != 1) return;
    Tweens::Rotate(transform(), {0, 0, 90}, 0);
    sawChange = transform().localEulerAngles().z != 0;
  }
};

TEST_F(TweenTest, ZeroDurationTakesEffectAtTheNextTweenUpdate) {
  GameObject& o = engine.Create("o");
  // Making the tween must not write anything, even with no time to wait; the manager's own update
  // does that, here called by hand without a step.
  Tweens::Scale(o.transform(), {3, 3, 3}, 0);
  EXPECT_EQ(o.transform().localScale(), Vector3::One());
  engine.tweens().Update();
  EXPECT_EQ(o.transform().localScale(), Vector3(3, 3, 3));

  // Made in a component's Update: applied in the tween phase of the same step.
  auto& maker = o.AddComponent<ZeroTweenOnUpdate>();
  engine.Step();
  EXPECT_FALSE(maker.sawChange);
  EXPECT_EQ(o.transform().localEulerAngles().z, 90.0f);
}

TEST_F(TweenTest, TweensMadeByACallbackStartAtTheNextUpdate) {
  Transform& t = engine.Create("o").transform();
  // Each callback makes the next tween, and each new one has to wait for the following update. A
  // chain of three therefore takes three steps, with one more change showing after each.
  Tweens::Scale(t, {2, 2, 2}, 0).OnComplete([&] {
    Tweens::MoveLocal(t, {5, 0, 0}, 0).OnComplete([&] { Tweens::Rotate(t, {0, 0, 45}, 0); });
  });
  engine.Step();
  EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(t.localPosition(), Vector3());
  engine.Step();
  EXPECT_EQ(t.localPosition(), Vector3(5, 0, 0));
  EXPECT_EQ(t.localEulerAngles(), Vector3());
  engine.Step();
  EXPECT_EQ(t.localEulerAngles(), Vector3(0, 0, 45));
}

TEST_F(TweenTest, GameTimeFreezesAtTimeScaleZeroAndRealTimeRunsOn) {
  Transform& game = engine.Create("game").transform();
  Transform& real = engine.Create("real").transform();
  int calls = 0;
  Tweens::MoveLocal(game, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Tweens::MoveLocal(real, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetUpdate(TimeKind::Real);
  // With no target, nothing but time or a kill ends these calls. One adds 1 and the other 100, so
  // a single counter tells which of them ran and how often.
  Tweens::DelayedCall(nullptr, 0.25f, [&] { ++calls; }).SetUpdate(TimeKind::Real);
  Tweens::DelayedCall(nullptr, 0.25f, [&] { calls += 100; });
  engine.SetTimeScale(0);
  Steps(30);
  EXPECT_EQ(game.localPosition().x, 0.0f);
  EXPECT_EQ(real.localPosition().x, 1.0f);
  EXPECT_EQ(calls, 1);
  // At half speed 30 steps are 0.25 s of game time: half of the 0.5 s move, and just enough for
  // the game-time call. The real-time call must not run again, so the count is 101.
  engine.SetTimeScale(0.5f);
  Steps(30);
  EXPECT_NEAR(game.localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(calls, 101);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsWithoutTouchingIt) {
  GameObject& o = engine.Create("o");
  auto& sprite = o.AddComponent<SpriteRenderer>();
  int writes = 0, completions = 0;
  // The handle is captured by value in the setter below, so the flag can still be read after the
  // object is gone.
  auto life = o.lifetime();
  engine.tweens()
      .To(
          o.lifetime(), [] { return 0.0f; },
          [&, life](float) {
            EXPECT_TRUE(*life) << "written after its target died";
            ++writes;
          },
          1, 1)
      .OnComplete([&] { ++completions; });
  // Under the address sanitizer, touching the freed transform or renderer would be caught.
  Tweens::Move(o.transform(), {9, 9, 0}, 1).OnComplete([&] { ++completions; });
  Tweens::Fade(sprite, 0, 1).OnComplete([&] { ++completions; });
  Tweens::DelayedCall(sprite, 0.5f, [&] { ++completions; });
  // All three tweens are running by now, and the delayed call, due at step 30, is still waiting.
  Steps(10);
  engine.Destroy(&o);
  engine.Step();  // still alive during this step's tween phase; gone at its end
  // Counted after the step that ends the object's life, because that step's tween phase may still
  // write to it.
  int writesAtDeath = writes;
  Steps(60);
  EXPECT_EQ(writes, writesAtDeath);
  // Losing the target is not a completion, so neither the callbacks nor the delayed call may run.
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(engine.tweens().activeCount(), 0);
}

TEST_F(TweenTest, CallbacksMayDestroyObjectsAndStartTweensOnThem) {
  GameObject& a = engine.Create("a");
  GameObject& b = engine.Create("b");
  Tweens::Scale(a.transform(), {2, 2, 2}, 0.1f).OnComplete([&] {
    // The object goes away only at the end of the step, so a can still be used on the next line.
    engine.Destroy(&a);
    Tweens::Scale(a.transform(), {5, 5, 5}, 0);  // its target is gone before it starts
    Tweens::MoveLocal(b.transform(), {1, 0, 0}, 0);
  });
  // 0.1 s is about six steps, which leaves time within these ten for the callback and for the
  // tween it makes on b.
  Steps(10);
  Steps(2);
  EXPECT_EQ(engine.Find("a"), nullptr);
  EXPECT_EQ(b.transform().localPosition(), Vector3(1, 0, 0));
}

TEST_F(TweenTest, KillByTargetAndByHandle) {
  GameObject& o = engine.Create("o");
  auto& sprite = o.AddComponent<SpriteRenderer>();
  GameObject& other = engine.Create("other");
  int completions = 0;
  Tweens::MoveLocal(o.transform(), {4, 0, 0}, 1).OnComplete([&] { ++completions; });
  Tweens::Fade(sprite, 0, 1).OnComplete([&] { ++completions; });
  Tweens::Scale(other.transform(), {3, 3, 3}, 1).OnComplete([&] { ++completions; });
  // A weak pointer does not keep the tween alive, so its expiry at the end shows that the manager
  // has let go of it.
  std::weak_ptr<Tween> later =
      Tweens::DelayedCall(other.lifetime(), 0.5f, [&] { completions += 10; }).handle();
  // 0.1 s in, so all four tweens are unfinished when the kills come.
  Steps(6);
  EXPECT_TRUE(engine.tweens().IsTweening(o));
  // The object's own tweens and its components' tweens; completing jumps to the end.
  EXPECT_EQ(engine.tweens().Kill(o, /*complete=*/true), 2);
  EXPECT_EQ(o.transform().localPosition(), Vector3(4, 0, 0));
  EXPECT_EQ(sprite.color.a, 0.0f);
  // Completing through Kill runs the callbacks too, one for the move and one for the fade.
  EXPECT_EQ(completions, 2);
  ASSERT_FALSE(later.expired());
  // Killed without completing, so the call never runs and its 10 is never added.
  later.lock()->Kill();
  Steps(60);
  // Two from the completed kill and one from the other object's scale, which the kill left alone.
  // 13 would mean that the killed call had run.
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(other.transform().localScale(), Vector3(3, 3, 3));
  EXPECT_TRUE(later.expired());
}

// Every case goes from 0 to 2. A yoyo is back at 0 after an even number of passes and at 2 after
// an odd one; incremental passes each add 2, so three end at 6.
TEST_F(TweenTest, LoopsEndWhereTheirKindSays) {
  struct Case {
    LoopType type;
    int loops;
    float end;
  } cases[] = {
      {LoopType::Restart, 3, 2},
      {LoopType::Yoyo, 2, 0},
      {LoopType::Yoyo, 3, 2},
      {LoopType::Incremental, 3, 6},
  };
  for (const auto& c : cases) {
    float value = 0;
    float highest = 0;
    engine.tweens()
        .To(
            nullptr, [&] { return value; },
            [&](float v) {
              value = v;
              highest = std::max(highest, v);
            },
            2.0f, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type);
    // One pass of 0.25 s is 15 steps, so this stops one step before the last pass ends. The tween
    // must still be active and not yet at its end value.
    Steps(15 * c.loops - 1);
    EXPECT_EQ(engine.tweens().activeCount(), 1);
    EXPECT_NE(value, c.end);
    Steps(1);
    EXPECT_EQ(value, c.end) << static_cast<int>(c.type) << " x" << c.loops;
    // Two yoyo passes end where they began, so the highest value is what proves that the tween
    // moved.
    EXPECT_GT(highest, 1.5f);
    EXPECT_EQ(engine.tweens().activeCount(), 0);
  }
}

TEST_F(TweenTest, CountShowsRisingNumbersAndEndsExactly) {
  GameObject& o = engine.Create("o");
  auto& plain = o.AddComponent<Text>();
  GameObject& p = engine.Create("p");
  auto& scrambled = p.AddComponent<Text>();
  // The last argument turns scrambling on. The plain text is held to rising numbers, the scrambled
  // one only to digits until the end.
  Tweens::Count(plain, 7, 1234, 0.5f, false).SetEase(Ease::Linear);
  Tweens::Count(scrambled, 7, 98765, 0.5f, true).SetEase(Ease::Linear);
  int last = 0;
  bool sawScramble = false;
  // 29 of the 30 steps. The plain number then stands near 7 + 1227 * 29 / 30 = 1193, above 1000
  // but not yet at 1234.
  for (int i = 0; i < 29; ++i) {
    engine.Step();
    int shown = std::stoi(plain.text);
    EXPECT_GE(shown, last);
    EXPECT_LT(shown, 1234);
    last = shown;
    ASSERT_FALSE(scrambled.text.empty());
    // isdigit needs a value in the range of unsigned char, hence the cast.
    for (char ch : scrambled.text) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ch)));
    // What the number would be without scrambling after step i + 1: i = 14 gives 7 + 98758 * 15 /
    // 30 = 49386.
    int rising = 7 + (98765 - 7) * (i + 1) / 30;
    // A gap of more than 2 is too large to come from rounding. Seeing it once is enough, since
    // scrambled digits may sometimes land near the true number.
    if (std::abs(std::stoi(scrambled.text) - rising) > 2) sawScramble = true;
  }
  EXPECT_GT(last, 1000);
  EXPECT_TRUE(sawScramble);
  // Step 30 ends both tweens, and the scrambled text must settle on the real number.
  engine.Step();
  EXPECT_EQ(plain.text, "1234");
  EXPECT_EQ(scrambled.text, "98765");
}

}  // namespace
