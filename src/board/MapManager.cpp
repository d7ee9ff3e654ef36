// MapManager: the board's grid, layout generation, discovery, path finding, blasts and crates,
// and the placement of enemies, markers and pickups.
#include "board/MapManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/AudioManager.h"
#include "app/SaveManager.h"
#include "board/BombTimer.h"
#include "board/CellWalker.h"
#include "board/RoadWalker.h"
#include "board/Tile.h"
#include "board/XY.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "presentation/CamShake.h"
#include "presentation/ObjectPooler.h"

namespace quillavo {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

Ref<MapManager> MapManager::instance;

namespace {

constexpr const char* kRoomPool = "room";
constexpr const char* kExplosionPool = "explosion";
// In cells of 0.3 this reaches just past four: a blast four cells away (1.2) shakes the camera,
// one five cells away (1.5) does not.
constexpr float kShakeDistance = 1.3f;
constexpr float kEnemyDistance = 3.0f;
// Distances between cell positions carry float rounding: ten cells apart is 3.0, not more.
constexpr float kDistanceSlack = 1e-4f;
constexpr float kCrossChance = 0.5f;
constexpr float kMarkerDepth = -1.5f;
constexpr float kEnemyDepth = -1.0f;
constexpr float kHeroDepth = -5.0f;
constexpr float kCameraDepth = -10.0f;

// Without a save manager the stage is 0, which adds no growth to the board.
int Stage() {
  return SaveManager::instance ? SaveManager::instance->level : 0;
}

// Depth is left out on purpose: the hero is put at -5 and the cells lie at 0, so a full distance
// would exceed both the shake and the enemy limit everywhere.
float PlanarDistance(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

// Removes the first entry that is `obj`.
void RemoveFirst(std::vector<Ref<GameObject>>& list, GameObject* obj) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    // Without the test on `obj`, a null argument would match an entry whose own reference gives
    // null and erase it.
    if (it->get() == obj && obj) {
      list.erase(it);
      return;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void MapManager::Awake() {
  // A second manager removes its own object and leaves the slot to the first, so `instance` does
  // not change hands while a board is in play.
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  path.clear();
}

void MapManager::Start() {
  StartAGame();
}

void MapManager::OnDestroy() {
  // Only the manager that holds the slot empties it; a duplicate that Awake turned away must not
  // cut off the one in use.
  if (instance.get() == this) instance.Reset();
  cells_.clear();
  objects_.clear();
  walk_.clear();
}

void MapManager::ApplySceneSize() {
  // Growth is added to the current size, so it may run only once although StartAGame can run
  // again. A width of 20 at stage 2 becomes 26; a second pass would make it 32.
  if (sized_) return;
  sized_ = true;
  width += kBoardGrowthPerStage * Stage();
  height += kBoardGrowthPerStage * Stage();
}

// ---------------------------------------------------------------- grid access

Tile* MapManager::GetTile(int x, int y) const {
  // The bounds are tested on x and y, not on the index alone: at width 20, (-1, 1) would give
  // entry 19, which belongs to cell (19, 0).
  if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  const std::size_t i = static_cast<std::size_t>(x + y * width);
  // The size test covers calls made while the grid is empty, before the first build or after
  // OnDestroy has cleared it.
  return i < cells_.size() ? cells_[i] : nullptr;
}

void MapManager::ForgetTile(const Tile* tile) {
  if (!tile) return;
  const int i = tile->x + tile->y * width;
  // The entry is cleared only if it still holds this very tile, so a tile that has been replaced,
  // or whose x and y are out of date, cannot wipe another tile's place.
  if (i >= 0 && i < static_cast<int>(cells_.size()) && cells_[i] == tile) {
    cells_[i] = nullptr;
    objects_[i] = nullptr;
    SetWalk(i, 0);
  }
}

// ---------------------------------------------------------------- layout generation

void MapManager::StartAGame() {
  // The size must be final before the arrays below are sized from it and before any x + y * width
  // index is computed.
  ApplySceneSize();
  spriteSizeX = kCellSize;
  spriteSizeY = kCellSize;
  // A build before this one (the scene's own start, then the start control) gives its cells
  // back to the pool, so the board never shows two sets of cells.
  ReleaseCells();
  tiles.assign(static_cast<std::size_t>(width * height), nullptr);
  cells_.assign(static_cast<std::size_t>(width * height), nullptr);
  objects_.assign(static_cast<std::size_t>(width * height), nullptr);
  walk_.assign(static_cast<std::size_t>(width * height), 0);
  MapInit();
  GenerateMap();
  if (BoardRun* r = run.get()) r->BoardReady();
}

void MapManager::ReleaseCells() {
  for (Tile* cell : cells_) {
    if (!cell) continue;
    // Undoes the binding made in MapInit, so a cell waiting in the pool is no longer tied to an
    // index of this board.
    cell->BindWalk(nullptr, -1);
    cell->gameObject().SetActive(false);
  }
  std::fill(walk_.begin(), walk_.end(), 0);
  rooms.clear();
}

void MapManager::MapInit() {
  ObjectPooler* pooler = ObjectPooler::instance.get();
  // StartAGame has already sized these arrays; the checks make MapInit hold up when it is called
  // by itself or after a change of size.
  if (tiles.size() != static_cast<std::size_t>(width * height))
    tiles.assign(static_cast<std::size_t>(width * height), nullptr);
  if (cells_.size() != tiles.size()) cells_.assign(tiles.size(), nullptr);
  if (objects_.size() != tiles.size()) objects_.assign(tiles.size(), nullptr);
  if (walk_.size() != tiles.size()) walk_.assign(tiles.size(), 0);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      // A missing pooler, or a pool object without a Tile, leaves a null entry in the grid, which
      // is why the loops over the cells test each one.
      GameObject* object =
          pooler ? pooler->GetSpawnFromPool(
                       kRoomPool, Vector3{kCellSize * x + spriteSizeX, spriteSizeY + kCellSize * y, 0})
                 : nullptr;
      Tile* cell = object ? object->GetComponent<Tile>() : nullptr;
      const std::size_t i = static_cast<std::size_t>(x + y * width);
      tiles[i] = cell;
      cells_[i] = cell;
      objects_[i] = cell ? &cell->gameObject() : nullptr;
      if (!cell) continue;
      cell->x = x;
      cell->y = y;
      cell->BindWalk(this, static_cast<int>(i));
    }
  }
}

void MapManager::NewMap() {
  // The same cells are reused, not fetched again. `rooms` has to be emptied before GenerateMap
  // because MakeRoom only appends to it, and SetEnemy has to come after, since it draws from the
  // new rooms and measures from the hero's new place. The old enemies go first, because their
  // removal works by tag and would take the new ones too.
  DestroyAllEnemies();
  DestroyAllItems();
  for (Tile* cell : cells_)
    if (cell) cell->Init();
  rooms.clear();
  GenerateMap();
  SetEnemy();
  if (BoardHero* h = hero.get()) h->Rest();
  if (BoardRun* r = run.get()) r->LevelReady();
}

void MapManager::WalkRoads(const int* directions, int count, int x, int y) {
  const std::size_t n = cells_.size();
  roomMask_.assign(n, 0);
  // The walker digs in this plain copy of the room flags, not in the tiles; the cells it reports
  // in `marked_` are written back afterwards.
  for (std::size_t i = 0; i < n; ++i) roomMask_[i] = cells_[i] && cells_[i]->room ? 1 : 0;
  marked_.clear();
  RoadWalker walker(roomMask_, width, height, engine::Engine::Get().rules());
  walker.marked = &marked_;
  for (int k = 0; k < count; ++k)
    walker.Walk(static_cast<RoadWalker::Direction>(directions[k]), x, y);
  for (int i : marked_) {
    Tile* cell = cells_[static_cast<std::size_t>(i)];
    if (!cell) continue;
    cell->room = true;
    // Undoes the index x + y * width: at width 20, entry 43 is cell (3, 2).
    cell->x = i % width;
    cell->y = i / width;
  }
}

void MapManager::MakeRoadRight(int x, int y) {
  const int d[] = {static_cast<int>(RoadWalker::Direction::Right)};
  WalkRoads(d, 1, x, y);
}
void MapManager::MakeRoadLeft(int x, int y) {
  const int d[] = {static_cast<int>(RoadWalker::Direction::Left)};
  WalkRoads(d, 1, x, y);
}
void MapManager::MakeRoadUp(int x, int y) {
  const int d[] = {static_cast<int>(RoadWalker::Direction::Up)};
  WalkRoads(d, 1, x, y);
}
void MapManager::MakeRoadDown(int x, int y) {
  const int d[] = {static_cast<int>(RoadWalker::Direction::Down)};
  WalkRoads(d, 1, x, y);
}

// Draws an index into `rooms` between lo and hi, both included, whose cell passes `ok`, or gives
// -1 when there is none. The range is cut to the list first, so callers may pass n - 2 on a short
// list: with one room that is -1 and the answer is -1.
template <class Pred>
int MapManager::DrawRoom(int lo, int hi, Pred ok) {
  const int n = static_cast<int>(rooms.size());
  hi = std::min(hi, n - 1);
  lo = std::max(lo, 0);
  if (hi < lo) return -1;
  engine::Random& random = engine::Engine::Get().rules();
  // Random tries come first because they usually avoid testing the whole range; their number is
  // bounded, so a condition that no cell meets cannot hang the game.
  for (int tries = 0; tries < kPlacementTries; ++tries) {
    const int i = random.Int(lo, hi);
    Tile* cell = rooms[static_cast<std::size_t>(i)].get();
    if (cell && ok(*cell)) return i;
  }
  // No luck in all those draws: choose among the cells that qualify, if any does.
  qualifying_.clear();
  for (int i = lo; i <= hi; ++i) {
    Tile* cell = rooms[static_cast<std::size_t>(i)].get();
    if (cell && ok(*cell)) qualifying_.push_back(i);
  }
  if (qualifying_.empty()) return -1;
  return qualifying_[static_cast<std::size_t>(
      random.Int(0, static_cast<int>(qualifying_.size()) - 1))];
}

void MapManager::GenerateMap() {
  // The steps depend on each other. `rooms` is filled in step 2 and drawn from in steps 3, 6 and
  // 7; the hero's place from step 3 is used in steps 5, 6 and 8; the mine counts of step 4 are
  // shown in step 5 and tested for the cross in step 7.
  BoardRun* run = this->run.get();
  BoardHero* hero = this->hero.get();
  engine::Random& random = engine::Engine::Get().rules();

  // The figures of the last level leave the board until this level places them.
  GoObjectBack();
  Show(stageClear, false);
  Show(cross, false);

  // 1. Roads from the centre.
  const int cx = width / 2, cy = height / 2;
  const int walks[] = {
      static_cast<int>(RoadWalker::Direction::Right), static_cast<int>(RoadWalker::Direction::Left),
      static_cast<int>(RoadWalker::Direction::Up), static_cast<int>(RoadWalker::Direction::Down)};
  WalkRoads(walks, 4, cx, cy);

  // 2. Cell set-up and scattered crates.
  MakeRoom();

  // 3. Start place: never the first or the last entry, never a crate.
  {
    const int n = static_cast<int>(rooms.size());
    // The wishes are dropped one at a time: first an entry between the two ends, then any entry
    // that is no crate, and at last entry 0 whatever it is. SetPlayerStartPlace turns a crate into
    // floor, so that last choice still gives him somewhere to stand.
    int index = DrawRoom(1, n - 2, [](const Tile& t) { return !t.IsBox(); });
    if (index < 0) index = DrawRoom(0, n - 1, [](const Tile& t) { return !t.IsBox(); });
    if (index < 0 && n > 0) index = 0;
    if (index >= 0) SetPlayerStartPlace(rooms[static_cast<std::size_t>(index)].get());
  }

  // 4. Mine counts.
  for (Tile* cell : cells_)
    if (cell && !cell->IsBox()) AdjacentCount(cell->x, cell->y);

  // 5. Open around the hero and show the counts there.
  if (hero) {
    hero->DiscoverAround();
    SetLoadSprite(hero->Row(), hero->Col());
  }

  // 6. The door.
  {
    const int n = static_cast<int>(rooms.size());
    int index =
        DrawRoom(0, n - 2, [](const Tile& t) { return !t.isMine && !t.IsBox() && !t.isPlayer; });
    // When no plain cell is found, the last entry, mines and crates are let in as well; just the
    // hero's own cell stays barred. If this fails too, the figure stays where GoObjectBack put it.
    if (index < 0) index = DrawRoom(0, n - 1, [](const Tile& t) { return !t.isPlayer; });
    if (index >= 0) {
      temp = index;
      Tile* door = rooms[static_cast<std::size_t>(index)].get();
      door->isClearDoor = true;
      clearPosition = door->WorldPosition();
      if (GameObject* figure = stageClear.get()) {
        Vector3 at = clearPosition;
        // Just x and y are taken from the cell; the figure keeps the depth of -1 that GoObjectBack
        // gave it.
        at.z = figure->transform().position().z;
        figure->transform().SetPosition(at);
      }
    }
  }

  // 7. The holy cross, on half of the levels.
  if (random.Float01() < kCrossChance) {
    const int n = static_cast<int>(rooms.size());
    const int index = DrawRoom(0, n - 2, [](const Tile& t) {
      return !t.isMine && t.adjacentMine == 0 && !t.isBonusRoom && !t.isClearDoor;
    });
    if (index >= 0) {
      temp = index;
      Tile* holy = rooms[static_cast<std::size_t>(index)].get();
      holy->isCross = true;
      if (GameObject* figure = cross.get()) {
        Vector3 at = holy->WorldPosition();
        at.z = figure->transform().position().z;
        figure->transform().SetPosition(at);
        // The cross shows at once only if step 5 has already opened its cell; otherwise Discover
        // or CrashABox shows it at the first opening.
        figure->SetActive(holy->isOpened);
      }
    }
  }

  // 8. The camera over the hero.
  if (hero) {
    engine::Camera* camera = run && run->Camera() ? run->Camera() : engine::Camera::main();
    if (camera) {
      const Vector3 p = hero->Position();
      camera->transform().SetPosition(Vector3{p.x, p.y, kCameraDepth});
    }
  }

  // 9. The run's counters.
  if (run)
    run->FloorCounted(
        static_cast<int>(engine::Engine::Get().FindGameObjectsWithTag(Tile::kFloorTag).size()) - 2);

  // 10. Prices drift.
  ChangeItemValue();
}

void MapManager::MakeRoom() {
  // Fetched once for the thousands of cells (each fetch locks a handle).
  BoardRun* r = run.get();
  const int stage = Stage();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Tile* cell = cells_[static_cast<std::size_t>(x + y * width)];
      if (!cell) continue;
      cell->RoomSet(r, stage);
      // Entries are appended row by row, so `rooms` must be empty on entry; ReleaseCells and
      // NewMap see to that.
      if (cell->room) rooms.emplace_back(cell);
    }
  }
  if (rooms.empty()) return;

