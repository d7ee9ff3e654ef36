// The road walks: the loop makes the same draws in the same order, and marks the same cells in
// the same order, as the walk written one call per step; roads never touch the border.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/RoadWalker.h"
#include "engine/Random.h"

namespace {

using quillavo::RoadWalker;
using Direction = RoadWalker::Direction;

// Holds what two walks must agree on: the final grid, the order of marking, and the value the
// generator gives next.
struct Outcome {
  std::vector<std::uint8_t> room;
  std::vector<int> marked;
  std::uint32_t nextDraw = 0;
};

// Runs the four walks from the centre on one grid with one generator, so each walk depends on the
// draws and cells of those before it. The order of directions is therefore part of the result and
// must be the same for both variants.
Outcome Walks(int width, int height, std::uint64_t seed, bool recursive) {
  Outcome out;
  out.room.assign(static_cast<std::size_t>(width * height), 0);
  engine::Random random(seed);
  RoadWalker walker(out.room, width, height, random);
  walker.marked = &out.marked;
  const int cx = width / 2, cy = height / 2;
  for (Direction d : {Direction::Right, Direction::Left, Direction::Up, Direction::Down}) {
    if (recursive)
      walker.WalkRecursive(d, cx, cy);
    else
      walker.Walk(d, cx, cy);
  }
  // One extra draw exposes the generator's state: had one variant drawn more or fewer values, this
  // number would almost surely differ even if the roads matched.
  out.nextDraw = random.NextU32();
  return out;
}

// Cells with room set reachable from `from` by orthogonal steps.
std::size_t Reached(const std::vector<std::uint8_t>& room, int w, int h, int from) {
  // A flood fill with its own stack. A cell is marked as seen when it is pushed, not when it is
  // popped, so it enters the stack once and is counted once.
  std::vector<std::uint8_t> seen(room.size(), 0);
  std::vector<int> todo{from};
  seen[static_cast<std::size_t>(from)] = 1;
  std::size_t count = 0;
  while (!todo.empty()) {
    const int c = todo.back();
    todo.pop_back();
    ++count;
    const int x = c % w, y = c / w;
    const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : next) {
      // The bounds test must come before the index is built: x + 1 at the right edge would
      // otherwise give the first cell of the next row.
      if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
      const std::size_t i = static_cast<std::size_t>(n[0] + n[1] * w);
      if (room[i] && !seen[i]) {
        seen[i] = 1;
        todo.push_back(static_cast<int>(i));
      }
    }
  }
  return count;
}

TEST(RoadWalkerTest, LoopMatchesTheOneCallPerStepWalk) {
  for (int size : {5, 8, 12, 20, 26, 35}) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      // Every third seed makes the board three rows taller, so that a mix-up of width and height
      // cannot hide behind square boards.
      const int w = size, h = size + (seed % 3 == 0 ? 3 : 0);
      const Outcome loop = Walks(w, h, seed, false);
      const Outcome rec = Walks(w, h, seed, true);
      ASSERT_EQ(loop.marked, rec.marked) << w << "x" << h << " seed " << seed;
      ASSERT_EQ(loop.room, rec.room);
      ASSERT_EQ(loop.nextDraw, rec.nextDraw) << "the walks drew a different number of values";
      // Two rows and columns stay closed on the low side but only one on the high side. On a 5 x 5
      // board this leaves x and y from 2 to 3, which still includes the centre at 2.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (x <= 1 || y <= 1 || x == w - 1 || y == h - 1) {
            ASSERT_FALSE(loop.room[static_cast<std::size_t>(x + y * w)]) << x << "," << y;
          }
      // One network through the centre, orthogonally connected.
      ASSERT_FALSE(loop.marked.empty());
      EXPECT_EQ(loop.marked.front(), w / 2 + (h / 2) * w) << "the first walk marks the centre";
      // Equal numbers mean that no marked cell is cut off from the centre and that none is listed
      // twice.
      EXPECT_EQ(Reached(loop.room, w, h, loop.marked.front()), loop.marked.size());
    }
  }
}

TEST(RoadWalkerTest, LargestBoardWalksWithoutDeepCalls) {
  // Only the loop runs at this size, since the recursive form nests one call per step.
  const Outcome loop = Walks(65, 65, 12345, false);
  EXPECT_GT(loop.marked.size(), 10u);
  std::vector<int> sorted = loop.marked;
  std::sort(sorted.begin(), sorted.end());
  // Sorting brings equal indices together, so finding no equal neighbours proves that each cell
  // was marked once.
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
      << "a cell was marked twice";
}

TEST(RoadWalkerTest, EveryWalkDrawsBeforeItsEntryTest) {
  // A walk started on the border stops at once, yet it has drawn its turn.
  for (Direction d : {Direction::Right, Direction::Left, Direction::Up, Direction::Down}) {
    // Both generators start from the same seed. The reference makes the one turn draw by hand, so
    // the next values agree only if the walk consumed just as much.
    std::vector<std::uint8_t> room(100, 0);
    engine::Random random(7), reference(7);
    RoadWalker walker(room, 10, 10, random);
    // Only the coordinate along the walk is put on the border, 9 going up or right and 1 going
    // down or left. The other stays at 5, so it cannot be what stops the walk.
    const int x = d == Direction::Right ? 9 : d == Direction::Left ? 1 : 5;
    const int y = d == Direction::Up ? 9 : d == Direction::Down ? 1 : 5;
    walker.Walk(d, x, y);
    reference.Int(0, 6);
    EXPECT_EQ(random.NextU32(), reference.NextU32());
    EXPECT_EQ(std::count(room.begin(), room.end(), 1), 0);
  }
}

}  // namespace
