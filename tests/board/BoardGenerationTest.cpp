// The board's layout per level: grid size and cell count, roads off the border, the order of
// rooms, scattered crates, the safe start area, mine counts, the door and the cross, and
// rebuilding the grid without leaving a second set of cells.
#include <gtest/gtest.h>

#include <map>

#include "board/BoardFixture.h"

namespace board_test {
namespace {

// Tests here call ExpectValidBoard after each layout they want judged. It reads the hero's row and
// column, so the board must be started with a run and a hero.
class BoardGenerationTest : public BoardFixture {
 protected:
  // Checks every rule a freshly generated board keeps.
  void ExpectValidBoard(const std::string& where) {
    // A failed ASSERT in this helper ends only the helper, and the calling test goes on, so the
    // trace is what tells which board broke the rule.
    SCOPED_TRACE(where);
    const int w = map->width, h = map->height;
    ASSERT_EQ(map->tiles.size(), static_cast<std::size_t>(w * h));
    EXPECT_EQ(ActiveCells(), w * h);
    std::set<const Tile*> distinct;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Tile& t = At(x, y);
        distinct.insert(&t);
        ASSERT_EQ(t.x, x);
        ASSERT_EQ(t.y, y);
        EXPECT_TRUE(t.gameObject().activeSelf());
        const engine::Vector3 p = t.transform().position();
        // Cell (0,0) lies at (0.3, 0.3), not at the origin; cell (2,5) lies at (0.9, 1.8).
        EXPECT_NEAR(p.x, 0.3f * x + 0.3f, 1e-4f);
        EXPECT_NEAR(p.y, 0.3f * y + 0.3f, 1e-4f);
        // Roads stay off the border: two free columns and rows left and below, one right and up.
        if (x <= 1 || y <= 1 || x == w - 1 || y == h - 1) {
          EXPECT_FALSE(t.room) << x << "," << y;
        }
        if (t.IsBox()) {
          EXPECT_FALSE(t.isMine) << "a crate never hides a mine";
        }
        if (!t.IsBox()) {
          // Recounts the mines on the eight cells around, leaving out the cell's own. Crates are
          // passed over because the rules never count for them and their number may be left from
          // an earlier layout.
          int mines = 0;
          for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
              if ((i || j) && map->CheckMine(x + i, y + j)) ++mines;
          EXPECT_EQ(t.adjacentMine, mines) << x << "," << y;
        }
      }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(w * h));

    // rooms: the road cells bottom-to-top, left-to-right, then the scattered crates, each
    // within the window and within (-1..5, -1..5) of an earlier entry.
    std::vector<const Tile*> roads;
    // Same scan order as the generator, row by row from y = 0, so that roads[k] and rooms[k] can
    // be compared by index. Scattered crates have room set as well, so the tag has to keep them
    // out.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y).room && !At(x, y).IsBox()) roads.push_back(&At(x, y));
    ASSERT_GE(map->rooms.size(), roads.size());
    std::set<const Tile*> inRooms;
    for (std::size_t k = 0; k < map->rooms.size(); ++k) {
      const Tile* t = map->rooms[k].get();
      ASSERT_NE(t, nullptr);
      EXPECT_TRUE(t->room);
      EXPECT_TRUE(inRooms.insert(t).second) << "rooms lists a cell twice";
      if (k < roads.size()) {
        EXPECT_EQ(t, roads[k]) << "rooms entry " << k;
        continue;
      }
      EXPECT_TRUE(t->IsBox());
      // The window includes both ends: a width of 26 allows x from 10 to 16, a width of 20 only x
      // = 10.
      EXPECT_GE(t->x, 10);
      EXPECT_LE(t->x, w - 10);
      EXPECT_GE(t->y, 10);
      EXPECT_LE(t->y, h - 10);
      bool fromEarlier = false;
      // An earlier scattered crate counts as an origin too, so crates may chain away from the
      // roads. The check asks only that some origin exists, not that it was the one drawn.
      for (std::size_t e = 0; e < k && !fromEarlier; ++e) {
        const int dx = t->x - map->rooms[e]->x, dy = t->y - map->rooms[e]->y;
        fromEarlier = dx >= -1 && dx <= 5 && dy >= -1 && dy <= 5 && (dx || dy);
      }
      EXPECT_TRUE(fromEarlier) << "scattered crate " << t->x << "," << t->y;
    }
    // The other direction: together with the duplicate check above, rooms holds exactly the cells
    // whose room flag is set.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y).room) {
          EXPECT_TRUE(inRooms.count(&At(x, y))) << "room cell missing from rooms";
        }

