// MapManager: the dungeon board of a run. Owns the grid of pooled cells, the list of the
// dungeon's cells (rooms), the markers and loose pickups, and the hero's path; generates each
// level's layout (roads, crates, mines, start, door, cross), opens cells on the hero's behalf,
// finds paths, sets off blasts, breaks crates and places enemies, markers and pickups.
#pragma once

#include <cstdint>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/BoardHero.h"
#include "board/BoardRun.h"
#include "board/PathFinder.h"
#include "board/TileGrid.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Template.h"

namespace quillavo {

class Tile;

class MapManager : public engine::Component {
 public:
  static engine::Ref<MapManager> instance;

  // Enough tries for a random placement before the qualifying cells are scanned instead.
  static constexpr int kPlacementTries = 10000;

  // ---- board ----
  int width = 20;  // scene value; + 3 x SaveManager.level when the scene starts
  int height = 20;
  int temp = 0;  // index into rooms of the cell last drawn by a placement loop
  float spriteSizeX = kCellSize;
  float spriteSizeY = kCellSize;
  // The grid, cell (x, y) at x + y * width. Use GetTile for bounds-checked access.
  std::vector<engine::Ref<Tile>> tiles;
  // Every cell with room set, in generation order; crates broken by blasts are appended.
  std::vector<engine::Ref<Tile>> rooms;
  // Flags, cat flags and timed bombs lying on the board, in placement order.
  std::vector<engine::Ref<engine::GameObject>> flags;
  // Pickups removed when the level ends.
  std::vector<engine::Ref<engine::GameObject>> tempItem;
  int enemyAmount = 0;
  // The hero's current route: first step first, the target last.
  std::vector<engine::Ref<Tile>> path;
  engine::Vector3 clearPosition;
  // Headings of the latest walk request (set by the run controller's touch handling).
  bool gowidth = false;
  bool goheigh = false;

  // ---- scene references ----
  engine::Ref<engine::GameObject> stageClear;  // the door figure
  engine::Ref<engine::GameObject> cross;       // the holy-cross figure, with a child "Ray"
  engine::Ref<engine::GameObject> white, black, calico, gray, tabby;  // the hero's coats
  engine::TemplateRef ghost, MoveBomb;
  engine::TemplateRef flag, fakeflag, bombTimer;
  engine::TemplateRef explosion, maxHpUp, fakeflagItem, bomb, showAllMine;
  engine::Ref<engine::GameObject> GhostDesc, BombManDesc, DieDesc, findAllFlag;
  // The hero and the run the board is played by, set by the scene's builder. Without them the
  // board builds and blasts alone: nobody stands on it and nothing is counted.
  engine::Ref<BoardHero> hero;
  engine::Ref<BoardRun> run;

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- grid access ----
  // The cell at (x, y); null off the board.
  Tile* GetTile(int x, int y) const;
  // The grid as a flat view for searches; valid until the next StartAGame.
  TileGrid Grid() const {
    return {cells_.data(), width, height, objects_.data(),
            walk_.size() == cells_.size() ? walk_.data() : nullptr};
  }
  // A cell's new walking bits, from the cell (Tile::RefreshWalk).
  void SetWalk(int index, std::uint8_t bits) {
    if (index >= 0 && static_cast<std::size_t>(index) < walk_.size())
      walk_[static_cast<std::size_t>(index)] = bits;
  }

  // ---- layout generation ----
  void StartAGame();
  void MapInit();
  void NewMap();
  void GenerateMap();
  void MakeRoadRight(int x, int y);
  void MakeRoadLeft(int x, int y);
  void MakeRoadUp(int x, int y);
  void MakeRoadDown(int x, int y);
  void MakeRoom();
  void SetPlayerStartPlace(Tile* tile);
  void SetPlayerStartPlace(int row, int col);
  void AdjacentCount(int row, int col);
  void SetLoadSprite(int row, int col);
  void DestroyAllEnemies();
  void DestroyAllItems();

  // ---- discovery and mine checks ----
  bool CheckMine(int row, int col) const;
  void Discover(int row, int col);
  bool TilesOpenStatus(int row, int col) const;
  Tile* PlayerTilePlace() const;
  void GoObjectBack();

  // ---- path finding (the hero's) ----
  // On success replaces path; on failure leaves it as it was.
  void FindPath(Tile* start, Tile* target);
  // The plain list search with the same result, kept as the reference.
  void FindPathLinear(Tile* start, Tile* target);
  void RetracePath(Tile* start, Tile* end);
  std::vector<Tile*> GetNeighbours(Tile* node) const;
  static int GetDistance(const Tile& nodeA, const Tile& nodeB);

  // ---- blasts and crates ----
  // A mine set off on the board.
  void BoomABomb(int x, int y, bool isPlayer);
  // A bomb's blast; num > 0 always leaves a pickup.
  void BoomABomb(int x, int y, bool isPlayer, int num);
  void CrashABox(int x, int y, engine::GameObject* obj);

  // ---- enemies, markers and pickups ----
  void SetEnemy();
  // num 0 a flag, 1 a cat flag, 2 a timed bomb; anything else does nothing.
  void AddItem(int row, int col, int num);
  void ChangeItemValue();
  void RemoveFromFlagsList(engine::GameObject* obj);
  void RemoveFromTempItemList(engine::GameObject* obj);
  void AddObjToItemList(engine::GameObject* obj);

  // The enemy number of a run level.
  static int EnemyAmountFor(int level);

  // ---- used by the cells ----
  // A cell going away takes itself out of the flat view.
  void ForgetTile(const Tile* tile);

 private:
  // width and height grow by 3 x the stage level once, when the scene first builds a board.
  void ApplySceneSize();
  // Runs the road walks from (x, y), one after the other, and marks their cells as room.
  void WalkRoads(const int* directions, int count, int x, int y);
  // Start place steps 2 and 3 (the cell and its orthogonal floor neighbours), and step 5.
  void OpenStartArea(Tile& cell);
  void PutHeroOn(Tile& cell);
  void BlastCore(int x, int y, bool isPlayer);
  void LeavePickup(int x, int y, int r, bool intoTempItem);
  engine::GameObject* MakeAt(const engine::TemplateRef& t, engine::Vector3 position);
  // A random entry of rooms in [lo, hi] that passes `ok`: kPlacementTries draws, then a draw
  // among all qualifying entries; -1 when none qualifies.
  template <class Pred>
  int DrawRoom(int lo, int hi, Pred ok);
  // Hides the cells of an earlier build and empties rooms.
  void ReleaseCells();

  bool sized_ = false;
  std::vector<Tile*> cells_;                  // the grid as raw cells, x + y * width
  std::vector<engine::GameObject*> objects_;  // their objects, in the same order
  // Each cell's walking bits (Tile::WalkBits), kept current by the cells themselves.
  std::vector<std::uint8_t> walk_;
  std::vector<std::uint8_t> roomMask_;  // road walk scratch, reused
  std::vector<int> marked_;             // road walk scratch, reused
  std::vector<int> qualifying_;         // placement scratch, reused
  PathFinder finder_;
};

}  // namespace quillavo
