// A run's end with the rewarded advert, through the headless driver: the hero dies, the offer
// shows its advert, the clip plays to its end, the run's fish are paid a second time and the
// game goes home.
#include <gtest/gtest.h>

#include <algorithm>

#include "DungeonBot.h"

namespace {

using e2e::json;

using AdvertRun = e2e::DungeonBot;

// Compares whole elements, so a name that is only part of a longer one does not count.
bool Lists(const json& names, const char* name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(AdvertRun, AWatchedAdvertAfterADeathPaysTheRunsFishTwiceAndGoesHome) {
  json s = StartRun(5);
  ASSERT_EQ(s["game"]["alive"], true);
  ASSERT_TRUE(s.contains("adverts")) << "the state reports the advert service";
  EXPECT_EQ(s["adverts"]["initialised"], true);
  // Gives the run a known count of 4, the amount by which the watched advert must raise the
  // balance later on.
  ASSERT_EQ(sim.Send({{"cmd", "set"}, {"field", "GameManager.getFishThisMap"}, {"value", 4}})["ok"],
            true);
  EXPECT_EQ(State()["game"]["getFishThisMap"], 4);

  sim.Send({{"cmd", "key"}, {"key", "back"}});
  Frames(150);
  json offered = State();
  ASSERT_EQ(offered["game"]["alive"], false);
  ASSERT_TRUE(Lists(offered["shown"], "askAd")) << offered["shown"].dump();
  // At most 20 rounds of 15 frames, 300 in all, ending as soon as the service reports a clip
  // ready.
  for (int i = 0; i < 20 && State()["adverts"]["ready"] != true; ++i) Frames(15);
  // Read after the death and before the advert, so anything paid up to here is already in the base
  // and the difference is the advert's payment alone.
  const int fishBefore = State()["save"]["fishAmount"];

  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "FindItem.FishDoubleAD"}})["ok"], true);
  // A single frame brings up the overlay while the countdown still reads its full 5; a longer wait
  // could find it lower.
  Frames(1);
  json playing = State();
  EXPECT_EQ(playing["adverts"]["showing"], true);
  EXPECT_EQ(playing["adverts"]["secondsLeft"], 5);
  EXPECT_TRUE(Lists(playing["shown"], "advertOverlay")) << playing["shown"].dump();
  EXPECT_EQ(playing["save"]["fishAmount"], fishBefore) << "nothing is paid before the end";

  for (int i = 0; i < 40 && State()["adverts"]["showing"] == true; ++i) Frames(15);
  json watched = State();
  EXPECT_EQ(watched["adverts"]["showing"], false);
  EXPECT_EQ(watched["save"]["fishAmount"], fishBefore + 4);
  EXPECT_TRUE(watched["alerts"].empty()) << watched["alerts"].dump();
  EXPECT_FALSE(Lists(watched["shown"], "advertOverlay"));

  // No call asks for the way home here: the watched advert must lead there by itself within 300
  // frames.
  for (int i = 0; i < 20 && State()["scene"] != "Home"; ++i) Frames(15);
  json home = State();
  EXPECT_EQ(home["scene"], "Home");
  EXPECT_EQ(home["save"]["fishAmount"], fishBefore + 4);
}

TEST_F(AdvertRun, AnAdvertClosedEarlyPaysNothingAndSaysSo) {
  json s = StartRun(5);
  // A count above zero gives the unchanged balance its meaning: with no fish in the run, a payment
  // made by mistake would not show.
  sim.Send({{"cmd", "set"}, {"field", "GameManager.getFishThisMap"}, {"value", 3}});
  sim.Send({{"cmd", "key"}, {"key", "back"}});
  Frames(150);
  for (int i = 0; i < 20 && State()["adverts"]["ready"] != true; ++i) Frames(15);
  const int fishBefore = State()["save"]["fishAmount"];
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "FindItem.FishDoubleAD"}})["ok"], true);
  // Lets the clip run for a while, so that the close comes in the middle of it.
  Frames(60);
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "Adverts.Close"}})["ok"], true);
  Frames(2);
  json skipped = State();
  EXPECT_EQ(skipped["adverts"]["showing"], false);
  EXPECT_EQ(skipped["save"]["fishAmount"], fishBefore);
  EXPECT_EQ(skipped["alerts"], json::parse(R"([{"title":"No Reward","message":"Ad Skip"}])"));
  EXPECT_TRUE(Lists(skipped["shown"], "alertPanel"));
  EXPECT_TRUE(Lists(skipped["shown"], "askAd")) << "the offer stays";
  // OK takes away the alert alone, and the game stays in the dungeon, unlike after a watched
  // advert.
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "Alerts.OK"}})["ok"], true);
  Frames(1);
  EXPECT_FALSE(Lists(State()["shown"], "alertPanel"));
  EXPECT_EQ(State()["scene"], "MineSweeper");
}

}  // namespace
