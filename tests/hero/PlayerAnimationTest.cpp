// The hero's animation parameters, idle timers and sounds, and the coat controllers the
// animator plays.
#include <gtest/gtest.h>

#include <set>

#include "engine/AnimatorController.h"
#include "engine/Assets.h"
#include "hero/HeroFixture.h"

namespace {

using engine::AnimatorController;
using hero_test::HeroFixture;
using quillavo::Player;
using B = Player::Behavior;

// The trigger parameters the tests read, clear and declare; "1" to "10" start the random idles.
// SetTriggers sees only names listed here, so a trigger left out would go unnoticed when set by
// mistake.
const char* const kTriggers[] = {"idle", "walk", "holy", "die", "eat", "damage", "dig", "1", "2",
                                 "3",    "4",    "5",    "6",   "7",   "8",      "9",   "10"};

class PlayerAnimationTest : public HeroFixture {
 protected:
  // Reads the triggers still waiting. A transition uses its trigger up, so a test that wants to
  // see what SetAni set has to read before the next step.
  std::set<std::string> SetTriggers() {
    std::set<std::string> set;
    for (const char* t : kTriggers)
      if (ani().GetBool(t)) set.insert(t);
    return set;
  }
  // Resets the parameters only; a random idle already scheduled stays scheduled.
  void ClearTriggers() {
    for (const char* t : kTriggers) ani().ResetTrigger(t);
  }
};

TEST_F(PlayerAnimationTest, SetAniSetsTheParametersOfEachBehaviour) {
  struct Case {
    B move;
    std::set<std::string> triggers;
    float dirX, dirY;  // checked for the walks
  };
  // Idle sets "walk" besides "idle". The rows with an empty set, the cast 40 among them, expect
  // SetAni to set no trigger at all.
  const Case cases[] = {
      {B::Idle, {"idle", "walk"}, 0, 0},
      {B::Up, {"walk"}, 0, 1},
      {B::Right, {"walk"}, 1, 0},
      {B::Left, {"walk"}, -1, 0},
      {B::Down, {"walk"}, 0, -1},
      {B::UpRight, {"walk"}, 1, 1},
      {B::DownRight, {"walk"}, 1, -1},
      {B::UpLeft, {"walk"}, -1, 1},
      {B::DownLeft, {"walk"}, -1, -1},
      {B::Die, {"die"}, 0, 0},
      {B::Eat, {"eat"}, 0, 0},
      {B::Pray, {"holy"}, 0, 0},
      {B::Boring, {}, 0, 0},
      {B::Sleep, {}, 0, 0},
      {B::Relex, {}, 0, 0},
      {B::Smile, {}, 0, 0},
      {B::Damage, {}, 0, 0},
      {static_cast<B>(40), {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.move));
    // No walk sets 0.5, so a direction that SetAni failed to write shows up, even where 0 is
    // expected.
    ani().SetFloat("dirX", 0.5f);
    ani().SetFloat("dirY", 0.5f);
    ClearTriggers();
    // With a call pending before each case, the IsInvoking check below proves that every behaviour
    // except Idle cancels it. The second clearing removes the triggers this Idle set.
    hero->SetAni(B::Idle);  // leaves a random idle pending
    ClearTriggers();
    hero->SetAni(c.move);
    EXPECT_EQ(SetTriggers(), c.triggers);
    EXPECT_EQ(hero->IsInvoking(Player::kRandomAnimationCall), c.move == B::Idle);
    // Idle has "walk" in its set too, but together with "idle", so it skips the direction check.
    if (c.triggers == std::set<std::string>{"walk"}) {
      EXPECT_EQ(ani().GetFloat("dirX"), c.dirX);
      EXPECT_EQ(ani().GetFloat("dirY"), c.dirY);
    }
  }
}

// The hit points rise to the maximum within the SetAni call itself; the label is given 0.3 seconds
// to follow.
TEST_F(PlayerAnimationTest, PrayerHealsFullyEvenAtOneHp) {
  hero->hp = 1;
  hero->maxhp = 9;
  hero->SetAni(B::Pray);
  EXPECT_EQ(hero->hp, 9);
  Seconds(0.3);
  EXPECT_EQ(Label("hpText1"), "9");
}

// SetAni with a string, DamageAni and DieAni just set their trigger, unlike SetAni with a
// Behavior, which first drops the pending random idle.
TEST_F(PlayerAnimationTest, TriggersByNameCancelNothing) {
  hero->SetAni(B::Idle);
  hero->SetAni("dig");
  EXPECT_TRUE(ani().GetBool("dig"));
  EXPECT_TRUE(hero->IsInvoking(Player::kRandomAnimationCall));
  hero->DamageAni();
  hero->DieAni();
  EXPECT_TRUE(ani().GetBool("damage"));
  EXPECT_TRUE(ani().GetBool("die"));
  EXPECT_TRUE(hero->IsInvoking(Player::kRandomAnimationCall));
}

// The random idles, read through a probe controller whose states call back when entered.
class IdleTimerTest : public PlayerAnimationTest {
 protected:
  std::vector<std::pair<double, std::string>> idles;  // when, which trigger

