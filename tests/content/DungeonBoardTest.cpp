// The board's scene content: the pools in their order and sizes, the cell template with its
// children and one-cell touch shape, the pickups in item-type order, the flag, cat-flag and
// timed-bomb templates, and the door and cross figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BombTimer.h"
#include "board/Item.h"
#include "board/ItemDatabase.h"
#include "board/MapManager.h"
#include "board/Numbers.h"
#include "board/Tile.h"
#include "board/XY.h"
#include "content/DungeonBoard.h"
#include "content/DungeonRefs.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/FrameEffect.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "presentation/CamShake.h"
#include "presentation/ObjectPooler.h"

namespace {

using quillavo::DungeonRefs;
using quillavo::ItemType;
using quillavo::MapManager;
using quillavo::Tile;

// Builds the dungeon board in a bare engine, with a camera as its only company, and checks what
// the builder leaves behind: components, links between objects, pools and templates. SetUp fills
// refs and map, and the tests read the scene through those two; templates are turned into live
// objects by Build before they are inspected. Cells are laid out only once a frame has run, so
// tests that look at them call Step first. The pool comparison stands outside the fixture, because
// it needs two engines and a pool setting changed before the first frame.
class DungeonBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.BeginBatch();
    engine::GameObject& cam = engine.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<engine::Camera>();
    // Set before the board is built and linked, because the board's shake must end up holding this
    // object's Camera.
    refs.mainCamera = &cam;
    quillavo::BuildDungeonBoard(engine.activeScene(), refs);
    quillavo::LinkDungeonBoard(refs);
    engine.EndBatch();
    map = refs.board->GetComponent<MapManager>();
  }
  engine::GameObject& Build(const engine::TemplateRef& t) {
    EXPECT_TRUE(t);
    return engine::Instantiate(*t);
  }
  // Declared first and so destroyed last: refs and map point at objects that live in this engine.
  engine::Engine engine;
  DungeonRefs refs;
  MapManager* map = nullptr;
};

TEST_F(DungeonBoardTest, TheBoardRootCarriesTheBoardAndItsShake) {
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(refs.board->name, "mm");
  EXPECT_EQ(map->width, 20);
  EXPECT_EQ(map->height, 20);
  auto* shake = refs.board->GetComponent<quillavo::CamShake>();
  ASSERT_NE(shake, nullptr);
  EXPECT_EQ(shake->cam.get(), refs.mainCamera->GetComponent<engine::Camera>());
  // No frame has run yet, so both singletons must already be set when the batch ends.
  EXPECT_EQ(MapManager::instance.get(), map);
  EXPECT_EQ(quillavo::ItemDatabase::instance.get(),
            refs.itemDatabase->GetComponent<quillavo::ItemDatabase>());
  EXPECT_NE(refs.tempObj, nullptr);
}

