// PathFinder: the A* search of the hero and the enemies, fast and as plain list search.
#include "board/PathFinder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <functional>

#include "board/Tile.h"
#include "engine/GameObject.h"

namespace quillavo {

namespace {

// Offsets in search order: x offset outer, y offset inner.
struct Offset {
  int i, j;
};
constexpr Offset kOffsets[9] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0},
                                {0, 1},   {1, -1}, {1, 0},  {1, 1}};

constexpr bool Uses(PathFinder::Neighbours n, const Offset& o) {
  switch (n) {
    case PathFinder::Neighbours::Eight:
      return o.i != 0 || o.j != 0;
    case PathFinder::Neighbours::Four:
      return (o.i == 0) != (o.j == 0);
    case PathFinder::Neighbours::Nine:
      return true;
  }
  return false;
}

// Boards up to this many framed cells take the fast search (costs and orders stay in range).
constexpr int kMaxCells = 1 << 20;

// Framed rows of boards up to 126 cells wide lie this many words apart (known when compiling);
// those of wider boards the next power of two.
constexpr int kGameStride = 128;
int StrideFor(int framedWidth) {
  return std::max(kGameStride, static_cast<int>(std::bit_ceil(static_cast<unsigned>(framedWidth))));
}

// The octile distance over dx columns and dy rows: 14 per diagonal step and 10 per straight one,
// so 14 min + 10 (max - min).
__attribute__((always_inline)) inline int Octile(std::uint32_t dx, std::uint32_t dy) {
  return static_cast<int>(10 * std::max(dx, dy) + 4 * std::min(dx, dy));
}

}  // namespace

int PathFinder::GetDistance(int ax, int ay, int bx, int by) {
  return Octile(static_cast<std::uint32_t>(std::abs(ax - bx)),
                static_cast<std::uint32_t>(std::abs(ay - by)));
}

int PathFinder::GetDistance(const Tile& a, const Tile& b) {
  return GetDistance(a.x, a.y, b.x, b.y);
}

bool PathFinder::Walkable(const Tile* cell, Walker walker) {
  if (!cell) return false;
  if (walker == Walker::Hero) return cell->isOpened && !cell->isEnemy && !cell->isFlagged;
  return !cell->IsBox() && cell->isOpened && !cell->isCross;
}

bool PathFinder::Enterable(const Tile* cell, Walker walker) {
  return Walkable(cell, walker) && (walker != Walker::Hero || !cell->IsBox());
}

void PathFinder::GetNeighbours(const TileGrid& grid, const Tile& node, Rules rules,
                               std::vector<Tile*>& out) {
  out.clear();
  for (const Offset& o : kOffsets) {
    if (!Uses(rules.neighbours, o)) continue;
    const int nx = node.x + o.i, ny = node.y + o.j;
    if (!grid.Contains(nx, ny)) continue;
    Tile* cell = grid.cells[nx + ny * grid.width];
    if (rules.walker == Walker::Hero && (!cell || cell->IsBox())) continue;
    out.push_back(cell);
  }
}

// The fast search keeps one cost word per cell in an array over the board with a one-cell
// frame around it (never walkable), so that a cell's neighbours are fixed index steps away and
// need no bounds test. Each search owns a span of word values below those of the searches
// before it, so nothing is cleared between searches: a word above the span is stale (the cell
// not looked at yet in this search). The frame's words are 0: below every span, so no step
// ever enters them, and never stale.

// Starts the reads of the run of framed row `row` from framed column `x0` (a multiple of the
// run length), unless it has been read in this search.
void PathFinder::Prefetch(const TileGrid& grid, int row, int x0) {
  const int pw = grid.width + 2;
  if (row < 1 || row > grid.height || x0 < 0 || x0 >= pw) return;
  const int stride = stride_;
  // The run's first board cell (column 0 is the frame's).
  const int probe = std::max(x0, 1);
  if (!IsStale(cost_[static_cast<std::size_t>(probe + row * stride)])) return;
  const int by = row - 1;
  const int bx0 = std::max(x0 - 1, 0), bx1 = std::min(x0 + (1 << kRunShift) - 1, grid.width);
  for (int bx = bx0; bx < bx1; ++bx) {
    const int n = bx + by * grid.width;
    if (const Tile* t = grid.cells[n]) __builtin_prefetch(&t->isMine);
    if (grid.objects) {
      if (const engine::GameObject* o = grid.objects[n]) __builtin_prefetch(&o->tag);
    }
  }
}

