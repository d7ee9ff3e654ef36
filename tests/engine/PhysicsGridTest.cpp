// Colliders that stand still are kept out of the physics engine, in a grid: the point and box
// queries and the trigger contacts they give are the ones Box2D gives for the same shapes as
// bodies (the same shapes on kinematic bodies are the reference), and a still shape marked
// static follows every move of its transform or an ancestor's, and every rigidbody that comes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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

struct ContactLog : Component {
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter2D(Collider2D& other) override {
    log->push_back(gameObject().name + "<-" + other.gameObject().name);
  }
};

std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
  std::vector<std::string> names;
  for (Collider2D* c : hits) names.push_back(c->gameObject().name);
  return names;
}

// How a shape of the table is laid.
struct ShapeCase {
  std::string name;
  bool circle;
  Vector3 position;
  float turn;     // the object's, degrees
  Vector3 scale;  // the object's
  Vector2 size;   // box size, or (radius, 0)
  float angle;    // the box's own extra turn
  Vector2 offset;
};

// A 4 x 4 patch of board cells (0.3 apart, sides shared) and shapes of every other kind:
// turned, mirrored, scaled, a circle, a long thin line (wider than the grid files cell by
// cell), a far one and one too thin to be found.
std::vector<ShapeCase> Shapes() {
  std::vector<ShapeCase> shapes;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y)
      shapes.push_back({"cell" + std::to_string(x) + std::to_string(y),
                        false,
                        {0.3f * x + 0.3f, 0.3f * y + 0.3f, 0},
                        0,
                        {1, 1, 1},
                        {0.3f, 0.3f},
                        0,
                        {}});
  shapes.push_back({"turned", false, {2.0f, 0.5f, -1}, 30, {1, 1, 1}, {0.6f, 0.2f}, 15, {0.1f, 0}});
  shapes.push_back({"mirrored", false, {2.4f, 1.2f, 0}, 10, {-1, 1, 1}, {0.5f, 0.3f}, 20, {}});
  shapes.push_back({"scaled", false, {0.9f, 1.8f, -2}, 0, {2, 0.5f, 1}, {0.4f, 0.4f}, 0, {}});
  shapes.push_back({"ball", true, {1.05f, 1.05f, -0.5f}, 0, {1, 1, 1}, {0.25f, 0}, 0, {0.05f, 0}});
  shapes.push_back({"line", false, {1.5f, 0.75f, 0}, 20, {1, 1, 1}, {9.0f, 0.05f}, 0, {}});
  shapes.push_back({"far", false, {-40, 25, 0}, 0, {1, 1, 1}, {1, 1}, 0, {}});
  shapes.push_back({"thin", false, {0.6f, 0.6f, 0}, 0, {1, 1, 1}, {0.5f, 0}, 0, {}});
  return shapes;
}

// The table laid in an engine as triggers, each shape either still (in the grid), still and
// marked static, or on a kinematic body (in Box2D: the reference). The engine is the current
// one while it lives, so the ways are laid one after another, never side by side.
struct Laid {
  enum class As { Still, StillStatic, Kinematic };
  explicit Laid(As as) {
    for (const ShapeCase& c : Shapes()) {
      GameObject& o = engine.Create(c.name);
      o.transform().SetPosition(c.position);
      o.transform().SetLocalEulerAngles({0, 0, c.turn});
      o.transform().SetLocalScale(c.scale);
      if (as == As::Kinematic) o.AddComponent<Rigidbody2D>().isKinematic = true;
      Collider2D* shape = nullptr;
      if (c.circle) {
        shape = &o.AddComponent<CircleCollider2D>(c.size.x);
      } else {
        auto& box = o.AddComponent<BoxCollider2D>(c.size);
        box.angle = c.angle;
        shape = &box;
      }
      shape->offset = c.offset;
      shape->isTrigger = true;
      shape->isStatic = as == As::StillStatic;
      o.AddComponent<ContactLog>().log = &log;
    }
    engine.Step();
  }
  Engine engine;
  std::vector<std::string> log;
};

constexpr Laid::As kStillWays[] = {Laid::As::Still, Laid::As::StillStatic};

TEST(PhysicsGridTest, StillShapesHaveNoBodyButTheMovingOnesDo) {
  {
    Laid still(Laid::As::StillStatic);
    EXPECT_EQ(still.engine.physics().colliderCount(), Shapes().size());
    EXPECT_EQ(still.engine.physics().bodyCount(), 0u);
  }
  Laid moving(Laid::As::Kinematic);
  EXPECT_EQ(moving.engine.physics().bodyCount(), Shapes().size());
}

