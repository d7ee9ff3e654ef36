// ObjectPooler: building the pools over frames, first-in first-out reuse, placing and turning
// the objects handed out, and hiding them all.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "presentation/ObjectPooler.h"

using namespace engine;
using quillavo::ObjectPooler;

namespace {

// Checks how pools of ready-made objects are filled, handed out, turned and hidden. Templates made
// here create bare named objects, so a test can tell from a name which template a copy came from.
// Making a pooler builds its first pool at once and each engine step builds one more, so tests
// with several pools must step before they ask for the later ones. Each pool works as a queue
// whose objects are also the pooler's children, and the tests compare the two views to follow an
// object through reuse.
TemplateRef MakeTemplate(const std::string& name) {
  auto t = std::make_shared<Template>();
  t->name = name;
  // The name is captured by value because the function is called later, when the parameter is
  // gone.
  t->build = [name](Scene& scene) -> GameObject& { return scene.Create(name); };
  return t;
}

class ObjectPoolerTest : public ::testing::Test {
 protected:
  ObjectPooler& MakePooler(std::vector<ObjectPooler::Pool> pools) {
    GameObject& o = engine.Create("ObjectPooler");
    return o.AddComponent<ObjectPooler>(std::move(pools));
  }
  // A pooler whose single pool "a" of `size` objects is ready.
  ObjectPooler& OnePool(int size) { return MakePooler({{"a", MakeTemplate("thing"), size}}); }

  static void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
  }

  Engine engine;
};

TEST_F(ObjectPoolerTest, PoolsAreBuiltOnePerFrameStartingAtCreation) {
  ObjectPooler& pooler = MakePooler({{"room", MakeTemplate("cell"), 4},
                                     {"explosion", MakeTemplate("blast"), 2},
                                     {"dust", MakeTemplate("puff"), 1}});
  EXPECT_EQ(ObjectPooler::instance.get(), &pooler);
  ASSERT_EQ(pooler.poolDictionary.size(), 1u);
  // Asking for a pool that is not built yet gives null, just as an unknown tag does, so callers
  // must be ready for it during the first frames.
  EXPECT_EQ(pooler.GetSpawnFromPool("explosion", {}), nullptr);  // not built yet
  engine.Step();
  EXPECT_EQ(pooler.poolDictionary.size(), 2u);
  EXPECT_EQ(pooler.GetSpawnFromPool("dust", {}), nullptr);
  engine.Step();
  ASSERT_EQ(pooler.poolDictionary.size(), 3u);
  EXPECT_EQ(pooler.poolDictionary.at("room").size(), 4u);
  EXPECT_EQ(pooler.poolDictionary.at("explosion").size(), 2u);
  EXPECT_EQ(pooler.poolDictionary.at("dust").size(), 1u);

  // Every copy is a hidden child of the pooler, waiting far above the board.
  Transform& self = pooler.transform();
  // 4 + 2 + 1 copies make seven children. They follow the order of the pools, so index 0 is the
  // first "cell" and index 6 the single "puff".
  ASSERT_EQ(self.childCount(), 7);
  for (int i = 0; i < self.childCount(); ++i) {
    GameObject& child = self.GetChild(i).gameObject();
    EXPECT_FALSE(child.activeSelf()) << child.name;
    ExpectNear(child.transform().position(), {0, 1000, 0});
  }
  EXPECT_EQ(self.GetChild(0).gameObject().name, "cell");
  EXPECT_EQ(self.GetChild(6).gameObject().name, "puff");
}

TEST_F(ObjectPoolerTest, ARepeatedTagEndsTheBuilding) {
  ObjectPooler& pooler = MakePooler({{"room", MakeTemplate("cell"), 2},
                                     {"room", MakeTemplate("other"), 3},
                                     {"dust", MakeTemplate("puff"), 1}});
  // Five frames would be plenty for three pools, so a missing "dust" shows that building stopped
  // at the repeated tag and did not merely skip it. The first "room" pool keeps its own two
  // objects.
  for (int i = 0; i < 5; ++i) engine.Step();
  ASSERT_EQ(pooler.poolDictionary.size(), 1u);
  EXPECT_EQ(pooler.poolDictionary.at("room").size(), 2u);
  EXPECT_EQ(pooler.transform().childCount(), 2);
  EXPECT_EQ(pooler.GetSpawnFromPool("dust", {}), nullptr);
  EXPECT_EQ(pooler.GetSpawnFromPool("room", {})->name, "cell");
}

