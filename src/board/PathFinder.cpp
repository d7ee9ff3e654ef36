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

}  // namespace

int PathFinder::GetDistance(int ax, int ay, int bx, int by) {
  const int dx = std::abs(ax - bx);
  const int dy = std::abs(ay - by);
  if (dx > dy) return 14 * dy + 10 * (dx - dy);
  return 14 * dx + 10 * (dy - dx);
}

int PathFinder::GetDistance(const Tile& a, const Tile& b) {
  return GetDistance(a.x, a.y, b.x, b.y);
}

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

// The fast search keeps its state in arrays over the board with a one-cell frame around it
// (never walkable), so that a cell's neighbours are fixed index steps away and need no bounds
// test. A cell's state word holds the search's number and where the cell stands in it.
namespace {
constexpr std::uint32_t kFree = 0;     // walkable, not reached yet
constexpr std::uint32_t kOpen = 1;     // in the open list
constexpr std::uint32_t kClosed = 2;   // taken from the open list
constexpr std::uint32_t kBlocked = 3;  // not walkable (or off the board)
}  // namespace

// Reads the walking state of the run of up to 8 cells of framed row `row` around framed
// column `px`. The cells and their objects lie apart in memory; starting all their reads
// before using any keeps the search from waiting on them one by one. A cell's state cannot
// change during a search, so each is read once.
void PathFinder::ReadRun(const TileGrid& grid, Rules rules, int row, int px) {
  const int pw = grid.width + 2;
  const int x0 = px & ~((1 << kRunShift) - 1);
  const int x1 = std::min(pw, x0 + (1 << kRunShift));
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
  const std::uint32_t stamp = search_ << 2;
  for (int x = x0; x < x1; ++x) {
    std::uint32_t& state = state_[static_cast<std::size_t>(x + row * pw)];
    if ((state & ~3u) == stamp) continue;  // the start, already placed
    const int bx = x - 1;
    bool ok = false;
    if (rowOnBoard && bx >= 0 && bx < grid.width) {
      const int n = bx + by * grid.width;
      const Tile* cell = grid.cells[n];
      if (cell) {
        // The tag through the flat list of objects: no trip through the cell's own header.
        const engine::GameObject& object = grid.objects ? *grid.objects[n] : cell->gameObject();
        const bool box = Tile::IsBoxTag(object.tag);
        ok = hero ? cell->isOpened && !cell->isEnemy && !cell->isFlagged && !box
                  : !box && cell->isOpened && !cell->isCross;
      }
    }
    state = stamp | (ok ? kFree : kBlocked);
  }
}

void PathFinder::Prepare(const TileGrid& grid) {
  const std::size_t cells = static_cast<std::size_t>((grid.width + 2) * (grid.height + 2));
  if (state_.size() < cells) {
    state_.assign(cells, 0);
    nodes_.assign(cells, Node{});
    bySeq_.assign(cells, 0);
    entries_.reserve(cells * 3);
    route_.reserve(cells);
  }
  const std::size_t groups = static_cast<std::size_t>(14 * (grid.width + grid.height) + 64);
  if (groupHeads_.size() < groups) {
    groupHeads_.resize(groups, -1);
    groupBits_.resize((groups + 63) / 64, 0);
  }
  if (++search_ >= (1u << 30)) {  // the state words hold the number shifted by two
    std::fill(state_.begin(), state_.end(), 0);
    search_ = 1;
  }
}

// The open list. f never falls from one taken node to the next (the octile estimate never
// promises more than a step costs), so entries sit in buckets by f, each a chain of entries.
// The bucket being taken from is relinked into groups by h, with a bit per group that holds
// entries: the smallest h, then the earliest appended, comes first. Groups are tiny (cells
// with the same f and h), so each is an unordered chain.
void PathFinder::OpenPush(int cell, int f) {
  const int b = std::max(0, f - fBase_);
  const Node& node = nodes_[static_cast<std::size_t>(cell)];
  if (b == cursor_) {
    GroupLink(NewEntry(node.h, node.seq));
    return;
  }
  if (b < cursor_) {  // not expected with this estimate; kept exact all the same
    Unload();
    cursor_ = b;
    Load();
    GroupLink(NewEntry(node.h, node.seq));
    return;
  }
  ChainLink(b, NewEntry(node.h, node.seq));
}

int PathFinder::NewEntry(int h, int seq) {
  entries_.push_back(Entry{h, seq, -1});
  return static_cast<int>(entries_.size()) - 1;
}

void PathFinder::ChainLink(int b, int e) {
  if (b >= static_cast<int>(heads_.size())) heads_.resize(static_cast<std::size_t>(b) + 64, -1);
  int& head = heads_[static_cast<std::size_t>(b)];
  if (head < 0) touched_.push_back(b);
  entries_[static_cast<std::size_t>(e)].next = head;
  head = e;
}

void PathFinder::GroupLink(int e) {
  Entry& entry = entries_[static_cast<std::size_t>(e)];
  const std::size_t h = static_cast<std::size_t>(entry.h);
  if (h >= groupHeads_.size()) {
    groupHeads_.resize(h + 64, -1);
    groupBits_.resize((groupHeads_.size() + 63) / 64, 0);
  }
  entry.next = groupHeads_[h];
  groupHeads_[h] = e;
  groupBits_[h >> 6] |= std::uint64_t{1} << (h & 63);
  groupLow_ = std::min(groupLow_, static_cast<int>(h >> 6));
  ++grouped_;
}

