// Path finding: the fast search takes the same route as the plain list search on many seeded
// boards and rule sets, reading the board's walking map or the cells themselves, on boards of
// other sizes (one row, one column, one cell, the largest) searched by the same finder and on a
// board whose cells change between one finder's searches; a target no step may enter is
// answered at once, as the list search answers it; ties go to the neighbour met first, and the
// walking rules of the hero and of each kind of enemy hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardFixture.h"
#include "board/PathFinder.h"
#include "engine/Random.h"

namespace board_test {
namespace {

using quillavo::PathFinder;
using Path = std::vector<engine::Ref<Tile>>;
using Cells = std::vector<std::pair<int, int>>;

Cells Coordinates(const Path& path) {
  Cells out;
  for (const auto& t : path) out.emplace_back(t->x, t->y);
  return out;
}

class PathFinderTest : public BoardFixture {
 protected:
  void SetUp() override { StartBoard({3, 20, true, 5}); }

  // The searches from the same stale cell state, the fast one on the board's walking map and
  // on the cells alone (as an enemy's copy of the board is searched); the routes and the
  // outcomes must agree.
  void Compare(const quillavo::TileGrid& grid, Tile* start, Tile* target,
               PathFinder::Rules rules, const std::string& where) {
    Path sentinel{map->rooms.front()};
    Path slow = sentinel, fast = sentinel, fromCells = sentinel;
    quillavo::TileGrid cellsOnly = grid;
    cellsOnly.walk = nullptr;
    const bool slowFound = PathFinder::FindPathLinear(grid, start, target, rules, slow);
    const bool fastFound = finder.FindPath(grid, start, target, rules, fast);
    const bool cellsFound = finder.FindPath(cellsOnly, start, target, rules, fromCells);
    ASSERT_EQ(slowFound, fastFound) << where;
    ASSERT_EQ(Coordinates(slow), Coordinates(fast)) << where;
    ASSERT_EQ(slowFound, cellsFound) << where << " (cells alone)";
    ASSERT_EQ(Coordinates(slow), Coordinates(fromCells)) << where << " (cells alone)";
    ++compared;
    if (slowFound) ++found;
  }
  void Compare(Tile* start, Tile* target, PathFinder::Rules rules, const std::string& where) {
    ASSERT_NE(map->Grid().walk, nullptr) << "the board keeps a walking map";
    Compare(map->Grid(), start, target, rules, where);
  }
  PathFinder finder;
  int compared = 0, found = 0;
};

const PathFinder::Rules kAllRules[] = {PathFinder::HeroRules(), PathFinder::GhostRules(),
                                       PathFinder::MoveBombRules(), PathFinder::PumpkinRules()};

std::string Name(PathFinder::Rules r) {
  return std::to_string(static_cast<int>(r.neighbours)) +
         std::to_string(static_cast<int>(r.walker));
}

TEST_F(PathFinderTest, HeapSearchTakesTheSameRoutesAsTheListSearch) {
  const PathFinder::Rules rules[] = {PathFinder::HeroRules(), PathFinder::GhostRules(),
                                     PathFinder::MoveBombRules(), PathFinder::PumpkinRules()};
  engine::Random pick(99);
  for (int board = 0; board < 24; ++board) {
    engine->rules().Seed(static_cast<std::uint64_t>(board) + 1);
    map->NewMap();
    // Open most of the dungeon (all of it on every third board, where ties abound), and
    // scatter flags, enemies' blocks and crosses.
    const bool all = board % 3 == 0;
    for (const auto& ref : map->rooms) {
      Tile& t = *ref;
      t.isOpened = all || pick.Float01() < 0.75f;
      t.isFlagged = pick.Float01() < 0.04f;
      t.isEnemy = pick.Float01() < 0.02f;
      t.isCross = pick.Float01() < 0.03f;
    }
    const int n = static_cast<int>(map->rooms.size());
    for (int k = 0; k < 12; ++k) {
      Tile* start = map->rooms[static_cast<std::size_t>(pick.Int(0, n - 1))].get();
      Tile* target = k == 0   ? start
                     : k == 1 ? &At(0, 0)  // a crate: never reached, the whole area is searched
                              : map->rooms[static_cast<std::size_t>(pick.Int(0, n - 1))].get();
      for (const auto& r : rules)
        Compare(start, target, r,
                "board " + std::to_string(board) + " pair " + std::to_string(k) + " rules " +
                    std::to_string(static_cast<int>(r.neighbours)) +
                    std::to_string(static_cast<int>(r.walker)));
    }
    // The corner crate made floor: a walkable target that few routes reach, if any.
    Tile& corner = At(0, 0);
    corner.SetTag("Tile");
    corner.isOpened = true;
    corner.isFlagged = corner.isEnemy = corner.isCross = false;
    Tile* start = map->rooms[static_cast<std::size_t>(pick.Int(0, n - 1))].get();
    for (const auto& r : rules)
      Compare(start, &corner, r, "board " + std::to_string(board) + " to the corner");
    corner.SetTag("Box");
  }
  // An open field: every cell walkable, the most ties.
  OpenField();
  const int w = map->width, h = map->height;
  for (int k = 0; k < 40; ++k) {
    Tile* start = &At(pick.Int(0, w - 1), pick.Int(0, h - 1));
    Tile* target = &At(pick.Int(0, w - 1), pick.Int(0, h - 1));
    for (const auto& r : rules) Compare(start, target, r, "open field " + std::to_string(k));
  }
  EXPECT_GT(found, compared / 3) << "too few searches succeed to show much";
}

// The board's top-left w x h corner as a board of its own (its cells keep their places), with
// its own walking map.
struct Corner {
  std::vector<Tile*> cells;
  std::vector<std::uint8_t> walk;
  quillavo::TileGrid grid;
  Corner(MapManager& map, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Tile* t = map.GetTile(x, y);
        cells.push_back(t);
        walk.push_back(t->WalkBits());
      }
    grid = {cells.data(), w, h, nullptr, walk.data()};
  }
};

TEST_F(PathFinderTest, OneFinderSearchesBoardsOfOtherSizesLikeTheListSearch) {
  // The finder lays its state out for the board it searches: switching between boards of
  // other sizes must not leave a stale layout behind.
  engine::Random pick(7);
  for (int board = 0; board < 6; ++board) {
    engine->rules().Seed(static_cast<std::uint64_t>(board) + 40);
    map->NewMap();
    for (const auto& ref : map->rooms) ref->isOpened = pick.Float01() < 0.9f;
    const Corner narrow(*map, map->width / 2, map->height);
    const Corner low(*map, map->width, map->height / 3);
    const Corner* corners[] = {&narrow, &low};
    const int n = static_cast<int>(map->rooms.size());
    for (int k = 0; k < 30; ++k) {
      const quillavo::TileGrid grid = k % 3 == 2 ? map->Grid() : corners[k % 3]->grid;
      auto inside = [&] {
        for (;;) {
          Tile* t = map->rooms[static_cast<std::size_t>(pick.Int(0, n - 1))].get();
          if (grid.Contains(t->x, t->y)) return t;
        }
      };
      Tile* start = inside();
      Tile* target = inside();
      for (const auto& r : kAllRules)
        Compare(grid, start, target, r,
                "board " + std::to_string(board) + " search " + std::to_string(k) + " rules " +
                    Name(r));
    }
  }
  EXPECT_GT(found, compared / 4) << "too few searches succeed to show much";
}

TEST_F(PathFinderTest, FinderReusedWhileCellsChangeBetweenSearchesTakesTheListSearchRoutes) {
  // One finder, one board, its cells changed a few at a time between searches: what a search
  // marked (closed, blocked, open at some cost) must never be read by a later one. Cells
  // blocked in one search are walkable in the next and the other way round.
  engine::Random pick(31);
  map->NewMap();
  for (const auto& ref : map->rooms) ref->isOpened = pick.Float01() < 0.95f;
  const int n = static_cast<int>(map->rooms.size());
  auto anyRoom = [&] { return map->rooms[static_cast<std::size_t>(pick.Int(0, n - 1))].get(); };
  for (int round = 0; round < 150; ++round) {
    for (int k = 0; k < 4; ++k) {
      Tile& t = *anyRoom();
      switch (pick.Int(0, 3)) {
        case 0:
          t.isOpened = !t.isOpened;
          break;
        case 1:
          t.isFlagged = !t.isFlagged;
          break;
        case 2:
          t.isCross = !t.isCross;
          break;
        default:
          t.isEnemy = !t.isEnemy;
          break;
      }
    }
    Tile* start = anyRoom();
    Tile* target = anyRoom();
    const PathFinder::Rules& r = kAllRules[round % 4];
    Compare(start, target, r, "round " + std::to_string(round) + " rules " + Name(r));
  }
  EXPECT_GT(found, compared / 4) << "too few searches succeed to show much";
}

TEST_F(PathFinderTest, BoardsOfOneRowOneColumnAndOneCellAreSearchedLikeTheListSearch) {
  // Thin boards: a cell's framed row and column come from its index, and a one-cell frame
  // holds every step on the board.
  OpenField();
  At(2, 0).isOpened = false;  // a gap in the top row and the left column (the enemies' map too)
  At(0, 3).isCross = true;
  const std::pair<int, int> sizes[] = {{1, 1}, {7, 1}, {1, 7}, {2, 2}, {3, 5}, {map->width, 1}};
  for (const auto& [w, h] : sizes) {
    const Corner corner(*map, w, h);
    for (int k = 0; k < 20; ++k) {
      const int x0 = k % w, y0 = (k / 2) % h;
      const int x1 = (k * 3 + 1) % w, y1 = (k * 5 + 2) % h;
      for (const auto& r : kAllRules)
        Compare(corner.grid, &At(x0, y0), &At(x1, y1), r,
                std::to_string(w) + "x" + std::to_string(h) + " search " + std::to_string(k) +
                    " rules " + Name(r));
    }
  }
  EXPECT_GT(found, compared / 3) << "too few searches succeed to show much";
}

// The largest board, at the highest stage: the longest routes, the widest spread of costs and
// the fullest open list.
class LargestBoardPathFinderTest : public PathFinderTest {
 protected:
  void SetUp() override { StartBoard({15, 20, true, 5}); }
};

TEST_F(LargestBoardPathFinderTest, SearchesTakeTheListSearchRoutes) {
  engine::Random pick(5);
  for (int board = 0; board < 3; ++board) {
    map->NewMap();
    for (const auto& ref : map->rooms) ref->isOpened = pick.Float01() < 0.95f;
    const int n = static_cast<int>(map->rooms.size());
    for (int k = 0; k < 6; ++k) {
      Tile* start = map->rooms[static_cast<std::size_t>(pick.Int(0, n - 1))].get();
      Tile* target = map->rooms[static_cast<std::size_t>(pick.Int(0, n - 1))].get();
      for (const auto& r : kAllRules)
        Compare(start, target, r,
                "board " + std::to_string(board) + " pair " + std::to_string(k) + " rules " +
                    Name(r));
    }
  }
  // The open field from corner to corner, and to a corner cut off by covered cells (every
  // other cell is searched).
  OpenField();
  const int w = map->width, h = map->height;
  Compare(&At(w - 1, h - 1), &At(0, 0), PathFinder::HeroRules(), "field, corner to corner");
  Compare(&At(0, h - 1), &At(w - 1, 0), PathFinder::MoveBombRules(), "field, other corners");
  At(1, 0).isOpened = At(0, 1).isOpened = At(1, 1).isOpened = false;
  Compare(&At(w - 1, h - 1), &At(0, 0), PathFinder::HeroRules(), "field, corner cut off");
  Compare(&At(w / 2, h - 1), &At(0, 0), PathFinder::GhostRules(), "field, corner cut off");
  EXPECT_GT(found, compared / 3) << "too few searches succeed to show much";
}

// A board wider than any the game plays: the finder lays its rows out at another stride.
class WideBoardPathFinderTest : public PathFinderTest {
 protected:
  void SetUp() override { StartBoard({1, 130, true, 5}); }
};

TEST_F(WideBoardPathFinderTest, SearchesTakeTheListSearchRoutes) {
  ASSERT_GT(map->width, 128);
  OpenField();
  engine::Random pick(9);
  const int w = map->width;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < w; ++x)
      if (pick.Float01() < 0.06f) At(x, y).isOpened = false;
  // Strips of the full width (fast to search by list) and one search across the whole board.
  for (const int h : {3, 6}) {
    const Corner strip(*map, w, h);
    for (int k = 0; k < 8; ++k) {
      Tile* start = &At(pick.Int(0, w / 4), pick.Int(0, h - 1));
      Tile* target = &At(pick.Int(3 * w / 4, w - 1), pick.Int(0, h - 1));
      for (const auto& r : kAllRules)
        Compare(strip.grid, start, target, r,
                std::to_string(w) + "x" + std::to_string(h) + " search " + std::to_string(k) +
                    " rules " + Name(r));
    }
  }
  Compare(&At(w - 1, map->height - 1), &At(0, 0), PathFinder::HeroRules(), "corner to corner");
  EXPECT_GT(found, compared / 4) << "too few searches succeed to show much";
}