    // The start: one hero cell, never the first or last entry, opened and safe with its
    // orthogonal floor neighbours inside the border.
    const int n = static_cast<int>(map->rooms.size());
    int heroCells = 0, doors = 0, crosses = 0;
    for (int k = 0; k < n; ++k) {
      const Tile& t = *map->rooms[static_cast<std::size_t>(k)];
      if (t.isPlayer) {
        ++heroCells;
        EXPECT_GT(k, 0);
        EXPECT_LT(k, n - 1);
        EXPECT_FALSE(t.IsBox());
        EXPECT_TRUE(t.isOpened);
        EXPECT_FALSE(t.isMine);
        EXPECT_EQ(hero->row, t.x);
        EXPECT_EQ(hero->col, t.y);
        // Step in x, step in y, and whether the neighbour lies inside the border. With w = 23 and
        // the hero at x = 21, the right neighbour is border column 22, as 22 < 22 fails, and is
        // not checked.
        const int d[4][3] = {{0, 1, t.y + 1 < h - 1},
                             {0, -1, t.y - 1 > 0},
                             {1, 0, t.x + 1 < w - 1},
                             {-1, 0, t.x - 1 > 0}};
        for (const auto& o : d) {
          const Tile& nb = At(t.x + o[0], t.y + o[1]);
          if (!o[2] || nb.IsBox()) continue;
          EXPECT_TRUE(nb.isOpened);
          EXPECT_FALSE(nb.isMine);
        }
      }
      if (t.isClearDoor) {
        ++doors;
        // The door, like the cross below, is drawn from entries 0 to n-2, so the first entry is
        // allowed and the last is not.
        EXPECT_LT(k, n - 1);
        EXPECT_FALSE(t.isMine);
        EXPECT_FALSE(t.IsBox());
        EXPECT_FALSE(t.isPlayer);
        EXPECT_EQ(map->clearPosition, t.WorldPosition());
      }
      // Crates and the hero's cell are not ruled out for the cross, so neither is checked here.
      if (t.isCross) {
        ++crosses;
        EXPECT_LT(k, n - 1);
        EXPECT_FALSE(t.isMine);
        EXPECT_EQ(t.adjacentMine, 0);
        EXPECT_FALSE(t.isClearDoor);
        const engine::Vector3 p = map->cross->transform().position();
        EXPECT_NEAR(p.x, t.WorldPosition().x, 1e-4f);
        EXPECT_NEAR(p.y, t.WorldPosition().y, 1e-4f);
        // The cross object shows only once its cell is opened; on a cell opened around the start
        // it is visible at once.
        EXPECT_EQ(map->cross->activeSelf(), t.isOpened);
      }
    }
    EXPECT_EQ(heroCells, 1);
    EXPECT_EQ(doors, 1);
    EXPECT_LE(crosses, 1);
    if (crosses == 0) {
      EXPECT_FALSE(map->cross->activeSelf());
    }
    crossBoards += crosses;
    ++boards;
  }
  // Tallies over one test: googletest makes a new fixture object for each test, so both begin at
  // zero.
  int boards = 0;
  int crossBoards = 0;
};

TEST_F(BoardGenerationTest, EveryLevelKeepsTheBoardRules) {
  for (int stage = 1; stage <= 15; ++stage) {
    StartBoard({stage, 20, true, static_cast<std::uint64_t>(stage) * 7919u});
    ASSERT_EQ(map->width, 20 + 3 * stage);
    ASSERT_EQ(map->height, 20 + 3 * stage);
    ExpectValidBoard("stage " + std::to_string(stage) + " first build");
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      // The factor is far larger than any stage, so no two pairs of seed and stage share a number.
      engine->rules().Seed(seed * 1000003u + static_cast<std::uint64_t>(stage));
      map->NewMap();
      Steps(1);
      ExpectValidBoard("stage " + std::to_string(stage) + " seed " + std::to_string(seed));
    }
  }
  // About half of the boards have a cross (100 boards; far outside these bounds is a fault).
  EXPECT_GT(crossBoards, boards / 4);
  // Fifteen stages with seven layouts each give 105 boards, so from 27 to 77 of them may have a
  // cross.
  EXPECT_LT(crossBoards, boards * 3 / 4);
}

