// The state report's sections that the soak bot reads every step, through the driver: the packed
// cells say what the full board says, and the objects that survive scene changes are the same
// after a way home and back, in the first frame of each arrival too.
#include <gtest/gtest.h>

#include <string>

#include "SimBoard.h"
#include "SimProcess.h"
#include "SoakChecks.h"
#include "content/CellsStateReport.h"

namespace soak {
namespace {

namespace bits = quillavo::cellbits;

TEST(StateSections, ThePackedCellsAreTheBoardCellByCell) {
  e2e::SimProcess sim;
  ASSERT_EQ(sim.Send({{"cmd", "boot"}, {"seed", 4}, {"scene", "MineSweeper"}, {"level", 2}})["ok"],
            true);
  sim.Send({{"cmd", "set"}, {"fields", {{"tutorial", true}, {"moveTuto", true}, {"tutoArrow", true}}}});
  sim.Send({{"cmd", "frames"}, {"n", 10}});
  sim.Send({{"cmd", "call"}, {"op", "GameManager.GameStart"}});
  sim.Send({{"cmd", "frames"}, {"n", 120}});
  const json s = sim.Send({{"cmd", "state"}, {"only", {"board", "cells"}}});
  const auto cells = Cells::From(s);
  ASSERT_TRUE(cells) << s.dump().substr(0, 300);
  ASSERT_EQ(cells->width, s["board"]["width"]);
  ASSERT_EQ(cells->height, s["board"]["height"]);
  int opened = 0;
  for (const auto& [at, t] : e2e::Tiles(s)) {
    const auto [x, y] = at;
    const std::string where = std::to_string(x) + "," + std::to_string(y);
    EXPECT_EQ(cells->Has(x, y, bits::kRoom), t["room"] == true) << where;
    EXPECT_EQ(cells->Has(x, y, bits::kMine), t["isMine"] == true) << where;
    EXPECT_EQ(cells->Has(x, y, bits::kOpened), t["isOpened"] == true) << where;
    EXPECT_EQ(cells->Has(x, y, bits::kFlagged), t["isFlagged"] == true) << where;
    EXPECT_EQ(cells->Has(x, y, bits::kBox), t["tag"] == "Box") << where;
    EXPECT_EQ(cells->Has(x, y, bits::kCross), t["isCross"] == true) << where;
    EXPECT_EQ(cells->Has(x, y, bits::kClearDoor), t["isClearDoor"] == true) << where;
    EXPECT_EQ(cells->Has(x, y, bits::kPlayer), t["isPlayer"] == true) << where;
    EXPECT_EQ(cells->Has(x, y, bits::kDig), t["dig"] == true) << where;
    EXPECT_EQ(cells->Adjacent(x, y), t["adjacentMine"]) << where;
    EXPECT_EQ(cells->Overlay(x, y), t["overlay"]) << where;
    opened += t["isOpened"] == true;
  }
  EXPECT_GT(opened, 0) << "the start area is open";
}

TEST(StateSections, AWayHomeAndBackLeavesTheLastingObjectsAsTheyWere) {
  e2e::SimProcess sim;
  ASSERT_EQ(sim.Send({{"cmd", "boot"}, {"seed", 9}, {"scene", "Home"}})["ok"], true);
  auto live = [&] { return sim.Send({{"cmd", "state"}, {"only", {"live"}}}); };
  auto go = [&](const char* scene) {
    ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "SaveManager.LoadScene"}, {"args", scene}})["ok"], true);
    sim.Send({{"cmd", "frames"}, {"n", 1}});
  };
  sim.Send({{"cmd", "frames"}, {"n", 5}});
  const json home = live();
  ASSERT_GE(home["live"]["persistentRoots"].size(), 2u) << home.dump();
  go("MineSweeper");
  const json dungeon = live();
  EXPECT_EQ(dungeon["scene"], "MineSweeper");
  EXPECT_EQ(dungeon["live"]["persistentRoots"], home["live"]["persistentRoots"]);
  go("Home");
  const json back = live();  // the first frame of the arrival: the scene's own copies are going
  EXPECT_EQ(back["scene"], "Home");
  EXPECT_EQ(back["live"]["persistent"], home["live"]["persistent"]) << back.dump();
  EXPECT_EQ(back["live"]["persistentRoots"], home["live"]["persistentRoots"]);
}

}  // namespace
}  // namespace soak
