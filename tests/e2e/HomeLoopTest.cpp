// The whole loop through the headless driver: at home a cat comes as a reward and is touched,
// a piece is chosen, the run is played in that cat's coat to the door, and the piece found
// there stands in the room afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DungeonBot.h"

namespace {

using e2e::Cell;
using e2e::json;

class HomeLoop : public e2e::DungeonBot {
 protected:
  bool Shows(const json& s, const char* panel) {
    const json& shown = s["shown"];
    return std::find(shown.begin(), shown.end(), panel) != shown.end();
  }
  // Leaves out the board and the other sections, which the checks made at home do not read.
  json Home() { return sim.Send({{"cmd", "state"}, {"only", {"home", "shown", "save"}}}); }
  // Waits up to 600 frames. A timeout records a fatal failure but leaves only this helper, so the
  // caller's next lines still run.
  void WaitForScene(const char* scene) {
    for (int i = 0; i < 40 && State()["scene"] != scene; ++i) Frames(15);
    ASSERT_EQ(State()["scene"], scene);
  }
};

TEST_F(HomeLoop, ACatChosenAtHomePlaysTheRunAndItsPieceComesHome) {
  std::optional<std::vector<Cell>> route;
  // The board can be read only once the run has started, so every seed tried repeats the whole way
  // from home, on a new boot. The loop ends at the first of seeds 1 to 39 whose board has a
  // mine-free road.
  for (int seed = 1; seed < 40 && !route; ++seed) {
    ASSERT_EQ(sim.Send({{"cmd", "boot"}, {"seed", seed}, {"lang", "en"}, {"scene", "Home"}})["ok"],
              true);
    // The flags put the tutorial steps behind the player. Twelve fish cover the cat's price of ten
    // and leave the 2 checked below.
    ASSERT_EQ(sim.Send({{"cmd", "set"},
                        {"fields",
                         {{"tutorial", true},
                          {"moveTuto", true},
                          {"tutoArrow", true},
                          {"fishAmount", 12}}}})["ok"],
              true);
    Frames(5);
    // The black cat comes for ten fish.
    ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "Home.OpenRewards"}})["ok"], true);
    Frames(1);
    ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "GetReward.GetRewardButton"}, {"index", 0}})["ok"],
              true);
    ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "Home.CloseRewards"}})["ok"], true);
    Frames(2);
    json home = Home();
    EXPECT_EQ(home["save"]["fishAmount"], 2);
    // Stays null when the state lists no cat numbered 1; the assertion after the loop then fails
    // and prints what was listed.
    json black;
    for (const json& cat : home["home"]["cats"])
      if (cat["num"] == 1) black = cat;
    ASSERT_EQ(black["shown"], true) << home.dump();

    // A touch on it chooses the hero and opens the choice of a piece.
    const json at = {black["position"][0], black["position"][1]};
    // The target is given in world coordinates, not as a board cell as in Tap. No frames pass
    // between reading the cat's position and pressing, so the point still fits it.
    sim.Send({{"cmd", "pointer"}, {"action", "down"}, {"world", at}});
    Frames(1);
    sim.Send({{"cmd", "pointer"}, {"action", "up"}, {"world", at}});
    Frames(1);
    home = Home();
    ASSERT_EQ(home["save"]["catNumber"], 1);
    ASSERT_TRUE(Shows(home, "ChooseItem")) << home["shown"].dump();
    EXPECT_EQ(home["home"]["choose"][0]["level"], 0);

    // Index 0 takes the first piece offered, whose level 0 was just checked; the run must then
    // carry level 0 and piece number 0 in its save.
    ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "ChooseItem.GoToStage"}, {"index", 0}})["ok"],
              true);
    WaitForScene("MineSweeper");
    json run = State();
    EXPECT_EQ(run["save"]["level"], 0);
    EXPECT_EQ(run["save"]["findItemNumber"], 0);
    EXPECT_EQ(run["save"]["catNumber"], 1) << "the run is played in the black coat";
    // The same start and wait as in StartRun, which cannot be used here: it would boot again and
    // lose the cat and the piece chosen at home.
    Frames(10);
    ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "GameManager.GameStart"}})["ok"], true);
    for (int i = 0; i < 40; ++i) {
      Frames(15);
      json s = Light();
      if (s["game"]["canclick"] == true && !Shows(s, "hidecanvas")) break;
    }
    // The full state is needed now, since the light one has no board. Without a mine-free road the
    // route stays empty and the next seed is tried.
    json s = State();
    for (const json& t : s["board"]["tiles"])
      if (t["isClearDoor"] == true)
        route = e2e::SafeRoute(s, {s["hero"]["row"], s["hero"]["col"]}, {t["x"], t["y"]});
  }
  ASSERT_TRUE(route) << "no seed gave a mine-free road to the door";

  for (const Cell& next : *route) StepTo(next);
  // Digging works on the door, so it comes after the last step of the route, which ends on the
  // door's cell.
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "GameManager.Dig"}})["ok"], true);
  Frames(30);
  ASSERT_EQ(State()["game"]["clear"], true);
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "GameManager.ShowFindItem"}})["ok"], true);
  Frames(40);
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "FindItem.GetButton"}})["ok"], true);
  Frames(40);
  // Goes home without taking up the advert.
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "FindItem.GoToRoom"}})["ok"], true);
  WaitForScene("Home");
  Frames(5);

  json home = Home();
  // Exactly one piece, because the last boot started without a given save and only this run has
  // added to it.
  ASSERT_EQ(home["home"]["furniture"].size(), 1u) << home["home"].dump();
  const json& piece = home["home"]["furniture"][0];
  EXPECT_EQ(piece["indexNumber"], 0);
  EXPECT_EQ(piece["catalogue"], 0);
  EXPECT_EQ(piece["name"], "Cushion");
  // The coordinates are compared with a small tolerance, as a value like 0.35 has no exact binary
  // form.
  EXPECT_NEAR(piece["position"][0].get<double>(), 0.35, 1e-4);
  EXPECT_NEAR(piece["position"][1].get<double>(), -0.5, 1e-4);
  EXPECT_EQ(home["save"]["haveFurniture"], json::array({0}));
  // Taking the piece in the dungeon sets this flag; once the piece stands in the room it must be
  // down again.
  EXPECT_EQ(home["save"]["finded"], false);
  // The black cat still lives here.
  for (const json& cat : home["home"]["cats"]) {
    if (cat["num"] == 1) {
      EXPECT_EQ(cat["shown"], true);
    }
  }
}