  // The base SetUp has to run first, as it builds the hero whose animator gets the probe here.
  void SetUp() override {
    PlayerAnimationTest::SetUp();
    auto probe = std::make_shared<AnimatorController>();
    for (const char* t : kTriggers)
      probe->AddParameter(t, AnimatorController::ParameterType::Trigger);
    probe->AddParameter("Move", AnimatorController::ParameterType::Int);
    probe->AddParameter("dirX", AnimatorController::ParameterType::Float);
    probe->AddParameter("dirY", AnimatorController::ParameterType::Float);
    probe->AddState("Wait", {"a"});
    for (int k = 1; k <= 10; ++k) {
      const std::string name = std::to_string(k);
      // The event sits at time 0 of the state, so it fires on entry and the recorded time is that
      // of the idle's start.
      probe->AddState("R" + name, {"a"}, 12, false).AddEvent(0, "R" + name);
      // The same idle may be drawn twice running; without ToSelf the repeat would not be entered
      // again, and two gaps would be measured as one.
      probe->AddAnyStateTransition("R" + name).When(name).ToSelf();
      ani().SetEventHandler("R" + name, [this, name] { idles.emplace_back(engine->time(), name); });
    }
    ani().SetController(probe);
  }
};

// The wait is long enough for the count asked for: with the longest gaps, the fourteenth idle
// starts after 3 + 13 * 14 = 185 seconds, within the 200 run here.
TEST_F(IdleTimerTest, RandomIdlesStartThreeSecondsAfterIdleThenEveryFiveToFourteen) {
  const double start = engine->time();
  hero->SetAni(B::Idle);
  Seconds(200);
  ASSERT_GE(idles.size(), 14u);
  EXPECT_NEAR(idles[0].first - start, 3.0, 0.05);
  std::set<std::string> names;
  for (std::size_t i = 0; i < idles.size(); ++i) {
    names.insert(idles[i].second);
    if (i == 0) continue;
    const double gap = idles[i].first - idles[i - 1].first;
    // Gaps are whole seconds; the tolerance covers calls landing on a frame, at 60 steps a second.
    EXPECT_NEAR(gap, std::round(gap), 0.05);
    EXPECT_GE(std::round(gap), 5);
    EXPECT_LE(std::round(gap), 14);
  }
  // Draws may repeat, so six different names of the ten are enough.
  EXPECT_GE(names.size(), 6u);  // "1" to "10", drawn at random
  for (const std::string& n : names)
    EXPECT_TRUE(n.size() <= 2 && std::stoi(n) >= 1 && std::stoi(n) <= 10);

  idles.clear();
  hero->SetAni(B::Right);  // any SetAni ends the chain
  // Thirty seconds is more than twice the longest gap of 14, so a chain still alive would have
  // left an entry.
  Seconds(30);
  EXPECT_TRUE(idles.empty());
}

TEST_F(IdleTimerTest, BoredomLeadsToSleepFiveSecondsLater) {
  hero->Boring();
  EXPECT_EQ(ani().GetInteger("Move"), 9);
  Seconds(4.9);
  EXPECT_EQ(ani().GetInteger("Move"), 9);
  Seconds(0.2);
  const int asleep = ani().GetInteger("Move");
  EXPECT_TRUE(asleep == 10 || asleep == 11) << asleep;
  hero->Boring();  // not standing still: nothing
  EXPECT_EQ(ani().GetInteger("Move"), asleep);
  EXPECT_FALSE(hero->IsInvoking(Player::kSleepCall));
}

TEST_F(IdleTimerTest, SetAniWithinFiveSecondsKeepsTheHeroAwake) {
  hero->Boring();
  Seconds(2);
  // As a Behavior, Damage sets no trigger and leaves Move at 9, so the hero still counts as bored.
  // After 2 + 5 seconds the sleep would have been due, and Move shows it never came.
  hero->SetAni(B::Damage);  // cancels only
  Seconds(5);
  EXPECT_EQ(ani().GetInteger("Move"), 9);
  ani().SetInteger("Move", 0);
  hero->Sleep();  // no longer bored: nothing
  EXPECT_EQ(ani().GetInteger("Move"), 0);
}

TEST_F(IdleTimerTest, BothSleepsComeUp) {
  std::set<int> seen;
  for (int i = 0; i < 40 && seen.size() < 2; ++i) {
    // Sleep acts only on a bored hero and changes Move itself, so each round has to put the 9
    // back. The loop ends once both values were seen, or after 40 tries.
    ani().SetInteger("Move", 9);
    hero->Sleep();
    seen.insert(ani().GetInteger("Move"));
  }
  EXPECT_EQ(seen, (std::set<int>{10, 11}));
}

// ---- the coat controllers ----

TEST(HeroControllers, EveryCoatDeclaresTheHeroParametersAndStates) {
  engine::Engine engine;
  using T = AnimatorController::ParameterType;
  for (const char* coat : quillavo::kHeroCoats) {
    SCOPED_TRACE(coat);
    std::string error;
    auto controller = AnimatorController::Load(std::string("hero_") + coat, &error);
    ASSERT_TRUE(controller) << error;
    // Gives an empty optional for a parameter the controller lacks, so that the comparison fails
    // with the name instead of indexing with -1.
    auto type = [&](const char* name) {
      int i = controller->FindParameter(name);
      return i < 0 ? std::optional<T>{}
                   : controller->parameters()[static_cast<std::size_t>(i)].type;
    };
    for (const char* t : kTriggers) EXPECT_EQ(type(t), T::Trigger) << t;
    EXPECT_EQ(type("dirX"), T::Float);
    EXPECT_EQ(type("dirY"), T::Float);
    EXPECT_EQ(type("Move"), T::Int);
    for (const char* s : {"Idle", "WalkUp", "WalkRight", "WalkLeft", "WalkDown", "WalkUpRight",
                          "WalkDownRight", "WalkUpLeft", "WalkDownLeft", "Idle1", "Idle10",
                          "Boring", "Sleep", "Relex", "Eat", "Pray", "Damage", "Dig", "Die"})
      EXPECT_GE(controller->FindState(s), 0) << s;
    // Each frame name must begin with its own coat's prefix, so that no coat shows another's
    // pictures. The closing underscore keeps a coat whose name merely starts the same from
    // passing.
    for (const auto& state : controller->states())
      for (const std::string& frame : state.frames)
        EXPECT_EQ(frame.rfind(std::string("hero_") + coat + "_", 0), 0u) << frame;
  }
}

// Plays the controller the hero was built with, not the probe, so states and transitions are those
// of the game's data.
class CoatControllerTest : public PlayerAnimationTest {
 protected:
  const std::string& State() { return ani().currentState(); }
};

TEST_F(CoatControllerTest, WalksTurnByDirectionAndIdleUsesUpBothTriggers) {
  const std::pair<B, const char*> walks[] = {
      {B::Up, "WalkUp"},         {B::Right, "WalkRight"},       {B::Left, "WalkLeft"},
      {B::Down, "WalkDown"},     {B::UpRight, "WalkUpRight"},   {B::DownRight, "WalkDownRight"},
      {B::UpLeft, "WalkUpLeft"}, {B::DownLeft, "WalkDownLeft"}, {B::Right, "WalkRight"}};
  // The walks follow one another with no idle between them, so each must be reachable from the one
  // before. An empty trigger set shows that the turn used up its "walk".
  for (auto [move, state] : walks) {
    hero->SetAni(move);
    Steps(2);
    EXPECT_EQ(State(), state);
    EXPECT_TRUE(SetTriggers().empty()) << state;
  }
  hero->SetAni(B::Idle);
  Steps(2);
  EXPECT_EQ(State(), "Idle");
  EXPECT_TRUE(SetTriggers().empty());
  // Idle set both triggers; a "walk" left over would start a walk during this second.
  Steps(60);
  EXPECT_EQ(State(), "Idle");  // no walk left waiting
}

TEST_F(CoatControllerTest, ActionsPlayOnceAndReturnToIdle) {
  for (auto [act, state] :
       {std::pair{"dig", "Dig"}, {"damage", "Damage"}, {"eat", "Eat"}, {"holy", "Pray"}}) {
    // The string overload is needed here: SetAni(B::Damage) sets no trigger, whereas the name
    // "damage" does.
    hero->SetAni(std::string(act));
    Steps(2);
    EXPECT_EQ(State(), state);
    Seconds(3);
    EXPECT_EQ(State(), "Idle") << act;
  }
}

TEST_F(CoatControllerTest, ARandomIdleReturnsToIdleAndAYawnLeadsToSleep) {
  ani().SetTrigger("3");
  Steps(2);
  EXPECT_EQ(State(), "Idle3");
  Seconds(1.5);
  EXPECT_EQ(State(), "Idle");
  ani().SetTrigger("1");  // the yawn calls Boring at its end
  Seconds(1.5);
  EXPECT_EQ(State(), "Boring");
  EXPECT_EQ(ani().GetInteger("Move"), 9);
  ani().SetTrigger("5");  // bored cats play no random idle, and keep none for later
  // The boredom began before the check above, so five more seconds are enough to take in the
  // sleep, due five seconds after it.
  Seconds(5);
  EXPECT_TRUE(State() == "Sleep" || State() == "Relex") << State();
  EXPECT_TRUE(SetTriggers().empty());
  hero->SetAni(B::Left);  // a walk wakes the hero
  Steps(2);
  EXPECT_EQ(State(), "WalkLeft");
  EXPECT_EQ(ani().GetInteger("Move"), 0);
}

TEST_F(CoatControllerTest, ADeadHeroStaysDownUntilANewGame) {
  hero->SetAni(B::Right);
  Steps(2);
  hero->Death();
  // Sets the "walk" trigger on a hero already dead; the Die state must not leave for it, and only
  // InitPlayer brings Idle back.
  hero->SetAni(B::Right);  // a walk still under way
  Steps(2);
  EXPECT_EQ(State(), "Die");
  Seconds(2);
  EXPECT_EQ(State(), "Die");
  hero->InitPlayer();
  Steps(2);
  EXPECT_EQ(State(), "Idle");
}

// ---- sounds ----

TEST_F(PlayerAnimationTest, ClickAndHolySoundUseTheFirstOutputAndTheRestTheSecond) {
  hero->AudioPlay(Player::AudioNum::Click);
  hero->AudioPlay(Player::AudioNum::HolySound);
  // An output's clip is just the last one given to it, so the Click is no longer visible here;
  // HeroSounds below lists every sound started, those cut off included.
  EXPECT_EQ(hero->audio->clip->name(), "HolySound");
  hero->AudioPlay(Player::AudioNum::GetItem);
  hero->AudioPlay(Player::AudioNum::Explosion);  // cuts off the pickup
  EXPECT_EQ(hero->eataudio->clip->name(), "Explosion");
  EXPECT_EQ(hero->audio->clip->name(), "HolySound");
  EXPECT_TRUE(hero->audio->isPlaying());
  EXPECT_TRUE(hero->eataudio->isPlaying());
  EXPECT_EQ(HeroSounds(), (std::vector<std::string>{"hero:Click", "hero:HolySound", "hero:GetItem",
                                                    "hero:Explosion"}));
  // The HeroSounds call above emptied the list of played sounds, so anything in it afterwards
  // would come from these two numbers.
  hero->AudioPlay(11);  // no such sound
  hero->AudioPlay(-1);
  EXPECT_TRUE(HeroSounds().empty());
}

TEST_F(PlayerAnimationTest, TheIntroLoopRunsUntilTheSoundsStop) {
  hero->AudioLoopPlay(Player::kIntroLoopClip);
  EXPECT_TRUE(hero->audio->loop);
  EXPECT_EQ(hero->audio->clip->name(), "IntroLoop");
  // The loop clip lasts about 1.2 seconds, so still playing after three means it has started over.
  // StopAudio must then silence both outputs and clear the loop flag.
  Seconds(3);
  EXPECT_TRUE(hero->audio->isPlaying());
  hero->AudioPlay(Player::AudioNum::Eat);
  hero->StopAudio();
  EXPECT_FALSE(hero->audio->loop);
  EXPECT_FALSE(hero->audio->isPlaying());
  EXPECT_FALSE(hero->eataudio->isPlaying());
  hero->AudioPlay(Player::AudioNum::Click);  // a click after the loop does not loop
  Seconds(1);
  EXPECT_FALSE(hero->audio->isPlaying());
}

TEST(HeroSounds, ElevenDistinctSoundsRender) {
  engine::Engine engine;
  const auto clips = quillavo::HeroClips();
  ASSERT_EQ(clips.size(), static_cast<std::size_t>(Player::kClipCount));
  for (std::size_t i = 0; i < clips.size(); ++i) {
    ASSERT_TRUE(clips[i]) << quillavo::HeroSoundNames()[i];
    EXPECT_EQ(clips[i]->name(), quillavo::HeroSoundNames()[i]);
    EXPECT_GT(clips[i]->length(), 0.04f);
    EXPECT_LT(clips[i]->length(), 3.0f);
    // Compares each clip with those before it, so every pair is checked once and a sound rendered
    // twice under two names is caught.
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(clips[i]->samples(), clips[j]->samples()) << i << " " << j;
  }
  EXPECT_NEAR(clips[Player::kIntroLoopClip]->length(), 1.2f, 0.01f);  // four paw steps
}

}  // namespace
