// PathFinder: the A* search over board cells with octile costs (10 straight, 14 diagonal),
// for the hero and for every kind of enemy. FindPath keeps its open list in buckets by f (f
// never falls from one taken node to the next), the bucket in use sorted by h, and its search
// state in flat per-cell arrays; it takes exactly the node the plain list search takes
// (smallest f, then smallest h, then earliest appended). FindPathLinear is that plain search,
// written as the game's rules state it, kept as the reference.
#pragma once

#include <array>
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
  // failure leaves `path` untouched and returns false. Touches no field of the cells. A target
  // no step may enter fails at once (unless the search starts on it), as it would after
  // searching everything reachable.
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
  // Whether a step of the search may enter `cell` at all: a candidate (the hero's are not
  // tagged "Box") that passes the walking test.
  static bool Enterable(const Tile* cell, Walker walker);

  // Cells taken from the open list by the last FindPath (for tests and measurement).
  int expanded() const { return expanded_; }

 private:
  static constexpr int kRunShift = 3;  // cells are read 8 of a row at a time
  // What the search keeps of a reached cell besides its cost word.
  struct Link {
    std::uint64_t key = 0;  // its open-list key (see below), fixed once it is first entered
    int parent = -1;        // framed index
  };
  // An open-list key: h, then the append order, then the framed index (which breaks no tie:
  // the append order is unique), so that a taken key names its cell.
  static constexpr int kSeqShift = 20;
  static constexpr int kHShift = 40;
  static constexpr std::uint64_t kCellMask = (1u << kSeqShift) - 1;
  void Prepare(const TileGrid& grid);
  template <Neighbours kNeighbours, bool kWalkMap, int kStride>
  bool Search(const TileGrid& grid, Walker walker, const Tile& start, const Tile& target);
  void Prefetch(const TileGrid& grid, int row, int x0);
  void ReadRun(const TileGrid& grid, Rules rules, int row, int px);
  void OpenPush(std::uint64_t key, int f);
  void OpenFlush();
  bool OpenPop(int& cell);
  void OpenClear();

  // One word per cell of the board with a one-cell frame, laid out for a framed board of
  // framedWidth_ x framedHeight_ (rows stride_ words apart). Each search owns the span
  // [base_, base_ + span_), below the spans of the searches before it (since the words were
  // last reset): a word above it is stale (the cell not looked at yet in this search). In the
  // span, `ClosedMark()` marks a cell taken from the open list or not walkable,
  // ClosedMark() + 1 + g an open cell whose cost so far is g, and `FreeMark()` a walkable cell
  // not reached yet. The frame's words are 0: below every span, never stale, never entered.
  std::uint32_t ClosedMark() const { return base_; }
  std::uint32_t FreeMark() const { return base_ + span_ - 1; }
  bool IsStale(std::uint32_t word) const { return word >= base_ + span_; }
  static constexpr std::uint32_t kStaleWord = ~0u;
  static constexpr std::uint32_t kFrameWord = 0;
  std::vector<std::uint32_t> cost_;
  std::vector<Link> links_;
  std::uint32_t base_ = 0;
  std::uint32_t span_ = 0;
  int framedWidth_ = 0;
  int framedHeight_ = 0;
  // Framed rows lie this many words apart (a power of two: a word's row and column are its
  // index's high and low bits); the words past a row's frame are frame words.
  int stride_ = 0;
  int strideShift_ = 0;
  // The distances of the framed columns and rows to the target's, for the estimates.
  std::vector<std::uint32_t> toColumn_;
  std::vector<std::uint32_t> toRow_;
  // The open list: one bucket per f (from the start's f; f is always even, so a bucket per
  // step of 2) of keys. The bucket taken from is sorted in place and read through `tail_`;
  // cells entered into it while it is taken from sort before all it still holds, so they go
  // on the stack `hot_`, a step's batch at a time. A cell whose cost falls is entered again
  // under its lower f, its old key passed over when taken (the cell is closed by then) and
  // dropped as the bucket is sorted.
  // A taken node's neighbours enter at most twice the dearest step (28) above its f, so the
  // buckets in use always fit a ring of 16 (their storage stays warm from search to search).
  static constexpr int kRing = 16;
  std::array<std::vector<std::uint64_t>, kRing> buckets_;
  int cursor_ = 0;  // the bucket taken from
  int fBase_ = 0;
  const std::uint64_t* tail_ = nullptr;
  std::size_t tailAt_ = 0;
  std::size_t tailEnd_ = 0;
  std::vector<std::uint64_t> hot_;
  int hotCount_ = 0;
  std::uint64_t batch_[9] = {};
  int batched_ = 0;
  std::vector<Tile*> route_;
  int expanded_ = 0;
};

}  // namespace quillavo
