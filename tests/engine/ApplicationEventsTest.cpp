// The application's own events: pause, quit and scene changes reach the live components of
// both scenes, and only those.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Listener components write one labelled line per hook into a shared log, and the tests compare
// the whole log, so who was told, in what order and how often are checked together. The hooks
// reach the log through this pointer, which the fixture's constructor aims at its own vector, so
// it must be set before a Listener is told anything. Googletest builds a new fixture per test,
// giving each an empty log and its own engine.
std::vector<std::string>* journal = nullptr;

class Listener : public Component {
 public:
  explicit Listener(std::string n) : label(std::move(n)) {}
  std::string label;
  void OnApplicationPause(bool paused) override {
    journal->push_back(label + (paused ? ".Pause" : ".Resume"));
  }
  void OnApplicationQuit() override { journal->push_back(label + ".Quit"); }
  void OnSceneChange(const std::string& from, const std::string& to) override {
    journal->push_back(label + ".Change " + from + ">" + to);
  }
};

// Destroys its neighbour when told of a pause, as a hook may.
class Destroyer : public Component {
 public:
  Ref<GameObject> victim;
  void OnApplicationPause(bool) override { engine::Destroy(victim.get()); }
};

class ApplicationEventsTest : public ::testing::Test {
 protected:
  ApplicationEventsTest() {
    journal = &log;
    engine.RegisterScene("A", [](Scene& s) { s.Create("in A").AddComponent<Listener>("a"); });
    engine.RegisterScene("B", [](Scene& s) { s.Create("in B").AddComponent<Listener>("b"); });
  }
  // Declared before the engine so that it is destroyed after it: a hook that ran during the
  // engine's teardown would still find a live vector.
  std::vector<std::string> log;
  Engine engine;
};

TEST_F(ApplicationEventsTest, BothScenesHearThemAndTheHiddenTheDisabledAndTheDoomedDoNot) {
  ASSERT_TRUE(engine.LoadSceneNow("A"));
  GameObject& kept = engine.Create("kept");
  kept.AddComponent<Listener>("kept");
  engine.DontDestroyOnLoad(kept);
  engine.Create("disabled").AddComponent<Listener>("disabled").SetEnabled(false);
  GameObject& hidden = engine.Create("hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Listener>("hidden");  // never awoken
  GameObject& parent = engine.Create("hidden parent");
  engine.Create("child", &parent).AddComponent<Listener>("child");
  parent.SetActive(false);  // awoken, then hidden with its parent
  GameObject& doomed = engine.Create("doomed");
  doomed.AddComponent<Listener>("doomed");
  engine::Destroy(&doomed);  // still there until the end of the frame

  engine.SignalApplicationPause(true);
  engine.SignalApplicationPause(true);  // no change: nobody is told again
  engine.SignalApplicationPause(false);
  engine.SignalApplicationQuit();
  engine.SignalApplicationQuit();  // once only
  // The kept object comes before scene A's own listener, although it was created later.
  EXPECT_EQ(log, (std::vector<std::string>{"kept.Pause", "a.Pause", "kept.Resume", "a.Resume",
                                           "kept.Quit", "a.Quit"}));
  EXPECT_TRUE(engine.applicationQuitSignalled());
  EXPECT_FALSE(engine.applicationPaused());
}

TEST_F(ApplicationEventsTest, AComponentDestroyedByAnEarlierHookIsNotToldAfterIt) {
  ASSERT_TRUE(engine.LoadSceneNow("A"));
  GameObject& first = engine.Create("first");
  GameObject& second = engine.Create("second");
  second.AddComponent<Listener>("second");
  // The Destroyer stands on the object created first, so its hook runs before the second one's
  // turn and marks that object while the signal is still going round.
  first.AddComponent<Destroyer>().victim = &second;
  engine.SignalApplicationPause(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Pause"}));
}

TEST_F(ApplicationEventsTest, LeavingASceneIsToldBeforeItGoesButNotTheFirstLoad) {
  ASSERT_TRUE(engine.LoadSceneNow("A"));
  EXPECT_TRUE(log.empty());
  GameObject& kept = engine.Create("kept");
  kept.AddComponent<Listener>("kept");
  engine.DontDestroyOnLoad(kept);
  engine.LoadScene("B");  // at the end of the frame
  EXPECT_TRUE(log.empty());
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"kept.Change A>B", "a.Change A>B"}));
  log.clear();
  // Loading the current scene again counts as leaving it. The old scene's b is told, and the new
  // one adds nothing.
  ASSERT_TRUE(engine.LoadSceneNow("B"));
  EXPECT_EQ(log, (std::vector<std::string>{"kept.Change B>B", "b.Change B>B"}));
}

}  // namespace
