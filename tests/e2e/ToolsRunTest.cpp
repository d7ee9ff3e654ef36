// The marking tools in whole runs through the headless driver: a ghost lured away from the hero
// by a cat flag, and a crate broken by a dragged bomb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "SimProcess.h"

namespace {

using json = nlohmann::ordered_json;
using Cell = std::pair<int, int>;

class ToolsRun : public ::testing::Test {
 protected:
  json State() { return sim.Send({{"cmd", "state"}}); }
  // Only the sections a polling loop needs: a whole board is slow to read every few frames.
  json Light() {
    return sim.Send({{"cmd", "state"}, {"only", {"game", "hero", "enemies", "flags", "shown"}}});
  }
  void Frames(int n) { sim.Send({{"cmd", "frames"}, {"n", n}}); }
  void Tap(Cell c) {
    sim.Send({{"cmd", "pointer"}, {"action", "down"}, {"cell", {c.first, c.second}}});
    Frames(1);
    sim.Send({{"cmd", "pointer"}, {"action", "up"}, {"cell", {c.first, c.second}}});
    Frames(1);
  }
  json DragTo(const char* icon, Cell c) {
    return sim.Send({{"cmd", "drag"}, {"icon", icon}, {"cell", {c.first, c.second}}});
  }
  static Cell Hero(const json& s) { return {s["hero"]["row"], s["hero"]["col"]}; }
  static std::map<Cell, json> Tiles(const json& s) {
    std::map<Cell, json> tiles;
    for (const json& t : s["board"]["tiles"]) tiles[{t["x"], t["y"]}] = t;
    return tiles;
  }

  json StartRun(int seed, int level) {
    json boot = sim.Send({{"cmd", "boot"},
                          {"seed", seed},
                          {"lang", "en"},
                          {"scene", "MineSweeper"},
                          {"level", level},
                          {"findItemNumber", 3}});
    EXPECT_EQ(boot["ok"], true) << boot.dump();
    // The tutorial and its practical steps are done, so no panel comes over the board.
    for (const char* step :
         {"SaveManager.tutorial", "SaveManager.moveTuto", "SaveManager.tutoArrow"})
      sim.Send({{"cmd", "set"}, {"field", step}, {"value", true}});
    Frames(10);
    EXPECT_EQ(sim.Send({{"cmd", "call"}, {"op", "GameManager.GameStart"}})["ok"], true);
    for (int i = 0; i < 40; ++i) {
      Frames(15);
      json s = Light();
      if (!s.contains("game") || s["game"]["canclick"] != true) continue;
      const json& shown = s["shown"];
      if (std::find(shown.begin(), shown.end(), "hidecanvas") == shown.end()) return State();
    }
    return State();
  }

  // Walks the hero to an adjacent or reachable cell, opening it first when covered.
  void StepTo(Cell next) {
    if (Tiles(State())[next]["isOpened"] != true) Tap(next);
    Tap(next);
    for (int i = 0; i < 120 && Hero(Light()) != next; ++i) Frames(5);
    ASSERT_EQ(Hero(Light()), next);
  }

  e2e::SimProcess sim;
};

// A route over mine-free road cells in four directions, from a to b (b included).
std::optional<std::vector<Cell>> Route(const json& s, Cell a, Cell b) {
  std::map<Cell, json> tiles;
  for (const json& t : s["board"]["tiles"]) tiles[{t["x"], t["y"]}] = t;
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
      if (t["room"] != true || t["isMine"] == true || t["isCross"] == true) continue;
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

double Distance(Cell a, Cell b) {
  return std::hypot(a.first - b.first, a.second - b.second);
}

TEST_F(ToolsRun, ACatFlagLuresAGhostAwayFromTheHero) {
  // A stage high enough for ghosts, and a seed whose ghost can be reached on foot.
  json s;
  std::vector<Cell> route;
  Cell ghost;
  for (int seed = 1; seed < 30 && route.empty(); ++seed) {
    s = StartRun(seed, 12);
    ASSERT_TRUE(s.contains("enemies"));
    for (const json& e : s["enemies"]) {
      if (e["type"] != "ghost") continue;
      ghost = {e["row"], e["col"]};
      auto r = Route(s, Hero(s), ghost);
      if (r && r->size() >= 6 && r->size() <= 30) route = *r;
      break;
    }
  }
  ASSERT_FALSE(route.empty()) << "no seed put a ghost within walking reach";

  // Walk up to three cells short of the ghost, which stays asleep in the dark: it walks only
  // over opened cells.
  for (std::size_t i = 0; i + 4 < route.size(); ++i) StepTo(route[i]);
  const Cell between = route[route.size() - 4];
  if (Tiles(State())[between]["isOpened"] != true) Tap(between);
  const Cell hero = Hero(State());

  // One cat flag beside the ghost opens its way to the hero; a second one lies beyond the
  // first, further from the hero.
  s = State();
  const Cell near = route[route.size() - 2];
  std::optional<Cell> lure;
  auto tiles = Tiles(s);
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      Cell n{near.first + dx, near.second + dy};
      if (n == near || n == ghost || std::find(route.begin(), route.end(), n) != route.end())
        continue;
      auto it = tiles.find(n);
      if (it == tiles.end()) continue;
      const json& t = it->second;
      if (t["room"] != true || t["isMine"] == true || t["isOpened"] == true || t["tag"] != "Tile")
        continue;
      if (Distance(n, hero) <= Distance(near, hero)) continue;
      if (!lure || Distance(n, hero) > Distance(*lure, hero)) lure = n;
    }
  }
  ASSERT_TRUE(lure) << "no cell beside the ghost to lure it to";
  ASSERT_EQ(sim.Send({{"cmd", "set"}, {"field", "Player.fakeflag"}, {"value", 2}})["ok"], true);
  ASSERT_EQ(DragTo("catflag", *lure)["ok"], true);
  ASSERT_EQ(DragTo("catflag", near)["ok"], true);
  s = State();
  EXPECT_EQ(s["hero"]["fakeflag"], 0);
  ASSERT_EQ(s["flags"].size(), 2u) << s["flags"].dump();

