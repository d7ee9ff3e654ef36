// What a run earns survives the driver being killed right after it was earned: a dig that
// pays, then the door dug, each followed by one frame and a SIGKILL. Ending with quit saves
// what is in memory; a kill before any save point loses it. And scripts/kill-test, the long
// run of random kills, runs briefly on this build's driver and finds nothing lost.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../platform/TempFolder.h"
#include "DungeonBot.h"

namespace {

using e2e::Cell;
using e2e::json;

class SaveKill : public e2e::DungeonBot {
 protected:
  testing_support::TempFolder folder;
  std::string path = folder.File("save.db");

  // The driver ends before its folder goes.
  void TearDown() override { sim.Close(); }

  // The saved fields a fresh start on the same database finds.
  json SavedAfterRestart() {
    sim.Restart();
    json boot = sim.Send({{"cmd", "boot"}, {"save", path}});
    EXPECT_EQ(boot["ok"], true) << boot.dump();
    return State()["save"];
  }
  void Set(const char* field, int value) {
    ASSERT_EQ(sim.Send({{"cmd", "set"}, {"field", field}, {"value", value}})["ok"], true);
  }
  void Dig() { ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "GameManager.Dig"}})["ok"], true); }
};

std::optional<std::vector<Cell>> RouteToDoor(const json& s) {
  for (const json& t : s["board"]["tiles"])
    if (t["isClearDoor"] == true)
      return e2e::SafeRoute(s, {s["hero"]["row"], s["hero"]["col"]}, {t["x"], t["y"]});
  return std::nullopt;
}

TEST_F(SaveKill, ADigThatPaysAndTheDoorDugOutliveAKillOneFrameLater) {
  std::optional<std::vector<Cell>> route;
  int seed = 0;
  while (!route && ++seed < 40) {
    json s = StartRun(seed, 1, path);
    if (s["game"]["canclick"] == true) route = RouteToDoor(s);
  }
  ASSERT_TRUE(route) << "no seed gave a mine-free road to the door";

  // Fish set by hand are no save point: a kill loses them.
  Set("SaveManager.fishAmount", 5);
  Frames(1);
  sim.Kill();
  EXPECT_NE(SavedAfterRestart()["fishAmount"], 5);

  // A dig pays a fish (and may find some): saved with the frame.
  StartRun(seed, 1, path);
  Set("SaveManager.fishAmount", 5);
  Dig();
  Frames(1);
  const json afterDig = State()["save"];
  EXPECT_NE(afterDig["fishAmount"], 5);
  sim.Kill();
  const json restarted = SavedAfterRestart();
  EXPECT_EQ(restarted["fishAmount"], afterDig["fishAmount"]);

  // The door: the stage level's points, and whatever fish the walk picked up.
  json s = StartRun(seed, 1, path);
  const int points = s["save"]["rankingPoint"];
  for (const Cell& next : *route) StepTo(next);
  Dig();
  Frames(1);
  const json afterDoor = State()["save"];
  EXPECT_EQ(afterDoor["rankingPoint"], points + 1);
  sim.Kill();
  const json atLast = SavedAfterRestart();
  EXPECT_EQ(atLast["rankingPoint"], points + 1);
  EXPECT_EQ(atLast["fishAmount"], afterDoor["fishAmount"]);
}

TEST_F(SaveKill, QuitSavesWhatTheGameHolds) {
  ASSERT_EQ(sim.Send({{"cmd", "boot"}, {"save", path}})["ok"], true);
  Set("SaveManager.fishAmount", 9);
  Set("SaveManager.rankingPoint", 12);
  EXPECT_EQ(sim.Send({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(sim.Close(), 0);
  const json saved = SavedAfterRestart();
  EXPECT_EQ(saved["fishAmount"], 9);
  EXPECT_EQ(saved["rankingPoint"], 12);
}

TEST(KillTestScript, RandomKillsWhileTheGameSavesLoseNothing) {
  const std::filesystem::path script =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "scripts" /
      "kill-test";
  const std::string command = "QUILLAVO_SIM='" + std::string(QUILLAVO_SIM_PATH) + "' '" +
                              script.string() + "' 12 4242 >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "run " << script << " 12 4242 to see the losses";
}

}  // namespace
