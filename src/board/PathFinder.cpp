// PathFinder: the A* search of the hero and the enemies, fast and as plain list search.
#include "board/PathFinder.h"

#include <algorithm>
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

// The search state lives in arrays over the board with a one-cell frame around it (never
// walkable), so that a cell's neighbours are fixed index offsets away and need no bounds test.

// Reads the walking state of a run of 16 cells of one framed row. The cells and their objects
// lie apart in memory; starting all their reads before using any keeps the search from
// waiting on them one by one.
void PathFinder::ReadChunk(const TileGrid& grid, Rules rules, int row, int chunk) {
  chunkStamp_[static_cast<std::size_t>(row * chunksPerRow_ + chunk)] = search_;
  const int pw = grid.width + 2;
  const int x0 = chunk << kChunkShift;
  const int x1 = std::min(pw, x0 + (1 << kChunkShift));
  const int by = row - 1;
  const bool rowOnBoard = by >= 0 && by < grid.height;
  const int bx0 = std::max(x0 - 1, 0), bx1 = std::min(x1 - 1, grid.width);
  if (rowOnBoard) {
    for (int bx = bx0; bx < bx1; ++bx) {
      const int n = bx + by * grid.width;
      if (const Tile* t = grid.cells[n]) __builtin_prefetch(&t->isMine);
      if (grid.objects) {
        if (const engine::GameObject* o = grid.objects[n]) __builtin_prefetch(&o->tag);
      }
    }
  }
  const bool hero = rules.walker == Walker::Hero;
  for (int px = x0; px < x1; ++px) {
    const int bx = px - 1;
    bool ok = false;
    if (rowOnBoard && bx >= 0 && bx < grid.width) {
      const Tile* cell = grid.cells[bx + by * grid.width];
      ok = (!hero || (cell && !cell->IsBox())) && Walkable(cell, rules.walker);
    }
    walkable_[static_cast<std::size_t>(px + row * pw)] = ok ? 1 : 0;
  }
}

void PathFinder::Prepare(const TileGrid& grid) {
  const int pw = grid.width + 2, ph = grid.height + 2;
  const std::size_t cells = static_cast<std::size_t>(pw * ph);
  chunksPerRow_ = (pw + (1 << kChunkShift) - 1) >> kChunkShift;
  const std::size_t chunks = static_cast<std::size_t>(chunksPerRow_ * ph);
  if (chunkStamp_.size() < chunks) chunkStamp_.resize(chunks, 0);
  if (mark_.size() < cells) {
    mark_.assign(cells, 0);
    walkable_.assign(cells, 0);
    g_.assign(cells, 0);
    h_.assign(cells, 0);
    parent_.assign(cells, -1);
    bySeq_.assign(cells, 0);
    seqOf_.assign(cells, 0);
    bucketOf_.assign(cells, -1);
    slotOf_.assign(cells, 0);
    route_.reserve(cells);
  }
  // Stamps hold the search number twice over (the low bit marks a closed cell).
  if (++search_ >= (1u << 31)) {
    std::fill(mark_.begin(), mark_.end(), 0);
    std::fill(chunkStamp_.begin(), chunkStamp_.end(), 0);
    search_ = 1;
  }
}

// The open list. f never falls from one taken node to the next (the octile estimate never
// promises more than a step costs), so entries sit in buckets by f. Later buckets are plain
// lists that know where each of their cells sits, so that a cell whose f drops moves out of
// its bucket at once (its new f is never below the bucket being taken from). The bucket being
// taken from is spread over groups by h, each a small heap on the append order, with a bit
// per group that holds entries: the smallest h, then the earliest appended, comes first.
void PathFinder::OpenPush(int cell, int f) {
  const int b = std::max(0, f - fBase_);
  const std::size_t ci = static_cast<std::size_t>(cell);
  if (b == cursor_) {
    GroupPush(h_[ci], seqOf_[ci]);
    bucketOf_[ci] = -1;
    return;
  }
  if (b < cursor_) {  // not expected with this estimate; kept exact all the same
    Unload();
    cursor_ = b;
    Load();
    GroupPush(h_[ci], seqOf_[ci]);
    bucketOf_[ci] = -1;
    return;
  }
  if (b >= static_cast<int>(buckets_.size())) buckets_.resize(static_cast<std::size_t>(b) + 64);
  std::vector<std::uint64_t>& bucket = buckets_[static_cast<std::size_t>(b)];
  if (bucket.empty()) touched_.push_back(b);
  bucket.push_back(Key(0, h_[ci], seqOf_[ci]));
  bucketOf_[ci] = b;
  slotOf_[ci] = static_cast<int>(bucket.size()) - 1;
}

