// PathFinder: the A* search of the hero and the enemies, fast and as plain list search.
#include "board/PathFinder.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "board/Tile.h"

namespace quillavo {

namespace {

// Offsets in search order: x offset outer, y offset inner.
struct Offset {
  int i, j;
};
constexpr Offset kOffsets[9] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0},
                                {0, 1},   {1, -1}, {1, 0},  {1, 1}};

bool Uses(PathFinder::Neighbours n, const Offset& o) {
  switch (n) {
    case PathFinder::Neighbours::Eight: return o.i != 0 || o.j != 0;
    case PathFinder::Neighbours::Four: return (o.i == 0) != (o.j == 0);
    case PathFinder::Neighbours::Nine: return true;
  }
  return false;
}

// Packed open-list key: f (26 bits), h (18 bits), append order (20 bits); smaller is better.
constexpr int kSeqBits = 20;
constexpr int kHBits = 18;
constexpr int kMaxCells = 1 << kSeqBits;

std::uint64_t Key(int f, int h, int seq) {
  return (static_cast<std::uint64_t>(f) << (kHBits + kSeqBits)) |
         (static_cast<std::uint64_t>(h) << kSeqBits) | static_cast<std::uint64_t>(seq);
}
int SeqOf(std::uint64_t key) { return static_cast<int>(key & ((1u << kSeqBits) - 1)); }

}  // namespace

int PathFinder::GetDistance(int ax, int ay, int bx, int by) {
  const int dx = std::abs(ax - bx);
  const int dy = std::abs(ay - by);
  if (dx > dy) return 14 * dy + 10 * (dx - dy);
  return 14 * dx + 10 * (dy - dx);
}

int PathFinder::GetDistance(const Tile& a, const Tile& b) { return GetDistance(a.x, a.y, b.x, b.y); }