TEST_F(ObjectPoolerTest, UnknownTagsHandOutNothing) {
  ObjectPooler& pooler = OnePool(2);
  EXPECT_EQ(pooler.GetSpawnFromPool("A", {1, 1, 0}), nullptr);  // tags are case-sensitive
  pooler.SpawnFromPool("missing", {1, 1, 0});
  pooler.SpawnFromPool("missing", {1, 1, 0}, Vector2{1, 0});
  pooler.SpawnFromPoolRotation("missing", {1, 1, 0}, {0, 0, 90});
  // None of the spawning calls may bring out an object from another pool when the tag is unknown.
  for (GameObject* child : pooler.transform().children()) EXPECT_FALSE(child->activeSelf());
}

TEST_F(ObjectPoolerTest, TheOldestObjectIsReusedWhenAllAreOut) {
  ObjectPooler& pooler = OnePool(3);
  const Vector3 at[4] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}};
  GameObject* got[4];
  // Each call takes the object at the front of the queue and puts it at the back. With three
  // objects the fourth call gets the first one again, even though it is still in use.
  for (int i = 0; i < 4; ++i) got[i] = pooler.GetSpawnFromPool("a", at[i]);
  Transform& self = pooler.transform();
  EXPECT_EQ(got[0], &self.GetChild(0).gameObject());
  EXPECT_EQ(got[1], &self.GetChild(1).gameObject());
  EXPECT_EQ(got[2], &self.GetChild(2).gameObject());
  EXPECT_EQ(got[3], got[0]);
  // Reuse moves the object: whoever still holds got[0] now finds it at (4, 4), not at (1, 1).
  ExpectNear(got[0]->transform().position(), at[3]);
  ExpectNear(got[1]->transform().position(), at[1]);
  for (GameObject* g : got) EXPECT_TRUE(g->activeSelf());
  // Nothing grows.
  EXPECT_EQ(self.childCount(), 3);
  EXPECT_EQ(pooler.poolDictionary.at("a").size(), 3u);
  // After the calls for 0, 1, 2 and 0 again, object 1 has been out the longest and is next in
  // line.
  EXPECT_EQ(pooler.poolDictionary.at("a").front().get(), got[1]);
}

TEST_F(ObjectPoolerTest, APoolMadeWhenAskedHandsOutWhatAPoolMadeAtTheStartWould) {
  // Copies named in the order they are made, as board cells take their floor picture.
  auto numbered = [](const std::string& prefix) {
    auto t = std::make_shared<Template>();
    // The counter is shared, so copies of the build function go on counting in one sequence
    // instead of each starting from 0.
    auto made = std::make_shared<int>(0);
    t->build = [prefix, made](Scene& scene) -> GameObject& {
      return scene.Create(prefix + std::to_string((*made)++));
    };
    return TemplateRef(t);
  };
  // The last field set to true marks "late" as a pool whose objects are made only when asked for;
  // "early" is filled when it is built.
  ObjectPooler& pooler =
      MakePooler({{"early", numbered("e"), 3}, {"late", numbered("l"), 3, true}});
  engine.Step();
  ASSERT_EQ(pooler.poolDictionary.size(), 2u);
  EXPECT_TRUE(pooler.poolDictionary.at("late").empty()) << "nothing made before it is asked";
  EXPECT_EQ(pooler.transform().childCount(), 3);

  // Seven requests on pools of three go round twice and start a third time, so both the making of
  // objects and their reuse are compared.
  const char* expected[] = {"0", "1", "2", "0", "1", "2", "0"};
  for (int i = 0; i < 7; ++i) {
    const Vector3 at{float(i), 1, 0};
    GameObject* early = pooler.GetSpawnFromPool("early", at);
    GameObject* late = pooler.GetSpawnFromPool("late", at);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(early->name, std::string("e") + expected[i]);
    EXPECT_EQ(late->name, std::string("l") + expected[i]);
    EXPECT_TRUE(late->activeSelf());
    EXPECT_EQ(late->transform().parent(), &pooler.transform());
    ExpectNear(late->transform().position(), at);
    // By the second request the late pool holds only what was asked for, while the early one has
    // had all three since the start.
    if (i == 1) {
      EXPECT_EQ(pooler.poolDictionary.at("late").size(), 2u) << "two asked, two made";
    }
  }
  // It never grows past its size.
  EXPECT_EQ(pooler.poolDictionary.at("late").size(), 3u);
  // Three early and three late copies: the four requests beyond the size reused objects and
  // created none.
  EXPECT_EQ(pooler.transform().childCount(), 6);
}

TEST_F(ObjectPoolerTest, PlainSpawnFlattensZAndKeepsTheRotation) {
  ObjectPooler& pooler = OnePool(1);
  GameObject& only = pooler.transform().GetChild(0).gameObject();
  // A rotation is set beforehand so that keeping it can be told apart from resetting it to zero.
  only.transform().SetEulerAngles({0, 0, 33});
  pooler.SpawnFromPool("a", {1.5f, -2, 5});
  EXPECT_TRUE(only.activeSelf());
  // The z of 5 is dropped to 0 here, unlike in the directional and rotating spawns, which keep the
  // z they are given.
  ExpectNear(only.transform().position(), {1.5f, -2, 0});
  ExpectNear(only.transform().eulerAngles(), {0, 0, 33});
}

