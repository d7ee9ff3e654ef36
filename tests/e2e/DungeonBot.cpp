/*
 * Turns a test's moves into driver commands, each followed by frames in which the game can act on
 * them. StartRun comes first, since it boots the game that Tap and StepTo work on. Waits poll the
 * light state a bounded number of times.
 */
#include "DungeonBot.h"

#include <algorithm>

namespace e2e {

// The frame between press and release lets the game see them apart.
void DungeonBot::Tap(Cell c) {
  sim.Send({{"cmd", "pointer"}, {"action", "down"}, {"cell", {c.first, c.second}}});
  Frames(1);
  sim.Send({{"cmd", "pointer"}, {"action", "up"}, {"cell", {c.first, c.second}}});
  Frames(1);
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
  // Up to 600 frames. Running out is no failure here: the state goes back as it stands, and
  // callers check canclick where it matters.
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

}  // namespace e2e