TEST_F(PathFinderTest, TargetNoStepMayEnterIsAnsweredAsTheListSearchAnswersIt) {
  // Each way a target can be closed to a searcher, reached from an open neighbour: the search
  // fails and leaves the path as it was; started on that very target it succeeds with an
  // empty path, as the list search does.
  struct Case {
    const char* what;
    void (*close)(Tile&);
    PathFinder::Rules rules;
  };
  const Case cases[] = {
      {"covered, hero", [](Tile& t) { t.isOpened = false; }, PathFinder::HeroRules()},
      {"covered, ghost", [](Tile& t) { t.isOpened = false; }, PathFinder::GhostRules()},
      {"crate, hero", [](Tile& t) { t.SetTag("Box"); }, PathFinder::HeroRules()},
      {"crate, moving bomb", [](Tile& t) { t.SetTag("Box"); }, PathFinder::MoveBombRules()},
      {"flag, hero", [](Tile& t) { t.isFlagged = true; }, PathFinder::HeroRules()},
      {"enemy, hero", [](Tile& t) { t.isEnemy = true; }, PathFinder::HeroRules()},
      {"cross, pumpkin", [](Tile& t) { t.isCross = true; }, PathFinder::PumpkinRules()},
  };
  for (const Case& c : cases) {
    OpenField();
    Tile& target = At(9, 7);
    c.close(target);
    Compare(&At(3, 3), &target, c.rules, c.what);
    Compare(&At(8, 7), &target, c.rules, std::string(c.what) + ", next to it");
    Compare(&target, &target, c.rules, std::string(c.what) + ", started on it");
    Path path{&At(1, 1)};
    EXPECT_FALSE(finder.FindPath(map->Grid(), &At(3, 3), &target, c.rules, path)) << c.what;
    EXPECT_EQ(Coordinates(path), (Cells{{1, 1}})) << c.what;
    EXPECT_TRUE(finder.FindPath(map->Grid(), &target, &target, c.rules, path)) << c.what;
    EXPECT_TRUE(path.empty()) << c.what;
    target.SetTag("Tile");
  }
}

