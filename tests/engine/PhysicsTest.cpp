// 2D physics: trigger contacts, point and box queries, and how shapes follow their transforms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/Rigidbody2D.h"

using namespace engine;

namespace {

// Writes "self<-other" for every trigger contact its object receives.
struct ContactLog : Component {
  // Must be set before the first contact, since the handler writes through it unchecked. The
  // vector belongs to the test and has to outlive the contacts.
  std::vector<std::string>* log = nullptr;
  // Optional hook, run after the entry is written, so a handler that destroys objects still leaves
  // its own entry in the log.
  std::function<void(Collider2D&)> onContact;
  void OnTriggerEnter2D(Collider2D& other) override {
    log->push_back(gameObject().name + "<-" + other.gameObject().name);
    if (onContact) onContact(other);
  }
};

// None adds no Rigidbody2D, which leaves the collider static; the other two differ only in
// isKinematic.
enum class Body { None, Dynamic, Kinematic };

class PhysicsTest : public ::testing::Test {
 protected:
  // Builds the object completely, log pointer included, before a Step can report a contact to it.
  // With the default size and scale 1 the box reaches 0.5 to either side of its position, which
  // the distances in the tests count on.
  BoxCollider2D& Box(const std::string& name, Vector3 at, Body body = Body::None,
                     bool trigger = false, Vector2 size = {1, 1}) {
    GameObject& o = engine.Create(name);
    o.transform().SetPosition(at);
    if (body != Body::None) o.AddComponent<Rigidbody2D>().isKinematic = body == Body::Kinematic;
    auto& box = o.AddComponent<BoxCollider2D>(size);
    box.isTrigger = trigger;
    o.AddComponent<ContactLog>().log = &log;
    return box;
  }
  // Returns the entries gathered since the last call and leaves the log empty, so an expectation
  // counts only the steps in between.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
    std::vector<std::string> names;
    for (Collider2D* c : hits) names.push_back(c->gameObject().name);
    return names;
  }
  using Names_ = std::vector<std::string>;

  // Declared before the engine so that it is destroyed after it: the ContactLog components in the
  // engine point here.
  std::vector<std::string> log;
  Engine engine;
};

TEST_F(PhysicsTest, TriggerFiresOnceWhenContactBeginsAndAgainAfterReentering) {
  Box("wall", {0, 0});
  GameObject& mover = Box("mover", {3, 0}, Body::Dynamic, true).gameObject();
  engine.Step();
  EXPECT_TRUE(Take().empty());

  // The mover now spans x = 0 to 1 and the wall -0.5 to 0.5, so they overlap by half a unit.
  mover.transform().SetPosition({0.5f, 0});
  engine.Step();
  // The wall was created first and its entry comes first, although the mover is the trigger.
  EXPECT_EQ(Take(), (Names_{"wall<-mover", "mover<-wall"}));
  for (int i = 0; i < 5; ++i) engine.Step();
  mover.transform().SetPosition({0.4f, 0.1f});  // still inside: the contact persists
  engine.Step();
  EXPECT_TRUE(Take().empty());

  // The step spent apart ends the contact. Going straight from 0.4 to -0.5 would leave the boxes
  // overlapping at both steps, and no new entry would be due.
  mover.transform().SetPosition({3, 0});
  engine.Step();
  mover.transform().SetPosition({-0.5f, 0});
  engine.Step();
  EXPECT_EQ(Take(), (Names_{"wall<-mover", "mover<-wall"}));
}

TEST_F(PhysicsTest, ContactsNeedATriggerAndADynamicBody) {
  struct Case {
    Body a, b;
    bool triggerA, triggerB;
    bool fires;
  };
  const Case cases[] = {
      {Body::None, Body::None, true, true, false},        // two static colliders
      {Body::Dynamic, Body::None, false, false, false},   // no trigger
      {Body::Dynamic, Body::None, false, true, true},     // the static one is the trigger
      {Body::Kinematic, Body::None, true, false, false},  // kinematic meets dynamic only
      {Body::Kinematic, Body::Dynamic, true, false, true},
      {Body::Dynamic, Body::Dynamic, true, true, true},
  };
  for (const Case& c : cases) {
    // A fresh engine per case keeps the colliders of one case out of the next.
    Engine local;
    std::vector<std::string> seen;
    auto make = [&](const char* name, Body body, bool trigger, float x) {
      GameObject& o = local.Create(name);
      o.transform().SetPosition({x, 0});
      if (body != Body::None) o.AddComponent<Rigidbody2D>().isKinematic = body == Body::Kinematic;
      o.AddComponent<BoxCollider2D>().isTrigger = trigger;
      o.AddComponent<ContactLog>().log = &seen;
    };
    make("a", c.a, c.triggerA, 0);
    // Half a unit from the first box, so the shapes overlap in every case and only bodies and
    // triggers decide.
    make("b", c.b, c.triggerB, 0.5f);
    local.Step();
    // If a lasting contact were reported again, this second step would raise the count from 2 to
    // 4.
    local.Step();
    EXPECT_EQ(seen.size(), c.fires ? 2u : 0u) << "bodies " << int(c.a) << "/" << int(c.b)
                                              << " triggers " << c.triggerA << "/" << c.triggerB;
  }
}