void PathFinder::GroupPush(int h, int seq) {
  const std::size_t hi = static_cast<std::size_t>(h);
  if (hi >= groups_.size()) {
    groups_.resize(hi + 64);
    groupBits_.resize((groups_.size() + 63) / 64, 0);
  }
  std::vector<int>& group = groups_[hi];
  group.push_back(seq);
  std::push_heap(group.begin(), group.end(), std::greater<>());
  groupBits_[hi >> 6] |= std::uint64_t{1} << (hi & 63);
  groupLow_ = std::min(groupLow_, static_cast<int>(hi >> 6));
  ++grouped_;
}

// Spreads the bucket at the cursor over the groups.
void PathFinder::Load() {
  if (cursor_ >= static_cast<int>(buckets_.size())) return;
  std::vector<std::uint64_t>& bucket = buckets_[static_cast<std::size_t>(cursor_)];
  for (std::uint64_t entry : bucket) {
    const int seq = SeqOf(entry);
    bucketOf_[static_cast<std::size_t>(bySeq_[static_cast<std::size_t>(seq)])] = -1;
    GroupPush(static_cast<int>(entry >> kSeqBits), seq);
  }
  bucket.clear();
}

// Puts the groups' entries back into the bucket at the cursor.
void PathFinder::Unload() {
  if (cursor_ >= static_cast<int>(buckets_.size())) buckets_.resize(static_cast<std::size_t>(cursor_) + 64);
  std::vector<std::uint64_t>& bucket = buckets_[static_cast<std::size_t>(cursor_)];
  if (grouped_ > 0 && bucket.empty()) touched_.push_back(cursor_);
  for (std::size_t word = 0; word < groupBits_.size(); ++word) {
    while (groupBits_[word]) {
      const int bit = __builtin_ctzll(groupBits_[word]);
      groupBits_[word] &= groupBits_[word] - 1;
      const std::size_t h = word * 64 + static_cast<std::size_t>(bit);
      for (int seq : groups_[h]) {
        const std::size_t cell = static_cast<std::size_t>(bySeq_[static_cast<std::size_t>(seq)]);
        bucket.push_back(Key(0, static_cast<int>(h), seq));
        bucketOf_[cell] = cursor_;
        slotOf_[cell] = static_cast<int>(bucket.size()) - 1;
      }
      groups_[h].clear();
    }
  }
  grouped_ = 0;
  groupLow_ = static_cast<int>(groupBits_.size());
}

// Takes `cell`'s entry out of its later bucket; false when it sits in the groups.
bool PathFinder::OpenRemove(int cell) {
  const std::size_t ci = static_cast<std::size_t>(cell);
  const int b = bucketOf_[ci];
  if (b < 0) return false;
  std::vector<std::uint64_t>& bucket = buckets_[static_cast<std::size_t>(b)];
  const int slot = slotOf_[ci];
  const std::uint64_t moved = bucket.back();
  bucket[static_cast<std::size_t>(slot)] = moved;
  bucket.pop_back();
  slotOf_[static_cast<std::size_t>(bySeq_[static_cast<std::size_t>(SeqOf(moved))])] = slot;
  return true;
}

bool PathFinder::OpenPop(int& seq) {
  const int count = static_cast<int>(buckets_.size());
  while (grouped_ == 0) {
    if (++cursor_ >= count) return false;
    Load();
  }
  int word = groupLow_;
  while (groupBits_[static_cast<std::size_t>(word)] == 0) ++word;
  groupLow_ = word;
  const std::size_t h = static_cast<std::size_t>(word) * 64 +
                        static_cast<std::size_t>(__builtin_ctzll(groupBits_[static_cast<std::size_t>(word)]));
  std::vector<int>& group = groups_[h];
  std::pop_heap(group.begin(), group.end(), std::greater<>());
  seq = group.back();
  group.pop_back();
  if (group.empty()) groupBits_[h >> 6] &= ~(std::uint64_t{1} << (h & 63));
  --grouped_;
  return true;
}

void PathFinder::OpenClear() {
  for (int b : touched_) buckets_[static_cast<std::size_t>(b)].clear();
  touched_.clear();
  for (std::size_t word = 0; word < groupBits_.size(); ++word) {
    while (groupBits_[word]) {
      const int bit = __builtin_ctzll(groupBits_[word]);
      groupBits_[word] &= groupBits_[word] - 1;
      groups_[word * 64 + static_cast<std::size_t>(bit)].clear();
    }
  }
  grouped_ = 0;
  groupLow_ = static_cast<int>(groupBits_.size());
  cursor_ = 0;
}

