// Whole dungeon runs through the headless driver: a bot that reads the board from the state,
// walks and opens its way to the hidden door and digs there; and a run that ends in death.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "DungeonBot.h"

namespace {

using e2e::Cell;
using e2e::json;

using DungeonRun = e2e::DungeonBot;

// A mine-free road from the hero to the door.
std::optional<std::vector<Cell>> RouteToDoor(const json& s) {
  for (const json& t : s["board"]["tiles"])
    if (t["isClearDoor"] == true)
      return e2e::SafeRoute(s, {s["hero"]["row"], s["hero"]["col"]}, {t["x"], t["y"]});
  return std::nullopt;
}

TEST_F(DungeonRun, ABotWalksToTheDoorDigsAndGoesHomeWithThePiece) {
  std::optional<std::vector<Cell>> route;
  json s;
  for (int seed = 1; seed < 40 && !route; ++seed) {
    s = StartRun(seed);
    ASSERT_TRUE(s.contains("board")) << "no board in the state";
    if (s["game"]["canclick"] == true) route = RouteToDoor(s);
  }
  ASSERT_TRUE(route) << "no seed gave a mine-free road to the door";
  int fishBefore = s["save"]["fishAmount"];
  int pointsBefore = s["save"]["rankingPoint"];

  for (const Cell& next : *route) {
    ASSERT_EQ(Light()["game"]["alive"], true);
    StepTo(next);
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