// The grid grows by three cells a side per stage: 20 + 3 * 2 = 26.
TEST_F(BoardGenerationTest, StageTwoMakesABoardOf26Cells) {
  StartBoard({2});
  EXPECT_EQ(map->width, 26);
  EXPECT_EQ(map->height, 26);
  EXPECT_EQ(ActiveCells(), 26 * 26);
}

// At width 19 the crate window would run from 10 to 9 and is empty, so no drawn spot can ever be
// accepted. The draws run on from one NewMap to the next, which makes the ten layouts differ.
TEST_F(BoardGenerationTest, NarrowBoardsGetNoScatteredCrates) {
  StartBoard({0, 19});
  for (int seed = 0; seed < 10; ++seed) {
    map->NewMap();
    for (const auto& t : map->rooms) EXPECT_FALSE(t->IsBox());
  }
}

// Stage 3 gives 29 * 29 = 841 cells. ActiveCells counts the pool's active children, so cells left
// over from the first grid would push the count above that.
TEST_F(BoardGenerationTest, RebuildingTheGridLeavesOneSetOfCells) {
  StartBoard({3});
  const int cells = map->width * map->height;
  map->StartAGame();  // the start control builds again
  EXPECT_EQ(ActiveCells(), cells);
  ExpectValidBoard("second build");
  map->NewMap();
  EXPECT_EQ(map->width * map->height, cells);
  ExpectValidBoard("after NewMap");
  EXPECT_TRUE(gm->canclick);
}

// Stage 4 adds 12 to the base of 20 once. If each start added it again, the two extra starts would
// end at 56.
TEST_F(BoardGenerationTest, RebuildingDoesNotGrowTheBoardAgain) {
  StartBoard({4});
  map->StartAGame();
  map->StartAGame();
  EXPECT_EQ(map->width, 32);
  EXPECT_EQ(map->height, 32);
}

// The coats are indexed from 0 in the order of the list: cat 2 shows calico, while cat 5 matches
// none and all five must stay hidden.
TEST_F(BoardGenerationTest, TheChosenCatsCoatIsShown) {
  for (int cat : {2, 5}) {
    StartBoard({0, 20, true, 3, cat});
    std::vector<engine::GameObject*> coats;
    for (auto* field : {&map->white, &map->black, &map->calico, &map->gray, &map->tabby}) {
      engine::GameObject& o = engine->Create("coat");
      // Hidden first, so a coat found active afterwards was switched on by NewMap.
      o.SetActive(false);
      *field = &o;
      coats.push_back(&o);
    }
    map->NewMap();
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(coats[k]->activeSelf(), k == cat) << "cat " << cat;
    }
  }
}

TEST_F(BoardGenerationTest, TheCameraLooksAtTheHeroAndCountersAreSet) {
  StartBoard({1});
  // A value other than zero, so that the reset by NewMap can be seen.
  gm->collectflag = 4;
  map->NewMap();
  const engine::Vector3 cam = engine::Camera::main()->transform().position();
  const engine::Vector3 at = hero->transform().position();
  EXPECT_NEAR(cam.x, at.x, 1e-4f);
  EXPECT_NEAR(cam.y, at.y, 1e-4f);
  EXPECT_FLOAT_EQ(cam.z, -10);
  EXPECT_FLOAT_EQ(at.z, -5);
  EXPECT_EQ(gm->collectflag, 0);
  // The run's total is two below the number of active cells tagged as floor; crates carry another
  // tag and do not count.
  EXPECT_EQ(gm->allTile, CountTagged("Tile") - 2);
}

}  // namespace
}  // namespace board_test
