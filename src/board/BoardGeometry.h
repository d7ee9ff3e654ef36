// The board's shared numbers: the size of a cell in world units and in pixels, the board's
// base size and its growth per stage level, the highest stage level, and the rule between a
// cell and the world position of its centre.
#pragma once

#include <cmath>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace quillavo {

// One board cell is a 16 pixel picture, 0.3 world units across.
inline constexpr int kCellPixels = 16;
inline constexpr float kCellSize = 0.3f;
inline constexpr float kWorldPerPixel = kCellSize / kCellPixels;  // one picture pixel
static_assert(engine::kPixelsPerUnit == static_cast<float>(kCellPixels) / kCellSize,
              "a cell's picture must fill the cell at the engine's pixels per unit");

// The board at stage level 0 is 20 x 20 cells and grows by 3 each way per level.
inline constexpr int kBoardBaseWidth = 20;
inline constexpr int kBoardBaseHeight = 20;
inline constexpr int kBoardGrowthPerStage = 3;
inline constexpr int kHighestStage = 15;  // the hardest stage level a player can choose
inline constexpr int kLargestBoardWidth = kBoardBaseWidth + kBoardGrowthPerStage * kHighestStage;
inline constexpr int kLargestBoardHeight =
    kBoardBaseHeight + kBoardGrowthPerStage * kHighestStage;

// Cell c's centre lies one cell further from the origin than c cells: cell 0 at 0.3.
constexpr float CellCoordinate(int c) {
  return kCellSize * static_cast<float>(c) + kCellSize;
}
// The world position of cell (x, y)'s centre, at depth z.
constexpr engine::Vector3 CellPosition(int x, int y, float z = 0) {
  return {CellCoordinate(x), CellCoordinate(y), z};
}
// The cell whose centre is nearest to a world coordinate (the inverse of CellCoordinate).
inline int CellOfCoordinate(float v) {
  return static_cast<int>(std::lround(v / kCellSize - 1));
}

}  // namespace quillavo
