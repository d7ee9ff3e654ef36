/*
 * Indexes a state report's cells by position and searches that index breadth first, so a route
 * found has the fewest steps possible.
 */
#include "SimBoard.h"

#include <algorithm>
#include <deque>

namespace e2e {

std::map<Cell, json> Tiles(const json& s) {
  std::map<Cell, json> tiles;
  for (const json& t : s["board"]["tiles"]) tiles[{t["x"], t["y"]}] = t;
  return tiles;
}

std::optional<std::vector<Cell>> SafeRoute(const json& s, Cell a, Cell b, bool throughCross) {
  const std::map<Cell, json> tiles = Tiles(s);
  // Serves as both the visited set and the links back. The start links to itself, so a equal to b
  // gives an empty route, while an unreachable b gives nullopt.
  std::map<Cell, Cell> from{{a, a}};
  std::deque<Cell> queue{a};
  while (!queue.empty() && !from.count(b)) {
    Cell c = queue.front();
    queue.pop_front();
    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
      Cell n{c.first + dx[k], c.second + dy[k]};
      auto it = tiles.find(n);
      if (from.count(n) || it == tiles.end()) continue;
      const json& t = it->second;
      if (t["room"] != true || t["isMine"] == true) continue;
      if (!throughCross && t["isCross"] == true) continue;
      from[n] = c;
      queue.push_back(n);
    }
  }
  if (!from.count(b)) return std::nullopt;
  std::vector<Cell> route;
  for (Cell c = b; c != a; c = from[c]) route.push_back(c);
  std::reverse(route.begin(), route.end());
  return route;
}

}  // namespace e2e
