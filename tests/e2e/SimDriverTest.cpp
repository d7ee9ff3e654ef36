// End-to-end runs of the game through the headless driver, as a separate process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "DungeonBot.h"
#include "SimProcess.h"

namespace {

using json = nlohmann::ordered_json;

// The process id in the name keeps test processes running at the same time apart. A leftover
// folder of the same name is emptied first; the tests remove theirs at the end.
std::filesystem::path FreshFolder(const std::string& name) {
  auto folder = std::filesystem::temp_directory_path() /
                ("quillavo-e2e-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(SimDriver, BootsIntoTheFirstSceneAndReportsTheState) {
  e2e::SimProcess sim;
  json boot = sim.Send({{"cmd", "boot"}, {"seed", 3}, {"lang", "fr"}});
  ASSERT_EQ(boot["ok"], true) << boot.dump();
  EXPECT_EQ(boot["scene"], "Home");
  // The answer carries the frame count since the boot, which is 30 here because no frame ran
  // before.
  ASSERT_EQ(sim.Send({{"cmd", "frames"}, {"n", 30}})["frame"], 30);
  json state = sim.Send({{"cmd", "state"}});
  ASSERT_EQ(state["ok"], true);
  EXPECT_EQ(state["scene"], "Home");
  EXPECT_EQ(state["frame"], 30);
  // Thirty frames make half a second, so one frame is a sixtieth of a second of game time.
  EXPECT_DOUBLE_EQ(state["time"].get<double>(), 0.5);
  EXPECT_EQ(state["timeScale"], 1.0);
  const json& save = state["save"];
  std::vector<std::string> keys;
  for (auto& [k, v] : save.items()) keys.push_back(k);
  // The ordered JSON type keeps keys as they came in the text, so this pins the order of the saved
  // fields as well as their names. A field added to the report must be added here at its place.
  EXPECT_EQ(keys, (std::vector<std::string>{"fishAmount", "maxHP", "pen", "catNumber", "mute",
                                            "getRewards", "ghostMap", "haveFurniture",
                                            "furniturePosition", "tutorial", "roomTutorial",
                                            "moveTuto", "tutoArrow", "nickName", "rankingPoint",
                                            "language", "level", "findItemNumber", "finded"}));
  // The boot asked for "fr", and the record holds English; the next test sees "ko" become "Korea".
  EXPECT_EQ(save["language"], "English");
  EXPECT_EQ(save["maxHP"], 3);
  EXPECT_EQ(save["pen"], 1);
  // A first start: the room's hint line tells the player what to touch.
  EXPECT_EQ(state["shown"], json::array({"room", "descText"}));
  // This full report takes the music entry with it, which is why the last check of the test finds
  // an empty list.
  EXPECT_EQ(state["sounds"], json::array({"music:Room"}));
  EXPECT_TRUE(state["alerts"].is_array());
  EXPECT_EQ(state["camera"].size(), 3u);

  // A report of chosen sections leaves the rest out, and the sounds it leaves out wait.
  json only = sim.Send({{"cmd", "state"}, {"only", {"save"}}});
  EXPECT_TRUE(only.contains("save"));
  // The frame count is given even though only the save section was asked for.
  EXPECT_EQ(only["frame"], 30);
  EXPECT_FALSE(only.contains("shown"));
  EXPECT_FALSE(only.contains("sounds"));
  // Sounds are what played since the last report.
  EXPECT_EQ(sim.Send({{"cmd", "state"}})["sounds"], json::array());
}

// The stage level and item number given to the boot must reach the saved fields, where the checks
// below read them.
TEST(SimDriver, EntersTheDungeonWithTheStageChoiceAndPlaysItsMusic) {
  e2e::SimProcess sim;
  json boot = sim.Send({{"cmd", "boot"},
                        {"lang", "ko"},
                        {"scene", "MineSweeper"},
                        {"level", 4},
                        {"findItemNumber", 9}});
  ASSERT_EQ(boot["ok"], true) << boot.dump();
  sim.Send({{"cmd", "frames"}, {"n", 2}});
  json state = sim.Send({{"cmd", "state"}});
  EXPECT_EQ(state["scene"], "MineSweeper");
  EXPECT_EQ(state["save"]["language"], "Korea");
  EXPECT_EQ(state["save"]["level"], 4);
  EXPECT_EQ(state["save"]["findItemNumber"], 9);
  // A first visit: the tutorial lies over the title.
  EXPECT_EQ(state["shown"], json::array({"title", "Tutorial", "CanMove", "tutorialshadow"}));
  const json& sounds = state["sounds"];
  // Searched for rather than compared with the whole list, so other sounds of the first frames do
  // not matter.
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "music:Map"), sounds.end()) << sounds.dump();
}