// Reads the walking state of the run of up to 8 cells of framed row `row` around framed
// column `px` from the cells, for a board that keeps no walking map (the search reads the map
// itself when there is one), marking each stale one free or closed. The cells and their
// objects lie apart in memory; starting all their reads before using any keeps the search from
// waiting on them one by one. A cell's state cannot change during a search, so each is read
// once.
void PathFinder::ReadRun(const TileGrid& grid, Rules rules, int row, int px) {
  const int pw = grid.width + 2;
  const int stride = stride_;
  const int x0 = px & ~((1 << kRunShift) - 1);
  const int x1 = std::min(pw, x0 + (1 << kRunShift));
  const int by = row - 1;
  const bool rowOnBoard = by >= 0 && by < grid.height;
  Prefetch(grid, row, x0);
  const bool hero = rules.walker == Walker::Hero;
  const std::uint32_t freeMark = FreeMark(), closedMark = ClosedMark();
  for (int x = x0; x < x1; ++x) {
    std::uint32_t& word = cost_[static_cast<std::size_t>(x + row * stride)];
    if (!IsStale(word)) continue;  // the frame, or the start already placed
    const int bx = x - 1;
    bool ok = false;
    if (rowOnBoard && bx >= 0 && bx < grid.width) {
      const int n = bx + by * grid.width;
      if (const Tile* cell = grid.cells[n]) {
        // The tag through the flat list of objects: no trip through the cell's own header.
        const engine::GameObject& object = grid.objects ? *grid.objects[n] : cell->gameObject();
        const bool box = Tile::IsBoxTag(object.tag);
        ok = hero ? cell->isOpened && !cell->isEnemy && !cell->isFlagged && !box
                  : !box && cell->isOpened && !cell->isCross;
      }
    }
    word = ok ? freeMark : closedMark;
  }
  // The search spreads to the runs around this one next: start their reads now, so that they
  // have arrived when they are needed.
  constexpr int kRun = 1 << kRunShift;
  Prefetch(grid, row - 1, x0);
  Prefetch(grid, row + 1, x0);
  Prefetch(grid, row, x0 - kRun);
  Prefetch(grid, row, x0 + kRun);
}

void PathFinder::Prepare(const TileGrid& grid) {
  const int pw = grid.width + 2, ph = grid.height + 2;
  const int stride = StrideFor(pw);
  const std::size_t cells = static_cast<std::size_t>(stride * ph);
  if (toColumn_.size() < static_cast<std::size_t>(pw))
    toColumn_.resize(static_cast<std::size_t>(pw));
  if (toRow_.size() < static_cast<std::size_t>(ph)) toRow_.resize(static_cast<std::size_t>(ph));
  if (cost_.size() < cells) {
    cost_.resize(cells);
    links_.resize(cells);
    hot_.resize(cells + 9);
    route_.reserve(cells);
  }
  // A route's cost is at most the dearest step for every cell, plus the three marks.
  const std::uint32_t span = std::bit_ceil(static_cast<std::uint32_t>(14 * cells + 3));
  // Each search takes the span below the last one's; the first after a reset the highest below
  // the stale word.
  const bool used = base_ <= span_;
  if (used || pw != framedWidth_ || ph != framedHeight_ || span != span_) {
    // Every word of a row past the frame's right column stays a frame word.
    std::fill(cost_.begin(), cost_.end(), kFrameWord);
    for (int y = 1; y < ph - 1; ++y)
      std::fill_n(cost_.begin() + y * stride + 1, pw - 2, kStaleWord);
    framedWidth_ = pw;
    framedHeight_ = ph;
    stride_ = stride;
    strideShift_ = std::countr_zero(static_cast<unsigned>(stride));
    span_ = span;
    base_ = kStaleWord;
  }
  base_ -= span_;
}

namespace {

// Drops from a bucket the keys whose cells have been closed since they were entered (their cost
// fell, and they were taken from a lower bucket), sorts the rest ascending, and returns how many
// are left. A bucket's keys arrive nearly in order: cells entered later at one f were reached
// from nodes taken later, a step further from the start, so their h is mostly lower only by a
// few places. Insertion sort then costs little more than a pass; a bucket far from order (moves
// beyond a few per key) is handed to std::sort instead.
std::size_t SortLiveKeys(std::uint64_t* keys, std::size_t count, const std::uint32_t* cost,
                         std::uint32_t closedMark, std::uint64_t cellMask) {
  std::size_t budget = 8 * count + 64;
  std::size_t live = 0;
  std::uint64_t largest = 0;  // the last live key (keys are unique)
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t key = keys[i];
    if (cost[key & cellMask] == closedMark) continue;
    if (key > largest || live == 0) {  // in order: most keys
      keys[live++] = key;
      largest = key;
      continue;
    }
    std::size_t j = live++;
    for (; j > 0 && keys[j - 1] > key; --j) keys[j] = keys[j - 1];
    keys[j] = key;
    const std::size_t moved = live - 1 - j;
    if (moved > budget) {
      for (std::size_t k = i + 1; k < count; ++k)
        if (cost[keys[k] & cellMask] != closedMark) keys[live++] = keys[k];
      std::sort(keys, keys + live);
      return live;
    }
    budget -= moved;
  }
  return live;
}

}  // namespace

