// The driver on broken save folders: a file that is no database and a read-only folder. The
// game starts and plays, the state shows the one notice that progress cannot be saved, and
// what the folder held is left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/FileBytes.h"
#include "../platform/SmallDisk.h"
#include "../platform/TempFolder.h"
#include "SimProcess.h"

namespace {

using json = nlohmann::ordered_json;

// Drives one game process through `sim`. Boot and State hand back whole state reports, while Ok
// sends a command for its effect and checks the answer.
class SaveFolderRun : public ::testing::Test {
 protected:
  e2e::SimProcess sim;

  // The tests close the driver themselves to check its exit status, so this is often a second
  // Close; it matters when an ASSERT has left the test early.
  void TearDown() override { sim.Close(); }

  // Returns the state taken straight after the boot, before any frame has run, not the boot's own
  // answer.
  json Boot(const std::string& path, const char* scene) {
    json boot = sim.Send({{"cmd", "boot"}, {"save", path}, {"scene", scene}, {"lang", "en"}});
    EXPECT_EQ(boot["ok"], true) << boot.dump();
    return State();
  }
  json State() { return sim.Send({{"cmd", "state"}}); }
  void Ok(const json& command) {
    json answer = sim.Send(command);
    EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
  }

  // A run played on: frames, a dig, a save asked for, home and back.
  void Play() {
    Ok({{"cmd", "frames"}, {"n", 30}});
    Ok({{"cmd", "call"}, {"op", "GameManager.Dig"}});
    Ok({{"cmd", "frames"}, {"n", 10}});
    Ok({{"cmd", "call"}, {"op", "SaveManager.Save"}});
    Ok({{"cmd", "call"}, {"op", "SaveManager.LoadScene"}, {"args", "Home"}});
    Ok({{"cmd", "frames"}, {"n", 10}});
  }

  static void ExpectToldOnce(const json& state) {
    // Stops here on a wrong count, so that the next line does not index an empty list.
    ASSERT_EQ(state["alerts"].size(), 1u) << state["alerts"].dump();
    EXPECT_EQ(state["alerts"][0]["title"], "Cannot save");
  }
};

TEST_F(SaveFolderRun, AGarbageFileIsPlayedBesideAndStaysByteForByte) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("save.db");
  // The stream is a temporary, closed at the end of this statement, so all 4110 bytes are on disk
  // before they are read back and before the driver opens the file.
  std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
  const std::string before = testing_support::FileBytes(path);

  const json start = Boot(path, "MineSweeper");
  ExpectToldOnce(start);
  EXPECT_EQ(start["save"]["maxHP"], 3);
  EXPECT_EQ(start["hero"]["hp"], 3);
  // The notice is already in the report at boot; its panel is looked for after one frame.
  Ok({{"cmd", "frames"}, {"n", 1}});
  const json shown = State()["shown"];
  EXPECT_TRUE(std::find(shown.begin(), shown.end(), "alertPanel") != shown.end()) << shown.dump();
  Ok({{"cmd", "call"}, {"op", "Alerts.OK"}});
  Play();
  ExpectToldOnce(State());
  Ok({{"cmd", "quit"}});
  EXPECT_EQ(sim.Close(), 0);
  // Compared after the process has ended, so a write made during quit would show as well.
  EXPECT_EQ(testing_support::FileBytes(path), before);
}

TEST_F(SaveFolderRun, AReadOnlyFolderIsPlayedOnItsRecord) {
  testing_support::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << testing_support::SmallDisk::kSkipReason;
  const std::string path = disk.File("save.db");
  // A first session on the still writable disk makes the record that the second one must find.
  Boot(path, "Home");
  Ok({{"cmd", "set"},
      {"fields", {{"SaveManager.fishAmount", 321}, {"SaveManager.nickName", "kept"}}}});
  Ok({{"cmd", "call"}, {"op", "SaveManager.Save"}});
  Ok({{"cmd", "quit"}});
  ASSERT_EQ(sim.Close(), 0);
  // Turned read-only after the first driver has ended, so the bytes read next are its finished
  // record.
  ASSERT_TRUE(disk.SetReadOnly(true));
  const std::string before = testing_support::FileBytes(path);

  sim.Restart();
  const json start = Boot(path, "MineSweeper");
  EXPECT_EQ(start["save"]["fishAmount"], 321);
  EXPECT_EQ(start["save"]["nickName"], "kept");
  ExpectToldOnce(start);
  Play();
  ExpectToldOnce(State());
  Ok({{"cmd", "quit"}});
  EXPECT_EQ(sim.Close(), 0);
  EXPECT_EQ(testing_support::FileBytes(path), before);
}

}  // namespace