  engine::Random& random = engine::Engine::Get().rules();
  // One pass scatters crates beside rooms drawn at random, (i, j) being the offset from the drawn
  // room. Each loop draws its limit afresh at every test, so an offset runs from -1 to at least 1
  // and at most 5. Crates added on the way join `rooms` and can be drawn as the base of later
  // ones.
  auto pass = [&] {
    int i = -1;
    do {
      int j = -1;
      do {
        if (i != 0 || j != 0) {
          const int e = random.Int(0, static_cast<int>(rooms.size()) - 1);
          Tile* t = rooms[static_cast<std::size_t>(e)].get();
          if (t) {
            const int px = t->x + i, py = t->y + j;
            // Keeps crates to the middle of the board and the index below in range. At width 20
            // the one x allowed is 10; at width 26 it is 10 to 16.
            if (px >= 10 && px <= width - 10 && py >= 10 && py <= height - 10) {
              Tile* candidate = cells_[static_cast<std::size_t>(px + py * width)];
              if (candidate && !candidate->room) {
                candidate->room = true;
                rooms.emplace_back(candidate);
              }
            }
          }
        }
        ++j;
      } while (j <= random.Int(1, 5));
      ++i;
    } while (i <= random.Int(1, 5));
  };
  int k = 1;
  pass();
  // There are one to four passes. The limit is drawn anew each time: the second pass comes with a
  // chance of 3 in 5, the third then with 2 in 5 and the fourth with 1 in 5, after which 5 < 5
  // fails.
  while (k + 1 < random.Int(2, 5)) {
    pass();
    ++k;
  }
}

