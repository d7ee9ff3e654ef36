// Animator and its controller: parameters and transitions, exit times, events, frame timing,
// and controllers read from files (good, missing and bad).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"

using namespace engine;

namespace {

using Mode = AnimatorController::ConditionMode;
using Type = AnimatorController::ParameterType;

// The asset folder is worked out from this source file's own path, so the sprites and controllers
// the tests name come from the data folder beside it. That folder has to exist at run time under
// the path the file was compiled with.
EngineConfig TestConfig() {
  EngineConfig config;
  config.assetDir = (std::filesystem::path(__FILE__).parent_path() / "data").string();
  return config;
}

// GoogleTest builds a new fixture for each test, so each starts with its own engine, and no
// object, parameter or time scale carries over from the test before. Tests call Make to get an
// animator, move time on with Steps, then read the state, the frame or the sprite shown.
class AnimatorTest : public ::testing::Test {
 protected:
  // One object with a renderer and an animator playing `controller`.
  Animator& Make(AnimatorController controller) {
    // The object belongs to the engine, so the returned reference is good only while the engine
    // keeps that object. A second call adds another object and points renderer at the newer one; a
    // test that needs both must save the first pointer before calling again.
    GameObject& o = engine.Create("animated");
    renderer = &o.AddComponent<SpriteRenderer>();
    Animator& a =
        o.AddComponent<Animator>(std::make_shared<const AnimatorController>(std::move(controller)));
    return a;
  }
  // The step counts in these tests rest on 60 steps to a second: a clip at 12 frames per second
  // changes frame every 60 / 12 = 5 steps. A change to the engine's step length would shift nearly
  // all the expected numbers.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  // Reads the renderer of the latest Make. With no sprite set it gives an empty string, so a
  // sprite that failed to load shows up as a failed comparison and not as a null dereference.
  std::string SpriteShown() const { return renderer->sprite ? renderer->sprite->name : ""; }

