// The tutorial as a player meets it through the headless driver: a first visit steps through
// the five pages with the panel's own controls, then the first walk and the first hold earn
// their praise; later, the settings panel opens the tutorial again and its sliders set the
// hero's volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "SimProcess.h"

namespace {

using json = nlohmann::ordered_json;
using Cell = std::pair<int, int>;

// Screen points of the controls, in the 1280 x 800 reference.
constexpr int kNextX = 1000, kNextY = 648;     // a page's control, bottom right of the page
constexpr int kPraiseX = 640, kPraiseY = 568;  // the praise card's control
constexpr int kVolumeX = 504, kTutorialX = 776, kSettingsRowY = 328;
constexpr int kSliderLeft = 624, kSliderWidth = 288, kSliderY = 376;

class TutorialRun : public ::testing::Test {
 protected:
  json State() { return sim.Send({{"cmd", "state"}}); }
  void Frames(int n) { sim.Send({{"cmd", "frames"}, {"n", n}}); }
  void Tap(int x, int y) {
    sim.Send({{"cmd", "pointer"}, {"action", "down"}, {"x", x}, {"y", y}});
    Frames(1);
    sim.Send({{"cmd", "pointer"}, {"action", "up"}, {"x", x}, {"y", y}});
    Frames(2);
  }
  void Press(Cell c, int frames) {
    sim.Send({{"cmd", "pointer"}, {"action", "down"}, {"cell", {c.first, c.second}}});
    Frames(frames);
    sim.Send({{"cmd", "pointer"}, {"action", "up"}, {"cell", {c.first, c.second}}});
    Frames(2);
  }
  static bool Lists(const json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  }
  void Boot() {
    json boot = sim.Send({{"cmd", "boot"},
                          {"seed", 11},
                          {"lang", "en"},
                          {"scene", "MineSweeper"},
                          {"level", 1},
                          {"findItemNumber", 2}});
    ASSERT_EQ(boot["ok"], true) << boot.dump();
  }
  // Presses the title's start control and waits for the board to take touches.
  json StartRun() {
    EXPECT_EQ(sim.Send({{"cmd", "call"}, {"op", "GameManager.GameStart"}})["ok"], true);
    for (int i = 0; i < 40; ++i) {
      Frames(15);
      json s = State();
      if (s["game"]["canclick"] == true && !Lists(s["shown"], "hidecanvas")) return s;
    }
    return State();
  }
  // A cell near the hero, on screen, that is floor and opened (or covered) as asked.
  static std::optional<Cell> Near(const json& s, bool opened) {
    const int row = s["hero"]["row"], col = s["hero"]["col"];
    std::optional<Cell> best;
    int bestDistance = 1000;
    for (const json& t : s["board"]["tiles"]) {
      const int dx = std::abs(t["x"].get<int>() - row), dy = std::abs(t["y"].get<int>() - col);
      if (t["tag"] != "Tile" || t["isOpened"] != opened || t["isPlayer"] == true) continue;
      if (dx > 6 || dy > 4 || dx + dy == 0 || dx + dy >= bestDistance) continue;
      // The walk lights the cells beside the hero; a mine or a cell further off stays dark.
      if (!opened && t["isMine"] == false && dx <= 1 && dy <= 1) continue;
      best = Cell{t["x"], t["y"]};
      bestDistance = dx + dy;
    }
    return best;
  }

