// CellWalker: a piece that the board puts on one of its cells and that then walks the board on
// its own (the enemies). The board places it and tells it its cell; a timed bomb knows a
// walker that runs into it by this.
#pragma once

namespace quillavo {

class CellWalker {
 public:
  virtual ~CellWalker() = default;
  // Placed by the board on cell (row, col): row = x, col = y.
  virtual void PlacedOn(int row, int col) = 0;
};

}  // namespace quillavo
