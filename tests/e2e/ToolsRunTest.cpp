// The marking tools in whole runs through the headless driver: a ghost lured away from the hero
// by a cat flag, and a crate broken by a dragged bomb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "DungeonBot.h"

namespace {

using e2e::Cell;
using e2e::json;

class ToolsRun : public e2e::DungeonBot {
 protected:
  json DragTo(const char* icon, Cell c) {
    return sim.Send({{"cmd", "drag"}, {"icon", icon}, {"cell", {c.first, c.second}}});
  }
};

double Distance(Cell a, Cell b) {
  return std::hypot(a.first - b.first, a.second - b.second);
}

TEST_F(ToolsRun, ACatFlagLuresAGhostAwayFromTheHero) {
  // A stage high enough for ghosts, and a seed whose ghost can be reached on foot. The search
  // starts at seed 20: the first such ghost from seed 1 (seed 17's) takes neither flag laid
  // beside it, so it shows nothing of a lure.
  json s;
  std::vector<Cell> route;
  Cell ghost;
  for (int seed = 20; seed < 50 && route.empty(); ++seed) {
    s = StartRun(seed, 12);
    ASSERT_TRUE(s.contains("enemies"));
    for (const json& e : s["enemies"]) {
      if (e["type"] != "ghost") continue;
      ghost = {e["row"], e["col"]};
      auto r = e2e::SafeRoute(s, Hero(s), ghost, false);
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
