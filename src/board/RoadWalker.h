// RoadWalker: the four road walks that carve the dungeon's roads out of the crates, each step
// drawing its turn from the rule stream. Walk runs them as a loop (each step of the
// walk hands over to the next as its very last act, so the loop makes the same draws in the
// same order); WalkRecursive is the same walk one call per step, kept as the reference.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Random;
}

namespace quillavo {

class RoadWalker {
 public:
  enum class Direction : int { Right = 0, Left = 1, Up = 2, Down = 3 };

  // `room` is the board's floor flag per cell (x + y * width), changed in place.
  RoadWalker(std::vector<std::uint8_t>& room, int width, int height, engine::Random& random)
      : room_(room), width_(width), height_(height), random_(random) {}

  // Cells marked, in marking order, are appended here when set.
  std::vector<int>* marked = nullptr;

  void Walk(Direction direction, int x, int y);
  void WalkRecursive(Direction direction, int x, int y);

 private:
  struct Step {
    bool go = false;
    Direction direction = Direction::Right;
    int x = 0, y = 0;
  };
  // One call of the walk at (x, y): draws, tests, marks or steps past; returns the next call.
  Step One(Direction direction, int x, int y);

  std::vector<std::uint8_t>& room_;
  int width_;
  int height_;
  engine::Random& random_;
};

}  // namespace quillavo