TEST_F(DungeonBoardTest, PoolsComeInOrderAndTheBoardBuildsOnTheFirstFrame) {
  auto* pooler = refs.pooler->GetComponent<quillavo::ObjectPooler>();
  ASSERT_EQ(pooler->pools.size(), 4u);
  const char* tags[] = {"room", "explosion", "dust", "appearArrow"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(pooler->pools[k].tag, tags[k]);
  // 65 x 65 is 4225 cells, far more than the 400 that the 20 x 20 board takes.
  EXPECT_EQ(pooler->pools[0].size, 65 * 65);
  engine.Step();
  // The cells' pool was ready when the board woke: 20 x 20 cells are out, the rest hidden.
  int shown = 0;
  // The effects' objects and the hidden spare cells are left out by asking for both an active
  // object and a Tile.
  for (engine::GameObject* child : refs.pooler->transform().children())
    if (child->activeSelf() && child->GetComponent<Tile>()) ++shown;
  EXPECT_EQ(shown, 400);
  engine.Step();
  engine.Step();
  for (const char* tag : tags) EXPECT_TRUE(pooler->poolDictionary.count(tag)) << tag;
  for (const char* tag : {"explosion", "dust", "appearArrow"}) {
    engine::GameObject* effect = pooler->GetSpawnFromPool(tag, {1, 1, 0});
    ASSERT_NE(effect, nullptr);
    auto* frames = effect->GetComponent<engine::FrameEffect>();
    ASSERT_NE(frames, nullptr);
    // A pooled effect must hide when it ends, not destroy itself, so that its object stays there
    // for the pool.
    EXPECT_EQ(frames->whenDone, engine::FrameEffect::WhenDone::Hide);
    EXPECT_FALSE(frames->frames.empty());
  }
}

// The cells' floor pictures after the board is built twice, as a visit builds it (the scene's
// own start, then the start control), and how many cells the pool made.
struct TwoBuilds {
  // Filled column by column, so cell (x, y) is at x * height + y; on a 20 x 20 board (4, 5) is
  // entry 85. Both runs use this order, so comparing the lists compares cell with cell.
  std::vector<std::string> floors;
  // Counts hidden cells as well as shown ones, since the question is how many were made.
  int cells = 0;
};

// Each call has its own engine and refs, so the second run inherits no cells or pool state from
// the first.
TwoBuilds BuildTheBoardTwice(bool cellsMadeWhenAsked) {
  engine::Engine engine;
  DungeonRefs refs;
  engine.BeginBatch();
  quillavo::BuildDungeonBoard(engine.activeScene(), refs);
  // Must come after the build, which creates the pool, and before the batch ends and the first
  // frame lays out the board.
  refs.pooler->GetComponent<quillavo::ObjectPooler>()->pools[0].madeWhenAsked = cellsMadeWhenAsked;
  quillavo::LinkDungeonBoard(refs);
  engine.EndBatch();
  engine.Step();
  auto* map = refs.board->GetComponent<MapManager>();
  // The first board came with the Step above; this lays the second one over it.
  map->StartAGame();
  TwoBuilds out;
  for (int x = 0; x < map->width; ++x)
    for (int y = 0; y < map->height; ++y)
      out.floors.push_back(map->GetTile(x, y)->normalTile->name);
  for (engine::GameObject* child : refs.pooler->transform().children())
    if (child->GetComponent<Tile>()) ++out.cells;
  return out;
}

// A full pool makes its 4225 cells whatever the board needs. Made on request, the second board
// gets 400 new cells instead of taking back the first 400, which gives 800. The floors must still
// match, so the way cells are made may not alter which pictures are chosen.
TEST(DungeonBoardPoolTest, CellsAreMadeAsTheBoardAsksAndShowTheFloorsOfAFullPool) {
  const TwoBuilds full = BuildTheBoardTwice(false);
  const TwoBuilds asked = BuildTheBoardTwice(true);
  EXPECT_EQ(full.cells, 65 * 65);
  EXPECT_EQ(asked.cells, 2 * 20 * 20) << "two boards of 20 x 20 cells";
  EXPECT_EQ(asked.floors, full.floors);
}

TEST_F(DungeonBoardTest, ACellHasItsChildrenPicturesAndAOneCellTouchShape) {
  engine::GameObject& cell = Build(quillavo::MakeTileTemplate());
  auto* tile = cell.GetComponent<Tile>();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->Selected->name, "Selected");
  EXPECT_EQ(tile->bonusStage->name, "bonusStage");
  EXPECT_EQ(tile->shadowTile->name, "shadowTile");
  EXPECT_EQ(tile->mineMark->name, "mineMark");
  ASSERT_TRUE(tile->numbers);
  EXPECT_EQ(tile->numbers->gameObject().name, "numbers");
  for (int k = 1; k <= 8; ++k) EXPECT_TRUE(tile->numbers->numbers[k]) << k;
  EXPECT_TRUE(tile->numbers->numbers[10]);
  EXPECT_TRUE(tile->normalTile);
  EXPECT_TRUE(tile->boxTile);
  EXPECT_EQ(tile->bj.get(), cell.GetComponent<engine::SpriteRenderer>());
  auto* shape = cell.GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(shape, nullptr);
  EXPECT_FLOAT_EQ(shape->size.x, 0.3f);
  EXPECT_FLOAT_EQ(shape->size.y, 0.3f);
  cell.transform().SetPosition(Tile::CellPosition(4, 5));
  engine.Step();
  const engine::Vector2 centre = Tile::CellPosition(4, 5).xy();
  bool picked = false;
  // The same Step also lays out the real board, which may have a cell at this place too, so the
  // new cell is looked for among all the hits.
  for (engine::Collider2D* hit : engine.physics().OverlapPointAll(centre))
    picked = picked || &hit->gameObject() == &cell;
  EXPECT_TRUE(picked);
  EXPECT_EQ(tile->numbers->overlay(), 10) << "a new cell shows the cover";
}

