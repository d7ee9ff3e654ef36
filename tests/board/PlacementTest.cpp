// What the board puts on its cells: enemies by run level and where they may start, flags,
// cat flags and timed bombs, the lists that clear them at the end of a level, and the drift of
// the shop prices.
#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardFixture.h"
#include "board/XY.h"
#include "content/DungeonEnemies.h"
#include "enemies/EnemyMove.h"

namespace board_test {
namespace {

using quillavo::EnemyMove;

// The fixture starts the same kind of board for each test and puts both enemy templates on the map
// before a test body can call SetEnemy.
class PlacementTest : public BoardFixture {
 protected:
  void SetUp() override {
    StartBoard({5, 20, true, 8});
    map->ghost = quillavo::MakeGhostTemplate();
    map->MoveBomb = quillavo::MakeMoveBombTemplate();
  }
  // An enemy marked for destruction is left out even if the tag search still returns it, and so is
  // a tagged object without an EnemyMove component. The result therefore holds only live enemies.
  std::vector<EnemyMove*> Enemies() {
    std::vector<EnemyMove*> out;
    for (engine::GameObject* o : engine->FindGameObjectsWithTag("Enemy"))
      if (!o->destroyPending())
        if (auto* e = o->GetComponent<EnemyMove>()) out.push_back(e);
    return out;
  }
};

TEST_F(PlacementTest, EnemiesFollowTheRunLevel) {
  // The amount is exact, while the ghost count is random between its two limits. Bombs are counted
  // on top of ghosts: at level 20 the amount is 2, yet two bombs and one or two ghosts stand on
  // the board, so up to four enemies.
  struct Case {
    int level, amount, minGhosts, maxGhosts, bombs;
  };
  // From level 11 the amounts fit (level - 1) / 10 + 1 in whole numbers: 11 gives 2, 21 gives 3,
  // 50 gives 5. They stay at 6 for 51 and 80. The pairs 10/11, 19/20, 20/21 and 50/51 sit on
  // either side of a change.
  const Case cases[] = {{1, 0, 0, 0, 0},  {10, 0, 0, 0, 0}, {11, 2, 1, 2, 0}, {19, 2, 1, 2, 0},
                        {20, 2, 1, 2, 2}, {21, 3, 1, 3, 3}, {35, 4, 1, 4, 4}, {50, 5, 1, 5, 5},
                        {51, 6, 1, 6, 6}, {80, 6, 1, 6, 6}};
  for (const Case& c : cases) {
    // Keeps the different ghost counts seen over the 25 rounds, so that the spread can be checked
    // as well as the limits.
    std::set<int> ghostCounts;
    for (int k = 0; k < 25; ++k) {
      gm->level = c.level;
      map->SetEnemy();
      EXPECT_EQ(map->enemyAmount, c.amount) << "level " << c.level;
      int ghosts = 0, bombs = 0;
      for (EnemyMove* e : Enemies()) {
        (e->type == EnemyMove::EnemyType::ghost ? ghosts : bombs)++;
        Tile& cell = At(e->row, e->col);
        EXPECT_FALSE(cell.isMine);
        EXPECT_FALSE(cell.isPlayer);
        const engine::Vector3 p = e->transform().position();
        EXPECT_NEAR(p.x, cell.WorldPosition().x, 1e-4f);
        EXPECT_NEAR(p.y, cell.WorldPosition().y, 1e-4f);
        EXPECT_FLOAT_EQ(p.z, -1);
        // Squared distances avoid a root. The bound is strict: an offset of (6, 8) gives exactly
        // 100 and is refused, while (10, 1) gives 101 and is allowed.
        const int dx = e->row - hero->row, dy = e->col - hero->col;
        EXPECT_GT(dx * dx + dy * dy, 100) << "more than ten cells from the hero";
        EXPECT_TRUE(cell.room);
        // The last entry of the room list must stay free of enemies, even when it is far enough
        // from the hero.
        EXPECT_NE(&cell, map->rooms.back().get());
      }
      EXPECT_GE(ghosts, c.minGhosts) << "level " << c.level;
      EXPECT_LE(ghosts, c.maxGhosts) << "level " << c.level;
      EXPECT_EQ(bombs, c.bombs) << "level " << c.level;
      ghostCounts.insert(ghosts);
      // The step after the call lets the removals finish, so that the next round counts only its
      // own enemies.
      map->DestroyAllEnemies();
      Steps(1);
    }
    // Both ends of the range must turn up, which a constant count or a range one too short would
    // fail. Levels without enemies have nothing to spread.
    if (c.maxGhosts > 0) {
      EXPECT_TRUE(ghostCounts.count(c.minGhosts)) << "level " << c.level;
      EXPECT_TRUE(ghostCounts.count(c.maxGhosts)) << "level " << c.level;
    }
  }
}

TEST_F(PlacementTest, NoQualifyingCellMeansFewerEnemiesNotAHang) {
  // With a mine on each room cell no start is acceptable, so a search that retried until it
  // succeeded would never return. The amount still reads 5 for level 45: it is the number wanted,
  // not the number placed.
  for (const auto& t : map->rooms) t->isMine = true;
  gm->level = 45;
  map->SetEnemy();
  EXPECT_EQ(map->enemyAmount, 5);
  EXPECT_TRUE(Enemies().empty());
}

TEST_F(PlacementTest, FlagsAndTimedBombsGoIntoTheFlagList) {
  // The last argument selects what is placed. Kinds 0, 1 and 2 each add one entry to the flag
  // list, in call order, and kind 3 adds none. Only 0 and 1 mark the cell as flagged.
  map->AddItem(7, 8, 0);
  map->AddItem(9, 8, 1);
  map->AddItem(11, 8, 2);
  map->AddItem(12, 8, 3);
  ASSERT_EQ(map->flags.size(), 3u);
  EXPECT_EQ(map->flags[0]->name, "flag");
  EXPECT_EQ(map->flags[1]->name, "fakeflag");
  EXPECT_EQ(map->flags[2]->name, "bombTimer");
  EXPECT_TRUE(At(7, 8).isFlagged);
  EXPECT_TRUE(At(9, 8).isFlagged);
  EXPECT_FALSE(At(11, 8).isFlagged);
  EXPECT_FALSE(At(12, 8).isFlagged);
  auto* xy = map->flags[1]->GetComponent<quillavo::XY>();
  ASSERT_NE(xy, nullptr);
  EXPECT_EQ(xy->x, 9);
  EXPECT_EQ(xy->y, 8);
  EXPECT_FALSE(xy->target);
  EXPECT_EQ(map->flags[0]->tag, "Flag");
  EXPECT_EQ(map->flags[1]->tag, "Flag");
  EXPECT_FLOAT_EQ(map->flags[0]->transform().position().z, -1.5f);

  // Listing the same object twice makes the list flag, cat, bombTimer, cat. Removing it once must
  // leave flag, bombTimer, cat, with the order of the rest unchanged.
  engine::GameObject* cat = map->flags[1].get();
  map->flags.push_back(cat);
  map->RemoveFromFlagsList(cat);
  ASSERT_EQ(map->flags.size(), 3u) << "only the first occurrence goes";
  EXPECT_EQ(map->flags[1]->name, "bombTimer");
  EXPECT_EQ(map->flags[2].get(), cat);
  // An object that is on neither list must be ignored by both removals.
  engine::GameObject& stranger = engine->Create("stranger");
  map->RemoveFromFlagsList(&stranger);
  map->RemoveFromTempItemList(&stranger);
  EXPECT_EQ(map->flags.size(), 3u);
}

TEST_F(PlacementTest, ANewLevelClearsEnemiesMarkersAndLooseItemsButNotOtherPickups) {
  gm->level = 25;
  map->SetEnemy();
  map->AddItem(7, 8, 0);
  map->AddItem(8, 8, 2);
  engine::GameObject& loose = engine->Create("loose");
  map->AddObjToItemList(&loose);
  // This object carries the pickup tag but is never put on the item list, so it shows that
  // clearing goes by the list and not by the tag.
  engine::GameObject& lying = engine->Create("lying");
  lying.tag = "Item";
  // These references test false once their object is destroyed, so they can be checked after the
  // level change, where a raw pointer would dangle.
  engine::Ref<engine::GameObject> looseRef = &loose, lyingRef = &lying;
  engine::Ref<engine::GameObject> flagRef = map->flags[0];
  map->RemoveFromTempItemList(&loose);
  EXPECT_TRUE(map->tempItem.empty());
  map->AddObjToItemList(&loose);
  // Level 5 calls for no enemies, so an enemy found after NewMap could only be one left from level
  // 25.
  gm->level = 5;
  map->NewMap();
  Steps(1);
  EXPECT_TRUE(Enemies().empty());
  EXPECT_TRUE(map->flags.empty());
  EXPECT_TRUE(map->tempItem.empty());
  EXPECT_FALSE(flagRef);
  EXPECT_FALSE(looseRef);
  EXPECT_TRUE(lyingRef);
}

TEST_F(PlacementTest, PricesDriftTowardsTheirBase) {
  // Each map counts how often a price came out, for a start at, above and below the base.
  std::map<int, int> atBase, above, below;
  const int runs = 4000;
  for (int k = 0; k < runs; ++k) {
    // The prices are set again in each run, so every result is a single change from a known start
    // and not a long drift.
    gm->goldfishValue = gm->basedgoldfishvalue = 1;
    gm->basedcatflagvalue = 2;
    gm->catFlagValue = 5;
    gm->basedbombvalue = 3;
    gm->bombValue = 1;
    map->ChangeItemValue();
    ++atBase[gm->goldfishValue];
    ++above[gm->catFlagValue];
    ++below[gm->bombValue];
  }
  // At its base a price of 1 drops to 0 with 0.4 and is raised back to 1.
  EXPECT_EQ(atBase.size(), 2u);
  // A price at its base rises with 0.6, like one below it; a price above falls with 0.6, here from
  // 5 to 4. Of 4000 runs about 2400 go the likelier way, and the tolerance allows 120 either side.
  EXPECT_NEAR(atBase[1] / double(runs), 0.4, 0.03);
  EXPECT_NEAR(atBase[2] / double(runs), 0.6, 0.03);
  EXPECT_NEAR(above[4] / double(runs), 0.6, 0.03);
  EXPECT_NEAR(above[6] / double(runs), 0.4, 0.03);
  EXPECT_NEAR(below[1] / double(runs), 0.4, 0.03);
  EXPECT_NEAR(below[2] / double(runs), 0.6, 0.03);
}

}  // namespace
}  // namespace board_test
