// EnemyMove: a ghost, a walking bomb or a pumpkin on the dungeon board. Once woken it walks
// cell by cell over opened cells towards the hero, or towards a flag that lures it, along
// routes of its own search; it sets off flagged mines it steps on, and a walking bomb blows up.
#pragma once

#include <vector>

#include "board/CellWalker.h"
#include "board/PathFinder.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "presentation/Fade.h"

namespace engine {
class GameObject;
}

namespace quillavo {

class Tile;
class BoardHero;
class BoardRun;

class EnemyMove : public engine::Component, public CellWalker, public FadeSubject {
 public:
  enum class EnemyType : int { ghost = 0, moveBomb = 1, pumpkin = 2 };

  // The enemy's cell: row = x, col = y. Set when placed and on every arrival at a cell.
  int row = 0;
  int col = 0;
  EnemyType type = EnemyType::ghost;
  // World units per second along each axis.
  float spd = 0.5f;
  // The current route; its first entry is the cell being walked to.
  std::vector<engine::Ref<Tile>> path;
  // Copies of the board's grid (flat, x + y * width) and size, taken when a movement
  // sequence starts.
  std::vector<engine::Ref<Tile>> tiles;
  int width = 0;
  int height = 0;
  engine::Ref<Fade> fade;
  bool appear = false;
  bool targetFlag = false;
  engine::Ref<engine::GameObject> targetobj;
  // Not woken yet.
  bool moveOn = true;
  // A movement sequence may start.
  bool readyToMove = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Wakes the enemy once.
  void StartBehavior();
  // The movement sequence "MoveEnemy".
  engine::Sequence MoveEnemy();
  // Waits while the hero is next to the enemy, then lets it chase again.
  void NextBehavior();
  // The hero stands on the enemy's cell or one of the eight around it.
  bool IsEnemyInSight() const;
  // Sets the animator's bool "boom": the walking bomb's explosion animation.
  void SetAniToExplosion();
  // The end of the walking bomb's explosion: hurts a hero on its cell, blasts the cell, and
  // the enemy is gone.
  void MoveBombExplosion();
  int GetTypeOfEnemy() const { return static_cast<int>(type); }
  // Placed by the board: its cell.
  void PlacedOn(int cellRow, int cellCol) override {
    row = cellRow;
    col = cellCol;
  }
  // A ghost fades in gradually, a walking bomb at once, a pumpkin not at all.
  Entrance FadeEntrance() const override;
  // Shown and not fully transparent (what the state report calls "visible").
  bool IsVisible() const;

  // The enemy's search over its copy of the board (the board's path finder with the rules of
  // its type): on success replaces `path`, on failure leaves it as it was.
  void FindPath(Tile* start, Tile* target);
  // Rebuilds `path` from the cells' parent links.
  void RetracePath(Tile* start, Tile* end);
  std::vector<Tile*> GetNeighbours(Tile* node) const;
  static int GetDistance(const Tile& nodeA, const Tile& nodeB);
  PathFinder::Rules SearchRules() const;

  // The cell of the enemy's copy of the grid; null off the board.
  Tile* GridTile(int x, int y) const;
  // The hero and the run of the board the enemy walks; null when the board stands alone.
  static BoardHero* Hero();
  static BoardRun* Run();

 private:
  void CopyBoard();
  TileGrid Grid() const {
    TileGrid grid;
    grid.cells = grid_.data();
    grid.objects = objects_.size() == grid_.size() ? objects_.data() : nullptr;
    grid.width = width;
    grid.height = height;
    return grid;
  }
  // Removes the flags lying on cell c from the board's list.
  void RemoveFlagsOn(const Tile& c);
  // Chooses the goal among the hero and the board's flags (arrival, branches 3 and 4).
  Tile* ChooseGoal(bool anyNearest);
  Tile* HeroTile() const;

  // A raw view of `tiles` for the search (the cells live for the whole scene).
  std::vector<Tile*> grid_;
  std::vector<engine::GameObject*> objects_;  // the cells' objects, when the board offers them
  PathFinder finder_;

  // The last search that found no route: the region it could reach and the closed cells at its
  // edge. While start and target stay and none of those cells opens, the same search fails
  // again, so it is not repeated every frame (the result is the same: no route).
  bool StillNoRoute(const Tile* start, const Tile* target) const;
  void RememberNoRoute(Tile* start, Tile* target);
  struct NoRoute {
    bool valid = false;
    const Tile* start = nullptr;
    const Tile* target = nullptr;
    std::vector<Tile*> edge;
  } noRoute_;
  std::vector<unsigned char> marks_;
  std::vector<Tile*> scratch_;
};

}  // namespace quillavo