TEST(SimDriver, MalformedAndUnknownCommandsAreRefusedAndTheDriverGoesOn) {
  e2e::SimProcess sim;
  struct Case {
    std::string line;
    std::string error;
  };
  // These lines go out before any boot, since the first expects the "not booted" answer. The last
  // is itself a boot, and its bad seed must refuse it.
  for (const Case& c : std::vector<Case>{
           {"{\"cmd\":\"state\"}", "not booted: send boot first"},
           {"this is not json", "not a JSON object"},
           {"[1,2,3]", "a command is an object with a \"cmd\" text"},
           {"{\"cmd\":\"boot\",\"seed\":\"x\"}",
            "seed must be a whole number from 0 to 18446744073709551615"},
       }) {
    // SendLine passes the text as it stands; a line that is not JSON could not be built as a json
    // value for Send.
    json answer = sim.SendLine(c.line);
    EXPECT_EQ(answer["ok"], false) << c.line;
    EXPECT_EQ(answer["error"], c.error) << c.line;
  }
  // The good boot works on the same process, which shows that the refused lines did not end it.
  ASSERT_EQ(sim.Send({{"cmd", "boot"}})["ok"], true);
  EXPECT_EQ(sim.Send({{"cmd", "dance"}})["error"], "unknown command: dance");
  EXPECT_EQ(sim.Send({{"cmd", "frames"}, {"n", -1}})["ok"], false);
  EXPECT_EQ(sim.Send({{"cmd", "pointer"}, {"action", "tap"}, {"x", 1}, {"y", 1}})["ok"], false);
  EXPECT_EQ(sim.Send({{"cmd", "key"}, {"key", "home"}})["ok"], false);
  EXPECT_EQ(sim.Send({{"cmd", "call"}, {"op", "Nobody.Nothing"}})["error"],
            "no such operation: Nobody.Nothing");
  EXPECT_EQ(sim.Send({{"cmd", "set"}, {"field", "Player.secret"}, {"value", 1}})["ok"], false);
  EXPECT_EQ(sim.Send({{"cmd", "set"}, {"field", "SaveManager.pen"}, {"value", "two"}})["ok"],
            false);
  // A refused boot inside a running session must not take that session down: the state is still
  // answered a few lines below.
  EXPECT_EQ(sim.Send({{"cmd", "boot"}, {"scene", "MineSweeper"}, {"level", 16}})["ok"], false);
  EXPECT_EQ(sim.Send({{"cmd", "state"}, {"only", "hero"}})["ok"], false);
  EXPECT_EQ(sim.Send({{"cmd", "state"}, {"only", {1}}})["ok"], false);
  EXPECT_EQ(sim.Send({{"cmd", "state"}})["ok"], true);
  EXPECT_EQ(sim.Send({{"cmd", "quit"}})["ok"], true);
  // The process must still end with status 0 after all these refusals.
  EXPECT_EQ(sim.Close(), 0);
}

// Two processes share one database file. The inner block ends the life of the first SimProcess
// before the second one boots on the same path.
TEST(SimDriver, ASavedRecordComesBackInTheNextRun) {
  auto folder = FreshFolder("save");
  std::string db = (folder / "save.db").string();
  {
    e2e::SimProcess sim;
    ASSERT_EQ(sim.Send({{"cmd", "boot"}, {"save", db}})["ok"], true);
    ASSERT_EQ(sim.Send({{"cmd", "set"}, {"field", "SaveManager.fishAmount"}, {"value", 42}})["ok"],
              true);
    // A name outside ASCII has to pass unharmed through the command line's JSON, the database and
    // the report.
    ASSERT_EQ(
        sim.Send({{"cmd", "set"}, {"field", "SaveManager.nickName"}, {"value", "냥이"}})["ok"],
        true);
    // Saved by an explicit call, so the test does not lean on a save made when the driver ends.
    ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "SaveManager.Save"}})["ok"], true);
  }
  e2e::SimProcess sim;
  ASSERT_EQ(sim.Send({{"cmd", "boot"}, {"save", db}})["ok"], true);
  json save = sim.Send({{"cmd", "state"}})["save"];
  EXPECT_EQ(save["fishAmount"], 42);
  EXPECT_EQ(save["nickName"], "냥이");
  std::filesystem::remove_all(folder);
}