bool PathFinder::Walkable(const Tile* cell, Walker walker) {
  if (!cell) return false;
  if (walker == Walker::Hero) return cell->isOpened && !cell->isEnemy && !cell->isFlagged;
  return !cell->IsBox() && cell->isOpened && !cell->isCross;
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

void PathFinder::Prepare(int cells) {
  if (static_cast<int>(stamp_.size()) < cells) {
    stamp_.assign(static_cast<std::size_t>(cells), 0);
    closed_.assign(static_cast<std::size_t>(cells), 0);
    g_.assign(static_cast<std::size_t>(cells), 0);
    h_.assign(static_cast<std::size_t>(cells), 0);
    parent_.assign(static_cast<std::size_t>(cells), -1);
    bySeq_.assign(static_cast<std::size_t>(cells), 0);
    seqOf_.assign(static_cast<std::size_t>(cells), 0);
    walkStamp_.assign(static_cast<std::size_t>(cells), 0);
    walkable_.assign(static_cast<std::size_t>(cells), 0);
    route_.reserve(static_cast<std::size_t>(cells));
  }
  if (++search_ == 0) {  // the stamps wrapped: forget every old search
    std::fill(stamp_.begin(), stamp_.end(), 0);
    std::fill(walkStamp_.begin(), walkStamp_.end(), 0);
    search_ = 1;
  }
}

// The open list. f never falls from one taken node to the next (the octile estimate never
// promises more than a step costs), so entries sit in buckets by f and only the bucket being
// taken from is kept as a heap on (h, append order); later buckets just collect entries.
void PathFinder::OpenPush(int f, int h, int seq) {
  const int b = std::max(0, f - fBase_);
  if (b >= static_cast<int>(buckets_.size())) buckets_.resize(static_cast<std::size_t>(b) + 64);
  std::vector<std::uint64_t>& bucket = buckets_[static_cast<std::size_t>(b)];
  if (bucket.empty()) touched_.push_back(b);
  bucket.push_back(Key(0, h, seq));
  if (b == cursor_) {
    std::push_heap(bucket.begin(), bucket.end(), std::greater<>());
  } else if (b < cursor_) {  // not expected with this estimate; kept exact all the same
    cursor_ = b;
    std::make_heap(bucket.begin(), bucket.end(), std::greater<>());
  }
}

bool PathFinder::OpenPop(int& seq) {
  const int count = static_cast<int>(buckets_.size());
  while (cursor_ < count && buckets_[static_cast<std::size_t>(cursor_)].empty()) {
    ++cursor_;
    if (cursor_ < count) {
      auto& next = buckets_[static_cast<std::size_t>(cursor_)];
      std::make_heap(next.begin(), next.end(), std::greater<>());
    }
  }
  if (cursor_ >= count) return false;
  auto& bucket = buckets_[static_cast<std::size_t>(cursor_)];
  std::pop_heap(bucket.begin(), bucket.end(), std::greater<>());
  seq = SeqOf(bucket.back());
  bucket.pop_back();
  return true;
}

void PathFinder::OpenClear() {
  for (int b : touched_) buckets_[static_cast<std::size_t>(b)].clear();
  touched_.clear();
  cursor_ = 0;
}

bool PathFinder::FindPath(const TileGrid& grid, Tile* start, Tile* target, Rules rules,
                          std::vector<engine::Ref<Tile>>& path) {
  expanded_ = 0;
  if (!start || !target || !grid.cells) return false;
  const int w = grid.width, cellsCount = grid.size();
  if (cellsCount <= 0) return false;
  if (cellsCount >= kMaxCells) return FindPathLinear(grid, start, target, rules, path);
  if (!grid.Contains(start->x, start->y) || !grid.Contains(target->x, target->y)) return false;
  const int s = start->x + start->y * w;
  const int t = target->x + target->y * w;
  if (grid.cells[s] != start || grid.cells[t] != target) return false;
  Prepare(cellsCount);

  const std::uint32_t id = search_;
  const int tx = target->x, ty = target->y;
  int seq = 0;
  OpenClear();
  auto open = [&](int cell, int g, int hx, int hy, int parent) {
    stamp_[cell] = id;
    closed_[cell] = 0;
    g_[cell] = g;
    const int h = GetDistance(hx, hy, tx, ty);
    h_[cell] = h;
    parent_[cell] = parent;
    bySeq_[seq] = cell;
    seqOf_[cell] = seq;
    OpenPush(g + h, h, seq);
    ++seq;
  };
  fBase_ = GetDistance(start->x, start->y, tx, ty);
  open(s, 0, start->x, start->y, -1);

  bool offsetUsed[9];
  for (int k = 0; k < 9; ++k) offsetUsed[k] = Uses(rules.neighbours, kOffsets[k]);
  const bool hero = rules.walker == Walker::Hero;

  int taken = 0;
  bool found = false;
  while (OpenPop(taken)) {
    const int node = bySeq_[taken];
    if (closed_[node]) continue;  // an older entry of a cell whose cost has since dropped
    closed_[node] = 1;
    ++expanded_;
    if (node == t) {
      found = true;
      break;
    }
    const int ny0 = node / w, nx0 = node - ny0 * w;
    const int gNode = g_[node];
    for (int k = 0; k < 9; ++k) {
      if (!offsetUsed[k]) continue;
      const int nx = nx0 + kOffsets[k].i, ny = ny0 + kOffsets[k].j;
      if (!grid.Contains(nx, ny)) continue;
      const int n = nx + ny * w;
      const bool seen = stamp_[n] == id;
      if (seen && closed_[n]) continue;
      // The cell's own state is read once per search (it cannot change during one) and kept
      // beside the search state: most candidates are met again from other neighbours.
      if (walkStamp_[n] != id) {
        walkStamp_[n] = id;
        const Tile* cell = grid.cells[n];
        walkable_[n] = (!hero || (cell && !cell->IsBox())) && Walkable(cell, rules.walker);
      }
      if (!walkable_[n]) continue;
      const int c = gNode + ((kOffsets[k].i != 0 && kOffsets[k].j != 0) ? 14
                             : (kOffsets[k].i != 0 || kOffsets[k].j != 0) ? 10
                                                                          : 0);
      if (!seen) {
        open(n, c, nx, ny, node);
      } else if (c < g_[n]) {
        g_[n] = c;
        parent_[n] = node;
        OpenPush(c + h_[n], h_[n], seqOf_[n]);
      }
    }
  }
  OpenClear();
  if (!found) return false;
  route_.clear();
  for (int c = t; c != s; c = parent_[c]) route_.push_back(grid.cells[c]);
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
      const bool inOpen = contains(openSet, n);
      if (cost < n->gCost || !inOpen) {
        n->gCost = cost;
        n->hCost = GetDistance(*n, *target);
        n->parent = node;
        if (!inOpen) openSet.push_back(n);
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
