// The hero on a small board: the cells opened around it after a step, the mine map, the loose
// pickup list and the hint panels that death hides; and the hero as the scene builds it.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <utility>

#include "board/Item.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "content/DungeonBoard.h"
#include "engine/Rigidbody2D.h"
#include "hero/HeroFixture.h"

namespace {

using hero_test::HeroFixture;
using quillavo::ItemType;
using quillavo::MapManager;
using quillavo::Tile;

// The board is 7 by 7 so that a step on the centre cell (3, 3) has two full rings of cells around
// it, from 1 to 5 on both axes, with one more row of closed cells outside them. Cells opened too
// far out are therefore still on the board and show up in the comparison.
constexpr int kSide = 7;

class PlayerBoardTest : public HeroFixture {
 protected:
  engine::Ref<MapManager> map;

  // The base setup runs first, so the level chosen here is the one the scene starts with.
  void BeforeScene() override {
    HeroFixture::BeforeScene();
    save().level = 0;  // the board keeps its scene size
  }
  std::vector<quillavo::ObjectPooler::Pool> Pools() override {
    // The pool holds one room tile for each cell, 7 * 7 = 49, so its size has to follow kSide.
    return {{"room", quillavo::MakeTileTemplate(), kSide * kSide}};
  }
  void BuildMore(engine::Scene& s) override {
    auto& board = s.Create("mm").AddComponent<MapManager>();
    board.width = board.height = kSide;
    // The loop walks over the addresses of the board's own fields, so the assignment fills the
    // board and not a copy. Each field gets an object of its own; they merely share the name
    // "hint".
    for (auto* panel : {&board.GhostDesc, &board.BombManDesc, &board.DieDesc})
      *panel = &s.Create("hint");
    map = &board;
    refs.board = &board.gameObject();
  }
  void SetUp() override {
    HeroFixture::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests may use map without
    // checking it.
    ASSERT_TRUE(map);
    // The last corner stands for the whole grid: At() dereferences what GetTile returns without a
    // check. Plain() comes after this because it touches each tile.
    ASSERT_TRUE(map->GetTile(kSide - 1, kSide - 1));
    Plain();
  }
  // Every cell a covered floor cell without a mine, a count or a pickup to leave.
  void Plain() {
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) {
        Tile* t = map->GetTile(x, y);
        t->SetTag("Tile");
        // Clearing isOpened as well lets a test take a second step on the same board. The mine
        // marks are left as they are.
        t->isMine = t->isOpened = t->isFlagged = t->isCross = t->room = false;
        t->adjacentMine = 0;
      }
  }
  // Callers must keep x and y within 0 to 6.
  Tile& At(int x, int y) { return *map->GetTile(x, y); }
  // Collects the open cells as a set, so a comparison does not depend on the order of opening and
  // catches both missing and surplus cells.
  std::set<std::pair<int, int>> Opened() {
    std::set<std::pair<int, int>> open;
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y)
        if (At(x, y).isOpened) open.insert({x, y});
    return open;
  }
};

TEST_F(PlayerBoardTest, ACountedCellOpensOnlyItself) {
  // The neighbours stay empty and mine-free, so only the count on the stepped cell itself can stop
  // the spread.
  At(3, 3).adjacentMine = 2;
  hero->DiscoverAroundHero(3, 3);
  EXPECT_EQ(hero->row, 3);
  EXPECT_EQ(hero->col, 3);
  EXPECT_EQ(Opened(), (std::set<std::pair<int, int>>{{3, 3}}));
}

TEST_F(PlayerBoardTest, AnEmptyCellOpensTwoRingsButNotTheFarCorners) {
  hero->DiscoverAroundHero(3, 3);
  std::set<std::pair<int, int>> expected;
  // Of the 5 * 5 = 25 cells the four with both offsets at 2 are left out, which gives 21. They
  // come from the step itself, its 8 neighbours, one cell behind each of the 4 side neighbours and
  // two behind each of the 4 diagonal ones: 1 + 8 + 4 + 8.
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy)
      if (std::abs(dx) != 2 || std::abs(dy) != 2) expected.insert({3 + dx, 3 + dy});
  EXPECT_EQ(expected.size(), 21u);
  EXPECT_EQ(Opened(), expected);
}

