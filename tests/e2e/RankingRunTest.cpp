// The ranking board through the headless driver, against the real ranking-server with a write
// token: a nickname set by a call reaches the board, the panel shows the board and the player's
// place, the room's picture lands in the bucket, and no address shows its secret.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "SimProcess.h"
#include "home/LocalRankingServer.h"

namespace {

using json = nlohmann::ordered_json;

// Given to the server at its start and to the game inside its addresses; the test later searches
// the whole state for it, so it must be a text that appears nowhere else.
constexpr const char* kToken = "s3cret-token";
// Generous for a loaded machine under the sanitizers: a round trip of the driver is fast.
constexpr int kMaxPolls = 20000;

class RankingRun : public ::testing::Test {
 protected:
  // Declared before the driver, so the server is up before the driver starts and, as members are
  // destroyed in reverse order, outlives it.
  testing_support::LocalRankingServer server{{"--token", kToken}};
  e2e::SimProcess sim;

  // Goes on the game's two addresses and on the test's own write to the board.
  std::string Query() const { return std::string("?auth=") + kToken; }
  json Boot() {
    return sim.Send({{"cmd", "boot"},
                     {"lang", "en"},
                     {"scene", "Home"},
                     {"settings",
                      {{"rankingEndpoint", server.Address() + Query()},
                       {"storageBucket", server.Bucket() + Query()}}}});
  }
  json Ranking() {
    return sim.Send({{"cmd", "state"}, {"only", {"ranking", "uploads", "alerts"}}});
  }
  // Without arguments the command has no "args" key at all, rather than a null one.
  json Call(const std::string& op, json args = nullptr) {
    json command = {{"cmd", "call"}, {"op", op}};
    if (!args.is_null()) command["args"] = std::move(args);
    return sim.Send(command);
  }
  // Steps a frame at a time until the newest request of `method` has settled; its state.
  std::string SettleLast(const std::string& method) {
    for (int i = 0; i < kMaxPolls; ++i) {
      json last;
      // Held by value, since a reference into the temporary state would dangle after this line.
      const json requests = Ranking()["ranking"]["requests"];
      for (const json& request : requests)
        if (request["method"] == method) last = request;
      // Null means that no such request is listed yet, so the wait also covers the time before it
      // is made. Later matches overwrite earlier ones, which leaves the newest.
      if (!last.is_null() && last["state"] != "pending") return last["state"];
      sim.Send({{"cmd", "frames"}, {"n", 1}});
    }
    // Running out of polls returns the unsettled state, so the caller's comparison with "done"
    // fails and shows it.
    return "pending";
  }
  // The same wait for the newest upload, where an empty list counts as not yet started.
  std::string SettleUpload() {
    for (int i = 0; i < kMaxPolls; ++i) {
      json uploads = Ranking()["uploads"];
      if (!uploads.empty() && uploads.back()["state"] != "pending") return uploads.back()["state"];
      sim.Send({{"cmd", "frames"}, {"n", 1}});
    }
    return "pending";
  }
};

TEST_F(RankingRun, ANicknameSetByCallReachesTheBoardAndThePanelShowsIt) {
  ASSERT_TRUE(server.running()) << server.Stderr();
  // The two rows lie on either side of the player's 42 points: 70, 42, 20 puts the player second,
  // so a wrong order would show.
  ASSERT_TRUE(server.Patch({{"Bori", 70}, {"Nabi", 20}}, Query()));
  ASSERT_EQ(Boot()["ok"], true);
  // The points must be set before the nickname, whose request carries them to the board.
  ASSERT_EQ(sim.Send({{"cmd", "set"}, {"fields", {{"rankingPoint", 42}}}})["ok"], true);
  sim.Send({{"cmd", "frames"}, {"n", 5}});

  ASSERT_EQ(Call("GetRankingRealTime.SetNickName", json::array({"Tora"}))["ok"], true);
  EXPECT_EQ(Ranking()["ranking"]["input"], "Tora");
  // The write has to be settled before the panel asks for the board, or the answer could lack the
  // new row.
  ASSERT_EQ(SettleLast("PATCH"), "done");
  EXPECT_EQ(*server.Board(), (json{{"Bori", 70}, {"Nabi", 20}, {"Tora", 42}}));

  ASSERT_EQ(Call("GetRankingRealTime.ShowRankingData")["ok"], true);
  ASSERT_EQ(SettleLast("GET"), "done");
  sim.Send({{"cmd", "frames"}, {"n", 2}});
  json state = Ranking();
  const json& ranking = state["ranking"];
  // The panel has ten rows whatever the number of players: three names fill rows 0 to 2, and row 3
  // shows the dashes of an unfilled one.
  ASSERT_EQ(ranking["rows"].size(), 10u);
  EXPECT_EQ(ranking["rows"][0], (json{{"name", "Bori"}, {"points", "70"}}));
  EXPECT_EQ(ranking["rows"][1], (json{{"name", "Tora"}, {"points", "42"}}));
  EXPECT_EQ(ranking["rows"][2], (json{{"name", "Nabi"}, {"points", "20"}}));
  EXPECT_EQ(ranking["rows"][3], (json{{"name", "-"}, {"points", "-"}}));
  EXPECT_EQ(ranking["myranking"], "2");
  EXPECT_EQ(ranking["myNameText"], "Tora");
  EXPECT_EQ(ranking["myRankingPoint"], "42");
  EXPECT_TRUE(state["alerts"].empty());
  const json shown = sim.Send({{"cmd", "state"}, {"only", {"shown"}}})["shown"];
  EXPECT_NE(std::find(shown.begin(), shown.end(), "rankingCanvas"), shown.end());

  ASSERT_EQ(Call("GetRankingRealTime.UploadCloudRoom")["ok"], true);
  sim.Send({{"cmd", "frames"}, {"n", 1}});
  ASSERT_EQ(SettleUpload(), "done");
  json upload = Ranking()["uploads"].back();
  EXPECT_EQ(upload["object"], "screencapture/Tora");
  // Asks the server itself what arrived: its size must match the bytes the driver reports, and its
  // first four bytes must be those of a PNG.
  std::optional<std::string> picture = server.Object("screencapture/Tora");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->size(), upload["bytes"].get<std::size_t>());
  EXPECT_EQ(picture->substr(0, 4), "\x89PNG");

