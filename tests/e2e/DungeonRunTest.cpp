// Whole dungeon runs through the headless driver: a bot that reads the board from the state,
// walks and opens its way to the hidden door and digs there; and a run that ends in death.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SimProcess.h"

namespace {

using json = nlohmann::ordered_json;
using Cell = std::pair<int, int>;

class DungeonRun : public ::testing::Test {
 protected:
  json State() { return sim.Send({{"cmd", "state"}}); }
  void Frames(int n) { sim.Send({{"cmd", "frames"}, {"n", n}}); }
  void Tap(Cell c) {
    sim.Send({{"cmd", "pointer"}, {"action", "down"}, {"cell", {c.first, c.second}}});
    Frames(1);
    sim.Send({{"cmd", "pointer"}, {"action", "up"}, {"cell", {c.first, c.second}}});
    Frames(1);
  }
  static Cell Hero(const json& s) { return {s["hero"]["row"], s["hero"]["col"]}; }

  // Boots into the dungeon and presses the start control; returns the first state with a board.
  json StartRun(int seed) {
    json boot = sim.Send({{"cmd", "boot"}, {"seed", seed}, {"lang", "en"},
                          {"scene", "MineSweeper"}, {"level", 1}, {"findItemNumber", 3}});
    EXPECT_EQ(boot["ok"], true) << boot.dump();
    // The first visit opens the tutorial; mark it done so the board takes touches.
    sim.Send({{"cmd", "set"}, {"field", "SaveManager.tutorial"}, {"value", true}});
    Frames(10);
    EXPECT_EQ(sim.Send({{"cmd", "call"}, {"op", "GameManager.GameStart"}})["ok"], true);
    for (int i = 0; i < 40; ++i) {
      Frames(15);
      json s = State();
      if (!s.contains("game") || s["game"]["canclick"] != true) continue;
      // The cover lies over the board until it has faded out.
      const json& shown = s["shown"];
      if (std::find(shown.begin(), shown.end(), "hidecanvas") == shown.end()) return s;
    }
    return State();
  }

  e2e::SimProcess sim;
};

// A route over floor cells that avoids mines, from the hero to the door, by breadth-first search.
std::optional<std::vector<Cell>> SafeRoute(const json& s) {
  const json& board = s["board"];
  int w = board["width"], h = board["height"];
  std::map<Cell, const json*> tiles;
  for (const json& t : board["tiles"]) tiles[{t["x"], t["y"]}] = &t;
  Cell start = {s["hero"]["row"], s["hero"]["col"]};
  Cell door{-1, -1};
  for (const json& t : board["tiles"])
    if (t["isClearDoor"] == true) door = {t["x"], t["y"]};
  if (door.first < 0) return std::nullopt;
  std::map<Cell, Cell> from;
  std::deque<Cell> queue{start};
  from[start] = start;
  while (!queue.empty()) {
    Cell c = queue.front();
    queue.pop_front();
    if (c == door) break;
    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
      Cell n{c.first + dx[k], c.second + dy[k]};
      if (n.first < 0 || n.second < 0 || n.first >= w || n.second >= h || from.count(n)) continue;
      const json& t = *tiles[n];
      if (t["room"] != true || t["isMine"] == true) continue;
      from[n] = c;
      queue.push_back(n);
    }
  }
  if (!from.count(door)) return std::nullopt;
  std::vector<Cell> route;
  for (Cell c = door; c != start; c = from[c]) route.push_back(c);
  std::reverse(route.begin(), route.end());
  return route;
}