void MapManager::SetPlayerStartPlace(Tile* tile) {
  if (!tile) return;
  if (tile->IsBox()) tile->ChangeTileToNormal();
  OpenStartArea(*tile);
  const int coat = SaveManager::instance ? SaveManager::instance->catNumber : 0;
  // The saved cat number indexes this list, from 0 for white to 4 for tabby. Another number shows
  // none of the figures, and without a save manager it is white.
  const Ref<GameObject>* figures[] = {&white, &black, &calico, &gray, &tabby};
  if (coat >= 0 && coat < 5) Show(*figures[coat], true);
  PutHeroOn(*tile);
}

void MapManager::SetPlayerStartPlace(int row, int col) {
  Tile* cell = GetTile(row, col);
  if (!cell) return;
  // Unlike the overload above, this one neither turns a crate into floor nor shows a cat figure.
  OpenStartArea(*cell);
  PutHeroOn(*cell);
}

void MapManager::OpenStartArea(Tile& cell) {
  const int row = cell.x, col = cell.y;
  cell.SetStartPlace();
  auto open = [&](int nx, int ny, bool inside) {
    if (!inside) return;
    Tile* n = GetTile(nx, ny);
    if (n && !n->IsBox()) n->SetStartPlace();
  };
  // The limits keep neighbours on the outermost ring shut: on a 20 x 20 board a neighbour is
  // opened only when its changed coordinate lies between 1 and 18.
  open(row, col + 1, col + 1 < height - 1);
  open(row, col - 1, col - 1 > 0);
  open(row + 1, col, row + 1 < width - 1);
  open(row - 1, col, row - 1 > 0);
}