  e2e::SimProcess sim;
};

TEST_F(TutorialRun, FirstVisitPageByPageThenThePraiseOfTheFirstWalkAndHold) {
  Boot();
  Frames(2);
  json s = State();
  EXPECT_EQ(s["tutorial"]["shown"], true);
  EXPECT_EQ(s["tutorial"]["page"], "CanMove");
  EXPECT_EQ(s["game"]["canclick"], false) << "the board is not open under the tutorial";
  EXPECT_TRUE(Lists(s["shown"], "tutorialshadow"));
  EXPECT_EQ(s["tutorial"]["texts"]["canMoveText1"], "Can Move");

  Tap(640, 400);  // the welcome veil
  s = State();
  EXPECT_FALSE(Lists(s["shown"], "tutorialshadow"));
  EXPECT_EQ(s["tutorial"]["page"], "CanMove");

  for (const char* page : {"MakeVisible", "MineNextTo", "flagappear", "IconDesc"}) {
    Tap(kNextX, kNextY);
    s = State();
    EXPECT_EQ(s["tutorial"]["page"], page);
    EXPECT_EQ(s["game"]["canclick"], false) << page;
    EXPECT_TRUE(Lists(s["sounds"], "hero:GetItem")) << page << ": " << s["sounds"].dump();
  }
  Tap(kNextX, kNextY);  // "Start!"
  s = State();
  EXPECT_EQ(s["tutorial"]["shown"], false);
  EXPECT_EQ(s["save"]["tutorial"], true);
  EXPECT_EQ(s["game"]["canclick"], true);

  s = StartRun();
  ASSERT_EQ(s["game"]["canclick"], true);
  EXPECT_EQ(s["tutorial"]["moveText"], true) << "the walking hint shows with the run";
  EXPECT_EQ(s["tutorial"]["tutoText"], "Let's move");
  std::optional<Cell> step = Near(s, true);
  ASSERT_TRUE(step) << "the start area is open around the hero";
  Press(*step, 1);
  Frames(120);
  s = State();
  EXPECT_EQ(s["save"]["moveTuto"], true);
  EXPECT_EQ(s["tutorial"]["tutoText"], "Nice ^^");
  EXPECT_EQ(s["tutorial"]["shown"], true);
  EXPECT_EQ(s["tutorial"]["page"], nullptr) << "the praise shows on its own card";
  EXPECT_EQ(s["tutorial"]["moveText"], false);

  Tap(kPraiseX, kPraiseY);
  s = State();
  EXPECT_EQ(s["tutorial"]["shown"], false);
  EXPECT_EQ(s["tutorial"]["arrowText"], true);

  std::optional<Cell> dark = Near(s, false);
  ASSERT_TRUE(dark) << "a covered cell near the hero";
  Press(*dark, 40);
  s = State();
  EXPECT_EQ(s["save"]["tutoArrow"], true);
  EXPECT_EQ(s["tutorial"]["tutoText"], "Good ^^");
  EXPECT_EQ(s["tutorial"]["shown"], true);
  EXPECT_EQ(s["tutorial"]["arrowText"], false);
  Tap(kPraiseX, kPraiseY);
  EXPECT_EQ(State()["tutorial"]["shown"], false);
}

TEST_F(TutorialRun, SettingsOpenTheTutorialAgainAndTheSlidersSetTheHeroVolume) {
  Boot();
  sim.Send({{"cmd", "set"}, {"field", "SaveManager.tutorial"}, {"value", true}});
  Frames(2);
  EXPECT_EQ(State()["tutorial"]["shown"], false) << "a finished tutorial stays shut";
  ASSERT_EQ(StartRun()["game"]["canclick"], true);

  sim.Send({{"cmd", "call"}, {"op", "GameManager.ShowSettingWindow"}});
  Tap(kTutorialX, kSettingsRowY);
  json s = State();
  EXPECT_FALSE(Lists(s["shown"], "setting"));
  EXPECT_EQ(s["tutorial"]["page"], "CanMove");
  EXPECT_EQ(s["game"]["canclick"], false);
  sim.Send({{"cmd", "call"}, {"op", "GameManager.EndOfTutorial"}});
  EXPECT_EQ(State()["game"]["canclick"], true);

  sim.Send({{"cmd", "call"}, {"op", "GameManager.ShowSettingWindow"}});
  Tap(kVolumeX, kSettingsRowY);
  Tap(kSliderLeft + kSliderWidth / 2, kSliderY);  // the middle of the first slider
  s = State();
  EXPECT_FLOAT_EQ(s["tutorial"]["volume"].get<float>(), 0.5f);
  EXPECT_FLOAT_EQ(s["tutorial"]["audio"].get<float>(), 0.5f);
  EXPECT_FLOAT_EQ(s["tutorial"]["eataudio"].get<float>(), 0.5f);
}

}  // namespace