// The position in the database must equal the ItemType value, so a type added or moved in one
// place has to be changed in the other.
TEST_F(DungeonBoardTest, PickupsStandInItemTypeOrder) {
  auto* database = refs.itemDatabase->GetComponent<quillavo::ItemDatabase>();
  // Stops the test on a wrong size, which keeps the indexes below in range.
  ASSERT_EQ(database->items.size(), 7u);
  for (int k = 0; k < 7; ++k) {
    engine::GameObject& pickup = Build(database->items[k]);
    auto* item = pickup.GetComponent<quillavo::Item>();
    ASSERT_NE(item, nullptr) << k;
    EXPECT_EQ(static_cast<int>(item->itemType), k);
    EXPECT_EQ(pickup.tag, k == static_cast<int>(ItemType::Fish) ? "Fish" : "Item");
    auto* shape = pickup.GetComponent<engine::Collider2D>();
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->isTrigger);
    EXPECT_TRUE(pickup.GetComponent<engine::SpriteRenderer>()->sprite) << k;
  }
  // The map's own item links must agree with slots 1 to 4, so reordering the database breaks these
  // too.
  EXPECT_EQ(map->maxHpUp, database->items[1]);
  EXPECT_EQ(map->fakeflagItem, database->items[2]);
  EXPECT_EQ(map->bomb, database->items[3]);
  EXPECT_EQ(map->showAllMine, database->items[4]);
}

TEST_F(DungeonBoardTest, MarkersAndFigures) {
  for (const auto* t : {&map->flag, &map->fakeflag}) {
    engine::GameObject& marker = Build(*t);
    EXPECT_EQ(marker.tag, "Flag");
    EXPECT_NE(marker.GetComponent<quillavo::XY>(), nullptr);
  }
  engine::GameObject& bomb = Build(map->bombTimer);
  auto* timer = bomb.GetComponent<quillavo::BombTimer>();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->render->color, engine::Color::White());
  EXPECT_TRUE(bomb.GetComponent<engine::Collider2D>()->isTrigger);
  engine::GameObject& blast = Build(map->explosion);
  // Unlike the pooled explosion, which hides, this one is instantiated directly and has to remove
  // itself.
  EXPECT_EQ(blast.GetComponent<engine::FrameEffect>()->whenDone,
            engine::FrameEffect::WhenDone::Destroy);

  ASSERT_TRUE(map->stageClear);
  EXPECT_EQ(map->stageClear->tag, "StageClear");
  ASSERT_TRUE(map->cross);
  engine::Transform& cross = map->cross->transform();
  ASSERT_GT(cross.childCount(), 0);
  // The ray must stay the last child and start hidden; the count check above keeps the index from
  // becoming -1.
  EXPECT_EQ(cross.GetChild(cross.childCount() - 1).gameObject().name, "Ray");
  EXPECT_FALSE(cross.GetChild(cross.childCount() - 1).gameObject().activeSelf());
  // Holds pointers to the map's members, so a failure can name the link that is empty.
  const std::pair<const char*, const engine::TemplateRef*> templates[] = {
      {"flag", &map->flag},       {"fakeflag", &map->fakeflag},         {"bombTimer", &map->bombTimer},
      {"explosion", &map->explosion}, {"maxHpUp", &map->maxHpUp}, {"fakeflagItem", &map->fakeflagItem},
      {"bomb", &map->bomb},       {"showAllMine", &map->showAllMine}};
  for (const auto& [name, made] : templates) EXPECT_TRUE(*made) << name;
}

}  // namespace