TEST_F(PlayerBoardTest, NearAnEdgeOnlyTheNeighboursOpen) {
  // From x = 1 the second ring would reach x = -1. Only the 3 by 3 block with x 0 to 2 and y 2 to
  // 4 opens, and (3, 3), two cells away, stays shut.
  hero->DiscoverAroundHero(1, 3);
  EXPECT_EQ(Opened().size(), 9u);
  EXPECT_FALSE(At(3, 3).isOpened);
  // Without this reset the nine cells of the first step would still be counted in the second
  // comparison.
  Plain();
  hero->DiscoverAroundHero(0, 0);  // off-board neighbours are skipped
  EXPECT_EQ(Opened(), (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

TEST_F(PlayerBoardTest, OnlyOpenEmptyNeighboursOpenTheCellsBehindThem) {
  At(2, 3).adjacentMine = 1;  // behind it: (1, 3)
  At(4, 4).isMine = true;     // behind it: (5, 4) and (4, 5); itself stays shut
  At(3, 2).isFlagged = true;  // behind it: (3, 1)
  hero->DiscoverAroundHero(3, 3);
  EXPECT_TRUE(At(2, 3).isOpened);
  // Each second-ring cell listed here lies behind a single neighbour, so no other path can open it
  // and hide a wrong spread.
  for (auto [x, y] : {std::pair{1, 3}, {5, 4}, {4, 5}, {4, 4}, {3, 2}, {3, 1}})
    EXPECT_FALSE(At(x, y).isOpened) << x << "," << y;
  EXPECT_TRUE(At(1, 2).isOpened);  // behind (2, 2)
  EXPECT_TRUE(At(5, 3).isOpened);  // behind (4, 3)
}

TEST_F(PlayerBoardTest, AMineMapMarksTheMinesOfTheDungeon) {
  // The list is set by hand with one mine-free room, (2, 2), to show that a listed room is marked
  // only when it holds a mine.
  map->rooms = {&At(1, 1), &At(2, 2), &At(5, 5)};
  At(1, 1).isMine = true;
  At(5, 5).isMine = true;
  engine::GameObject& pickup = engine->Create("map");
  pickup.tag = "Item";
  pickup.AddComponent<engine::CircleCollider2D>(0.05f).isTrigger = true;
  pickup.AddComponent<quillavo::Item>(ItemType::MineMap, "");
  // The pickup has to be on the loose list first, or the check for an empty list at the end would
  // prove nothing.
  map->AddObjToItemList(&pickup);
  hero->OnTriggerEnter2D(*pickup.GetComponent<engine::Collider2D>());
  EXPECT_TRUE(At(1, 1).mineMark->activeSelf());
  EXPECT_TRUE(At(5, 5).mineMark->activeSelf());
  EXPECT_FALSE(At(2, 2).mineMark->activeSelf());
  EXPECT_EQ(hero->message(), "Show Mines");
  EXPECT_TRUE(map->tempItem.empty());
}

TEST_F(PlayerBoardTest, AFishItemStaysButLeavesTheLooseList) {
  engine::GameObject& pickup = engine->Create("fish");
  pickup.tag = "Item";
  pickup.AddComponent<engine::CircleCollider2D>(0.05f).isTrigger = true;
  pickup.AddComponent<quillavo::Item>(ItemType::Fish, "");
  map->AddObjToItemList(&pickup);
  // The reference turns false once its object is destroyed, so after the one step it tells whether
  // the fish is still there.
  engine::Ref<engine::GameObject> kept = &pickup;
  hero->OnTriggerEnter2D(*pickup.GetComponent<engine::Collider2D>());
  Steps(1);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(map->tempItem.empty());
}

TEST_F(PlayerBoardTest, DeathHidesTheHintPanels) {
  hero->Death();
  EXPECT_FALSE(map->GhostDesc->activeSelf());
  EXPECT_FALSE(map->BombManDesc->activeSelf());
  EXPECT_FALSE(map->DieDesc->activeSelf());
}

TEST_F(PlayerBoardTest, TheBuiltHeroPicksUpWhatItWalksInto) {
  EXPECT_EQ(refs.hero->tag, "Player");
  ASSERT_TRUE(refs.hero->GetComponent<engine::Rigidbody2D>());
  EXPECT_EQ(hero->audio->label, "hero");
  EXPECT_EQ(hero->eataudio->group, "Effect");
  EXPECT_EQ(map->white.get(), refs.white);
  EXPECT_EQ(hero->ani.get(), refs.white->GetComponent<engine::Animator>());
  // Nothing calls the trigger handler here: the bombs are placed relative to the hero and the
  // stepping engine has to report the contact, which also tests the hero's collider and body.
  const engine::Vector3 at = refs.hero->transform().position();
  engine::GameObject& near = engine->Create("bomb");
  near.tag = "Item";
  near.transform().SetPosition({at.x, at.y, -2});
  near.AddComponent<engine::CircleCollider2D>(0.08f).isTrigger = true;
  near.AddComponent<quillavo::Item>(ItemType::Bomb, "");
  engine::GameObject& far = engine->Create("bomb");
  far.tag = "Item";
  // The near edge of this bomb is 0.3 - 0.08 = 0.22 from the hero's centre. A hero collider
  // reaching that far would take both bombs and make the count 2.
  far.transform().SetPosition({at.x + 0.3f, at.y, -2});  // the next cell
  far.AddComponent<engine::CircleCollider2D>(0.08f).isTrigger = true;
  far.AddComponent<quillavo::Item>(ItemType::Bomb, "");
  Steps(2);
  EXPECT_EQ(hero->bomb, 1);
}

class CoatTest : public HeroFixture {
 protected:
  void BeforeScene() override {
    HeroFixture::BeforeScene();
    // The coat number counts from zero, so 2 selects the third entry, "calico". It is set before
    // the scene is built because the figures are checked as the scene leaves them.
    save().catNumber = 2;
  }
};

TEST_F(CoatTest, TheChosenCatsCoatIsShownAndAnimated) {
  using R = quillavo::DungeonRefs;
  // Pairs each coat name with a pointer to the field of its figure, so the loop can read the field
  // through refs. The order has to match kHeroCoats, which is compared entry by entry.
  const std::pair<const char*, engine::GameObject * R::*> figures[] = {{"white", &R::white},
                                                                       {"black", &R::black},
                                                                       {"calico", &R::calico},
                                                                       {"gray", &R::gray},
                                                                       {"tabby", &R::tabby}};
  // Stops the test before the loop can index past the shorter of the two arrays.
  ASSERT_EQ(std::size(figures), std::size(quillavo::kHeroCoats));
  for (std::size_t i = 0; i < std::size(figures); ++i) {
    const auto& [coat, field] = figures[i];
    EXPECT_STREQ(quillavo::kHeroCoats[i], coat);
    EXPECT_EQ((refs.*field)->name, coat);
    EXPECT_EQ((refs.*field)->activeSelf(), std::string(coat) == "calico") << coat;
  }
  EXPECT_EQ(hero->ani.get(), refs.calico->GetComponent<engine::Animator>());
  EXPECT_EQ(hero->ani->controller()->states()[0].frames[0], "hero_calico_idle_0");
  // There are five coats, so 7 is out of range and falls back to the first one.
  EXPECT_STREQ(quillavo::HeroCoat(7), "white");
}

}  // namespace