TEST_F(HomeLoop, SharingTheRoomWritesItsPictureAndClosesTheSettings) {
  ASSERT_EQ(sim.Send({{"cmd", "boot"}, {"seed", 3}, {"lang", "en"}, {"scene", "Home"}})["ok"],
            true);
  Frames(5);
  // The settings have to be open first, or finding them closed at the end would prove nothing.
  sim.Send({{"cmd", "call"}, {"op", "Home.OpenSettings"}});
  Frames(1);
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "SettingCanvas.ShareRoom"}})["ok"], true);
  Frames(2);
  json s = sim.Send({{"cmd", "state"}, {"only", {"shown", "home", "shares"}}});
  ASSERT_EQ(s["shares"].size(), 1u) << s.dump();
  // The folder differs from session to session, so only the file's name is compared, while the
  // full path serves to find the picture on disk.
  const std::string file = s["shares"][0]["file"];
  EXPECT_EQ(std::filesystem::path(file).filename(), "quillavo.png");
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(s["shares"][0]["subject"], "Quillavo");
  EXPECT_FALSE(s["shares"][0]["message"].get<std::string>().empty());
  EXPECT_FALSE(Shows(s, "settingCanvas"));
  // Looks for the path within the text, so the wording around it is free to change.
  EXPECT_NE(s["home"]["descText"]["text"].get<std::string>().find(file), std::string::npos);
}

}  // namespace
