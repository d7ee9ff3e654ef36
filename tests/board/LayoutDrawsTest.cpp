// The board's random draws, made in the order and number the rules give: a layout replayed
// from the same seed by a plain reading of the rules comes out cell for cell the same, and so
// do the enemies of a level and the drift of the prices. Any extra, missing or reordered draw
// shows as a different board or a different next number.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/RoadWalker.h"
#include "content/DungeonEnemies.h"
#include "enemies/EnemyMove.h"
#include "engine/Random.h"

namespace board_test {
namespace {

using quillavo::EnemyMove;
using quillavo::RoadWalker;

// A layout as the rules build it, on plain arrays indexed x + y * w.
struct Layout {
  int w = 0, h = 0;
  // Flags of 0 or 1 per cell. A scattered crate has both room and box set, while solid ground has
  // only box.
  std::vector<std::uint8_t> room, box, mine, opened, player, door, cross;
  std::vector<int> adjacent;  // stale values where the rules never count
  // Cell indices in the order they were added, with x = i % w and y = i / w. Later draws pick
  // positions in this list, so its order matters as much as its content.
  std::vector<int> rooms;

  // Takes the numbers the cells show before the new layout, because crates keep theirs and the
  // draw for the cross reads them.
  Layout(int width, int height, std::vector<int> stale)
      : w(width), h(height), adjacent(std::move(stale)) {
    for (auto* v : {&room, &box, &mine, &opened, &player, &door, &cross}) v->assign(w * h, 0);
  }
  bool On(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

  // Draws in a fixed order: the four walks, one number per road cell, the crate passes, the start,
  // the door, then the cross. Moving any step shifts every number after it.
  void Generate(int stage, engine::Random& r) {
    RoadWalker walker(room, w, h, r);
    for (auto d : {RoadWalker::Direction::Right, RoadWalker::Direction::Left,
                   RoadWalker::Direction::Up, RoadWalker::Direction::Down})
      walker.WalkRecursive(d, w / 2, h / 2);

    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int i = x + y * w;
        box[i] = !room[i];
        if (!room[i]) continue;
        // One draw per road cell and none for solid ground. The chance of a mine runs from 0.12 at
        // stage 0 to 0.27 at stage 15.
        mine[i] = r.Float01() < 0.12f + 0.01f * static_cast<float>(stage);
        rooms.push_back(i);
      }
    // Both loops draw a new upper bound at every test, even after a step that placed nothing.
    // Offsets -1, 0 and 1 are always tried, as the bound is at least 1, and 5 is the highest
    // possible.
    auto pass = [&] {
      int i = -1;
      do {
        int j = -1;
        do {
          if (i != 0 || j != 0) {
            // The list grows during the pass, so a crate just added can be the origin of the next
            // one, and the range of this draw widens with it.
            const int t = rooms[r.Int(0, static_cast<int>(rooms.size()) - 1)];
            const int cx = t % w + i, cy = t / w + j;
            if (cx >= 10 && cx <= w - 10 && cy >= 10 && cy <= h - 10 && !room[cx + cy * w]) {
              // box stays set and no mine is drawn: the cell joins rooms but remains a crate.
              room[cx + cy * w] = 1;
              rooms.push_back(cx + cy * w);
            }
          }
          ++j;
        } while (j <= r.Int(1, 5));
        ++i;
      } while (i <= r.Int(1, 5));
    };
    pass();
    // The bound is drawn anew each time, and the failing test costs a draw too. At k = 4 even a 5
    // fails, so at most three passes follow the first.
    for (int k = 1; k + 1 < r.Int(2, 5); ++k) pass();

    const int n = static_cast<int>(rooms.size());
    int s;
    // Each rejected crate costs one more draw. The range leaves out the first and last entries.
    do s = rooms[r.Int(1, n - 2)];
    while (box[s]);
    const int sx = s % w, sy = s / w;
    // Mines are cleared here, before the count below, so the numbers around the start already
    // reflect the cleared cells.
    auto open = [&](int i) { opened[i] = 1, mine[i] = 0; };
    open(s);
    if (sy + 1 < h - 1 && !box[s + w]) open(s + w);
    if (sy - 1 > 0 && !box[s - w]) open(s - w);
    if (sx + 1 < w - 1 && !box[s + 1]) open(s + 1);
    if (sx - 1 > 0 && !box[s - 1]) open(s - 1);
    player[s] = 1;

    for (int i = 0; i < w * h; ++i) {
      // Crates keep the stale number they were given.
      if (box[i]) continue;
      int count = 0;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          const int x = i % w + dx, y = i / w + dy;
          if ((dx || dy) && On(x, y) && !box[x + y * w] && mine[x + y * w]) ++count;
        }
      adjacent[i] = count;
    }

    int d;
    do d = rooms[r.Int(0, n - 2)];
    while (mine[d] || box[d] || player[d]);
    door[d] = 1;