// The open list. f never falls from one taken node to the next (the octile estimate never
// promises more than a step costs), so keys sit in buckets by f. The bucket being taken from is
// sorted by (h, append order) once, when it comes up. A cell entered at the same f while it is
// taken from is a step nearer the target than the cell just taken, the smallest of all left, so
// its h is below every key the bucket still holds: each step's batch of such cells is sorted
// and stacked on top. A cell whose cost falls is entered again under its lower f, and its old
// key left where it lies: the new key lies in a lower bucket, so by the time the old one's
// bucket comes up the cell has been taken (closed), and the key is dropped as the bucket is
// sorted (or passed over when taken).
// Inline in the search loop: it runs once or more per cell searched.
__attribute__((always_inline)) inline void PathFinder::OpenPush(std::uint64_t key, int f) {
  // Below the cursor cannot happen with this estimate (see above).
  assert(((f - fBase_) & 1) == 0 && "every cost and estimate is even");
  const int b = std::max(cursor_, (f - fBase_) >> 1);
  if (b == cursor_) {
    batch_[batched_++] = key;
    return;
  }
  buckets_[static_cast<std::size_t>(b & (kRing - 1))].push_back(key);
}

// Stacks the step's batch, largest key first.
__attribute__((always_inline)) inline void PathFinder::OpenFlush() {
  for (int i = 1; i < batched_; ++i) {
    const std::uint64_t key = batch_[i];
    int j = i;
    for (; j > 0 && batch_[j - 1] < key; --j) batch_[j] = batch_[j - 1];
    batch_[j] = key;
  }
  for (int i = 0; i < batched_; ++i) hot_[hotCount_++] = batch_[i];
  batched_ = 0;
}

__attribute__((always_inline)) inline bool PathFinder::OpenPop(int& cell) {
  std::uint64_t key;
  if (hotCount_ > 0) {
    key = hot_[--hotCount_];
  } else if (tailAt_ < tailEnd_) {
    key = tail_[tailAt_++];
  } else {
    // The next bucket holding keys, sorted where it lies (no key enters the bucket being
    // taken from: those go on `hot_`). Every key lies less than a ring above the bucket taken
    // from, so a ring of empty buckets ends the search.
    for (int looked = 1;; ++looked) {
      buckets_[static_cast<std::size_t>(cursor_ & (kRing - 1))].clear();
      if (looked == kRing) return false;
      std::vector<std::uint64_t>& bucket =
          buckets_[static_cast<std::size_t>(++cursor_ & (kRing - 1))];
      if (bucket.empty()) continue;
      bucket.resize(
          SortLiveKeys(bucket.data(), bucket.size(), cost_.data(), ClosedMark(), kCellMask));
      if (bucket.empty()) continue;
      tail_ = bucket.data();
      tailAt_ = 1;
      tailEnd_ = bucket.size();
      key = tail_[0];
      break;
    }
  }
  cell = static_cast<int>(key & kCellMask);
  return true;
}

void PathFinder::OpenClear() {
  for (std::vector<std::uint64_t>& bucket : buckets_) bucket.clear();
  tail_ = nullptr;
  tailAt_ = 0;
  tailEnd_ = 0;
  hotCount_ = 0;
  batched_ = 0;
  cursor_ = 0;
}

namespace {

// The offsets of a neighbour set, in search order, with their step costs.
struct Step {
  int i, j, cost;
};
template <PathFinder::Neighbours kNeighbours>
constexpr auto StepsOf() {
  constexpr int count = kNeighbours == PathFinder::Neighbours::Four    ? 4
                        : kNeighbours == PathFinder::Neighbours::Eight ? 8
                                                                       : 9;
  std::array<Step, count> steps{};
  int used = 0;
  for (const Offset& o : kOffsets) {
    if (!Uses(kNeighbours, o)) continue;
    steps[static_cast<std::size_t>(used++)] = {o.i, o.j,
                                               (o.i != 0 && o.j != 0)   ? 14
                                               : (o.i != 0 || o.j != 0) ? 10
                                                                        : 0};
  }
  return steps;
}

}  // namespace