TEST_F(PathFinderTest, CostsAreOctile) {
  OpenField();
  EXPECT_EQ(PathFinder::GetDistance(At(2, 3), At(7, 5)), 58);
  EXPECT_EQ(PathFinder::GetDistance(At(7, 5), At(2, 3)), 58);
  EXPECT_EQ(MapManager::GetDistance(At(4, 4), At(5, 5)), 14);
  EXPECT_EQ(MapManager::GetDistance(At(4, 4), At(4, 5)), 10);
}

TEST_F(PathFinderTest, StartOnTargetEmptiesThePath) {
  OpenField();
  map->path = {&At(3, 3)};
  map->FindPath(&At(5, 5), &At(5, 5));
  EXPECT_TRUE(map->path.empty());
  map->path = {&At(3, 3)};
  map->FindPathLinear(&At(5, 5), &At(5, 5));
  EXPECT_TRUE(map->path.empty());
}

TEST_F(PathFinderTest, StraightRouteListsItsCellsInWalkingOrder) {
  OpenField();
  map->FindPath(&At(4, 6), &At(7, 6));
  EXPECT_EQ(Coordinates(map->path), (Cells{{5, 6}, {6, 6}, {7, 6}}));
}

TEST_F(PathFinderTest, EqualRoutesGoThroughTheNeighbourAppendedFirst) {
  // From (2,2) to (4,4) around a covered (3,3): via (2,3) or via (3,2), both 34. (2,3) comes
  // first in the neighbour order, so it was appended first and wins the tie.
  OpenField();
  At(3, 3).isOpened = false;
  for (bool linear : {false, true}) {
    if (linear)
      map->FindPathLinear(&At(2, 2), &At(4, 4));
    else
      map->FindPath(&At(2, 2), &At(4, 4));
    EXPECT_EQ(Coordinates(map->path), (Cells{{2, 3}, {3, 4}, {4, 4}})) << linear;
  }
  // From (2,2) to (5,2) around a covered (3,2): (3,1) and (3,3) tie on f and on h, and (3,1)
  // comes first.
  At(3, 3).isOpened = true;
  At(3, 2).isOpened = false;
  map->FindPath(&At(2, 2), &At(5, 2));
  EXPECT_EQ(Coordinates(map->path), (Cells{{3, 1}, {4, 2}, {5, 2}}));
}