TEST(SimDriver, ScreenshotsArePictures) {
  auto folder = FreshFolder("shot");
  e2e::SimProcess sim;
  ASSERT_EQ(sim.Send({{"cmd", "boot"}, {"scene", "MineSweeper"}})["ok"], true);
  sim.Send({{"cmd", "frames"}, {"n", 10}});
  std::string path = (folder / "title.png").string();
  json shot = sim.Send({{"cmd", "screenshot"}, {"path", path}});
  ASSERT_EQ(shot["ok"], true) << shot.dump();
  std::ifstream png(path, std::ios::binary);
  // Zeroed first, so a missing or too short file leaves zeros and fails the comparison instead of
  // comparing stray memory.
  char magic[8] = {};
  png.read(magic, 8);
  // A PNG file starts with one byte outside ASCII followed by these three letters, hence the
  // offset of 1.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  // A picture that cannot be written must be answered as a failure, not passed over.
  EXPECT_EQ(sim.Send({{"cmd", "screenshot"}, {"path", "/nonexistent/dir/x.png"}})["ok"], false);
  std::filesystem::remove_all(folder);
}

TEST(SimDriver, WorldPointsAreSeenThroughTheCameraLikeCells) {
  e2e::SimProcess sim;
  ASSERT_EQ(sim.Send({{"cmd", "boot"}, {"scene", "MineSweeper"}, {"level", 2}})["ok"], true);
  sim.Send({{"cmd", "frames"}, {"n", 2}});
  // Cell x stands at world 0.3x + 0.3.
  struct Case {
    int cellX, cellY;
    double worldX, worldY;
  };
  // Each pair names one point in both ways. For cell (2, 5) that is 0.3 * 2 + 0.3 = 0.9 and 0.3 *
  // 5 + 0.3 = 1.8.
  for (const Case& c : {Case{0, 0, 0.3, 0.3}, Case{2, 5, 0.9, 1.8}, Case{7, 1, 2.4, 0.6}}) {
    // A move presses nothing, and its answer carries the x and y that the point came to, so the
    // two ways of naming it can be compared.
    json byCell = sim.Send({{"cmd", "pointer"}, {"action", "move"}, {"cell", {c.cellX, c.cellY}}});
    json byWorld =
        sim.Send({{"cmd", "pointer"}, {"action", "move"}, {"world", {c.worldX, c.worldY}}});
    ASSERT_EQ(byCell["ok"], true) << byCell.dump();
    ASSERT_EQ(byWorld["ok"], true) << byWorld.dump();
    // The tolerance leaves room for rounding on the way from world coordinates through the camera.
    EXPECT_NEAR(byWorld["x"].get<double>(), byCell["x"].get<double>(), 0.01) << c.cellX;
    EXPECT_NEAR(byWorld["y"].get<double>(), byCell["y"].get<double>(), 0.01) << c.cellY;
  }
  // The wrong shapes are null, one number, two texts, three numbers and a text that merely looks
  // like a pair.
  for (const json& world : {json(nullptr), json::array({1}), json::array({"a", "b"}),
                            json::array({1, 2, 3}), json("0.3,0.3")}) {
    json answer = sim.Send({{"cmd", "pointer"}, {"action", "move"}, {"world", world}});
    EXPECT_EQ(answer["error"], "world must be [x, y] with numbers") << world.dump();
  }
}