bool PathFinder::FindPath(const TileGrid& grid, Tile* start, Tile* target, Rules rules,
                          std::vector<engine::Ref<Tile>>& path) {
  expanded_ = 0;
  if (!start || !target || !grid.cells) return false;
  const int w = grid.width, h = grid.height;
  if (w <= 0 || h <= 0) return false;
  if ((w + 2) * (h + 2) >= kMaxCells) return FindPathLinear(grid, start, target, rules, path);
  if (!grid.Contains(start->x, start->y) || !grid.Contains(target->x, target->y)) return false;
  if (grid.cells[start->x + start->y * w] != start) return false;
  if (grid.cells[target->x + target->y * w] != target) return false;
  Prepare(grid);

  const int pw = w + 2;
  const std::uint32_t id = search_;
  const std::uint32_t seenMark = id << 1, closedMark = (id << 1) | 1u;
  const int tx = target->x, ty = target->y;
  const int s = (start->x + 1) + (start->y + 1) * pw;
  const int t = (tx + 1) + (ty + 1) * pw;

  // The offsets in use, in search order, as framed-index steps with their costs.
  int delta[9], cost[9], di[9], dj[9], used = 0;
  for (const Offset& o : kOffsets) {
    if (!Uses(rules.neighbours, o)) continue;
    delta[used] = o.i + o.j * pw;
    di[used] = o.i;
    dj[used] = o.j;
    cost[used] = (o.i != 0 && o.j != 0) ? 14 : (o.i != 0 || o.j != 0) ? 10 : 0;
    ++used;
  }

  int seq = 0;
  OpenClear();
  // (cx, cy) is the cell's place on the board.
  auto open = [&](int cell, int cx, int cy, int g, int parent) {
    const int hc = GetDistance(cx, cy, tx, ty);
    mark_[static_cast<std::size_t>(cell)] = seenMark;
    g_[static_cast<std::size_t>(cell)] = g;
    h_[static_cast<std::size_t>(cell)] = hc;
    parent_[static_cast<std::size_t>(cell)] = parent;
    bySeq_[static_cast<std::size_t>(seq)] = cell;
    seqOf_[static_cast<std::size_t>(cell)] = seq;
    ++seq;
    OpenPush(cell, g + hc);
  };
  fBase_ = GetDistance(start->x, start->y, tx, ty);
  open(s, start->x, start->y, 0, -1);

  int taken = 0;
  bool found = false;
  while (OpenPop(taken)) {
    const int node = bySeq_[static_cast<std::size_t>(taken)];
    if (mark_[static_cast<std::size_t>(node)] == closedMark) continue;  // an older entry
    mark_[static_cast<std::size_t>(node)] = closedMark;
    ++expanded_;
    if (node == t) {
      found = true;
      break;
    }
    // A cell's own state is read once per search (it cannot change during one), 16 cells of
    // a row at a time, before its neighbours are looked at.
    const int py = node / pw, px = node - py * pw;
    const int c0 = (px - 1) >> kChunkShift, c1 = (px + 1) >> kChunkShift;
    for (int row = py - 1; row <= py + 1; ++row)
      for (int c = c0; c <= c1; ++c)
        if (chunkStamp_[static_cast<std::size_t>(row * chunksPerRow_ + c)] != id)
          ReadChunk(grid, rules, row, c);

    const int gNode = g_[static_cast<std::size_t>(node)];
    for (int q = 0; q < used; ++q) {
      const int n = node + delta[q];
      const std::size_t ni = static_cast<std::size_t>(n);
      if (!walkable_[ni]) continue;
      const std::uint32_t m = mark_[ni];
      if (m == closedMark) continue;
      const int c = gNode + cost[q];
      if (m != seenMark) {
        open(n, px - 1 + di[q], py - 1 + dj[q], c, node);
      } else if (c < g_[ni]) {
        g_[ni] = c;
        parent_[ni] = node;
        // Its entry leaves the later bucket it sat in; one in the heap (not expected) stays
        // behind and is passed over once the cell is closed.
        OpenRemove(n);
        OpenPush(n, c + h_[ni]);
      }
    }
  }
  OpenClear();
  if (!found) return false;
  route_.clear();
  for (int c = t; c != s; c = parent_[static_cast<std::size_t>(c)]) {
    const int py = c / pw, px = c - py * pw;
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