// The search proper, for one neighbour set (its steps unrolled) and one source of the walking
// state (the board's walking map, or the cells). Leaves the parent links from the target back
// to the start in `links_` when it returns true.
template <PathFinder::Neighbours kNeighbours, bool kWalkMap, int kStride>
bool PathFinder::Search(const TileGrid& grid, Walker walker, const Tile& start,
                        const Tile& target) {
  static constexpr auto kSteps = StepsOf<kNeighbours>();
  const Rules rules{kNeighbours, walker};
  const int w = grid.width;
  // The row stride, fixed at compile time for the boards the game plays (the neighbours' words
  // are then fixed offsets from a cell's).
  assert(kStride == 0 || kStride == stride_);
  const int pw = kStride != 0 ? kStride : stride_;
  const int rowShift =
      kStride != 0 ? std::countr_zero(static_cast<unsigned>(kStride)) : strideShift_;
  const std::uint32_t closedMark = ClosedMark(), freeMark = FreeMark();
  const std::uint32_t openBase = closedMark + 1;  // the word of an open cell is openBase + g
  // Framed places of the target and the start.
  const int tx = target.x + 1, ty = target.y + 1;
  const int s = (start.x + 1) + (start.y + 1) * pw;
  const int t = tx + ty * pw;
  const std::uint8_t* const walk = grid.walk;
  const std::uint8_t walkBit = walker == Walker::Hero ? Tile::kHeroWalks : Tile::kEnemyWalks;
  std::uint32_t* const cost = cost_.data();
  Link* const links = links_.data();
  auto keyOf = [](int h, int seq, int cell) __attribute__((always_inline)) {
    return (static_cast<std::uint64_t>(h) << kHShift) |
           (static_cast<std::uint64_t>(seq) << kSeqShift) | static_cast<std::uint64_t>(cell);
  };
  // The distances to the target's column and row, by framed column and row.
  std::uint32_t* const toColumn = toColumn_.data();
  std::uint32_t* const toRow = toRow_.data();
  for (int x = 0; x < w + 2; ++x) toColumn[x] = static_cast<std::uint32_t>(std::abs(x - tx));
  for (int y = 0; y < grid.height + 2; ++y) toRow[y] = static_cast<std::uint32_t>(std::abs(y - ty));
  OpenClear();
  fBase_ = GetDistance(start.x + 1, start.y + 1, tx, ty);
  cost[s] = openBase;
  links[s] = {keyOf(fBase_, 0, s), -1};
  OpenPush(links[s].key, fBase_);
  OpenFlush();
  int seq = 1;

  int cell = 0;
  int expanded = 0;
  bool found = false;
  while (OpenPop(cell)) {
    std::uint32_t& here = cost[cell];
    if (here == closedMark) continue;  // a key left behind when the cell's cost fell
    assert(here >= openBase && here < freeMark && "an open cell");
    const int gNode = static_cast<int>(here - openBase);
    here = closedMark;
    ++expanded;
    if (cell == t) {
      found = true;
      break;
    }
    const int py = cell >> rowShift;
    const int px = cell & (pw - 1);
    const std::uint32_t reached = here + 1 + static_cast<std::uint32_t>(gNode);
#pragma GCC unroll 9
    for (std::size_t q = 0; q < kSteps.size(); ++q) {
      const Step& step = kSteps[q];
      const int n = cell + step.i + step.j * pw;
      std::uint32_t word = cost[n];
      // The word the step would give n. Closed, blocked and frame words lie below every word a
      // step gives, open ones above only when the step is cheaper; free and stale ones lie above
      // all.
      const std::uint32_t through = reached + static_cast<std::uint32_t>(step.cost);
      if (through >= word) continue;
      if (word > freeMark) {  // not looked at yet in this search
        if constexpr (kWalkMap) {
          // The cell on the walking map, worked out only here: the fewer values the loop keeps,
          // the more of them stay in registers.
          const int m = (px + step.i - 1) + (py + step.j - 1) * w;
          assert(((walk[m] & walkBit) != 0) == Enterable(grid.cells[m], walker) &&
                 "a cell changed without refreshing the board's walking map");
          if ((walk[m] & walkBit) == 0) {
            cost[n] = closedMark;
            continue;
          }
        } else {
          ReadRun(grid, rules, py + step.j, px + step.i);
          if (cost[n] == closedMark) continue;
        }
        word = freeMark;
      }
      const int c = gNode + step.cost;
      Link& link = links[n];
      cost[n] = through;
      link.parent = cell;
      if (word == freeMark) {
        const int h = Octile(toColumn[px + step.i], toRow[py + step.j]);
        link.key = keyOf(h, seq, n);
        OpenPush(link.key, c + h);
        ++seq;
      } else {
        // Entered again under its new f, keeping its key; its old entry is passed over.
        OpenPush(link.key, c + static_cast<int>(link.key >> kHShift));
      }
    }
    OpenFlush();
  }
  OpenClear();
  expanded_ = expanded;
  return found;
}