TEST_F(ObjectPoolerTest, DirectionalSpawnFacesTheDirection) {
  struct Case {
    Vector2 direction;
    float degrees;
  };
  // The angle is that of the direction from the x axis, from 0 up to 360: (0, -1) gives 270 rather
  // than -90. Length does not matter, so (2, 2) gives 45.
  const Case cases[] = {{{1, 0}, 0},    {{0, 1}, 90},   {{-1, 0}, 180},
                        {{0, -1}, 270}, {{1, -1}, 315}, {{2, 2}, 45}};
  ObjectPooler& pooler = OnePool(1);
  GameObject& only = pooler.transform().GetChild(0).gameObject();
  for (const Case& c : cases) {
    // Tilts on x and y are set before every case because the spawn must clear them too; a turn
    // added to the old rotation would fail here.
    only.transform().SetEulerAngles({10, 20, 30});  // reset before the turn
    pooler.SpawnFromPool("a", {1, 2, -3}, c.direction);
    ExpectNear(only.transform().position(), {1, 2, -3});
    Vector3 e = only.transform().eulerAngles();
    EXPECT_EQ(e.x, 0);
    EXPECT_EQ(e.y, 0);
    EXPECT_NEAR(e.z, c.degrees, 1e-3f) << c.direction.x << "," << c.direction.y;
  }
}

TEST_F(ObjectPoolerTest, RotationSpawnTurnsAtTheNextTweenUpdate) {
  ObjectPooler& pooler = OnePool(1);
  GameObject& only = pooler.transform().GetChild(0).gameObject();
  pooler.SpawnFromPoolRotation("a", {1, 2, 3}, {0, 0, 90});
  ExpectNear(only.transform().position(), {1, 2, 3});
  // The object is placed during the call but not yet turned. Code that reads the rotation in the
  // same frame still sees the old one; the turn arrives with the next step.
  ExpectNear(only.transform().eulerAngles(), {0, 0, 0});
  engine.Step();
  ExpectNear(only.transform().eulerAngles(), {0, 0, 90});
}

TEST_F(ObjectPoolerTest, DisableAllSparesTheFirstChild) {
  ObjectPooler& pooler = OnePool(3);
  // Three spawns bring out all three objects and leave child 0 at the front of the queue again.
  for (int i = 0; i < 3; ++i) pooler.SpawnFromPool("a", {});
  pooler.DisableAll();
  Transform& self = pooler.transform();
  // The first child stays active even though it was out like the others, so a caller cannot count
  // on DisableAll to hide everything.
  EXPECT_TRUE(self.GetChild(0).gameObject().activeSelf());
  EXPECT_FALSE(self.GetChild(1).gameObject().activeSelf());
  EXPECT_FALSE(self.GetChild(2).gameObject().activeSelf());
  // Hidden objects stay in their pool and come out again in turn.
  EXPECT_EQ(pooler.GetSpawnFromPool("a", {}), &self.GetChild(0).gameObject());
  // Hiding does not change the queue, so the objects follow in their old order, and a hidden one
  // is made active again as it is handed out.
  EXPECT_EQ(pooler.GetSpawnFromPool("a", {}), &self.GetChild(1).gameObject());
  EXPECT_TRUE(self.GetChild(1).gameObject().activeSelf());
}

TEST_F(ObjectPoolerTest, ASecondPoolerRemovesItself) {
  ObjectPooler& first = OnePool(1);
  GameObject& other = engine.Create("ObjectPooler (2)");
  // The second pooler destroys its whole object, so the test watches it through a Ref and does not
  // touch other after the step.
  Ref<GameObject> otherRef(&other);
  other.AddComponent<ObjectPooler>(std::vector<ObjectPooler::Pool>{{"b", MakeTemplate("x"), 2}});
  engine.Step();
  EXPECT_FALSE(otherRef);
  // The pooler that came first keeps the shared instance; the removal of the second must not clear
  // or replace it.
  EXPECT_EQ(ObjectPooler::instance.get(), &first);
  EXPECT_EQ(engine.Find("x"), nullptr);  // it built nothing

  // Once the first is gone (with its scene, say), the next one takes over.
  engine.Destroy(&first.gameObject());
  engine.Step();
  // The instance tests false once its pooler is destroyed, and the next pooler takes the place as
  // soon as it is created, without a step.
  EXPECT_FALSE(ObjectPooler::instance);
  ObjectPooler& next = OnePool(1);
  EXPECT_EQ(ObjectPooler::instance.get(), &next);
}

}  // namespace
