// The fixed step: the order of work within a frame, scheduled calls, sequences and time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Drives an engine by hand, one Step at a time, and checks what ran by a log or by counters. Time
// advances with Step, at 60 steps to the second, so a delay of 0.5 s is 30 steps. A sequence runs
// up to its first wait inside StartSequence itself, and the rest is left to later steps. The
// random-number test at the end needs no engine.
struct Recorder : Component {
  std::vector<std::string>* log = nullptr;
  bool armed = false;
  void Start() override { log->push_back("Start"); }
  void Update() override {
    log->push_back("Update");
    // Without this guard the second step would schedule the call and both sequences again, and its
    // log would hold their entries too.
    if (armed) return;
    armed = true;
    // A delay of 0 still does not run the call inside Invoke: it comes later in the same step, so
    // seq-begin is logged before it.
    Invoke("call", 0, [this] { log->push_back("call"); });
    StartSequence("seq", Body());
    StartSequence("eof", AtEnd());
  }
  Sequence Body() {
    log->push_back("seq-begin");
    co_await NextFrame{};
    log->push_back("seq-next");
  }
  Sequence AtEnd() {
    co_await EndOfFrame{};
    log->push_back("end-of-frame");
  }
  void OnDestroy() override { log->push_back("destroy"); }
};

TEST(FrameTest, WorkWithinAFrameRunsInTheFixedOrder) {
  Engine engine;
  std::vector<std::string> log;
  GameObject& o = engine.Create("o");
  o.AddComponent<Recorder>().log = &log;
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Start", "Update", "seq-begin", "call", "end-of-frame"}));
  log.clear();
  engine.Destroy(&o);
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Update", "seq-next", "destroy"}));
}

struct Caller : Component {
  int hits = 0;
};

TEST(FrameTest, NamedCallsAccumulateAndAreCancelledByName) {
  Engine engine;
  Caller& c = engine.Create("c").AddComponent<Caller>();
  c.Invoke("Rego", 0.5f, [&] { ++c.hits; });
  c.Invoke("Rego", 0.5f, [&] { ++c.hits; });
  c.Invoke("Other", 0.5f, [&] { c.hits += 100; });
  EXPECT_TRUE(c.IsInvoking("Rego"));
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_EQ(c.hits, 102);  // both calls of one name fired, at 0.5 s
  c.Invoke("Rego", 0.5f, [&] { ++c.hits; });
  c.Invoke("Rego", 0.5f, [&] { ++c.hits; });
  c.CancelInvoke("Rego");
  EXPECT_FALSE(c.IsInvoking("Rego"));
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_EQ(c.hits, 102);
}

TEST(FrameTest, RepeatingCallsKeepTheirPeriodAndDieWithTheirComponent) {
  Engine engine;
  GameObject& o = engine.Create("o");
  Caller& c = o.AddComponent<Caller>();
  int ticks = 0;
  c.InvokeRepeating("tick", 0.1f, 0.25f, [&] { ++ticks; });
  for (int i = 0; i < 60; ++i) engine.Step();  // 1 s: at 0.1, 0.35, 0.6, 0.85
  EXPECT_EQ(ticks, 4);
  // The next ticks would fall at 1.1, 1.35, 1.6 and 1.85 s, so the count would reach 8 if the
  // schedule outlived the component.
  engine.Destroy(&o);
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_EQ(ticks, 4);
}

struct Waiter : Component {
  int progress = 0;
  // Never ends by itself: stopping it or hiding its object has to end it. The count rises once at
  // the start and once after each wait.
  Sequence Walk() {
    for (;;) {
      ++progress;
      co_await Seconds{0.5};
    }
  }
  // Writes through the reference after a wait, so the caller's variable must live until the
  // sequence has finished.
  Sequence Inner(int& out) {
    co_await NextFrame{};
    out = 1;
  }
  Sequence Outer(int& out) {
    co_await Inner(out);
    out = 2;
  }
};

TEST(FrameTest, SequencesStopByNameAndWhenTheirObjectIsHidden) {
  Engine engine;
  GameObject& o = engine.Create("o");
  Waiter& w = o.AddComponent<Waiter>();
  w.StartSequence("Walk", w.Walk());
  EXPECT_EQ(w.progress, 1);  // runs at once up to the first wait
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_EQ(w.progress, 2);
  w.StopSequence("Walk");
  EXPECT_FALSE(w.IsSequenceRunning("Walk"));
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_EQ(w.progress, 2);

  w.StartSequence("Walk", w.Walk());
  o.SetActive(false);
  EXPECT_FALSE(w.IsSequenceRunning("Walk"));
  w.StartSequence("Walk", w.Walk());  // starting on a hidden object does nothing
  EXPECT_EQ(w.progress, 3);
  // Showing the object does not bring back the sequence that hiding it stopped, so progress stays
  // at 3.
  o.SetActive(true);
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_EQ(w.progress, 3);
}

TEST(FrameTest, AnAwaitedSequenceRunsToItsEndBeforeItsParentGoesOn) {
  Engine engine;
  Waiter& w = engine.Create("o").AddComponent<Waiter>();
  int out = 0;
  w.StartSequence("Outer", w.Outer(out));
  EXPECT_EQ(out, 0);
  // One step does it all: Inner resumes and writes 1, then Outer goes on at once and overwrites it
  // with 2.
  engine.Step();
  EXPECT_EQ(out, 2);
  EXPECT_FALSE(w.IsSequenceRunning("Outer"));
}

TEST(FrameTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  Engine engine;
  Waiter& w = engine.Create("o").AddComponent<Waiter>();
  bool game = false, real = false;
  w.Invoke("game", 0.5f, [&] { game = true; });
  w.Invoke("real", 0.5f, [&] { real = true; }, TimeKind::Real);
  engine.SetTimeScale(0);
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_DOUBLE_EQ(engine.time(), 0.0);
  EXPECT_NEAR(engine.unscaledTime(), 1.0, 1e-9);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  EXPECT_FLOAT_EQ(engine.deltaTime(), 0.0f);
  // The game call kept its whole delay while game time stood still, so it needs 30 more steps.
  engine.SetTimeScale(1);
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_TRUE(game);
}

TEST(RandomTest, DrawsStayInRangeAndRepeatUnderTheSameSeed) {
  Random a(42), b(42);
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 10000; ++i) {
    int v = a.Int(-3, 3);
    ASSERT_EQ(v, b.Int(-3, 3));
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    sawLo |= v == -3;
    sawHi |= v == 3;
    float f = a.Float01();
    ASSERT_EQ(f, b.Float01());
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLo && sawHi);
  EXPECT_EQ(Random(7).Int(5, 5), 5);
  // An upper bound below the lower one gives the lower one.
  EXPECT_EQ(Random(7).Int(5, 2), 5);
  // The first draws of a seed are fixed for every standard library.
  Random fixed(1);
  // Braces evaluate their items from left to right, so the order of the draws is certain; function
  // arguments would not give that.
  std::vector<int> first{fixed.Int(0, 99), fixed.Int(0, 99), fixed.Int(0, 99)};
  Random again(1);
  EXPECT_EQ(first, (std::vector<int>{again.Int(0, 99), again.Int(0, 99), again.Int(0, 99)}));
}

}  // namespace