// For every point: the names found there, nearest first, and whether the first one found says
// itself that it holds the point.
std::vector<std::vector<std::string>> PointAnswers(Laid::As as,
                                                   const std::vector<Vector2>& points) {
  Laid laid(as);
  std::vector<std::vector<std::string>> answers;
  for (Vector2 p : points) {
    std::vector<Collider2D*> hits = laid.engine.physics().OverlapPointAll(p);
    answers.push_back(Names(hits));
    if (!hits.empty()) answers.back().push_back(hits[0]->OverlapPoint(p) ? "holds" : "does not");
  }
  return answers;
}

TEST(PhysicsGridTest, PointQueriesGiveBox2DsAnswersInItsOrder) {
  std::vector<Vector2> points;
  // A lattice finer than the cells, on their shared sides and corners too, and past them.
  for (int i = -4; i <= 60; ++i)
    for (int j = -4; j <= 45; ++j) points.push_back({0.05f * i, 0.05f * j});
  for (int x = 0; x <= 4; ++x)
    for (int y = 0; y <= 4; ++y) points.push_back({0.3f * x + 0.15f, 0.3f * y + 0.15f});
  points.push_back({0.5f, 0.5f});  // bucket corners of the grid
  points.push_back({1.0f, 1.0f});
  points.push_back({-40, 25});
  points.push_back({6.0f, 2.3f});  // far along the line
  const auto expected = PointAnswers(Laid::As::Kinematic, points);
  std::size_t found = 0;
  for (const auto& names : expected) found += names.size();
  EXPECT_GT(found, 1000u) << "the lattice meets the shapes";
  for (Laid::As as : kStillWays) {
    const auto answers = PointAnswers(as, points);
    ASSERT_EQ(answers.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
      EXPECT_EQ(answers[i], expected[i]) << points[i].x << "," << points[i].y;
  }
}

struct BoxQuery {
  Vector2 center, size;
  float angle;
};

std::vector<std::vector<std::string>> BoxAnswers(Laid::As as, const std::vector<BoxQuery>& qs) {
  Laid laid(as);
  std::vector<std::vector<std::string>> answers;
  for (const BoxQuery& q : qs)
    answers.push_back(Names(laid.engine.physics().OverlapBoxAll(q.center, q.size, q.angle)));
  return answers;
}

TEST(PhysicsGridTest, BoxQueriesGiveBox2DsAnswersInItsOrder) {
  std::vector<BoxQuery> queries = {
      {{0.6f, 0.6f}, {0.3f, 0.3f}, 0},  // exactly one cell
      {{0.6f, 0.6f}, {0.31f, 0.31f}, 0},  {{0.75f, 0.75f}, {0.5f, 0.5f}, 45},
      {{1.5f, 1.0f}, {3.0f, 2.0f}, 0},    {{2.0f, 0.5f}, {0.1f, 0.1f}, 0},
      {{1.0f, 1.1f}, {0.05f, 0.05f}, 10}, {{0, 0}, {200, 200}, 0},  // wider than everything
      {{-40, 25}, {0.5f, 0.5f}, 0},       {{30, 30}, {1, 1}, 0},
  };
  for (int i = 0; i < 20; ++i)
    queries.push_back({{0.13f * i, 0.09f * i}, {0.2f + 0.03f * i, 0.15f}, 7.0f * i});
  const auto expected = BoxAnswers(Laid::As::Kinematic, queries);
  // The cell's neighbours only touch it; the line crosses it.
  EXPECT_EQ(expected[0], (std::vector<std::string>{"cell11", "line"}));
  EXPECT_EQ(expected[6].size(), Shapes().size() - 1) << "all but the thin one";
  for (Laid::As as : kStillWays) {
    const auto answers = BoxAnswers(as, queries);
    for (std::size_t i = 0; i < queries.size(); ++i)
      EXPECT_EQ(answers[i], expected[i]) << "query " << i;
  }
}

// A small dynamic trigger walking over the patch of cells and past the other shapes; every
// contact of every step, in the order delivered.
std::vector<std::string> Walk(Laid::As as) {
  Laid laid(as);
  GameObject& hero = laid.engine.Create("hero");
  hero.AddComponent<Rigidbody2D>();
  hero.AddComponent<CircleCollider2D>(0.1f).isTrigger = true;
  hero.AddComponent<ContactLog>().log = &laid.log;
  std::vector<std::string> all;
  for (int i = 0; i <= 120; ++i) {
    const float t = 0.025f * i;
    hero.transform().SetPosition({t, 0.3f + 0.9f * std::sin(t), -1});
    laid.engine.Step();
    all.push_back("step " + std::to_string(i));
    for (auto& entry : std::exchange(laid.log, {})) all.push_back(std::move(entry));
  }
  return all;
}

TEST(PhysicsGridTest, TriggerContactsWithStillShapesComeAsWithBodies) {
  const auto expected = Walk(Laid::As::Kinematic);
  EXPECT_GT(expected.size(), 121u + 20u) << "the walk meets cells";
  for (Laid::As as : kStillWays) EXPECT_EQ(Walk(as), expected);
}

class StaticShapeTest : public ::testing::Test {
 protected:
  BoxCollider2D& Cell(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
    GameObject& o = engine.Create(name, parent);
    o.transform().SetLocalPosition(at);
    auto& box = o.AddComponent<BoxCollider2D>(Vector2{0.3f, 0.3f});
    box.isTrigger = true;
    box.isStatic = true;
    o.AddComponent<ContactLog>().log = &log;
    return box;
  }
  GameObject& Hero(Vector3 at) {
    GameObject& hero = engine.Create("hero");
    hero.transform().SetPosition(at);
    hero.AddComponent<Rigidbody2D>();
    hero.AddComponent<CircleCollider2D>(0.05f);
    hero.AddComponent<ContactLog>().log = &log;
    return hero;
  }
  Collider2D* At(Vector2 p) { return engine.physics().OverlapPoint(p); }
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  Engine engine;
  std::vector<std::string> log;
};

TEST_F(StaticShapeTest, AMoveOfTheShapeOrOfAnyAncestorIsFollowed) {
  GameObject& board = engine.Create("board");
  GameObject& row = engine.Create("row", &board);
  BoxCollider2D& cell = Cell("cell", {1, 1, 0}, &row);
  Cell("other", {5, 5, 0});
  engine.Step();
  EXPECT_EQ(At({1, 1}), &cell);

  cell.transform().SetLocalPosition({2, 1, 0});  // its own move, seen by the next query
  EXPECT_EQ(At({1, 1}), nullptr);
  EXPECT_EQ(At({2, 1}), &cell);
  engine.Step();
  board.transform().SetPosition({0, 3, 0});  // the root's
  EXPECT_EQ(At({2, 4}), &cell);
  row.transform().SetLocalEulerAngles({0, 0, 90});  // the parent's turn
  EXPECT_EQ(At({-1, 5}), &cell);
  EXPECT_EQ(At({2, 4}), nullptr);

  // Under a new parent that then moves.
  GameObject& elsewhere = engine.Create("elsewhere");
  cell.transform().SetParent(&elsewhere.transform(), true);
  engine.Step();
  EXPECT_EQ(At({-1, 5}), &cell);
  elsewhere.transform().SetPosition({10, 0, 0});
  EXPECT_EQ(At({9, 5}), &cell);
  EXPECT_EQ(engine.physics().bodyCount(), 0u);
}

TEST_F(StaticShapeTest, AMovedShapeMeetsADynamicBodyWhereItNowStands) {
  BoxCollider2D& cell = Cell("cell", {0, 0, 0});
  Hero({3, 0, -1});
  engine.Step();
  EXPECT_TRUE(Take().empty());
  cell.transform().SetPosition({3.1f, 0, 0});
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"cell<-hero", "hero<-cell"}));
  cell.transform().SetPosition({0, 0, 0});
  engine.Step();
  cell.transform().SetPosition({3, 0.1f, 0});
  engine.Step();
  EXPECT_EQ(Take().size(), 2u) << "met again after leaving";
}

