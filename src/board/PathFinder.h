// PathFinder: the A* search over board cells with octile costs (10 straight, 14 diagonal),
// for the hero and for every kind of enemy. FindPath keeps its open list in buckets by f (f
// never falls from one taken node to the next), the bucket in use split by h, and its search
// state in flat per-cell arrays; it takes exactly the node the plain list search takes
// (smallest f, then smallest h, then earliest appended). FindPathLinear is that plain search,
// written as the game's rules state it, kept as the reference.
#pragma once

#include <cstdint>
#include <vector>

#include "board/TileGrid.h"
#include "engine/Object.h"

namespace quillavo {

class Tile;

class PathFinder {
 public:
  // Which offsets around a cell are candidates (x offset outer, y offset inner, -1..1).
  enum class Neighbours : int {
    Eight = 0,  // all eight (hero, ghost)
    Four = 1,   // (-1,0), (0,-1), (0,1), (1,0) only (moving bomb)
    Nine = 2    // all nine, the cell itself included (pumpkin)
  };
  // Whose walking rules apply.
  enum class Walker : int {
    Hero = 0,  // candidates not tagged "Box"; skips unopened, closed, isEnemy, isFlagged
    Enemy = 1  // skips missing, "Box", unopened, closed, isCross
  };
  struct Rules {
    Neighbours neighbours = Neighbours::Eight;
    Walker walker = Walker::Hero;
  };
  static constexpr Rules HeroRules() { return {Neighbours::Eight, Walker::Hero}; }
  static constexpr Rules GhostRules() { return {Neighbours::Eight, Walker::Enemy}; }
  static constexpr Rules MoveBombRules() { return {Neighbours::Four, Walker::Enemy}; }
  static constexpr Rules PumpkinRules() { return {Neighbours::Nine, Walker::Enemy}; }

  // Searches from start to target. On success replaces `path` with the route (first step
  // first, target last, start left out; empty when start is target) and returns true; on
  // failure leaves `path` untouched and returns false. Touches no field of the cells.
  bool FindPath(const TileGrid& grid, Tile* start, Tile* target, Rules rules,
                std::vector<engine::Ref<Tile>>& path);

  // The plain search: open and closed lists searched linearly, costs and parents kept on the
  // cells (gCost, hCost, parent), route rebuilt by RetracePath. Same contract as FindPath.
  static bool FindPathLinear(const TileGrid& grid, Tile* start, Tile* target, Rules rules,
                             std::vector<engine::Ref<Tile>>& path);
  // Rebuilds `path` from the cells' parent links, from end back to start (start left out).
  static void RetracePath(Tile* start, Tile* end, std::vector<engine::Ref<Tile>>& path);

  // Octile distance in tenths of a cell.
  static int GetDistance(const Tile& a, const Tile& b);
  static int GetDistance(int ax, int ay, int bx, int by);
  // The candidate cells around `node` in the fixed order (hero: not tagged "Box").
  static void GetNeighbours(const TileGrid& grid, const Tile& node, Rules rules,
                            std::vector<Tile*>& out);
  // The walking test on a candidate, the closed-list test aside.
  static bool Walkable(const Tile* cell, Walker walker);

  // Cells taken from the open list by the last FindPath (for tests and measurement).
  int expanded() const { return expanded_; }

 private:
  static constexpr int kRunShift = 3;  // cells are read 8 of a row at a time
  struct Node {
    int g = 0, h = 0;
    int parent = -1;  // framed index
    int seq = 0;      // open-list append order
  };
  void Prepare(const TileGrid& grid);
  void ReadRun(const TileGrid& grid, Rules rules, int row, int px);
  void OpenPush(int cell, int f);
  bool OpenPop(int& seq);
  void OpenClear();
  int NewEntry(int h, int seq);
  void ChainLink(int b, int e);
  void GroupLink(int e);
  void Load();
  void Unload();

  std::uint32_t search_ = 0;
  // Over the board with a one-cell frame: the search number << 2, and free / open / closed /
  // blocked in the low two bits.
  std::vector<std::uint32_t> state_;
  std::vector<Node> nodes_;
  std::vector<int> bySeq_;  // open-list append order -> framed index
  // The open list: one bucket per f (from the start's f), a chain of entries each; the bucket
  // taken from is relinked into groups by h.
  struct Entry {
    int h, seq, next;
  };
  std::vector<Entry> entries_;
  std::vector<int> heads_;    // bucket -> its first entry, -1 when empty
  std::vector<int> touched_;  // buckets holding entries
  int cursor_ = 0;            // the bucket taken from
  int fBase_ = 0;
  std::vector<int> groupHeads_;           // h -> its group's first entry, -1 when empty
  std::vector<std::uint64_t> groupBits_;  // a bit per group holding entries
  int groupLow_ = 0;                      // no bits below this word
  int grouped_ = 0;                       // entries in the groups
  std::vector<Tile*> route_;
  int expanded_ = 0;
};

}  // namespace quillavo
