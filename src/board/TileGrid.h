// TileGrid: a read-only view of the board's cells as a flat width x height array (cell (x, y)
// at x + y * width), for searches that must not pay for a handle check per cell.
#pragma once

#include <cstdint>

namespace engine {
class GameObject;
}

namespace quillavo {

class Tile;

struct TileGrid {
  Tile* const* cells = nullptr;
  int width = 0;
  int height = 0;
  // The cells' objects in the same order, or null: lets a search fetch a cell's tag without
  // first reading the cell.
  engine::GameObject* const* objects = nullptr;
  // The cells' walking bits in the same order (Tile::kHeroWalks, Tile::kEnemyWalks), or null:
  // kept by the board so that a search reads one byte per cell instead of the cell.
  const std::uint8_t* walk = nullptr;

  bool Contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
  // The cell at (x, y); null off the board.
  Tile* At(int x, int y) const { return Contains(x, y) ? cells[x + y * width] : nullptr; }
  int size() const { return width * height; }
};

}  // namespace quillavo