  Engine engine{TestConfig()};
  SpriteRenderer* renderer = nullptr;
};

// Three frames at 12 per second: each frame shows for 5 steps.
AnimatorController Strip(bool loop) {
  AnimatorController c;
  c.AddState("Strip", {"square", "marker", "white"}, 12, loop);
  return c;
}

TEST_F(AnimatorTest, FrameIndexLoopsOrHoldsTheLastFrame) {
  // The step counts are totals since the start and must rise, because the loop runs only the
  // difference from the previous row. At 40 steps the clip is at 40 / 5 = 8: looping gives 8 % 3 =
  // 2, while holding has stayed on 2 since step 10.
  struct Case {
    int steps;
    int looping, holding;
  } cases[] = {{0, 0, 0}, {4, 0, 0}, {5, 1, 1}, {10, 2, 2}, {15, 0, 2}, {20, 1, 2}, {40, 2, 2}};
  Animator& looping = Make(Strip(true));
  // Saved before the second Make replaces renderer; from then on SpriteShown reports the holding
  // animator.
  SpriteRenderer* loopingRenderer = renderer;
  Animator& holding = Make(Strip(false));
  const char* names[] = {"square", "marker", "white"};
  int done = 0;
  for (const auto& c : cases) {
    Steps(c.steps - done);
    done = c.steps;
    EXPECT_EQ(looping.currentFrame(), c.looping) << "after " << c.steps << " steps";
    EXPECT_EQ(holding.currentFrame(), c.holding) << "after " << c.steps << " steps";
    // The first row runs no step, so it checks just the frame index; sprites are compared once a
    // step has been run.
    if (done > 0) {
      ASSERT_TRUE(loopingRenderer->sprite);
      EXPECT_EQ(loopingRenderer->sprite->name, names[c.looping]);
      EXPECT_EQ(SpriteShown(), names[c.holding]);
    }
  }
}

TEST_F(AnimatorTest, SpeedAndTimeScaleSetThePace) {
  Animator& a = Make(Strip(true));
  // At double speed 5 steps count as 10, which is 10 / 5 = frame 2.
  a.speed = 2;
  Steps(5);
  EXPECT_EQ(a.currentFrame(), 2);
  // Each pause lasts 20 steps because time running at normal speed would then show: 10 + 20 = 30
  // steps is clip frame 6, and 6 % 3 = 0 is not the expected 2.
  a.speed = 0;
  Steps(20);
  EXPECT_EQ(a.currentFrame(), 2);
  a.speed = 1;
  engine.SetTimeScale(0);
  Steps(20);
  EXPECT_EQ(a.currentFrame(), 2);
}

// Idle -> Dig on the trigger, back after Dig has played once.
AnimatorController DigController() {
  AnimatorController c;
  c.AddParameter("dig", Type::Trigger);
  c.AddState("Idle", {"square"});
  c.AddState("Dig", {"marker", "white"}, 12, false);
  c.AddTransition("Idle", "Dig").When("dig");
  c.AddTransition("Dig", "Idle").ExitTime();
  return c;
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumed) {
  Animator& a = Make(DigController());
  Steps(1);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_EQ(SpriteShown(), "square");
  a.SetTrigger("dig");
  // GetBool also reads triggers, which is how the tests see whether one is still pending.
  EXPECT_TRUE(a.GetBool("dig"));
  Steps(1);
  EXPECT_EQ(a.currentState(), "Dig");
  EXPECT_EQ(SpriteShown(), "marker");
  EXPECT_FALSE(a.GetBool("dig"));
  Steps(10);  // Dig lasts 10 steps, from the step it was entered in
  EXPECT_EQ(a.currentState(), "Idle");
  Steps(30);
  EXPECT_EQ(a.currentState(), "Idle") << "a consumed trigger fires no second time";

  // A trigger no transition can use yet waits until one can; ResetTrigger drops it.
  a.SetTrigger("dig");
  // This step uses up the first trigger to enter Dig. The second is set while Dig is playing,
  // whose one transition waits for the exit time and does not ask for the trigger, so it stays
  // pending.
  Steps(1);
  a.SetTrigger("dig");
  Steps(9);
  EXPECT_EQ(a.currentState(), "Dig");
  Steps(1);
  EXPECT_EQ(a.currentState(), "Idle");
  // The step that left Dig stopped at Idle although the trigger was already set: a step takes one
  // transition at most, so going on to Dig needs another.
  Steps(1);
  EXPECT_EQ(a.currentState(), "Dig") << "left Idle again on the waiting trigger";
  EXPECT_FALSE(a.GetBool("dig"));
  a.SetTrigger("dig");
  a.ResetTrigger("dig");
  // Twenty steps are enough for Dig to end after 10 and for a trigger that had survived the reset
  // to start it again, which would leave the animator in Dig on some of the later steps.
  Steps(20);
  EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorTest, BoolAndIntegerConditions) {
  AnimatorController c;
  // The third argument is the default value, here 1 for a bool that starts out true.
  c.AddParameter("Move", Type::Int).AddParameter("sleepy", Type::Bool, 1);
  c.AddState("Idle", {"square"});
  c.AddState("Walk", {"marker"});
  c.AddState("Back", {"white"});
  c.AddState("Sleep", {"other"});
  // The transitions out of Idle exclude one another at Move 0: neither Greater nor Less holds,
  // which leaves Sleep, and that one needs both of its conditions together.
  c.AddTransition("Idle", "Walk").When("Move", Mode::Greater, 0);
  c.AddTransition("Idle", "Back").When("Move", Mode::Less, 0);
  c.AddTransition("Walk", "Idle").When("Move", Mode::Equals, 0);
  c.AddTransition("Back", "Idle").When("Move", Mode::NotEquals, -1);
  c.AddTransition("Idle", "Sleep").When("sleepy", Mode::If).When("Move", Mode::Equals, 0);
  c.AddTransition("Sleep", "Idle").When("sleepy", Mode::IfNot);
  Animator& a = Make(std::move(c));
  EXPECT_TRUE(a.GetBool("sleepy"));

  // Each row sets both parameters, runs one step and names the state after it, so rows depend on
  // the state the previous row left. The pair {2, false} appears twice because leaving Sleep takes
  // one step to Idle and a second to Walk; likewise -2 leads from Back to Idle and no further in
  // that step.
  struct Step {
    int move;
    bool sleepy;
    const char* state;
  } script[] = {
      {0, true, "Sleep"},  {2, true, "Sleep"}, {2, false, "Idle"},  {2, false, "Walk"},
      {3, false, "Walk"},  {0, false, "Idle"}, {-1, false, "Back"}, {-1, false, "Back"},
      {-2, false, "Idle"}, {0, true, "Sleep"},
  };
  for (const auto& s : script) {
    a.SetInteger("Move", s.move);
    a.SetBool("sleepy", s.sleepy);
    Steps(1);
    EXPECT_EQ(a.currentState(), s.state) << "Move " << s.move << " sleepy " << s.sleepy;
  }

  // Unknown names and wrong types are ignored.
  a.SetInteger("sleepy", 3);
  a.SetBool("nothing", true);
  a.SetFloat("Move", 2);
  // The last row left sleepy true and Move at 0, so a stored 3 or 2 would be visible in Move or a
  // cleared flag in sleepy.
  EXPECT_TRUE(a.GetBool("sleepy"));
  EXPECT_EQ(a.GetInteger("Move"), 0);
  EXPECT_EQ(a.GetFloat("Move"), 0.0f);
}

TEST_F(AnimatorTest, AnyStateTransitionsComeAfterOwnOnesAndSkipTheirOwnTarget) {
  AnimatorController c;
  c.AddParameter("die", Type::Trigger).AddParameter("hit", Type::Trigger);
  c.AddParameter("speed", Type::Float);
  c.AddState("Idle", {"square"});
  c.AddState("Run", {"marker", "white", "other"});
  c.AddState("Die", {"white", "other", "square"}, 12, false);
  c.AddState("Hurt", {"other", "marker"});
  // The any-state transitions are added first on purpose of the check: Run's own transition on the
  // same trigger comes later in the list and still has to win.
  c.AddAnyStateTransition("Die").When("die");
  c.AddAnyStateTransition("Hurt").When("hit").ToSelf();
  c.AddTransition("Idle", "Run").When("speed", Mode::Greater, 0.5f);
  c.AddTransition("Run", "Idle").When("die");  // the state's own transition wins
  Animator& a = Make(std::move(c));

  a.SetFloat("speed", 0.75f);
  Steps(1);
  EXPECT_EQ(a.currentState(), "Run");
  a.SetTrigger("die");
  Steps(1);
  EXPECT_EQ(a.currentState(), "Idle");
  // With speed still at 0.75, Idle's own transition to Run would be taken ahead of the any-state
  // one to Die.
  a.SetFloat("speed", 0);
  a.SetTrigger("die");
  Steps(1);
  EXPECT_EQ(a.currentState(), "Die");
  // Six steps after entry the clip is on frame 6 / 5 = 1. The next step makes 7, still frame 1, so
  // a 0 there could only come from a restart.
  Steps(6);
  EXPECT_EQ(a.currentFrame(), 1);
  a.SetTrigger("die");
  Steps(1);
  EXPECT_EQ(a.currentState(), "Die");
  EXPECT_EQ(a.currentFrame(), 1) << "an any-state transition does not restart its own target";
  EXPECT_TRUE(a.GetBool("die")) << "an unused trigger stays set";

  // The pending die trigger has to go first, or the any-state transition would pull the animator
  // out of Hurt and back to Die one step later.
  a.ResetTrigger("die");
  a.SetTrigger("hit");
  Steps(1);
  EXPECT_EQ(a.currentState(), "Hurt");
  Steps(6);
  EXPECT_EQ(a.currentFrame(), 1);
  a.SetTrigger("hit");
  Steps(1);
  EXPECT_EQ(a.currentFrame(), 0) << "canTransitionToSelf restarts the state";
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToPlay) {
  AnimatorController c;
  c.AddParameter("go", Type::Bool);
  c.AddState("Once", {"square", "marker", "white"}, 12, false);
  c.AddState("Twice", {"square", "marker"}, 12, true);
  c.AddState("End", {"other"});
  c.AddTransition("Once", "Twice").ExitTime();
  c.AddTransition("Twice", "End").ExitTime(2).When("go");
  Animator& a = Make(std::move(c));
  // Once has 3 frames of 5 steps, so its exit time is reached on step 15 and not on step 14.
  Steps(14);
  EXPECT_EQ(a.currentState(), "Once");
  Steps(1);
  EXPECT_EQ(a.currentState(), "Twice");
  // Two passes of Twice take 2 * 2 * 5 = 20 steps, so after 25 the exit time has passed and only
  // the condition holds the transition back. The exit time is a lower bound, not a single moment:
  // once go is set, the next step leaves.
  Steps(25);
  EXPECT_EQ(a.currentState(), "Twice") << "the condition does not hold yet";
  a.SetBool("go", true);
  Steps(1);
  EXPECT_EQ(a.currentState(), "End");

  // Play starts the clip's time again from zero, and go is still true, so now the exit time alone
  // decides: 19 steps stay, the 20th leaves.
  a.Play("Twice");
  Steps(19);
  EXPECT_EQ(a.currentState(), "Twice");
  Steps(1);
  EXPECT_EQ(a.currentState(), "End");
}

TEST_F(AnimatorTest, EventsCallTheirHandlerAtTheirFrame) {
  AnimatorController c;
  c.AddParameter("die", Type::Trigger);
  // No handler is registered for Nobody, which checks that such an event passes without effect.
  c.AddState("Walk", {"square", "marker"}, 12, true).AddEvent(0, "Step").AddEvent(1, "Nobody");
  c.AddState("Die", {"square", "marker", "white"}, 12, false).AddEvent(2, "DelayAfterDeath");
  c.AddState("Gone", {});
  c.AddAnyStateTransition("Die").When("die");
  Animator& a = Make(std::move(c));
  int steps = 0;
  std::vector<long long> deaths;
  a.SetEventHandler("Step", [&] { ++steps; });
  a.SetEventHandler("DelayAfterDeath", [&] { deaths.push_back(Time::frameCount()); });
  Steps(1);
  EXPECT_EQ(steps, 1) << "frame 0 of the first state";
  Steps(27);  // 28 steps: frames 0 to 5 played, the third pass begun
  // Step sits on frame 0 of a looping clip and so fires once per pass, as clip frames 0, 2 and 4
  // begin.
  EXPECT_EQ(steps, 3);

  a.SetTrigger("die");
  // The trigger is taken during the next step, hence the + 1. Frame 2 of Die begins 2 * 5 = 10
  // steps after that, and as the clip does not loop, the remaining steps add no second call.
  long long entered = Time::frameCount() + 1;
  Steps(60);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0], entered + 10);
  EXPECT_EQ(steps, 3);

  // A handler may change the state; the old state's events stop there.
  a.SetEventHandler("DelayAfterDeath", [&] { a.Play("Gone"); });
  a.SetEventHandler("Step", [&] {
    ++steps;
    a.SetTrigger("die");
  });
  a.Play("Walk");
  Steps(1);
  EXPECT_EQ(steps, 4);
  // One step to enter Die on the trigger set by the handler, then 10 to reach the event on frame
  // 2, whose handler plays Gone. Walk was left during its first frame, so its count stays at 4.
  Steps(11);
  EXPECT_EQ(a.currentState(), "Gone");
  EXPECT_EQ(steps, 4);
}