bool PathFinder::FindPath(const TileGrid& grid, Tile* start, Tile* target, Rules rules,
                          std::vector<engine::Ref<Tile>>& path) {
  expanded_ = 0;
  if (!start || !target || !grid.cells) return false;
  const int w = grid.width, h = grid.height;
  if (w <= 0 || h <= 0) return false;
  if (static_cast<long long>(StrideFor(w + 2)) * (h + 2) >= kMaxCells)
    return FindPathLinear(grid, start, target, rules, path);
  if (!grid.Contains(start->x, start->y) || !grid.Contains(target->x, target->y)) return false;
  if (grid.cells[start->x + start->y * w] != start) return false;
  if (grid.cells[target->x + target->y * w] != target) return false;
  // A target no step may enter is never reached (only a search that starts on it ends there).
  if (start != target && !Enterable(target, rules.walker)) return false;
  Prepare(grid);

  bool found = false;
  const bool walkMap = grid.walk != nullptr;
  auto search = [&]<Neighbours kNeighbours>() {
    if (stride_ == kGameStride)
      return walkMap ? Search<kNeighbours, true, kGameStride>(grid, rules.walker, *start, *target)
                     : Search<kNeighbours, false, kGameStride>(grid, rules.walker, *start, *target);
    return walkMap ? Search<kNeighbours, true, 0>(grid, rules.walker, *start, *target)
                   : Search<kNeighbours, false, 0>(grid, rules.walker, *start, *target);
  };
  switch (rules.neighbours) {
    case Neighbours::Eight:
      found = search.template operator()<Neighbours::Eight>();
      break;
    case Neighbours::Four:
      found = search.template operator()<Neighbours::Four>();
      break;
    case Neighbours::Nine:
      found = search.template operator()<Neighbours::Nine>();
      break;
  }
  if (!found) return false;
  const int pw = stride_;
  const int s = (start->x + 1) + (start->y + 1) * pw;
  const int t = (target->x + 1) + (target->y + 1) * pw;
  route_.clear();
  for (int c = t; c != s; c = links_[static_cast<std::size_t>(c)].parent) {
    const int py = c >> strideShift_, px = c & (pw - 1);
    route_.push_back(grid.cells[(px - 1) + (py - 1) * w]);
  }
  path.clear();
  for (auto it = route_.rbegin(); it != route_.rend(); ++it) path.emplace_back(*it);
  return true;
}

bool PathFinder::FindPathLinear(const TileGrid& grid, Tile* start, Tile* target, Rules rules,
                                std::vector<engine::Ref<Tile>>& path) {
  if (!start || !target) return false;
  std::vector<Tile*> openSet{start};
  std::vector<Tile*> closedSet;
  std::vector<Tile*> neighbours;
  auto contains = [](const std::vector<Tile*>& list, const Tile* cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
  };
  while (!openSet.empty()) {
    Tile* node = openSet[0];
    for (std::size_t i = 1; i < openSet.size(); ++i) {
      if (openSet[i]->fCost() < node->fCost() ||
          (openSet[i]->fCost() == node->fCost() && openSet[i]->hCost < node->hCost))
        node = openSet[i];
    }
    openSet.erase(std::find(openSet.begin(), openSet.end(), node));
    closedSet.push_back(node);
    if (node == target) {
      RetracePath(start, target, path);
      return true;
    }
    GetNeighbours(grid, *node, rules, neighbours);
    for (Tile* n : neighbours) {
      if (!Walkable(n, rules.walker) || contains(closedSet, n)) continue;
      const int cost = node->gCost + GetDistance(*node, *n);
      if (cost < n->gCost || !contains(openSet, n)) {
        n->gCost = cost;
        n->hCost = GetDistance(*n, *target);
        n->parent = node;
        if (!contains(openSet, n)) openSet.push_back(n);
      }
    }
  }
  return false;
}

void PathFinder::RetracePath(Tile* start, Tile* end, std::vector<engine::Ref<Tile>>& path) {
  path.clear();
  for (Tile* c = end; c && c != start; c = c->parent.get()) path.emplace_back(c);
  std::reverse(path.begin(), path.end());
}

}  // namespace quillavo
