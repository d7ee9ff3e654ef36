// Object lifecycle: hook order, deferred destroy and empty Refs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Builds objects in a fresh engine for each test, takes them through showing, hiding, destroying
// and scene loads, and checks the order of their hooks or what is left afterwards. Probe
// components write to the vector behind this pointer, which the fixture aims at its own log before
// a test body runs. A field set on the component would come too late, because Awake can run inside
// AddComponent, before the caller has a reference to it.
std::vector<std::string>* journal = nullptr;

class Probe : public Component {
 public:
  explicit Probe(std::string n) : label(std::move(n)) {}
  std::string label;
  void Awake() override { journal->push_back(label + ".Awake"); }
  void OnEnable() override { journal->push_back(label + ".OnEnable"); }
  void OnDisable() override { journal->push_back(label + ".OnDisable"); }
  void Start() override { journal->push_back(label + ".Start"); }
  void Update() override { journal->push_back(label + ".Update"); }
  void OnDestroy() override { journal->push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() { journal = &log; }
  // Declared before the engine, so it is destroyed after it: a hook run during the engine's
  // teardown would still have a vector to write to.
  std::vector<std::string> log;
  Engine engine;
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
  GameObject& o = engine.Create("o");
  o.AddComponent<Probe>("a");
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  engine.Step();
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                           "a.Update"}));
}

TEST_F(LifecycleTest, HiddenObjectWakesOnlyWhenShown) {
  GameObject& parent = engine.Create("parent");
  GameObject& child = engine.Create("child", &parent);
  parent.SetActive(false);
  child.AddComponent<Probe>("c");
  engine.Step();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  // The hooks held back at AddComponent run inside SetActive, with no Step needed.
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(log.back(), "c.OnDisable");
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsReadEmptyAfterwards) {
  GameObject& parent = engine.Create("parent");
  GameObject& child = engine.Create("child", &parent);
  Probe& probe = child.AddComponent<Probe>("c");
  Ref<GameObject> parentRef(&parent);
  Ref<Probe> probeRef(&probe);
  engine.Step();
  log.clear();
  // Destroying the parent takes the child along, though only the parent is named here.
  engine.Destroy(&parent);
  EXPECT_TRUE(parentRef);  // still there until the end of the frame
  engine.Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(probeRef);
  // The component was updated in the frame it was destroyed, then disabled and destroyed.
  EXPECT_EQ(log, (std::vector<std::string>{"c.Update", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(engine.activeScene().objectCount(), 0u);
}

TEST_F(LifecycleTest, TemplateFieldsAreSetBeforeAwake) {
  struct Reader : Component {
    int value = 0;
    // Awake would leave 0 here if it ran before the field was set, and -1 stays if it never runs.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  Template t{"thing", "", [](Scene& s) -> GameObject& {
               GameObject& o = s.Create("thing");
               // The value is set after AddComponent returns, so Awake has to wait until the
               // builder is done.
               o.AddComponent<Reader>().value = 7;
               return o;
             }};
  GameObject& made = engine.Instantiate(t, {1, 2, 0});
  EXPECT_EQ(made.GetComponent<Reader>()->seenInAwake, 7);
  EXPECT_EQ(made.transform().position(), (Vector3{1, 2, 0}));
}

TEST_F(LifecycleTest, SceneLoadAtEndOfFrameKeepsSurvivors) {
  engine.RegisterScene("A", [](Scene& s) { s.Create("a-object"); });
  engine.RegisterScene("B", [](Scene& s) { s.Create("b-object"); });
  ASSERT_TRUE(engine.LoadSceneNow("A"));
  GameObject& keeper = engine.Create("keeper");
  engine.DontDestroyOnLoad(keeper);
  Ref<GameObject> a(engine.Find("a-object"));
  // Unlike LoadSceneNow, this leaves A active until the next step.
  engine.LoadScene("B");
  EXPECT_EQ(engine.activeScene().name(), "A");
  engine.Step();
  EXPECT_EQ(engine.activeScene().name(), "B");
  EXPECT_FALSE(a);
  EXPECT_NE(engine.Find("keeper"), nullptr);
  EXPECT_NE(engine.Find("b-object"), nullptr);
}

}  // namespace