// Relinks the bucket at the cursor into the groups. An entry left behind by a cell whose f
// has dropped since (it was entered again in a lower bucket) is dropped here.
void PathFinder::Load() {
  if (cursor_ >= static_cast<int>(heads_.size())) return;
  int& head = heads_[static_cast<std::size_t>(cursor_)];
  const int f = fBase_ + cursor_;
  for (int e = head; e >= 0;) {
    const Entry& entry = entries_[static_cast<std::size_t>(e)];
    const int next = entry.next;
    const Node& node =
        nodes_[static_cast<std::size_t>(bySeq_[static_cast<std::size_t>(entry.seq)])];
    if (node.g + node.h == f) GroupLink(e);
    e = next;
  }
  head = -1;
}

// Puts the groups' entries back into the bucket at the cursor.
void PathFinder::Unload() {
  for (std::size_t word = 0; word < groupBits_.size(); ++word) {
    while (groupBits_[word]) {
      const int bit = __builtin_ctzll(groupBits_[word]);
      groupBits_[word] &= groupBits_[word] - 1;
      const std::size_t h = word * 64 + static_cast<std::size_t>(bit);
      for (int e = groupHeads_[h]; e >= 0;) {
        const int next = entries_[static_cast<std::size_t>(e)].next;
        ChainLink(cursor_, e);
        e = next;
      }
      groupHeads_[h] = -1;
    }
  }
  grouped_ = 0;
  groupLow_ = static_cast<int>(groupBits_.size());
}

bool PathFinder::OpenPop(int& seq) {
  const int count = static_cast<int>(heads_.size());
  while (grouped_ == 0) {
    if (++cursor_ >= count) return false;
    Load();
  }
  int word = groupLow_;
  while (groupBits_[static_cast<std::size_t>(word)] == 0) ++word;
  groupLow_ = word;
  const std::uint64_t bits = groupBits_[static_cast<std::size_t>(word)];
  const std::size_t h =
      static_cast<std::size_t>(word) * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
  // The earliest appended entry of the group, and the link that leads to it.
  int* best = &groupHeads_[h];
  for (int* link = best; *link >= 0; link = &entries_[static_cast<std::size_t>(*link)].next)
    if (entries_[static_cast<std::size_t>(*link)].seq <
        entries_[static_cast<std::size_t>(*best)].seq)
      best = link;
  const Entry& taken = entries_[static_cast<std::size_t>(*best)];
  seq = taken.seq;
  *best = taken.next;
  if (groupHeads_[h] < 0) groupBits_[h >> 6] &= ~(std::uint64_t{1} << (h & 63));
  --grouped_;
  return true;
}

void PathFinder::OpenClear() {
  for (int b : touched_) heads_[static_cast<std::size_t>(b)] = -1;
  touched_.clear();
  entries_.clear();
  for (std::size_t word = 0; word < groupBits_.size(); ++word) {
    while (groupBits_[word]) {
      const int bit = __builtin_ctzll(groupBits_[word]);
      groupBits_[word] &= groupBits_[word] - 1;
      groupHeads_[word * 64 + static_cast<std::size_t>(bit)] = -1;
    }
  }
  grouped_ = 0;
  groupLow_ = 0;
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
  const std::uint32_t stamp = search_ << 2;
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
    Node& node = nodes_[static_cast<std::size_t>(cell)];
    node.g = g;
    node.h = GetDistance(cx, cy, tx, ty);
    node.parent = parent;
    node.seq = seq;
    state_[static_cast<std::size_t>(cell)] = stamp | kOpen;
    bySeq_[static_cast<std::size_t>(seq)] = cell;
    ++seq;
    OpenPush(cell, g + node.h);
  };
  fBase_ = GetDistance(start->x, start->y, tx, ty);
  open(s, start->x, start->y, 0, -1);

  int taken = 0;
  bool found = false;
  while (OpenPop(taken)) {
    const int cell = bySeq_[static_cast<std::size_t>(taken)];
    std::uint32_t& here = state_[static_cast<std::size_t>(cell)];
    if ((here & 3u) == kClosed) continue;  // an older entry of a cell taken since
    here = stamp | kClosed;
    ++expanded_;
    if (cell == t) {
      found = true;
      break;
    }
    const int py = cell / pw, px = cell - py * pw;
    const int gNode = nodes_[static_cast<std::size_t>(cell)].g;
    for (int q = 0; q < used; ++q) {
      const int n = cell + delta[q];
      const std::size_t ni = static_cast<std::size_t>(n);
      std::uint32_t state = state_[ni];
      if ((state & ~3u) != stamp) {
        ReadRun(grid, rules, py + dj[q], px + di[q]);
        state = state_[ni];
      }
      const std::uint32_t where = state & 3u;
      if (where >= kClosed) continue;  // closed, or not walkable
      const int c = gNode + cost[q];
      if (where == kFree) {
        open(n, px - 1 + di[q], py - 1 + dj[q], c, cell);
      } else if (Node& node = nodes_[ni]; c < node.g) {
        node.g = c;
        node.parent = cell;
        // Entered again under its new f; the old entry is dropped when its bucket comes up
        // (or, in the groups, passed over once the cell is closed).
        OpenPush(n, c + node.h);
      }
    }
  }
  OpenClear();
  if (!found) return false;
  route_.clear();
  for (int c = t; c != s; c = nodes_[static_cast<std::size_t>(c)].parent) {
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