  // The ghost takes the first flag on its way, then turns from the hero to the second.
  bool tookNear = false, reachedLure = false;
  for (int i = 0; i < 120 && !reachedLure; ++i) {
    Frames(5);
    s = Light();
    std::vector<Cell> flags;
    for (const json& f : s["flags"]) flags.emplace_back(f["x"], f["y"]);
    auto lying = [&](Cell c) { return std::find(flags.begin(), flags.end(), c) != flags.end(); };
    if (!lying(near)) tookNear = true;
    for (const json& e : s["enemies"])
      if (e["type"] == "ghost" && Cell{e["row"], e["col"]} == *lure && !lying(*lure))
        reachedLure = true;
  }
  EXPECT_TRUE(tookNear);
  EXPECT_TRUE(reachedLure) << "the ghost never reached the lure at " << lure->first << ","
                           << lure->second;
  EXPECT_EQ(s["hero"]["withGhost"], false);
  EXPECT_EQ(Hero(s), hero);
}

TEST_F(ToolsRun, ADraggedBombBreaksACrateAtOnce) {
  json s = StartRun(3, 1);
  ASSERT_EQ(s["game"]["canclick"], true);
  const Cell hero = Hero(s);
  std::optional<Cell> crate;
  for (const auto& [cell, t] : Tiles(s))
    if (t["tag"] == "Box" && std::abs(cell.first - hero.first) <= 3 &&
        std::abs(cell.second - hero.second) <= 2 &&
        (!crate || Distance(cell, hero) < Distance(*crate, hero)))
      crate = cell;
  ASSERT_TRUE(crate) << "no crate near the hero";

  // Without bombs the icon does nothing.
  ASSERT_EQ(DragTo("bomb", *crate)["ok"], true);
  EXPECT_EQ(Tiles(State())[*crate]["tag"], "Box");

  ASSERT_EQ(sim.Send({{"cmd", "set"}, {"field", "Player.bomb"}, {"value", 2}})["ok"], true);
  ASSERT_EQ(DragTo("bomb", *crate)["ok"], true);
  s = State();
  const json broken = Tiles(s)[*crate];
  EXPECT_EQ(broken["tag"], "Tile");
  EXPECT_EQ(broken["isOpened"], true);
  EXPECT_EQ(s["hero"]["bomb"], 1);
  for (const json& f : s["flags"]) EXPECT_NE(f["kind"], "bombTimer");
  EXPECT_EQ(s["hero"]["hp"], s["hero"]["maxhp"]);
  EXPECT_EQ(s["hero"]["message"], "Drag a bomb");
  const json& rooms = s["board"]["rooms"];
  EXPECT_NE(std::find(rooms.begin(), rooms.end(), json::array({crate->first, crate->second})),
            rooms.end());
}

TEST_F(ToolsRun, DrawModeSpendsAPenOnOneLine) {
  json s = StartRun(2, 1);
  const int pens = s["hero"]["pen"];
  ASSERT_GE(pens, 1);
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "GameManager.DrawMode"}})["ok"], true);
  s = State();
  const json& shown = s["shown"];
  EXPECT_NE(std::find(shown.begin(), shown.end(), "drawModeOn"), shown.end()) << shown.dump();
  EXPECT_EQ(s["hero"]["pen"], pens - 1);
  const Cell hero = Hero(s);
  sim.Send({{"cmd", "pointer"}, {"action", "down"}, {"x", 500}, {"y", 300}});
  Frames(1);
  for (int i = 1; i <= 5; ++i) {
    sim.Send({{"cmd", "pointer"}, {"action", "move"}, {"x", 500 + 40 * i}, {"y", 300 + 30 * i}});
    Frames(1);
  }
  sim.Send({{"cmd", "pointer"}, {"action", "up"}, {"x", 700}, {"y", 450}});
  Frames(30);
  s = State();
  EXPECT_EQ(s["lines"], 1);
  const json& after = s["shown"];
  EXPECT_EQ(std::find(after.begin(), after.end(), "drawModeOn"), after.end());
  EXPECT_EQ(Hero(s), hero);
}

}  // namespace