TEST_F(AnimatorTest, HidingRewindsToTheDefaultState) {
  Animator& a = Make(DigController());
  a.SetTrigger("dig");
  Steps(3);
  ASSERT_EQ(a.currentState(), "Dig");
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  // No step is run after the object is shown again: the state, the trigger and the sprite must
  // already be reset by the hiding and showing alone.
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_FALSE(a.GetBool("dig"));
  EXPECT_EQ(SpriteShown(), "square");
}

TEST_F(AnimatorTest, ControllerFromAFileDrivesAnImage) {
  GameObject& o = engine.Create("ui");
  Image& image = o.AddComponent<Image>();
  // The animator is given a controller name here and loads it through the assets. The state names,
  // the 0.5 default and the timings below come from that controller and have to change along with
  // it.
  Animator& a = o.AddComponent<Animator>("sample");
  int popped = 0;
  a.SetEventHandler("Popped", [&] { ++popped; });
  ASSERT_NE(a.controller(), nullptr);
  EXPECT_EQ(a.currentState(), "Blink");
  EXPECT_EQ(a.GetFloat("speedUp"), 0.5f);
  Steps(1);
  ASSERT_TRUE(image.sprite);
  EXPECT_EQ(image.sprite->name, "square");
  Steps(10);
  EXPECT_EQ(image.sprite->name, "marker");
  a.SetTrigger("poke");
  Steps(1);
  EXPECT_EQ(a.currentState(), "Pop");
  Steps(10);
  EXPECT_EQ(a.currentState(), "Still");
  EXPECT_EQ(image.sprite->name, "white");
  EXPECT_EQ(popped, 1);
}