TEST_F(DungeonRun, ABotWalksToTheDoorDigsAndGoesHomeWithThePiece) {
  std::optional<std::vector<Cell>> route;
  json s;
  for (int seed = 1; seed < 40 && !route; ++seed) {
    s = StartRun(seed);
    ASSERT_TRUE(s.contains("board")) << "no board in the state";
    if (s["game"]["canclick"] == true) route = SafeRoute(s);
  }
  ASSERT_TRUE(route) << "no seed gave a mine-free road to the door";
  int fishBefore = s["save"]["fishAmount"];
  int pointsBefore = s["save"]["rankingPoint"];

  for (const Cell& next : *route) {
    json now = State();
    ASSERT_EQ(now["game"]["alive"], true);
    const json* tile = nullptr;
    for (const json& t : now["board"]["tiles"])
      if (t["x"] == next.first && t["y"] == next.second) tile = &t;
    ASSERT_NE(tile, nullptr);
    if ((*tile)["isOpened"] != true) Tap(next);  // a covered cell next to the hero opens
    Tap(next);                                    // an opened cell: walk there
    for (int i = 0; i < 120 && Hero(State()) != next; ++i) Frames(5);
    ASSERT_EQ(Hero(State()), next) << "the hero did not reach " << next.first << ","
                                   << next.second;
  }

  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "GameManager.Dig"}})["ok"], true);
  Frames(30);
  json cleared = State();
  EXPECT_EQ(cleared["game"]["clear"], true);
  EXPECT_GT(cleared["save"]["rankingPoint"].get<int>(), pointsBefore);
  const json& shown = cleared["shown"];
  EXPECT_NE(std::find(shown.begin(), shown.end(), "resultImg"), shown.end()) << shown.dump();
  const json& sounds = cleared["sounds"];
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "effect:Result"), sounds.end())
      << sounds.dump();

  // The result picture's control reveals the piece; taking it offers the advert; home.
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "GameManager.ShowFindItem"}})["ok"], true);
  Frames(60);
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "FindItem.GetButton"}})["ok"], true);
  Frames(60);
  json offered = State();
  EXPECT_EQ(offered["save"]["finded"], true);
  const json& offerShown = offered["shown"];
  EXPECT_NE(std::find(offerShown.begin(), offerShown.end(), "askAd"), offerShown.end())
      << offerShown.dump();
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "FindItem.GoToRoom"}})["ok"], true);
  for (int i = 0; i < 40 && State()["scene"] != "Home"; ++i) Frames(15);
  json home = State();
  EXPECT_EQ(home["scene"], "Home");
  EXPECT_EQ(home["save"]["findItemNumber"], 3);
  EXPECT_GE(home["save"]["fishAmount"].get<int>(), fishBefore - 1);
}

TEST_F(DungeonRun, TheBackKeyKillsTheHeroAndTheOfferPanelFollows) {
  json s = StartRun(5);
  ASSERT_EQ(s["game"]["alive"], true);
  // Fixtures may set the run's counters and prices, nothing else of the run.
  EXPECT_EQ(sim.Send({{"cmd", "set"}, {"field", "Player.bomb"}, {"value", 2}})["ok"], true);
  EXPECT_EQ(sim.Send({{"cmd", "set"}, {"field", "GameManager.bombValue"}, {"value", 9}})["ok"],
            true);
  EXPECT_EQ(sim.Send({{"cmd", "set"}, {"field", "Player.bomb"}, {"value", "x"}})["ok"], false);
  EXPECT_EQ(sim.Send({{"cmd", "set"}, {"field", "Player.row"}, {"value", 1}})["ok"], false);
  json fixture = State();
  EXPECT_EQ(fixture["hero"]["bomb"], 2);
  EXPECT_EQ(fixture["game"]["bombValue"], 9);
  sim.Send({{"cmd", "key"}, {"key", "back"}});
  Frames(2);
  json dead = State();
  EXPECT_EQ(dead["game"]["alive"], false);
  EXPECT_EQ(dead["game"]["level"], 1);
  Frames(150);
  json later = State();
  const json& shown = later["shown"];
  EXPECT_NE(std::find(shown.begin(), shown.end(), "askAd"), shown.end()) << shown.dump();
}

}  // namespace