  // Every address the driver shows has its token hidden.
  const std::string everything = sim.Send({{"cmd", "state"}}).dump();
  EXPECT_EQ(everything.find(kToken), std::string::npos);
  // The hidden form must be present too; the search above would also pass if the addresses had
  // lost their query altogether.
  const json requests = Ranking()["ranking"]["requests"];
  for (const json& request : requests)
    EXPECT_NE(request["url"].get<std::string>().find("auth=***"), std::string::npos) << request;
}

TEST_F(RankingRun, BootTakesSettingsAsTheCommandLineWouldAndRefusesWrongOnes) {
  // An unknown setting is named in the error, while for a known one with a wrong value the value
  // is kept out of it.
  json refused = sim.Send({{"cmd", "boot"}, {"settings", {{"noSuchSetting", "x"}}}});
  EXPECT_EQ(refused["ok"], false);
  EXPECT_NE(refused["error"].get<std::string>().find("noSuchSetting"), std::string::npos);
  refused = sim.Send({{"cmd", "boot"}, {"settings", {{"language", "xx-secret"}}}});
  EXPECT_EQ(refused["ok"], false);
  EXPECT_EQ(refused["error"].get<std::string>().find("xx-secret"), std::string::npos)
      << "a refused value is never repeated";
  // A seed with a fraction is refused, and so are settings given as a text instead of an object.
  EXPECT_EQ(sim.Send({{"cmd", "boot"}, {"settings", {{"seed", 1.5}}}})["ok"], false);
  EXPECT_EQ(sim.Send({{"cmd", "boot"}, {"settings", "language=ja"}})["ok"], false);
  // Has to come before the good boot below: it shows that the refused boots left no game to step.
  EXPECT_EQ(sim.Send({{"cmd", "frames"}})["ok"], false) << "nothing was booted";

  // The two languages differ on purpose, to show that the setting wins over "lang".
  ASSERT_EQ(sim.Send({{"cmd", "boot"}, {"lang", "fr"}, {"settings", {{"language", "ja"}}}})["ok"],
            true);
  EXPECT_EQ(sim.Send({{"cmd", "state"}, {"only", {"save"}}})["save"]["language"], "Japan");
}

}  // namespace
