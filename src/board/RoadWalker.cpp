// RoadWalker: the four road walks, as a loop and in their one-call-per-step form.
#include "board/RoadWalker.h"

#include "engine/Random.h"

namespace quillavo {

// Carves random roads into the room flags, one cell at a time. One draws a number, tests the
// position, then either steps straight over a cell already marked or marks it and lets the draw
// pick the next heading; Walk repeats this until a step comes back with go unset. WalkRecursive
// makes the same choices through nested calls, so the two must change together: a draw added,
// dropped or moved in one of them makes their roads differ. Both share the room array, the random
// source and the optional marked list.
RoadWalker::Step RoadWalker::One(Direction direction, int x, int y) {
  const int d = random_.Int(0, 6);
  const int w = width_, h = height_;
  auto next = [](Direction dir, int nx, int ny) { return Step{true, dir, nx, ny}; };
  const Step stop{};
  switch (direction) {
    case Direction::Right:
      if (x >= w - 1) return stop;
      break;
    case Direction::Left:
      if (x < 2) return stop;
      break;
    case Direction::Up:
      if (y >= h - 1) return stop;
      break;
    case Direction::Down:
      if (y < 2) return stop;
      break;
  }
  // The entry tests keep every walk on the board; a start given off it ends at once.
  if (x < 0 || y < 0 || x >= w || y >= h) return stop;
  // The index is in range only because of the tests above, and as long as room_ holds width times
  // height entries; at width 10, cell (3, 2) is entry 23.
  std::uint8_t& cell = room_[static_cast<std::size_t>(x + y * w)];
  // A marked cell is passed with the heading unchanged and its draw unused. Such a run ends at an
  // unmarked cell or at the edge test, and an unmarked cell can be marked only once, so the walk
  // comes to an end.
  if (cell) {
    switch (direction) {
      case Direction::Right:
        return next(Direction::Right, x + 1, y);
      case Direction::Left:
        return next(Direction::Left, x - 1, y);
      case Direction::Up:
        return next(Direction::Up, x, y + 1);
      case Direction::Down:
        return next(Direction::Down, x, y - 1);
    }
  }
  cell = 1;
  if (marked) marked->push_back(x + y * w);
  switch (direction) {
    case Direction::Right:
      if (d <= 1) return y < h - 1 ? next(Direction::Up, x, y + 1) : stop;
      // A downward turn here needs y of 6 or more: with d at 3, a walk at y = 6 goes on to y = 5,
      // while one at y = 5 stops. Left walks may turn down from y = 2.
      if (d <= 4) return y >= 6 ? next(Direction::Down, x, y - 1) : stop;
      if (d == 5) return next(Direction::Right, x + 1, y);
      return x >= 2 ? next(Direction::Left, x - 1, y) : stop;
    case Direction::Left:
      if (d <= 1) return y < h - 1 ? next(Direction::Up, x, y + 1) : stop;
      if (d <= 3) return y >= 2 ? next(Direction::Down, x, y - 1) : stop;
      if (d <= 5) return next(Direction::Left, x - 1, y);
      return x < w - 1 ? next(Direction::Right, x + 1, y) : stop;
    case Direction::Up:
      if (d <= 1) return next(Direction::Up, x, y + 1);
      if (d <= 3) return x >= 2 ? next(Direction::Left, x - 1, y) : stop;
      if (d <= 5) return x < w - 1 ? next(Direction::Right, x + 1, y) : stop;
      return y >= 6 ? next(Direction::Down, x, y - 1) : stop;
    case Direction::Down:
      if (d <= 1) return y >= 6 ? next(Direction::Down, x, y - 1) : stop;
      if (d <= 3) return x >= 2 ? next(Direction::Left, x - 1, y) : stop;
      if (d <= 5) return x < w - 1 ? next(Direction::Right, x + 1, y) : stop;
      return y < h - 1 ? next(Direction::Up, x, y + 1) : stop;
  }
  return stop;
}

void RoadWalker::Walk(Direction direction, int x, int y) {
  // go starts out true, so One runs, and draws, at least once even when the start lies off the
  // board.
  Step step{true, direction, x, y};
  while (step.go) step = One(step.direction, step.x, step.y);
}

// The walks as the rules read: one call per step, each call ending in the next.
void RoadWalker::WalkRecursive(Direction direction, int x, int y) {
  // Drawn before any test, as in One, so a call that returns at once or passes a marked cell still
  // uses up one number.
  const int d = random_.Int(0, 6);
  const int w = width_, h = height_;
  auto at = [&](int cx, int cy) -> std::uint8_t& {
    return room_[static_cast<std::size_t>(cx + cy * w)];
  };
  // Works on this call's own x and y. It has to run before the next call, or a later step could
  // find the cell unmarked and turn on it again.
  auto mark = [&] {
    at(x, y) = 1;
    if (marked) marked->push_back(x + y * w);
  };
  switch (direction) {
    case Direction::Right:
      if (x >= w - 1 || y < 0 || y >= h || x < 0) return;
      if (at(x, y)) return WalkRecursive(Direction::Right, x + 1, y);
      mark();
      if (d == 0 || d == 1) {
        if (y < h - 1) WalkRecursive(Direction::Up, x, y + 1);
      } else if (d == 2 || d == 3 || d == 4) {
        if (y >= 6) WalkRecursive(Direction::Down, x, y - 1);
      } else if (d == 5) {
        WalkRecursive(Direction::Right, x + 1, y);
      } else if (x >= 2) {
        WalkRecursive(Direction::Left, x - 1, y);
      }
      return;
    case Direction::Left:
      if (x < 2 || x >= w || y < 0 || y >= h) return;
      if (at(x, y)) return WalkRecursive(Direction::Left, x - 1, y);
      mark();
      if (d == 0 || d == 1) {
        if (y < h - 1) WalkRecursive(Direction::Up, x, y + 1);
      } else if (d == 2 || d == 3) {
        if (y >= 2) WalkRecursive(Direction::Down, x, y - 1);
      } else if (d == 4 || d == 5) {
        WalkRecursive(Direction::Left, x - 1, y);
      } else if (x < w - 1) {
        WalkRecursive(Direction::Right, x + 1, y);
      }
      return;
    case Direction::Up:
      if (y >= h - 1 || y < 0 || x < 0 || x >= w) return;
      if (at(x, y)) return WalkRecursive(Direction::Up, x, y + 1);
      mark();
      if (d == 0 || d == 1) {
        WalkRecursive(Direction::Up, x, y + 1);
      } else if (d == 2 || d == 3) {
        if (x >= 2) WalkRecursive(Direction::Left, x - 1, y);
      } else if (d == 4 || d == 5) {
        if (x < w - 1) WalkRecursive(Direction::Right, x + 1, y);
      } else if (y >= 6) {
        WalkRecursive(Direction::Down, x, y - 1);
      }
      return;
    case Direction::Down:
      if (y < 2 || y >= h || x < 0 || x >= w) return;
      if (at(x, y)) return WalkRecursive(Direction::Down, x, y - 1);
      mark();
      if (d == 0 || d == 1) {
        if (y >= 6) WalkRecursive(Direction::Down, x, y - 1);
      } else if (d == 2 || d == 3) {
        if (x >= 2) WalkRecursive(Direction::Left, x - 1, y);
      } else if (d == 4 || d == 5) {
        if (x < w - 1) WalkRecursive(Direction::Right, x + 1, y);
      } else if (y < h - 1) {
        WalkRecursive(Direction::Up, x, y + 1);
      }
      return;
  }
}

}  // namespace quillavo
