// The update pass: only started, shown and enabled components with an Update of their own are
// called, always in creation order, however they were hidden, shown, disabled or re-parented.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Writes its label on every Update and then runs `then`, once.
struct Ticker : Component {
  explicit Ticker(std::string l, std::vector<std::string>& j) : label(std::move(l)), journal(j) {}
  std::string label;
  std::vector<std::string>& journal;
  std::function<void()> then;
  void Update() override {
    journal.push_back(label);
    if (auto fn = std::exchange(then, nullptr)) fn();
  }
};

// A component that keeps the default Update.
struct Quiet : Component {};

class UpdateListTest : public ::testing::Test {
 protected:
  Ticker& Add(const std::string& label, GameObject* parent = nullptr) {
    return engine.Create(label, parent).AddComponent<Ticker>(label, journal);
  }
  // One step's Update calls.
  std::vector<std::string> Frame() {
    journal.clear();
    engine.Step();
    return journal;
  }
  using Calls = std::vector<std::string>;

  std::vector<std::string> journal;
  Engine engine;
};

TEST_F(UpdateListTest, ShownAgainKeepsItsPlaceInCreationOrder) {
  Ticker& a = Add("a");
  Ticker& b = Add("b");
  Add("c");
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));

  // Hidden, disabled, then both back: each returns to its own place, not to the end.
  a.gameObject().SetActive(false);
  b.SetEnabled(false);
  EXPECT_EQ(Frame(), (Calls{"c"}));
  EXPECT_EQ(Frame(), (Calls{"c"}));
  b.SetEnabled(true);
  a.gameObject().SetActive(true);
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
}

TEST_F(UpdateListTest, ShownDuringThePassRunsThisFrameOnlyWhenItsTurnIsStillAhead) {
  Ticker& a = Add("a");
  Ticker& b = Add("b");
  Ticker& c = Add("c");
  Frame();
  a.gameObject().SetActive(false);
  c.gameObject().SetActive(false);
  EXPECT_EQ(Frame(), (Calls{"b"}));

  // b shows both: c comes after b and is called in this pass, a comes before and waits.
  b.then = [&] {
    a.gameObject().SetActive(true);
    c.gameObject().SetActive(true);
  };
  EXPECT_EQ(Frame(), (Calls{"b", "c"}));
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));

  // Hidden by an earlier Update in the same pass: not called.
  a.then = [&] { c.SetEnabled(false); };
  EXPECT_EQ(Frame(), (Calls{"a", "b"}));
}

TEST_F(UpdateListTest, ReparentingUnderAHiddenParentAndBackStopsAndResumesUpdates) {
  GameObject& hiddenParent = engine.Create("hidden");
  hiddenParent.SetActive(false);
  Add("a");
  Ticker& b = Add("b");
  Add("c");
  Frame();
  b.transform().SetParent(&hiddenParent.transform());
  EXPECT_EQ(Frame(), (Calls{"a", "c"}));
  b.transform().SetParent(nullptr);
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
}

TEST_F(UpdateListTest, DestroyedLeaveAndLaterOnesComeAfterTheSurvivors) {
  Ticker& a = Add("a");
  Add("b");
  Ticker& c = Add("c");
  Frame();
  Destroy(&a.gameObject());
  Destroy(&c);
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));  // destroys happen at the end of the frame
  Add("d");
  GameObject& e = engine.Create("e");
  e.AddComponent<Quiet>();
  e.AddComponent<Ticker>("e", journal);
  EXPECT_EQ(Frame(), (Calls{"b", "d", "e"}));
  EXPECT_EQ(Frame(), (Calls{"b", "d", "e"}));
}

TEST_F(UpdateListTest, ObjectsSurvivingASceneChangeUpdateBeforeTheNewScene) {
  engine.RegisterScene("one", [&](Scene& s) {
    s.Create("kept").AddComponent<Ticker>("kept", journal);
    s.Create("first").AddComponent<Ticker>("first", journal);
  });
  engine.RegisterScene("two", [&](Scene& s) {
    s.Create("second").AddComponent<Ticker>("second", journal);
  });
  ASSERT_TRUE(engine.LoadSceneNow("one"));
  engine.DontDestroyOnLoad(*engine.Find("kept"));
  EXPECT_EQ(Frame(), (Calls{"kept", "first"}));
  engine.LoadScene("two");
  EXPECT_EQ(Frame(), (Calls{"kept", "first"}));
  EXPECT_EQ(Frame(), (Calls{"kept", "second"}));
}

}  // namespace