TEST_F(PhysicsTest, RigidbodyChangesTakeEffectAtTheNextStep) {
  Box("zone", {0, 0}, Body::None, true);
  GameObject& mover = Box("mover", {0.2f, 0}, Body::Kinematic).gameObject();
  auto& body = *mover.GetComponent<Rigidbody2D>();
  engine.Step();
  EXPECT_TRUE(Take().empty());
  // Nothing moves here: the boxes overlapped all along, and the change of body type alone begins
  // the contact.
  body.isKinematic = false;
  engine.Step();
  EXPECT_EQ(Take().size(), 2u);
  body.SetEnabled(false);  // the mover stands still now: no contact with a static zone
  engine.Step();
  // The step with the body disabled ended the contact, so this one begins it anew. The log is not
  // emptied in between, so the two entries cover both steps.
  body.SetEnabled(true);
  engine.Step();
  EXPECT_EQ(Take().size(), 2u);
}

TEST_F(PhysicsTest, ShapesThatOnlyShareAnEdgeDoNotMeet) {
  Box("cell", {0, 0});
  GameObject& mover = Box("hero", {1, 0}, Body::Dynamic, true).gameObject();
  engine.Step();
  EXPECT_TRUE(Take().empty());
  // The left edge is now at 0.49, just inside the cell's right edge at 0.5.
  mover.transform().SetPosition({0.99f, 0});
  engine.Step();
  EXPECT_EQ(Take().size(), 2u);
}

TEST_F(PhysicsTest, ShapeChangesAreRebuiltBeforeContactsAreFound) {
  BoxCollider2D& mover = Box("mover", {2, 0}, Body::Dynamic, true);
  Box("wall", {0, 0});
  engine.Step();
  mover.size = {3.5f, 1};  // now reaches x = 0.25
  engine.Step();
  EXPECT_EQ(Take().size(), 2u);

  // Back to x = 1.5 to 2.5, clear of the wall. Without a step apart, the next change would only
  // prolong the old contact and log nothing.
  mover.size = {1, 1};
  engine.Step();
  // The transform stays at x = 2 while the box is centred on 0.5 and spans 0 to 1.
  mover.offset = {-1.5f, 0};
  engine.Step();
  EXPECT_EQ(Take().size(), 2u);

  mover.offset = {};
  engine.Step();
  // Four times as wide, the box reaches 2 to either side and spans x = 0 to 4.
  mover.transform().SetLocalScale({4, 1, 1});
  engine.Step();
  EXPECT_EQ(Take().size(), 2u);
}

TEST_F(PhysicsTest, EventsSkipCollidersThatAnEarlierHandlerDestroyed) {
  BoxCollider2D& hero = Box("hero", {0, 0}, Body::Dynamic, true);
  Box("first", {0, 0.2f});
  GameObject& second = Box("second", {0, -0.2f}).gameObject();
  // Both other boxes overlap the hero, so two contacts are due in the same step. Destroying
  // "second" during the first one must silence both entries of its own contact, while "first"
  // still gets its entry.
  hero.gameObject().GetComponent<ContactLog>()->onContact = [&](Collider2D& other) {
    if (other.gameObject().name == "first") engine.Destroy(&second);
  };
  engine.Step();
  EXPECT_EQ(Take(), (Names_{"hero<-first", "first<-hero"}));
}