void MapManager::PutHeroOn(Tile& cell) {
  // The mark is set even without a hero, because the draws for the door and the enemies read it
  // from the cell.
  cell.isPlayer = true;
  BoardHero* h = hero.get();
  if (!h) return;
  const Vector3 p = cell.WorldPosition();
  h->StandOn(cell.x, cell.y, Vector3{p.x, p.y, kHeroDepth});
}

void MapManager::AdjacentCount(int row, int col) {
  Tile* cell = GetTile(row, col);
  if (!cell) return;
  int count = 0;
  // Looks at the eight cells around, so the count runs from 0 to 8. Cells beyond the edge need no
  // test here, since CheckMine answers false for them.
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j)
      if ((i != 0 || j != 0) && CheckMine(row + i, col + j)) ++count;
  cell->adjacentMine = count;
}

void MapManager::SetLoadSprite(int row, int col) {
  Tile* cell = GetTile(row, col);
  if (!cell) return;
  cell->LoadSprite(cell->adjacentMine);
  const int offsets[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (const auto& o : offsets) {
    Tile* n = GetTile(row + o[0], col + o[1]);
    // A scattered crate is listed as room but never counted: its count is stale, not shown.
    if (n && n->room && !n->IsBox()) n->LoadSprite(n->adjacentMine);
  }
}

void MapManager::DestroyAllEnemies() {
  for (GameObject* enemy : engine::Engine::Get().FindGameObjectsWithTag("Enemy"))
    engine::Destroy(enemy);
}

void MapManager::DestroyAllItems() {
  for (auto& object : flags)
    if (GameObject* o = object.get()) engine::Destroy(o);
  for (auto& object : tempItem)
    if (GameObject* o = object.get()) engine::Destroy(o);
  flags.clear();
  tempItem.clear();
}

// ---------------------------------------------------------------- discovery and mine checks

bool MapManager::CheckMine(int row, int col) const {
  const Tile* cell = GetTile(row, col);
  // A crate counts as no mine even if its cell holds one, so the numbers around it give nothing
  // away while it stands.
  return cell && !cell->IsBox() && cell->isMine;
}

void MapManager::Discover(int row, int col) {
  Tile* cell = GetTile(row, col);
  if (!cell) return;
  if (cell->IsBox()) return;
  if (cell->isMine || cell->isFlagged) return;
  cell->ItemSet();
  cell->LoadSprite(cell->adjacentMine);
  // A cell that is already open still gets ItemSet and its current picture above; only a first
  // opening goes on to show the cross.
  if (cell->isOpened) return;
  if (cell->isCross) Show(cross, true);
  cell->isOpened = true;
}

bool MapManager::TilesOpenStatus(int row, int col) const {
  const Tile* cell = GetTile(row, col);
  return cell && !cell->IsBox() && cell->isOpened && cell->adjacentMine == 0 && !cell->isMine;
}

Tile* MapManager::PlayerTilePlace() const {
  const BoardHero* h = hero.get();
  return h ? GetTile(h->Row(), h->Col()) : nullptr;
}

void MapManager::GoObjectBack() {
  // Off the board, whose first cell centre lies at (0.3, 0.3).
  const Vector3 away{-10, -10, -1};
  if (GameObject* door = stageClear.get()) door->transform().SetPosition(away);
  if (GameObject* holy = cross.get()) holy->transform().SetPosition(away);
}

// ---------------------------------------------------------------- path finding

void MapManager::FindPath(Tile* start, Tile* target) {
  // This search, the linear one and RetracePath all work on the one `path` member, so code that
  // still needs an earlier path must copy it before calling again.
  finder_.FindPath(Grid(), start, target, PathFinder::HeroRules(), path);
}

void MapManager::FindPathLinear(Tile* start, Tile* target) {
  PathFinder::FindPathLinear(Grid(), start, target, PathFinder::HeroRules(), path);
}

void MapManager::RetracePath(Tile* start, Tile* end) {
  PathFinder::RetracePath(start, end, path);
}

std::vector<Tile*> MapManager::GetNeighbours(Tile* node) const {
  std::vector<Tile*> out;
  if (node) PathFinder::GetNeighbours(Grid(), *node, PathFinder::HeroRules(), out);
  return out;
}

int MapManager::GetDistance(const Tile& nodeA, const Tile& nodeB) {
  return PathFinder::GetDistance(nodeA, nodeB);
}

// ---------------------------------------------------------------- blasts and crates

GameObject* MapManager::MakeAt(const engine::TemplateRef& t, Vector3 position) {
  // An unset template makes nothing and gives null, so callers test the result before they use it.
  if (!t) return nullptr;
  return &engine::Instantiate(*t, position);
}

void MapManager::LeavePickup(int x, int y, int r, bool intoTempItem) {
  const engine::TemplateRef* choice = nullptr;
  switch (r) {
    case 0:
      choice = &maxHpUp;
      break;
    case 1:
      choice = &fakeflagItem;
      break;
    case 2:
      choice = &bomb;
      break;
    case 3:
      choice = &showAllMine;
      break;
    // Blasts draw r from 0 to 2 and a broken crate from 0 to 6, so 4, 5 and 6 end here: a crate
    // yields a pickup four times in seven, and the mine map kind comes from crates alone.
    default:
      return;
  }
  GameObject* made = MakeAt(*choice, Tile::CellPosition(x, y));
  if (made && intoTempItem) AddObjToItemList(made);
}

void MapManager::BlastCore(int x, int y, bool isPlayer) {
  // Steps 1 and 2 (the mine and flag cleared, the blast shown) are done by the callers.
  BoardHero* h = hero.get();
  if (h && PlanarDistance(Tile::CellPosition(x, y), h->Position()) < kShakeDistance)
    if (auto* shake = gameObject().GetComponent<CamShake>()) shake->ShakeCam();
  // The caller must have cleared the cell's mine before this recount. It takes in the cell itself
  // and its eight neighbours, and repaints just the opened ones: a neighbour that showed 2 now
  // shows 1.
  for (int o = -1; o <= 1; ++o) {
    for (int i = -1; i <= 1; ++i) {
      Tile* n = GetTile(x + i, y + o);
      if (!n || n->IsBox()) continue;
      AdjacentCount(n->x, n->y);
      if (n->isOpened) n->LoadSprite(n->adjacentMine);
    }
  }
  if (isPlayer && h) h->HurtByMine();
}

void MapManager::BoomABomb(int x, int y, bool isPlayer) {
  Tile* cell = GetTile(x, y);
  if (!cell) return;
  cell->isMine = false;
  cell->isFlagged = false;
  if (ObjectPooler* pooler = ObjectPooler::instance.get())
    pooler->SpawnFromPool(kExplosionPool, cell->WorldPosition());
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(EffectClips::Damage);
  BlastCore(x, y, isPlayer);
  // A mine the hero sets off himself leaves no pickup; any other blast through this overload asks
  // for one.
  if (isPlayer) return;
  LeavePickup(x, y, engine::Engine::Get().rules().Int(0, 2), false);
}

// The blast of timed bombs and crates. It differs from the overload above in using the explosion
// template and the hero's voice instead of the pool and the damage effect, and in leaving a pickup
// only if `num` is above 0 or the cell is a crate.
void MapManager::BoomABomb(int x, int y, bool isPlayer, int num) {
  Tile* cell = GetTile(x, y);
  if (!cell) return;
  cell->isMine = false;
  cell->isFlagged = false;
  MakeAt(explosion, cell->WorldPosition());
  if (BoardHero* h = hero.get()) h->HearBombBlast();
  BlastCore(x, y, isPlayer);
  if (isPlayer) return;
  if (num > 0 || cell->IsBox()) LeavePickup(x, y, engine::Engine::Get().rules().Int(0, 2), false);
}

void MapManager::CrashABox(int x, int y, GameObject* obj) {
  (void)obj;
  Tile* cell = GetTile(x, y);
  if (!cell) return;
  // Opening the cell and turning it into floor must come before the blast, because BlastCore
  // passes over crates and repaints only opened cells.
  cell->isOpened = true;
  cell->ChangeTileToNormal();
  // The cross may stand in a scattered crate; breaking the crate is its first opening.
  if (cell->isCross) Show(cross, true);
  rooms.emplace_back(cell);
  // With 0 on a cell that is now floor, the blast leaves nothing itself; the crate's own draw
  // follows below.
  BoomABomb(x, y, false, 0);
  LeavePickup(x, y, engine::Engine::Get().rules().Int(0, 6), true);
}

// ---------------------------------------------------------------- enemies, markers, pickups

int MapManager::EnemyAmountFor(int level) {
  if (level <= 10) return 0;
  if (level <= 20) return 2;
  if (level <= 30) return 3;
  if (level <= 40) return 4;
  if (level <= 50) return 5;
  return 6;
}

void MapManager::SetEnemy() {
  const BoardRun* r = run.get();
  const int level = r ? r->Level() : 1;
  enemyAmount = EnemyAmountFor(level);
  engine::Random& random = engine::Engine::Get().rules();
  // The ghosts number from one up to the full amount, while walking bombs join at level 20 and
  // come in the full amount. At level 35 the amount is 4, so up to four ghosts and four bombs are
  // placed.
  const int ghosts = enemyAmount > 0 ? random.Int(0, enemyAmount - 1) + 1 : 0;
  const int bombs = level >= 20 ? enemyAmount : 0;
  const BoardHero* h = hero.get();
  const Vector3 heroAt = h ? h->Position() : Vector3{};

  auto place = [&](const engine::TemplateRef& kind) {
    if (!kind) return;
    const int n = static_cast<int>(rooms.size());
    // The chosen cell is not marked as taken, so two enemies may start on the same one. A cell
    // exactly ten cells from the hero is refused.
    const int index = DrawRoom(0, n - 2, [&](const Tile& t) {
      return !t.isMine && !t.isPlayer &&
             PlanarDistance(t.WorldPosition(), heroAt) > kEnemyDistance + kDistanceSlack;
    });
    if (index < 0) return;  // no cell far enough from the hero: one enemy fewer
    temp = index;
    Tile* cell = rooms[static_cast<std::size_t>(index)].get();
    const Vector3 p = cell->WorldPosition();
    GameObject& enemy = engine::Instantiate(*kind, Vector3{p.x, p.y, kEnemyDepth});
    if (auto* walker = enemy.GetComponent<CellWalker>()) walker->PlacedOn(cell->x, cell->y);
  };
  for (int k = 0; k < ghosts; ++k) place(ghost);
  for (int k = 0; k < bombs; ++k) place(MoveBomb);
}

void MapManager::AddItem(int row, int col, int num) {
  const Vector3 p = Tile::CellPosition(row, col);
  const Vector3 at{p.x, p.y, kMarkerDepth};
  if (num == 0 || num == 1) {
    GameObject* made = MakeAt(num == 0 ? flag : fakeflag, at);
    // The cell is flagged for the real and the fake flag alike, even if no marker object could be
    // made, and Discover then leaves it shut. A timed bomb does not set this.
    if (Tile* cell = GetTile(row, col)) cell->isFlagged = true;
    if (!made) return;
    if (auto* xy = made->GetComponent<XY>()) {
      xy->x = row;
      xy->y = col;
    }
    flags.emplace_back(made);
  } else if (num == 2) {
    GameObject* made = MakeAt(bombTimer, at);
    if (!made) return;
    if (auto* timer = made->GetComponent<BombTimer>()) {
      timer->x = row;
      timer->y = col;
      // The fuse starts only after the bomb knows its cell, since the blast is aimed by x and y;
      // Awake does not start it.
      timer->StartFuse();
    }
    // Timed bombs share the list with the flags, so DestroyAllItems also clears those that have
    // not gone off when a new level begins.
    flags.emplace_back(made);
  }
}

void MapManager::ChangeItemValue() {
  BoardRun* r = run.get();
  if (!r) return;
  engine::Random& random = engine::Engine::Get().rules();
  r->ForEachPrice([&](int& price, int base) {
    const int d = random.Int(0, 9);
    // Each price moves by one, leaning back to its base: above it, 4 draws in 10 raise it and 6
    // lower it; at or below it, the odds are reversed. With base 10, a price of 12 becomes 11 six
    // times in ten.
    if (price > base)
      price += d <= 3 ? 1 : -1;
    else
      price += d <= 3 ? -1 : 1;
  });
  // A second visit keeps prices from becoming free: one that fell from 1 to 0 is put back to 1.
  r->ForEachPrice([](int& price, int) {
    if (price <= 0) price = 1;
  });
}

void MapManager::RemoveFromFlagsList(GameObject* obj) {
  // Just the list entry goes; the object itself is for the caller to destroy, as BombTimer does
  // right after.
  RemoveFirst(flags, obj);
}

void MapManager::RemoveFromTempItemList(GameObject* obj) {
  RemoveFirst(tempItem, obj);
}

void MapManager::AddObjToItemList(GameObject* obj) {
  // Listed objects are destroyed by DestroyAllItems when the next level is laid out; null is
  // ignored.
  if (obj) tempItem.emplace_back(obj);
}

}  // namespace quillavo
