// The fish shop in a real run through the headless driver: the shop control opens the panel
// and pauses, trades move the carried fish and the stocks, and the close control resumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SimProcess.h"

namespace {

using json = nlohmann::ordered_json;

// Drives one game process. Shown and Played search the lists of a report already taken, so one
// report can answer several questions.
class ShopRun : public ::testing::Test {
 protected:
  json State() { return sim.Send({{"cmd", "state"}}); }
  void Frames(int n) { sim.Send({{"cmd", "frames"}, {"n", n}}); }
  void Call(const char* op) { ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", op}})["ok"], true); }
  // A finger's tap at a screen point.
  void Tap(int x, int y) {
    sim.Send({{"cmd", "pointer"}, {"action", "down"}, {"x", x}, {"y", y}});
    // A frame runs between press and release, so the game meets them in different frames.
    Frames(1);
    sim.Send({{"cmd", "pointer"}, {"action", "up"}, {"x", x}, {"y", y}});
    Frames(1);
  }
  static bool Shown(const json& s, const char* panel) {
    const json& shown = s["shown"];
    return std::find(shown.begin(), shown.end(), panel) != shown.end();
  }
  static bool Played(const json& s, const char* sound) {
    const json& sounds = s["sounds"];
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
  }

  e2e::SimProcess sim;
};

TEST_F(ShopRun, TheShopControlOpensThePanelAndTradesMoveTheStocks) {
  ASSERT_EQ(sim.Send({{"cmd", "boot"},
                      {"seed", 4},
                      {"lang", "en"},
                      {"scene", "MineSweeper"},
                      {"level", 1},
                      {"findItemNumber", 2}})["ok"],
            true);
  sim.Send({{"cmd", "set"}, {"field", "SaveManager.tutorial"}, {"value", true}});
  Frames(10);
  Call("GameManager.GameStart");
  json s;
  // Waits up to 40 times 15, or 600, frames for the board to take clicks and the covering canvas
  // to go; the loop ends early once both hold.
  for (int i = 0; i < 40; ++i) {
    Frames(15);
    s = State();
    if (s["game"]["canclick"] == true && !Shown(s, "hidecanvas")) break;
  }
  ASSERT_FALSE(Shown(s, "hidecanvas"));
  const int bombPrice = s["game"]["bombValue"];
  EXPECT_GE(bombPrice, 1);
  EXPECT_TRUE(s["game"].contains("basedbombvalue"));
  // Enough for one bomb with one fish over: at a price of 5 the hero holds 6, keeps 1 after buying
  // and has 6 again after selling.
  ASSERT_EQ(sim.Send({{"cmd", "set"}, {"field", "Player.fish"}, {"value", bombPrice + 1}})["ok"],
            true);
  // The later counts are measured against this one, so the test does not depend on how many bombs
  // a run starts with.
  const int bombs = s["hero"]["bomb"];

  // The stall under the settings gear, top right.
  Tap(1216, 148);
  json open = State();
  EXPECT_TRUE(Shown(open, "ShopUI")) << open["shown"].dump();
  // A time scale of 0 is the pause; closing the shop must bring it back to 1.
  EXPECT_EQ(open["timeScale"], 0);

  Call("Player.BuyBomb");
  json bought = State();
  EXPECT_EQ(bought["hero"]["fish"], 1);
  EXPECT_EQ(bought["hero"]["bomb"], bombs + 1);
  // The sound list holds what played since the previous report, and `open` took the earlier
  // sounds, so this one belongs to the purchase.
  EXPECT_TRUE(Played(bought, "hero:MaxHP")) << bought["sounds"].dump();

  Call("Player.BuyBomb");  // one fish is not enough
  json refused = State();
  EXPECT_EQ(refused["hero"]["fish"], 1);
  // A refused purchase must leave both fish and bombs as they were; the click sound alone tells
  // that the call was heard.
  EXPECT_EQ(refused["hero"]["bomb"], bombs + 1);
  EXPECT_TRUE(Played(refused, "hero:Click"));

  Call("Player.SellBomb");
  json sold = State();
  // The bomb sells for what it cost, so the trade back restores the starting fish and stock.
  EXPECT_EQ(sold["hero"]["fish"], bombPrice + 1);
  EXPECT_EQ(sold["hero"]["bomb"], bombs);

  Call("Player.DisableShop");
  Frames(1);
  json closed = State();
  EXPECT_FALSE(Shown(closed, "ShopUI"));
  EXPECT_EQ(closed["timeScale"], 1);
  EXPECT_EQ(closed["game"]["bonusRoom"], false);
  EXPECT_EQ(closed["game"]["alive"], true);
}

}  // namespace