TEST_F(StaticShapeTest, ARigidbodyMakesAStaticShapeMoveAndItsLossMakesItStill) {
  GameObject& board = engine.Create("board");
  BoxCollider2D& cell = Cell("cell", {0, 0, 0}, &board);
  GameObject& zone = engine.Create("zone");
  zone.AddComponent<BoxCollider2D>(Vector2{0.2f, 0.2f});  // still, not a trigger
  zone.AddComponent<ContactLog>().log = &log;
  engine.Step();
  EXPECT_EQ(engine.physics().bodyCount(), 0u);
  EXPECT_TRUE(Take().empty()) << "two still shapes never meet";

  auto& body = board.AddComponent<Rigidbody2D>();  // on the parent: the cell moves with it
  engine.Step();
  EXPECT_EQ(engine.physics().bodyCount(), 1u);
  EXPECT_EQ(Take(), (std::vector<std::string>{"cell<-zone", "zone<-cell"}));
  body.SetEnabled(false);
  engine.Step();
  EXPECT_EQ(engine.physics().bodyCount(), 0u);
  EXPECT_EQ(At({0.1f, 0.1f}), &cell);
  body.SetEnabled(true);
  engine.Step();
  EXPECT_EQ(Take().size(), 2u) << "a moving shape again";
}

TEST_F(StaticShapeTest, ShownAgainItsNewShapeCounts) {
  BoxCollider2D& cell = Cell("cell", {0, 0, 0});
  engine.Step();
  EXPECT_EQ(At({0.5f, 0}), nullptr);
  cell.gameObject().SetActive(false);
  cell.size = {1.2f, 0.3f};
  cell.gameObject().SetActive(true);
  EXPECT_EQ(At({0.5f, 0}), &cell);
  engine.Destroy(&cell.gameObject());
  engine.Step();
  EXPECT_EQ(At({0, 0}), nullptr);
  EXPECT_EQ(engine.physics().colliderCount(), 0u);
}

}  // namespace