TEST_F(AnimatorTest, MissingOrBadControllersLeaveTheSpriteAlone) {
  GameObject& o = engine.Create("o");
  auto& r = o.AddComponent<SpriteRenderer>();
  r.sprite = engine.assets().GetSprite("square");
  Animator& a = o.AddComponent<Animator>("no-such-controller");
  // Without a controller the calls below must do nothing: the state name stays empty, the frame is
  // -1 and the sprite set by hand is not replaced.
  EXPECT_EQ(a.controller(), nullptr);
  a.SetTrigger("poke");
  a.SetBool("x", true);
  a.Play("Blink");
  a.SetEventHandler("Popped", [] {});
  Steps(5);
  EXPECT_EQ(a.currentState(), "");
  EXPECT_EQ(a.currentFrame(), -1);
  ASSERT_TRUE(r.sprite);
  EXPECT_EQ(r.sprite->name, "square");
}

TEST(AnimatorControllerTest, ParseRejectsBrokenFilesWithoutThrowing) {
  // The texts go from input that is not JSON or not an object, through wrong types, missing keys,
  // duplicate names and numbers out of range, to references to undeclared states or parameters.
  // The last groups cover condition modes: an int parameter needs one spelled out, and a bool does
  // not accept greater.
  const char* bad[] = {
      "",
      "{",
      "[1, 2]",
      R"({"states": {"name": "A"}})",
      R"({"states": [{"name": "A", "frames": 3}]})",
      R"({"states": [{"name": "A", "frames": [1]}]})",
      R"({"states": [{"name": "A", "fps": "fast"}]})",
      R"({"states": [{"name": "A", "fps": 0}]})",
      R"({"states": [{"name": "A"}, {"name": "A"}]})",
      R"({"states": [{"name": "A", "loop": 1}]})",
      R"({"states": [{"name": "A", "events": [{"frame": -1, "name": "e"}]}]})",
      R"({"states": [{"name": "A", "events": [{"frame": 1}]}]})",
      R"({"states": [{"name": "A"}], "defaultState": "B"})",
      R"({"parameters": [{"name": "p", "type": "string"}]})",
      R"({"parameters": [{"name": "p"}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "C", "to": "A"}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A",
          "conditions": [{"parameter": "p"}]}]})",
      R"({"parameters": [{"name": "p", "type": "int"}], "states": [{"name": "A"}],
          "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "p"}]}]})",
      R"({"parameters": [{"name": "p", "type": "bool"}], "states": [{"name": "A"}],
          "transitions": [{"from": "*", "to": "A",
                           "conditions": [{"parameter": "p", "mode": "greater"}]}]})",
      R"({"parameters": [{"name": "p", "type": "int"}], "states": [{"name": "A"}],
          "transitions": [{"from": "*", "to": "A",
                           "conditions": [{"parameter": "p", "mode": "over", "value": 1}]}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
          "exitTime": -1}]})",
  };
  for (const char* text : bad) {
    // Declared inside the loop so that a message left by one text cannot satisfy the check for the
    // next.
    std::string error;
    EXPECT_FALSE(AnimatorController::Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(AnimatorControllerTest, ParseReadsEveryField) {
  auto c = AnimatorController::Parse(R"({
    "parameters": [{"name": "n", "type": "int", "default": 3},
                   {"name": "on", "type": "bool", "default": true}],
    "defaultState": "B",
    "states": [{"name": "A", "frames": ["a0", "a1"]},
               {"name": "B", "frames": ["b0"], "fps": 4, "loop": false,
                "events": [{"frame": 0, "name": "Hello"}]}],
    "transitions": [{"from": "A", "to": "B", "exitTime": 1.5,
                     "conditions": [{"parameter": "n", "mode": "notEquals", "value": 2},
                                    {"parameter": "on", "mode": "ifNot"}]},
                    {"from": "*", "to": "A", "canTransitionToSelf": true, "comment": "x"}]
  })");
  ASSERT_TRUE(c);
  // The file names the default state, while the controller keeps its index: B is the second state,
  // so 1.
  EXPECT_EQ(c->defaultState(), 1);
  ASSERT_EQ(c->states().size(), 2u);
  // State A leaves out fps and loop, so these two lines pin the defaults of 12 and true; B sets
  // both to other values.
  EXPECT_EQ(c->states()[0].fps, 12.0f);
  EXPECT_TRUE(c->states()[0].loop);
  EXPECT_EQ(c->states()[1].frames, std::vector<std::string>{"b0"});
  EXPECT_FALSE(c->states()[1].loop);
  ASSERT_EQ(c->states()[1].events.size(), 1u);
  EXPECT_EQ(c->states()[1].events[0].name, "Hello");
  // Default values are held as floats even for an int parameter.
  EXPECT_EQ(c->parameters()[0].defaultValue, 3.0f);
  ASSERT_EQ(c->transitions().size(), 2u);
  const auto& t = c->transitions()[0];
  EXPECT_EQ(t.exitTime, 1.5f);
  ASSERT_EQ(t.conditions.size(), 2u);
  EXPECT_EQ(t.conditions[0].mode, Mode::NotEquals);
  EXPECT_EQ(t.conditions[0].value, 2.0f);
  EXPECT_EQ(t.conditions[1].mode, Mode::IfNot);
  // A from of "*" marks an any-state transition. This entry also carries an unknown comment key,
  // which the parser must accept, and no exitTime, which must read as unset.
  EXPECT_TRUE(c->transitions()[1].fromAnyState());
  EXPECT_TRUE(c->transitions()[1].canTransitionToSelf);
  EXPECT_FALSE(c->transitions()[1].exitTime);
}

}  // namespace
