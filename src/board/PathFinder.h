// PathFinder: the A* search over board cells with octile costs (10 straight, 14 diagonal),
// for the hero and for every kind of enemy. FindPath keeps its open list in buckets by f, each a binary heap,
// its search state in flat per-cell arrays, and takes exactly the node the plain list search
// takes (smallest f, then smallest h, then earliest appended). FindPathLinear is that plain
// search, written as the game's rules state it, kept as the reference.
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
    Hero = 0,   // candidates not tagged "Box"; skips unopened, closed, isEnemy, isFlagged
    Enemy = 1   // skips missing, "Box", unopened, closed, isCross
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
  static constexpr int kChunkShift = 3;  // cells are read 16 of a row at a time
  void Prepare(const TileGrid& grid);
  void ReadChunk(const TileGrid& grid, Rules rules, int row, int chunk);
  void OpenPush(int cell, int f);
  bool OpenRemove(int cell);
  void GroupPush(int h, int seq);
  void Load();
  void Unload();
  bool OpenPop(int& seq);
  void OpenClear();

  std::uint32_t search_ = 0;
  // Over the board with a one-cell frame: 2 x search_ once reached in this search, + 1 closed.
  std::vector<std::uint32_t> mark_;
  std::vector<std::uint32_t> chunkStamp_;  // == search_: walkable_ holds the run's state
  std::vector<std::uint8_t> walkable_;
  int chunksPerRow_ = 0;
  std::vector<int> g_;
  std::vector<int> h_;
  std::vector<int> parent_;
  std::vector<int> bySeq_;             // open-list append order -> cell
  std::vector<int> seqOf_;             // cell -> its open-list append order
  std::vector<int> bucketOf_;          // cell -> its later bucket (-1: in the heap)
  std::vector<int> slotOf_;            // cell -> its place in that bucket
  // The open list: one bucket per f (from the start's f), each (h, append order) packed;
  // the bucket taken from is spread over groups by h (heaps of append orders).
  std::vector<std::vector<std::uint64_t>> buckets_;
  std::vector<int> touched_;  // buckets holding entries
  int cursor_ = 0;            // the bucket taken from
  std::vector<std::vector<int>> groups_;
  std::vector<std::uint64_t> groupBits_;  // a bit per group holding entries
  int groupLow_ = 0;                       // no bits below this word
  int grouped_ = 0;                        // entries in the groups
  int fBase_ = 0;
  std::vector<Tile*> route_;
  int expanded_ = 0;
};

}  // namespace quillavo
