// Physics bodies follow every change of placement, including one made to an ancestor only, and
// nothing else: a collider whose transforms stood still keeps its body as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/Rigidbody2D.h"

using namespace engine;

namespace {

int contacts = 0;
struct Counter : Component {
  void OnTriggerEnter2D(Collider2D&) override { ++contacts; }
};

// A box two levels below the root: root -> middle -> cell, the cell at (2, 0) in the middle's
// space, which is where it stands in the world too.
struct Family {
  explicit Family(Engine& engine)
      : root(engine.Create("root")),
        middle(engine.Create("middle", &root)),
        cell(engine.Create("cell", &middle)),
        elsewhere(engine.Create("elsewhere")) {
    cell.transform().SetLocalPosition({2, 0, 0});
    box = &cell.AddComponent<BoxCollider2D>(Vector2{1, 1});
    elsewhere.transform().SetPosition({7, 7, 0});
  }
  GameObject& root;
  GameObject& middle;
  GameObject& cell;
  GameObject& elsewhere;
  BoxCollider2D* box = nullptr;
};

struct Move {
  std::string what;
  std::function<void(Family&)> change;
  Vector2 nowAt;  // a point inside the cell after the change, outside it before
};

TEST(ColliderSyncTest, AChangeAnywhereAboveTheColliderMovesItsBody) {
  const std::vector<Move> moves = {
      {"root moved", [](Family& f) { f.root.transform().SetPosition({5, 0, 0}); }, {7, 0}},
      {"middle scaled", [](Family& f) { f.middle.transform().SetLocalScale({3, 1, 1}); },
       {7, 0}},
      {"root turned", [](Family& f) { f.root.transform().SetEulerAngles({0, 0, 90}); }, {0, 2}},
      {"cell moved itself", [](Family& f) { f.cell.transform().SetLocalPosition({-4, 0, 0}); },
       {-4, 0}},
      {"middle re-parented",
       [](Family& f) { f.middle.transform().SetParent(&f.elsewhere.transform(), false); },
       {9, 7}},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    Engine engine;
    Family family(engine);
    engine.Step();
    engine.Step();  // a step in which nothing moved
    EXPECT_EQ(engine.physics().OverlapPoint(m.nowAt), nullptr);
    m.change(family);
    engine.Step();
    EXPECT_EQ(engine.physics().OverlapPoint(m.nowAt), family.box);
    EXPECT_EQ(engine.physics().OverlapPoint({2, 0}), nullptr);
  }
}

TEST(ColliderSyncTest, ContactsBeginWhenAnAncestorBringsAStillColliderOver) {
  contacts = 0;
  Engine engine;
  Family family(engine);
  family.box->isTrigger = true;
  GameObject& mover = engine.Create("mover");
  mover.transform().SetPosition({0, 5, 0});
  mover.AddComponent<Rigidbody2D>();
  mover.AddComponent<BoxCollider2D>(Vector2{1, 1});
  mover.AddComponent<Counter>();
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_EQ(contacts, 0);
  family.root.transform().SetPosition({-2, 5, 0});  // the cell lands on the mover
  engine.Step();
  EXPECT_EQ(contacts, 1);
  engine.Step();
  EXPECT_EQ(contacts, 1);  // still overlapping: no new contact
}

TEST(ColliderSyncTest, OwnFieldsChangedWithoutAMoveAreRebuiltAtTheNextStep) {
  Engine engine;
  Family family(engine);
  engine.Step();
  family.box->size = {5, 1};  // reaches x = 4.5
  engine.Step();
  EXPECT_EQ(engine.physics().OverlapPoint({4.2f, 0}), family.box);
  family.box->offset = {0, 3};
  engine.Step();
  EXPECT_EQ(engine.physics().OverlapPoint({2, 3}), family.box);
  EXPECT_EQ(engine.physics().OverlapPoint({2, 0}), nullptr);
}

}  // namespace
