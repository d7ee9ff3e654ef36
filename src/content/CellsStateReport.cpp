// The board's cells packed into numbers for the driver's state report.
#include "content/CellsStateReport.h"

#include "board/MapManager.h"
#include "board/Numbers.h"
#include "board/Tile.h"

namespace quillavo {

namespace {

// A count in four bits; one that no cell can hold reads as 15.
int Nibble(int value) {
  return value >= 0 && value < 15 ? value : 15;
}

}  // namespace

nlohmann::ordered_json CellsState() {
  MapManager* map = MapManager::instance.get();
  if (!map) return nullptr;
  using namespace cellbits;
  nlohmann::ordered_json cells = nlohmann::ordered_json::array();
  for (int y = 0; y < map->height; ++y)
    for (int x = 0; x < map->width; ++x) {
      Tile* t = map->GetTile(x, y);
      if (!t) {
        cells.push_back(-1);
        continue;
      }
      Numbers* numbers = t->numbers.get();
      int bits = (t->room ? kRoom : 0) | (t->isMine ? kMine : 0) | (t->isOpened ? kOpened : 0) |
                 (t->isFlagged ? kFlagged : 0) | (t->gameObject().tag == "Box" ? kBox : 0) |
                 (t->isCross ? kCross : 0) | (t->isClearDoor ? kClearDoor : 0) |
                 (t->isPlayer ? kPlayer : 0) | (t->dig ? kDig : 0);
      const int overlay = numbers ? numbers->overlay() : 10;
      bits |= Nibble(t->adjacentMine) << kAdjacentShift;
      bits |= Nibble(overlay) << kOverlayShift;
      cells.push_back(bits);
    }
  return {{"width", map->width}, {"height", map->height}, {"cells", std::move(cells)}};
}

}  // namespace quillavo
