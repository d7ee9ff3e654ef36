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
    heap_.reserve(static_cast<std::size_t>(cells) * 2);
    route_.reserve(static_cast<std::size_t>(cells));
  }
  if (++search_ == 0) {  // the stamps wrapped: forget every old search
    std::fill(stamp_.begin(), stamp_.end(), 0);
    search_ = 1;
  }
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
  heap_.clear();
  auto open = [&](int cell, int g, int hx, int hy, int parent) {
    stamp_[cell] = id;
    closed_[cell] = 0;
    g_[cell] = g;
    h_[cell] = GetDistance(hx, hy, tx, ty);
    parent_[cell] = parent;
    bySeq_[seq] = cell;
    seqOf_[cell] = seq;
    heap_.push_back(Key(g + h_[cell], h_[cell], seq));
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
    ++seq;
  };
  open(s, 0, start->x, start->y, -1);

  bool offsetUsed[9];
  for (int k = 0; k < 9; ++k) offsetUsed[k] = Uses(rules.neighbours, kOffsets[k]);
  const bool hero = rules.walker == Walker::Hero;

  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
    const std::uint64_t key = heap_.back();
    heap_.pop_back();
    const int node = bySeq_[SeqOf(key)];
    if (closed_[node]) continue;  // an older entry of a cell whose cost has since dropped
    closed_[node] = 1;
    ++expanded_;
    if (node == t) {
      route_.clear();
      for (int c = t; c != s; c = parent_[c]) route_.push_back(grid.cells[c]);
      path.clear();
      for (auto it = route_.rbegin(); it != route_.rend(); ++it) path.emplace_back(*it);
      return true;
    }
    const int nx0 = node % w, ny0 = node / w;
    const int gNode = g_[node];
    for (int k = 0; k < 9; ++k) {
      if (!offsetUsed[k]) continue;
      const int nx = nx0 + kOffsets[k].i, ny = ny0 + kOffsets[k].j;
      if (!grid.Contains(nx, ny)) continue;
      const int n = nx + ny * w;
      const Tile* cell = grid.cells[n];
      if (hero && (!cell || cell->IsBox())) continue;
      if (!Walkable(cell, rules.walker)) continue;
      const bool seen = stamp_[n] == id;
      if (seen && closed_[n]) continue;
      const int c = gNode + ((kOffsets[k].i != 0 && kOffsets[k].j != 0) ? 14
                             : (kOffsets[k].i != 0 || kOffsets[k].j != 0) ? 10
                                                                          : 0);
      if (!seen) {
        open(n, c, nx, ny, node);
      } else if (c < g_[n]) {
        g_[n] = c;
        parent_[n] = node;
        heap_.push_back(Key(c + h_[n], h_[n], seqOf_[n]));
        std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
      }
    }
  }
  return false;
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