TEST_F(PhysicsTest, HiddenOrDisabledCollidersLeaveTheWorld) {
  GameObject& board = engine.Create("board");
  GameObject& cell = engine.Create("cell", &board);
  auto& box = cell.AddComponent<BoxCollider2D>();
  GameObject& mover = Box("hero", {0, 0}, Body::Dynamic, true).gameObject();
  cell.AddComponent<ContactLog>().log = &log;
  engine.Step();
  EXPECT_EQ(Take().size(), 2u);
  // Mask 1 admits layer 0 alone. Both boxes cover the point at the same depth, and the cell wins
  // as the one created earlier.
  EXPECT_EQ(engine.physics().OverlapPoint({0, 0}, 1), &box);

  // Hiding the parent takes the child's collider out of queries at once; no step is run before
  // asking.
  board.SetActive(false);
  EXPECT_EQ(Names(engine.physics().OverlapPointAll({0, 0})), (Names_{"hero"}));
  board.SetActive(true);
  engine.Step();  // the contact begins anew
  EXPECT_EQ(Take().size(), 2u);

  box.SetEnabled(false);
  EXPECT_EQ(engine.physics().OverlapPoint({0, 0}), mover.GetComponent<Collider2D>());
  box.SetEnabled(true);
  EXPECT_EQ(engine.physics().colliderCount(), 2u);
  // The count is read after a step, which carries the destruction through.
  engine.Destroy(&box);
  engine.Step();
  EXPECT_EQ(engine.physics().colliderCount(), 1u);
  EXPECT_EQ(engine.physics().OverlapPoint({0, 0}), mover.GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, PointQueryOrdersByDepthThenCreationAndFiltersLayers) {
  Box("a", {0, 0, 0});
  Box("b", {0.2f, 0, -1});
  Box("c", {-0.2f, 0, 0}).gameObject().layer = 8;
  // Has the lowest z of the four but does not cover the point, so depth alone must not bring it
  // into the result.
  Box("far", {5, 0, -5});
  // Lower z comes first, so b at -1 leads; a and c tie at 0 and keep the order they were created
  // in.
  EXPECT_EQ(Names(engine.physics().OverlapPointAll({0, 0})), (Names_{"b", "a", "c"}));
  EXPECT_EQ(Names(engine.physics().OverlapPointAll({0, 0}, 1 << 8)), (Names_{"c"}));
  EXPECT_EQ(Names(engine.physics().OverlapPointAll({0, 0}, ~(1 << 8))), (Names_{"b", "a"}));
  EXPECT_EQ(engine.physics().OverlapPoint({0, 0}, 1 << 3), nullptr);
  EXPECT_TRUE(engine.physics().OverlapPointAll({2.5f, 0}).empty());
}

TEST_F(PhysicsTest, QueriesSeeTransformsMovedSinceTheLastStep) {
  BoxCollider2D& box = Box("cell", {0, 0});
  engine.Step();
  box.transform().SetPosition({10, 10});
  EXPECT_EQ(engine.physics().OverlapPoint({0, 0}), nullptr);
  // The moved box spans x and y from 9.5 to 10.5.
  EXPECT_EQ(engine.physics().OverlapPoint({10.4f, 9.6f}), &box);
  EXPECT_TRUE(box.OverlapPoint({9.6f, 10.4f}));
}

TEST_F(PhysicsTest, ShapesFollowScaleAndTurn) {
  struct Case {
    const char* what;
    Vector3 parentScale;
    float parentTurn;
    Vector3 scale;
    float turn;
    // Set on the collider itself, whereas the two turns go to the transforms.
    float boxAngle;
    Vector2 offset;
    Vector2 inside, outside;
  };
  // Turned 45 degrees, a unit box is a diamond with tips at 0.707: (0.65, 0) is inside, while
  // (0.45, 0.45), inside the unturned box, is out. Under a parent scaled by 2, offset 1 puts the
  // centre at x = 2 and the box spans 1 to 3; turning that parent 90 degrees lays the same span
  // along y.
  const Case cases[] = {
      {"stretched", {1, 1, 1}, 0, {4, 1, 1}, 0, 0, {}, {1.9f, 0}, {0, 0.6f}},
      {"turned object", {1, 1, 1}, 0, {1, 1, 1}, 45, 0, {}, {0.65f, 0}, {0.45f, 0.45f}},
      {"turned box", {1, 1, 1}, 0, {1, 1, 1}, 0, 45, {}, {0, 0.65f}, {-0.45f, 0.45f}},
      {"scaled parent, offset", {2, 2, 1}, 0, {1, 1, 1}, 0, 0, {1, 0}, {2.9f, 0}, {0.9f, 0}},
      {"turned parent, offset", {2, 2, 1}, 90, {1, 1, 1}, 0, 0, {1, 0}, {0, 2.9f}, {2, 0}},
      {"wide box turned", {1, 1, 1}, 0, {3, 1, 1}, 90, 0, {}, {0, 1.4f}, {1.4f, 0}},
  };
  for (const Case& c : cases) {
    Engine local;
    GameObject& parent = local.Create("parent");
    parent.transform().SetLocalScale(c.parentScale);
    parent.transform().SetLocalEulerAngles({0, 0, c.parentTurn});
    GameObject& o = local.Create("box", &parent);
    o.transform().SetLocalScale(c.scale);
    o.transform().SetLocalEulerAngles({0, 0, c.turn});
    auto& box = o.AddComponent<BoxCollider2D>();
    box.angle = c.boxAngle;
    box.offset = c.offset;
    // No step is run, so the query itself has to take in the angle and offset set after the
    // collider was added.
    EXPECT_EQ(local.physics().OverlapPoint(c.inside), &box) << c.what;
    EXPECT_EQ(local.physics().OverlapPoint(c.outside), nullptr) << c.what;
  }
}

TEST_F(PhysicsTest, CircleRadiusGrowsWithTheLargerScale) {
  GameObject& o = engine.Create("ball");
  o.transform().SetLocalScale({1, 3, 1});
  auto& ball = o.AddComponent<CircleCollider2D>();
  ball.offset = {0, 1};  // at y = 3 once scaled
  // The centre is (0, 3), so this point is 1.4 away and the next one about 1.56; the scaled radius
  // must lie between the two.
  EXPECT_EQ(engine.physics().OverlapPoint({1.4f, 3}), &ball);
  EXPECT_EQ(engine.physics().OverlapPoint({1.1f, 4.1f}), nullptr);
}

TEST_F(PhysicsTest, BoxQueryFindsWhatItCutsIntoNotWhatItTouches) {
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      Box("cell" + std::to_string(x) + std::to_string(y), {float(x), float(y)});
  GameObject& ball = engine.Create("ball");
  // The ball spans x = 1.1 to 1.5, partly over the cell at (1, 0).
  ball.transform().SetPosition({1.3f, 0});
  ball.AddComponent<CircleCollider2D>().radius = 0.2f;

  // The query's edges at 0.5 coincide with those of the neighbouring cells, which therefore do not
  // count.
  EXPECT_EQ(Names(engine.physics().OverlapBoxAll({0, 0}, {1, 1})), (Names_{"cell00"}));
  // Reaching 0.6, the box cuts 0.1 into the eight neighbours but stops short of the ball at 1.1.
  EXPECT_EQ(engine.physics().OverlapBoxAll({0, 0}, {1.2f, 1.2f}).size(), 9u);
  // Turned 45 degrees the box reaches the side cells but not the corner ones.
  EXPECT_EQ(engine.physics().OverlapBoxAll({0, 0}, {1.2f, 1.2f}, 45).size(), 5u);
  // Spans x = 1.35 to 1.55, cutting into both the cell, which ends at 1.5, and the ball.
  EXPECT_EQ(Names(engine.physics().OverlapBoxAll({1.45f, 0}, {0.2f, 0.2f})),
            (Names_{"cell10", "ball"}));
  // The same box as above, so only the layer mask can empty the result.
  EXPECT_EQ(engine.physics().OverlapBox({1.45f, 0}, {0.2f, 0.2f}, 0, 1 << 2), nullptr);
  EXPECT_EQ(engine.physics().OverlapBox({5, 5}, {1, 1}), nullptr);
}

TEST_F(PhysicsTest, CollidersOnOneRigidbodyDoNotMeetEachOther) {
  GameObject& hero = engine.Create("hero");
  hero.AddComponent<Rigidbody2D>();
  hero.AddComponent<BoxCollider2D>().isTrigger = true;
  // The feet have no body of their own and count as part of the hero's. The shapes overlap, with a
  // trigger and a dynamic body present, so nothing else would hold the contact back.
  GameObject& feet = engine.Create("feet", &hero);
  feet.AddComponent<CircleCollider2D>();
  hero.AddComponent<ContactLog>().log = &log;
  feet.AddComponent<ContactLog>().log = &log;
  engine.Step();
  EXPECT_TRUE(Take().empty());
}

}  // namespace