TEST(SimDriver, SetFieldsChangesTheRecordTogetherOrNotAtAll) {
  e2e::SimProcess sim;
  ASSERT_EQ(sim.Send({{"cmd", "boot"}})["ok"], true);
  // The two furniture lists only stay parallel when they change together.
  json set =
      sim.Send({{"cmd", "set"}, {"fields", json::parse(R"({"SaveManager.haveFurniture": [3, 7],
                          "furniturePosition": [[0.3, -0.6, 0], {"x": 1, "y": 2, "z": 0}],
                          "fishAmount": 9})")}});
  // The accepted command mixes names with and without the SaveManager prefix, and gives one
  // position as a list and the other as an object.
  ASSERT_EQ(set["ok"], true) << set.dump();
  // Kept as the baseline: after each refusal below the whole save section must still equal this
  // report.
  const json saved = sim.Send({{"cmd", "state"}, {"only", {"save"}}})["save"];
  EXPECT_EQ(saved["haveFurniture"], json::array({3, 7}));
  ASSERT_EQ(saved["furniturePosition"].size(), 2u);
  // Compared within a small tolerance, since 0.3 and -0.6 have no exact binary form and may come
  // back slightly rounded.
  EXPECT_NEAR(saved["furniturePosition"][0][0].get<double>(), 0.3, 1e-6);
  EXPECT_NEAR(saved["furniturePosition"][0][1].get<double>(), -0.6, 1e-6);
  // The position given as an object with x, y and z comes back as a list, the same form as the
  // other one.
  EXPECT_EQ(saved["furniturePosition"][1], json::array({1, 2, 0}));
  EXPECT_EQ(saved["fishAmount"], 9);

  struct Case {
    const char* fields;
    std::string error;
  };
  // Many of these put a valid fishAmount of 1 before the faulty field. Setting fields one at a
  // time would leave that 1 behind, while the record must still hold 9.
  const Case refused[] = {
      {R"({"fishAmount": 1, "secret": 2})", "this field cannot be set: secret"},
      {R"({"fishAmount": 1, "Player.fish": 2})", "this field cannot be set: Player.fish"},
      {R"({"fishAmount": 1, "haveFurniture": [3, 16],
           "furniturePosition": [[0, 0, 0], [1, 1, 0]]})",
       "the value does not suit SaveManager.haveFurniture"},
      // Alone, a longer list of pieces would lose its unplaced ones.
      {R"({"haveFurniture": [1, 2, 3]})", "the value does not suit SaveManager.haveFurniture"},
      {R"({"fishAmount": 1, "furniturePosition": [[0, 0], [1, 1, 0]]})",
       "the value does not suit SaveManager.furniturePosition"},
      {R"({"fishAmount": 1, "pen": "two"})", "the value does not suit SaveManager.pen"},
      {R"({"fishAmount": 1, "SaveManager.fishAmount": 2})", "a field is named twice: fishAmount"},
      {R"({})", "fields must be an object of saved fields and their values"},
      {R"([["fishAmount", 1]])", "fields must be an object of saved fields and their values"},
  };
  for (const Case& c : refused) {
    json answer = sim.Send({{"cmd", "set"}, {"fields", json::parse(c.fields)}});
    EXPECT_EQ(answer["ok"], false) << c.fields;
    EXPECT_EQ(answer["error"], c.error) << c.fields;
    // The whole section is compared, not just the fields named, so a side effect on another saved
    // field would show too.
    EXPECT_EQ(sim.Send({{"cmd", "state"}, {"only", {"save"}}})["save"], saved) << c.fields;
  }
  // Giving both the single form and the list form in one command is refused, rather than one of
  // them being picked.
  EXPECT_EQ(sim.Send({{"cmd", "set"}, {"field", "fishAmount"}, {"fields", {{"pen", 2}}}})["ok"],
            false);
  // The single form still sets one field.
  ASSERT_EQ(sim.Send({{"cmd", "set"}, {"field", "SaveManager.pen"}, {"value", 4}})["ok"], true);
  EXPECT_EQ(sim.Send({{"cmd", "state"}, {"only", {"save"}}})["save"]["pen"], 4);
}

// Level 0 is the lowest accepted value: the scene loads and the record keeps 0 as given, while -1
// is refused.
TEST(SimDriver, StageZeroIsTheFirstStage) {
  e2e::SimProcess sim;
  json boot = sim.Send({{"cmd", "boot"}, {"scene", "MineSweeper"}, {"level", 0}});
  ASSERT_EQ(boot["ok"], true) << boot.dump();
  EXPECT_EQ(boot["scene"], "MineSweeper");
  sim.Send({{"cmd", "frames"}, {"n", 2}});
  json state = sim.Send({{"cmd", "state"}, {"only", {"save"}}});
  EXPECT_EQ(state["scene"], "MineSweeper");
  EXPECT_EQ(state["save"]["level"], 0);
  // Sent to a driver already booted, so the range check must hold for a second boot as well.
  EXPECT_EQ(sim.Send({{"cmd", "boot"}, {"scene", "MineSweeper"}, {"level", -1}})["error"],
            "level must be a stage level from 0 to 15");
}

