#include "DungeonBot.h"

#include <algorithm>
#include <deque>

namespace e2e {

void DungeonBot::Tap(Cell c) {
  sim.Send({{"cmd", "pointer"}, {"action", "down"}, {"cell", {c.first, c.second}}});
  Frames(1);
  sim.Send({{"cmd", "pointer"}, {"action", "up"}, {"cell", {c.first, c.second}}});
  Frames(1);
}

std::map<Cell, json> DungeonBot::Tiles(const json& s) {
  std::map<Cell, json> tiles;
  for (const json& t : s["board"]["tiles"]) tiles[{t["x"], t["y"]}] = t;
  return tiles;
}

json DungeonBot::StartRun(int seed, int level, const std::string& save) {
  json command = {{"cmd", "boot"},          {"seed", seed},   {"lang", "en"},
                  {"scene", "MineSweeper"}, {"level", level}, {"findItemNumber", 3}};
  if (!save.empty()) command["save"] = save;
  json boot = sim.Send(command);
  EXPECT_EQ(boot["ok"], true) << boot.dump();
  for (const char* step : {"SaveManager.tutorial", "SaveManager.moveTuto", "SaveManager.tutoArrow"})
    sim.Send({{"cmd", "set"}, {"field", step}, {"value", true}});
  Frames(10);
  EXPECT_EQ(sim.Send({{"cmd", "call"}, {"op", "GameManager.GameStart"}})["ok"], true);
  for (int i = 0; i < 40; ++i) {
    Frames(15);
    json s = Light();
    if (!s.contains("game") || s["game"]["canclick"] != true) continue;
    // The cover lies over the board until it has faded out.
    const json& shown = s["shown"];
    if (std::find(shown.begin(), shown.end(), "hidecanvas") == shown.end()) break;
  }
  return State();
}

void DungeonBot::StepTo(Cell next) {
  if (Tiles(State())[next]["isOpened"] != true) Tap(next);  // a covered cell beside him opens
  Tap(next);                                                // an opened cell: he walks there
  for (int i = 0; i < 120 && Hero(Light()) != next; ++i) Frames(5);
  ASSERT_EQ(Hero(Light()), next) << "the hero did not reach " << next.first << "," << next.second;
}

std::optional<std::vector<Cell>> SafeRoute(const json& s, Cell a, Cell b, bool throughCross) {
  const std::map<Cell, json> tiles = DungeonBot::Tiles(s);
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