    // The coin is always drawn, the cell only when it succeeds.
    if (r.Float01() < 0.5f) {
      int c;
      // Crates are not rejected as such: one with a stale 0 can take the cross, one with a stale 2
      // cannot. This is why the stale numbers must be exact.
      do c = rooms[r.Int(0, n - 2)];
      while (mine[c] || adjacent[c] != 0 || door[c]);
      cross[c] = 1;
    }
  }
};

class LayoutDrawsTest : public BoardFixture {};

TEST_F(LayoutDrawsTest, ALayoutReplaysFromItsSeedByTheRules) {
  // Without a run controller and hero nothing draws besides the layout itself.
  for (int stage : {0, 4, 9, 15}) {
    StartBoard({stage, 20, false, 5});
    const int w = map->width, h = map->height;
    for (std::uint64_t seed : {11u, 12u, 13u}) {
      SCOPED_TRACE("stage " + std::to_string(stage) + " seed " + std::to_string(seed));
      std::vector<int> stale(static_cast<std::size_t>(w * h));
      // Must be read before NewMap, which overwrites the numbers of the floor cells.
      for (int i = 0; i < w * h; ++i) stale[i] = At(i % w, i / w).adjacentMine;
      Layout expected(w, h, stale);
      engine::Random replay(seed);
      expected.Generate(stage, replay);
      engine->rules().Seed(seed);
      map->NewMap();

      ASSERT_EQ(map->rooms.size(), expected.rooms.size());
      for (std::size_t k = 0; k < expected.rooms.size(); ++k)
        ASSERT_EQ(map->rooms[k]->x + map->rooms[k]->y * w, expected.rooms[k]) << "rooms " << k;
      for (int i = 0; i < w * h; ++i) {
        const Tile& t = At(i % w, i / w);
        SCOPED_TRACE(std::to_string(i % w) + "," + std::to_string(i / w));
        ASSERT_EQ(t.room, expected.room[i] != 0);
        ASSERT_EQ(t.IsBox(), expected.box[i] != 0);
        ASSERT_EQ(t.isMine, expected.mine[i] != 0);
        ASSERT_EQ(t.isOpened, expected.opened[i] != 0);
        ASSERT_EQ(t.isPlayer, expected.player[i] != 0);
        ASSERT_EQ(t.isClearDoor, expected.door[i] != 0);
        ASSERT_EQ(t.isCross, expected.cross[i] != 0);
        ASSERT_EQ(t.adjacentMine, expected.adjacent[i]);
      }
      // Equal boards alone would not reveal a surplus draw at the very end; the next number from
      // both generators does.
      EXPECT_EQ(engine->rules().NextU32(), replay.NextU32()) << "a draw more or fewer";
    }
  }
}

TEST_F(LayoutDrawsTest, EnemiesDrawTheirNumberThenTheirCellsGhostsFirst) {
  StartBoard({5, 20, true, 8});
  map->ghost = quillavo::MakeGhostTemplate();
  map->MoveBomb = quillavo::MakeMoveBombTemplate();
  const int n = static_cast<int>(map->rooms.size());
  for (int level : {15, 20, 44}) {
    for (std::uint64_t seed : {3u, 4u}) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      engine::Random replay(seed);
      const int amount = MapManager::EnemyAmountFor(level);
      // From 1 to amount ghosts for one draw. Moving bombs take no draw for their number: none
      // below level 20, the full amount from there on.
      const int ghosts = replay.Int(0, amount - 1) + 1;
      const int bombs = level >= 20 ? amount : 0;
      std::vector<const Tile*> expected;
      for (int k = 0; k < ghosts + bombs; ++k) {
        const Tile* t;
        int dx, dy;
        // An enemy must start more than 10 cells from the hero in a straight line: an offset of
        // (10,0) gives 100 and is redrawn, (8,7) gives 113 and is kept. Cells already chosen are
        // not excluded, so two enemies may share one.
        do {
          t = map->rooms[static_cast<std::size_t>(replay.Int(0, n - 2))].get();
          dx = t->x - hero->row, dy = t->y - hero->col;
        } while (t->isMine || t->isPlayer || dx * dx + dy * dy <= 100);
        expected.push_back(t);
      }
      gm->level = level;
      engine->rules().Seed(seed);
      map->SetEnemy();
      EXPECT_EQ(engine->rules().NextU32(), replay.NextU32()) << "a draw more or fewer";
      std::vector<EnemyMove*> made;
      for (engine::GameObject* o : engine->FindGameObjectsWithTag("Enemy"))
        if (!o->destroyPending()) made.push_back(o->GetComponent<EnemyMove>());
      ASSERT_EQ(made.size(), expected.size());
      for (std::size_t k = 0; k < made.size(); ++k) {
        // Ghosts are made first, so the index alone tells the type.
        EXPECT_EQ(made[k]->type, k < static_cast<std::size_t>(ghosts)
                                     ? EnemyMove::EnemyType::ghost
                                     : EnemyMove::EnemyType::moveBomb);
        EXPECT_EQ(made[k]->row, expected[k]->x);
        EXPECT_EQ(made[k]->col, expected[k]->y);
      }
      map->DestroyAllEnemies();
      Steps(1);
    }
  }
}

TEST_F(LayoutDrawsTest, PricesDrawGoldFishThenCatFlagThenBomb) {
  StartBoard({0, 20, true, 2});
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    // Reset for every seed, as ChangeItemValue moves the prices.
    gm->basedgoldfishvalue = gm->basedcatflagvalue = gm->basedbombvalue = 5;
    gm->goldfishValue = 9;  // above its base
    gm->catFlagValue = 5;   // at its base
    gm->bombValue = 2;      // below its base
    engine::Random replay(seed);
    // Four of the ten outcomes move a price away from its base and six towards it, so 9 becomes 10
    // or 8. A price at its base is treated like one below it, and rises in six of ten.
    const int gold = 9 + (replay.Int(0, 9) <= 3 ? 1 : -1);
    const int cat = 5 + (replay.Int(0, 9) <= 3 ? -1 : 1);
    const int bomb = 2 + (replay.Int(0, 9) <= 3 ? -1 : 1);
    engine->rules().Seed(seed);
    map->ChangeItemValue();
    EXPECT_EQ(gm->goldfishValue, gold);
    EXPECT_EQ(gm->catFlagValue, cat);
    EXPECT_EQ(gm->bombValue, bomb);
  }
}

}  // namespace
}  // namespace board_test