TEST(SimDriver, ExitedOnceTheGameAsksToEndAndFramesStandStill) {
  e2e::SimProcess sim;
  ASSERT_EQ(sim.Send({{"cmd", "boot"}})["ok"], true);
  json state = sim.Send({{"cmd", "state"}});
  EXPECT_EQ(state["exited"], false);
  EXPECT_EQ(state["shares"], json::array());
  // Five frames before the exit give the count that must not move afterwards.
  ASSERT_EQ(sim.Send({{"cmd", "frames"}, {"n", 5}})["frame"], 5);
  ASSERT_EQ(sim.Send({{"cmd", "state"}})["scene"], "Home");

  json exit = sim.Send({{"cmd", "call"}, {"op", "SettingCanvas.Exit"}});
  // The call only asks the game to end; the process stays and goes on answering until quit.
  ASSERT_EQ(exit["ok"], true) << exit.dump();
  // Reported even in a report of other sections.
  EXPECT_EQ(sim.Send({{"cmd", "state"}, {"only", {"hero"}}})["exited"], true);
  json frames = sim.Send({{"cmd", "frames"}, {"n", 10}});
  // Asking an ended game for frames is no error. The answer says exited, and the count stays at 5
  // instead of reaching 15.
  EXPECT_EQ(frames["ok"], true);
  EXPECT_EQ(frames["exited"], true);
  EXPECT_EQ(frames["frame"], 5);
  EXPECT_EQ(sim.Send({{"cmd", "state"}})["exited"], true);
  EXPECT_EQ(sim.Send({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(sim.Close(), 0);
}

// A line of `depth` nested arrays around a 1, as a value of the command.
std::string NestedLine(const std::string& head, int depth) {
  // The head stops where the value belongs and leaves its object open, so the last brace closes
  // it. A head of {"cmd":"state","only": with depth 2 gives {"cmd":"state","only":[[1]]}.
  return head + std::string(static_cast<std::size_t>(depth), '[') + "1" +
         std::string(static_cast<std::size_t>(depth), ']') + "}";
}

TEST(SimDriver, DeeplyNestedLinesAreRefusedBeforeAnythingRecurses) {
  e2e::SimProcess sim;
  ASSERT_EQ(sim.Send({{"cmd", "boot"}, {"scene", "MineSweeper"}})["ok"], true);
  // Deep enough to overflow the stack of a recursive copy or dump, yet far below the length
  // limit of a line.
  for (const std::string head : {R"({"cmd":"call","op":"SaveManager.Save","args":)",
                                 R"({"cmd":"set","field":"SaveManager.pen","value":)",
                                 R"({"cmd":"boot","settings":)", R"({"cmd":"state","only":)"}) {
    // Sent as raw text, since dumping a json value this deep would recurse in the test's own
    // process.
    json answer = sim.SendLine(NestedLine(head, 100000));
    EXPECT_EQ(answer["ok"], false) << head;
    // Four different commands get the same answer, so the depth is judged before the command's own
    // checks of its values.
    EXPECT_EQ(answer["error"], "the line nests deeper than 64") << head;
  }
  // A shallow nest is read as always: here, a value the field refuses.
  json shallow = sim.SendLine(NestedLine(R"({"cmd":"set","field":"SaveManager.pen","value":)", 8));
  // Eight arrays inside the command object stay well under 64, so the line gets as far as the
  // field's own check, which wants a number.
  EXPECT_EQ(shallow["error"], "the value does not suit SaveManager.pen") << shallow.dump();
  // The driver must have outlived the deep lines, with its booted session intact.
  EXPECT_EQ(sim.Send({{"cmd", "state"}, {"only", {"save"}}})["ok"], true);
  EXPECT_EQ(sim.Send({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(sim.Close(), 0);
}

// Many of the numbers are chosen so that cutting them to 32 bits would give a valid value.
// 4294967297 is 2^32 + 1 and would become 1, and 4294967311 would become 15, the last catalogue
// index.
TEST(SimDriver, NumbersOutsideTheirRangeAreRefusedNotWrapped) {
  e2e::SimProcess sim;
  struct Case {
    std::string line;
    std::string error;
  };
  // Before a boot: the boot's own numbers.
  for (const Case& c : std::vector<Case>{
           {R"({"cmd":"boot","scene":"MineSweeper","level":4294967297})",
            "level must be a stage level from 0 to 15"},
           {R"({"cmd":"boot","scene":"MineSweeper","level":1.0})",
            "level must be a stage level from 0 to 15"},
           {R"({"cmd":"boot","scene":"MineSweeper","findItemNumber":4294967311})",
            "findItemNumber must be a catalogue index from 0 to 15"},
           {R"({"cmd":"boot","seed":-1})",
            "seed must be a whole number from 0 to 18446744073709551615"},
           {R"({"cmd":"boot","seed":2.5})",
            "seed must be a whole number from 0 to 18446744073709551615"},
           {R"({"cmd":"boot","seed":18446744073709551616})",
            "seed must be a whole number from 0 to 18446744073709551615"},
       }) {
    // Raw lines keep the numbers exactly as written; 18446744073709551616 is 2^64 and fits no
    // 64-bit integer of the test's own.
    json answer = sim.SendLine(c.line);
    EXPECT_EQ(answer["ok"], false) << c.line;
    EXPECT_EQ(answer["error"], c.error) << c.line;
  }
  // The greatest seed, 2^64 - 1, is still accepted, so the limit itself belongs to the range.
  ASSERT_EQ(
      sim.SendLine(R"({"cmd":"boot","seed":18446744073709551615,"scene":"MineSweeper"})")["ok"],
      true);
  // Gives the frame count that the refused commands below must leave at 3.
  ASSERT_EQ(sim.Send({{"cmd", "frames"}, {"n", 3}})["frame"], 3);
  // For frames, 36001 is the first count too high, and 4294967296 would wrap to 0. A coordinate of
  // 1e39 is beyond the largest 32-bit float and would turn into infinity there.
  for (const Case& c : std::vector<Case>{
           {R"({"cmd":"frames","n":4294967296})", "n must be a whole number from 0 to 36000"},
           {R"({"cmd":"frames","n":4294967297})", "n must be a whole number from 0 to 36000"},
           {R"({"cmd":"frames","n":36001})", "n must be a whole number from 0 to 36000"},
           {R"({"cmd":"frames","n":2.5})", "n must be a whole number from 0 to 36000"},
           {R"({"cmd":"pointer","action":"down","x":1e39,"y":10})",
            "x and y must be numbers from -1000000 to 1000000"},
           {R"({"cmd":"pointer","action":"down","x":10,"y":-1e39})",
            "x and y must be numbers from -1000000 to 1000000"},
           {R"({"cmd":"pointer","action":"down","x":"10","y":10})",
            "x and y must be numbers from -1000000 to 1000000"},
           {R"({"cmd":"pointer","action":"down","cell":[4294967297,1]})",
            "cell must be [x, y] with whole numbers"},
           {R"({"cmd":"pointer","action":"down","world":[1e39,0]})",
            "world must be [x, y] with numbers"},
           {R"({"cmd":"call","op":"GameManager.GameStart","index":4294967296})",
            "index must be a whole number from 0 to 1000000"},
           {R"({"cmd":"call","op":"GameManager.GameStart","index":-1})",
            "index must be a whole number from 0 to 1000000"},
           {R"({"cmd":"set","field":"Player.hp","value":4294967297})",
            "the value does not suit Player.hp"},
           // Counters the run adds to stay below where an addition could overflow.
           {R"({"cmd":"set","field":"Player.fish","value":2147483647})",
            "the value does not suit Player.fish"},
           {R"({"cmd":"set","field":"GameManager.bombValue","value":-1})",
            "the value does not suit GameManager.bombValue"},
           {R"({"cmd":"set","field":"Player.maxhp","value":0})",
            "the value does not suit Player.maxhp"},
       }) {
    json answer = sim.SendLine(c.line);
    EXPECT_EQ(answer["ok"], false) << c.line;
    EXPECT_EQ(answer["error"], c.error) << c.line;
  }
  // Nothing refused ran a frame, pressed a control or changed the hero.
  json state = sim.Send({{"cmd", "state"}, {"only", {"hero", "game"}}});
  EXPECT_EQ(state["frame"], 3);
  // Two of the refused lines called GameManager.GameStart with a bad index. Had the index been
  // ignored or wrapped, the game would have started.
  EXPECT_EQ(state["game"]["gamestart"], false);
  const int hp = state["hero"]["hp"];
  // A value in range is still taken. It is one more than the current hp, so the next check cannot
  // pass on an unchanged hero.
  ASSERT_EQ(sim.Send({{"cmd", "set"}, {"field", "Player.hp"}, {"value", hp + 1}})["ok"], true);
  EXPECT_EQ(sim.Send({{"cmd", "state"}, {"only", {"hero"}}})["hero"]["hp"], hp + 1);
  // The highest count the game holds is taken.
  EXPECT_EQ(sim.Send({{"cmd", "set"}, {"field", "Player.fish"}, {"value", 999999999}})["ok"], true);
}

TEST(SimDriver, LoadingAnUnknownSceneIsAnErrorAndAKnownOneLoads) {
  e2e::SimProcess sim;
  ASSERT_EQ(sim.Send({{"cmd", "boot"}})["ok"], true);
  struct Case {
    json args;
    std::string error;
  };
  // The three cases are a scene that does not exist, no args at all, and args of the wrong type.
  for (const Case& c : {Case{"Nowhere", "SaveManager.LoadScene: unknown scene: Nowhere"},
                        Case{json(), "SaveManager.LoadScene: args must name a scene"},
                        Case{7, "SaveManager.LoadScene: args must name a scene"}}) {
    json command = {{"cmd", "call"}, {"op", "SaveManager.LoadScene"}};
    // A null in the table stands for a command without args, so the key is left out rather than
    // sent as null.
    if (!c.args.is_null()) command["args"] = c.args;
    json answer = sim.Send(command);
    EXPECT_EQ(answer["ok"], false) << c.args.dump();
    EXPECT_EQ(answer["error"], c.error) << c.args.dump();
  }
  // A scene load is looked for after a couple of frames, so these give a wrongly accepted load the
  // time to show.
  sim.Send({{"cmd", "frames"}, {"n", 2}});
  EXPECT_EQ(sim.Send({{"cmd", "state"}, {"only", {"save"}}})["scene"], "Home");
  ASSERT_EQ(
      sim.Send({{"cmd", "call"}, {"op", "SaveManager.LoadScene"}, {"args", "MineSweeper"}})["ok"],
      true);
  // The same two frames as after the refusals; here the new scene must be in place.
  sim.Send({{"cmd", "frames"}, {"n", 2}});
  EXPECT_EQ(sim.Send({{"cmd", "state"}, {"only", {"save"}}})["scene"], "MineSweeper");
}

TEST(SimDriver, ASavePathInAMissingFolderIsRefusedAndNoFolderIsMade) {
  auto folder = FreshFolder("nofolder");
  const std::filesystem::path missing = folder / "not" / "there";
  e2e::SimProcess sim;
  // The save path can be given directly or inside the settings; both ways must meet the same
  // check.
  for (const json& boot :
       {json{{"cmd", "boot"}, {"save", (missing / "save.db").string()}},
        json{{"cmd", "boot"}, {"settings", {{"savePath", (missing / "save.db").string()}}}}}) {
    json answer = sim.Send(boot);
    EXPECT_EQ(answer["ok"], false) << boot.dump();
    EXPECT_EQ(answer["error"],
              "the folder of the save path does not exist: " + (missing / "save.db").string());
  }
  // Looks at the upper of the two missing folders, so a half-made path would be noticed too.
  EXPECT_FALSE(std::filesystem::exists(folder / "not"));
  // In a folder that is there, the file itself is made.
  json answer = sim.Send({{"cmd", "boot"}, {"save", (folder / "save.db").string()}});
  ASSERT_EQ(answer["ok"], true) << answer.dump();
  EXPECT_TRUE(std::filesystem::exists(folder / "save.db"));
  // The driver is ended before the folder that holds its open database is removed.
  sim.Close();
  std::filesystem::remove_all(folder);
}

TEST(SimDriver, AKilledDriversTemporaryFolderIsGoneOnceTheNextOneStarts) {
  e2e::SimProcess sim;
  json first = sim.Send({{"cmd", "boot"}});
  ASSERT_EQ(first["ok"], true) << first.dump();
  // Booted without a save path, the driver names one in a temporary folder of its own, and the
  // parent of that path is the folder to watch.
  const std::filesystem::path left =
      std::filesystem::path(first["savePath"].get<std::string>()).parent_path();
  ASSERT_TRUE(std::filesystem::is_directory(left)) << left;
  sim.Kill();
  // Without this check the test could pass because the folder had vanished at the kill, proving
  // nothing about the next start.
  ASSERT_TRUE(std::filesystem::is_directory(left)) << "a kill runs no clean-up of its own";
  sim.Restart();
  json second = sim.Send({{"cmd", "boot"}});
  ASSERT_EQ(second["ok"], true) << second.dump();
  // Checked after the second boot has answered, by which time the clean-up must be done.
  EXPECT_FALSE(std::filesystem::exists(left)) << left;
  // The living driver's own folder stays while it runs, and goes when it ends.
  const std::filesystem::path own =
      std::filesystem::path(second["savePath"].get<std::string>()).parent_path();
  EXPECT_TRUE(std::filesystem::is_directory(own));
  EXPECT_EQ(sim.Send({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(sim.Close(), 0);
  // Looked at after Close, since the folder may stay for as long as the process runs.
  EXPECT_FALSE(std::filesystem::exists(own));
}

using BoardRebuild = e2e::DungeonBot;

// Starts a walk, rebuilds the board under it, and checks that no part of the old route survives
// and that the hero stands properly on a cell of the new board.
TEST_F(BoardRebuild, TheStartControlPressedMidWalkEndsTheWalkOnTheNewBoard) {
  json s;
  std::optional<e2e::Cell> target;
  // Tries seeds 1 to 19 and stops at the first board that offers a long enough walk.
  for (int seed = 1; seed < 20 && !target; ++seed) {
    s = StartRun(seed);
    // A board that does not take clicks would ignore the tap that starts the walk.
    if (s["game"]["canclick"] != true) continue;
    // An opened, mine-free cell two or more steps away, so the walk is still under way when the
    // board is built anew.
    const e2e::Cell from = Hero(s);
    for (const auto& [cell, tile] : Tiles(s)) {
      auto route = e2e::SafeRoute(s, from, cell);
      // The route leaves the starting cell out, so its size is the number of steps; the hero's own
      // cell gives 0 and is passed over.
      if (tile["isOpened"] == true && route && route->size() >= 2) {
        target = cell;
        break;
      }
    }
  }
  ASSERT_TRUE(target) << "no seed had a walk of two steps on its opened start";
  Tap(*target);
  Frames(8);  // halfway through the first step
  // Steps must still be waiting here. If the walk had already ended, the rebuild would interrupt
  // nothing and the later checks would mean little.
  ASSERT_GT(Light()["game"]["wayCount"].get<int>(), 0);
  ASSERT_EQ(sim.Send({{"cmd", "call"}, {"op", "GameManager.GameStart"}})["ok"], true);
  // Four seconds of game time, in which a leftover walk would have carried the hero on.
  Frames(240);
  json after = State();
  EXPECT_EQ(after["game"]["wayCount"], 0);
  EXPECT_EQ(after["board"]["path"], json::array());
  const e2e::Cell hero = Hero(after);
  // Read from the new report, so these are the properties of the rebuilt board's cell, not of the
  // one he stood on before.
  const json here = Tiles(after)[hero];
  EXPECT_EQ(here["isOpened"], true) << here.dump();
  EXPECT_EQ(here["isMine"], false) << here.dump();
  EXPECT_EQ(here["tag"], "Tile") << here.dump();
  EXPECT_EQ(here["isPlayer"], true) << here.dump();
  // He stands on his cell, not somewhere along the old route.
  const json position = after["hero"]["position"];
  // A cell's world position is 0.3 times its index plus 0.3, so a hero on cell (4, 2) must be at
  // (1.5, 0.9). A hero stopped between two cells misses the tolerance.
  EXPECT_NEAR(position[0].get<double>(), 0.3 * hero.first + 0.3, 0.01) << position.dump();
  EXPECT_NEAR(position[1].get<double>(), 0.3 * hero.second + 0.3, 0.01) << position.dump();
}

}  // namespace