TEST_F(PathFinderTest, HeroKeepsOffFlagsCoveredCellsCratesAndEnemies) {
  OpenField();
  // A ring around (10,10): a flag, a covered cell, a crate, an enemy's cell, and the rest flagged.
  int k = 0;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      if (!i && !j) continue;
      Tile& t = At(10 + i, 10 + j);
      switch (k++ % 4) {
        case 0:
          t.isFlagged = true;
          break;
        case 1:
          t.isOpened = false;
          break;
        case 2:
          t.SetTag("Box");
          break;
        default:
          t.isEnemy = true;
          break;
      }
    }
  map->path = {&At(1, 1)};
  map->FindPath(&At(4, 4), &At(10, 10));
  EXPECT_EQ(Coordinates(map->path), (Cells{{1, 1}})) << "an enclosed target leaves the path";
  // Remove the flag at (9,9): the route goes in through it.
  At(9, 9).isFlagged = false;
  map->FindPath(&At(4, 4), &At(10, 10));
  ASSERT_FALSE(map->path.empty());
  EXPECT_EQ(Coordinates(map->path).back(), (std::pair<int, int>{10, 10}));
  EXPECT_EQ(Coordinates(map->path)[map->path.size() - 2], (std::pair<int, int>{9, 9}));
}

TEST_F(PathFinderTest, EnemiesKeepOffTheCrossAndMovingBombsStepStraight) {
  OpenField();
  At(6, 6).isCross = true;
  Path ghostPath, bombPath, heroPath;
  ASSERT_TRUE(
      finder.FindPath(map->Grid(), &At(4, 4), &At(8, 8), PathFinder::GhostRules(), ghostPath));
  ASSERT_TRUE(
      finder.FindPath(map->Grid(), &At(4, 4), &At(8, 8), PathFinder::MoveBombRules(), bombPath));
  ASSERT_TRUE(
      finder.FindPath(map->Grid(), &At(4, 4), &At(8, 8), PathFinder::HeroRules(), heroPath));
  EXPECT_EQ(heroPath.size(), 4u) << "the hero walks the diagonal, cross and all";
  EXPECT_EQ(ghostPath.size(), 5u) << "a ghost goes round the cross";
  EXPECT_EQ(bombPath.size(), 8u);
  int px = 4, py = 4;
  for (const auto& t : bombPath) {
    EXPECT_EQ(std::abs(t->x - px) + std::abs(t->y - py), 1) << "a diagonal step";
    px = t->x;
    py = t->y;
  }
  for (const auto& t : ghostPath) EXPECT_FALSE(t->isCross);
  // A flagged target is reached by enemies, never by the hero.
  At(8, 8).isFlagged = true;
  EXPECT_TRUE(
      finder.FindPath(map->Grid(), &At(4, 4), &At(8, 8), PathFinder::GhostRules(), ghostPath));
  EXPECT_FALSE(
      finder.FindPath(map->Grid(), &At(4, 4), &At(8, 8), PathFinder::HeroRules(), heroPath));
}

}  // namespace
}  // namespace board_test
