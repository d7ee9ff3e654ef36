// Recorded runs played again through the headless driver: a scripted run (taps, walks, drags,
// the shop, the back key, home and back, the ranking board over a network that fails) gives the
// same states at every hundredth frame when its file is replayed; the same run paced otherwise
// in wall-clock time gives the same states; a file killed mid-line plays to its last whole
// line; a file without version or seed is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "../platform/FileBytes.h"
#include "SimProcess.h"

namespace {

using json = nlohmann::ordered_json;
using Cell = std::pair<int, int>;

std::filesystem::path FreshFolder(const std::string& name) {
  auto folder = std::filesystem::temp_directory_path() /
                ("quillavo-replay-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The state compared between a run and its replay: the whole report but the sounds and alerts
// (they are what came since the previous report, and the run asks for reports at other moments
// than its replay) and the shares (their paths lie in each session's own temporary folder).
json Compared(json state) {
  for (const char* key : {"ok", "states", "cutShort", "sounds", "alerts", "shares"})
    state.erase(key);
  return state;
}

// Plays a scripted run, sending frames as `pace` says, and keeps the state at every hundredth
// frame.
class ScriptedRun {
 public:
  // How frames are sent: all of a step's frames at once, or one by one in bursts with pauses.
  enum class Pace { AtOnce, Bursts };

  ScriptedRun(e2e::SimProcess& sim, Pace pace) : sim_(sim), pace_(pace) {}

  std::map<long long, json> states;

  json Send(const json& command) {
    json answer = sim_.Send(command);
    EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
    return answer;
  }

  void Frames(int n) {
    while (n > 0) {
      // Up to the next hundredth frame, where the state is kept.
      const int toMark = static_cast<int>(100 - frame_ % 100);
      int chunk = std::min(n, toMark);
      if (pace_ == Pace::Bursts) {
        chunk = std::min(chunk, 7);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
      }
      frame_ = sim_.Send({{"cmd", "frames"}, {"n", chunk}})["frame"].get<long long>();
      n -= chunk;
      if (frame_ % 100 == 0) states[frame_] = Compared(sim_.Send({{"cmd", "state"}}));
    }
  }

  void Pointer(const char* action, Cell cell) {
    Send({{"cmd", "pointer"}, {"action", action}, {"cell", {cell.first, cell.second}}});
  }
  void Tap(Cell cell) {
    Pointer("down", cell);
    Frames(1);
    Pointer("up", cell);
    Frames(1);
  }
  void Call(const char* op, json args = nullptr) {
    json command = {{"cmd", "call"}, {"op", op}};
    if (!args.is_null()) command["args"] = std::move(args);
    Send(command);
  }
  Cell Hero() {
    json s = sim_.Send({{"cmd", "state"}, {"only", {"hero"}}});
    return {s["hero"]["row"].get<int>(), s["hero"]["col"].get<int>()};
  }

  // The dungeon: the start, taps and walks around the hero, a flag dragged, the shop, the back
  // key.
  void PlayDungeon() {
    Send({{"cmd", "set"},
          {"fields", {{"tutorial", true}, {"moveTuto", true}, {"tutoArrow", true}}}});
    Frames(10);
    Call("GameManager.GameStart");
    Frames(180);
    const Cell start = Hero();
    for (Cell step : {Cell{1, 0}, Cell{0, 1}, Cell{-1, 0}, Cell{0, -1}}) {
      const Cell next{start.first + step.first, start.second + step.second};
      Tap(next);  // a covered cell opens; an opened one is walked to
      Frames(20);
      Tap(next);
      Frames(40);
    }
    // A held touch that moves before it lets go.
    const Cell hero = Hero();
    Pointer("down", {hero.first + 2, hero.second});
    Frames(3);
    Pointer("move", {hero.first + 2, hero.second + 1});
    Frames(3);
    Pointer("up", {hero.first + 2, hero.second + 1});
    Frames(30);
    Send({{"cmd", "drag"}, {"icon", "flag"}, {"cell", {hero.first + 3, hero.second + 3}}});
    // A drag steps frames of its own.
    frame_ = sim_.Send({{"cmd", "state"}, {"only", json::array()}})["frame"].get<long long>();
    Frames(30);
    Call("GameManager.Dig");
    Frames(60);
    // The shop, with fish to spend.
    Send({{"cmd", "set"}, {"field", "Player.fish"}, {"value", 40}});
    Send({{"cmd", "pointer"}, {"action", "down"}, {"x", 1216}, {"y", 148}});
    Frames(1);
    Send({{"cmd", "pointer"}, {"action", "up"}, {"x", 1216}, {"y", 148}});
    Frames(5);
    Call("Player.BuyBomb");
    Frames(5);
    Call("Player.DisableShop");
    Frames(20);
    Send({{"cmd", "key"}, {"key", "back"}});
    Frames(30);
    Send({{"cmd", "key"}, {"key", "back"}});
    Frames(30);
  }

  // Home and back, with the ranking board asked of a server that is not there.
  void PlayHomeAndBack() {
    Call("SaveManager.LoadScene", "Home");
    Frames(120);
    Call("GetRankingRealTime.ShowRankingData");
    Frames(60);
    Call("GetRankingRealTime.SetNickName", json::array({"neko"}));
    Frames(120);
    Send({{"cmd", "key"}, {"key", "back"}});
    Frames(30);
    Call("SaveManager.LoadScene", "MineSweeper");
    Frames(150);
  }

 private:
  e2e::SimProcess& sim_;
  Pace pace_;
  long long frame_ = 0;
};

json Boot(int seed, const std::filesystem::path& record) {
  json boot = {{"cmd", "boot"},          {"seed", seed}, {"lang", "en"},
               {"scene", "MineSweeper"}, {"level", 2},   {"findItemNumber", 3}};
  if (!record.empty()) boot["record"] = record.string();
  return boot;
}

// The states a replay reports at every hundredth frame, by frame.
std::map<long long, json> ReplayedStates(e2e::SimProcess& sim, const std::filesystem::path& file,
                                         json* answer = nullptr) {
  json replayed = sim.Send({{"cmd", "replay"}, {"path", file.string()}, {"every", 100}});
  EXPECT_EQ(replayed["ok"], true) << replayed.dump().substr(0, 2000);
  std::map<long long, json> states;
  for (const json& state : replayed["states"])
    states[state["frame"].get<long long>()] = Compared(state);
  if (answer) *answer = replayed;
  return states;
}

void ExpectSameStates(const std::map<long long, json>& run,
                      const std::map<long long, json>& again) {
  ASSERT_FALSE(run.empty());
  for (const auto& [frame, state] : run) {
    auto it = again.find(frame);
    ASSERT_NE(it, again.end()) << "no state at frame " << frame;
    // One difference is enough to see where the runs parted.
    ASSERT_TRUE(it->second == state) << "the states part at frame " << frame;
  }
}

TEST(Replay, ARecordedRunReplaysToTheSameStateAtEveryHundredthFrame) {
  const auto folder = FreshFolder("run");
  const auto file = folder / "run.jsonl";
  e2e::SimProcess sim;
  ScriptedRun run(sim, ScriptedRun::Pace::AtOnce);
  ASSERT_EQ(sim.Send(Boot(11, file))["ok"], true);
  run.PlayDungeon();
  run.PlayHomeAndBack();
  const json last = Compared(sim.Send({{"cmd", "state"}}));
  ASSERT_GE(run.states.size(), 10u);

  // The network's outcomes are in the file, at the frames the game took them.
  const std::string text = testing_support::FileBytes(file);
  EXPECT_NE(text.find(R"("e":"http")"), std::string::npos) << "the ranking board was not asked";
  EXPECT_NE(text.find(R"("e":"back")"), std::string::npos);

  // Replayed from a fresh driver.
  e2e::SimProcess again;
  json answer;
  ExpectSameStates(run.states, ReplayedStates(again, file, &answer));
  EXPECT_TRUE(Compared(answer) == last) << "the run ends elsewhere";
  EXPECT_EQ(answer.contains("cutShort"), false);

  // The command line plays it to the same end.
  const std::string command = std::string(QUILLAVO_SIM_PATH) + " --replay '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[1 << 16];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) printed.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0);
  json fromCommandLine = json::parse(printed, nullptr, false);
  ASSERT_FALSE(fromCommandLine.is_discarded()) << printed.substr(0, 500);
  EXPECT_TRUE(Compared(fromCommandLine) == last) << "the command line's replay ends elsewhere";
  std::filesystem::remove_all(folder);
}

TEST(Replay, TheSameRunPacedOtherwiseInWallClockTimeGivesTheSameStates) {
  const auto folder = FreshFolder("pace");
  // Frames sent all at once, then in bursts of a few with pauses between; no network, whose
  // answers come in their own time (a replay takes them from its file instead).
  std::map<long long, json> atOnce, inBursts;
  for (auto pace : {ScriptedRun::Pace::AtOnce, ScriptedRun::Pace::Bursts}) {
    e2e::SimProcess sim;
    ScriptedRun run(sim, pace);
    ASSERT_EQ(sim.Send(Boot(23, folder / "paced.jsonl"))["ok"], true);
    run.PlayDungeon();
    (pace == ScriptedRun::Pace::AtOnce ? atOnce : inBursts) = run.states;
  }
  ExpectSameStates(atOnce, inBursts);
  // And the paced run's file replays to them as well.
  e2e::SimProcess again;
  ExpectSameStates(inBursts, ReplayedStates(again, folder / "paced.jsonl"));
  std::filesystem::remove_all(folder);
}

TEST(Replay, AFileKilledMidLinePlaysToItsLastWholeLine) {
  const auto folder = FreshFolder("cut");
  const auto file = folder / "run.jsonl";
  e2e::SimProcess sim;
  ScriptedRun run(sim, ScriptedRun::Pace::AtOnce);
  ASSERT_EQ(sim.Send(Boot(5, file))["ok"], true);
  run.PlayDungeon();
  // Killed: what was answered is on disk, line by line.
  sim.Kill();
  std::string text = testing_support::FileBytes(file);
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.back(), '\n');
  const long long lastFrame = run.states.rbegin()->first;

  // A cut inside the line after the last hundredth frame's: the replay stops where the file
  // does, and that run passed through every kept state before.
  const std::string marker = "{\"f\":" + std::to_string(lastFrame) + ",\"e\":\"frames\"}\n";
  const std::size_t at = text.find(marker);
  ASSERT_NE(at, std::string::npos) << "no frames line for frame " << lastFrame;
  const std::size_t nextLine = at + marker.size();
  ASSERT_LT(nextLine + 4, text.size());
  WriteFile(file, text.substr(0, nextLine + 4));
  e2e::SimProcess again;
  json answer;
  std::map<long long, json> replayed = ReplayedStates(again, file, &answer);
  EXPECT_EQ(answer["cutShort"], true);
  EXPECT_GE(answer["frame"].get<long long>(), lastFrame);
  ExpectSameStates(run.states, replayed);
  std::filesystem::remove_all(folder);
}

TEST(Replay, AFileThatIsNoReplayIsRefusedWithItsReason) {
  const auto folder = FreshFolder("refused");
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {R"({"replay":"quillavo","seed":3,"start":{}})"
       "\n",
       "line 1: the header has no version"},
      {R"({"replay":"quillavo","version":1,"start":{}})"
       "\n",
       "line 1: the header has no seed"},
      {R"({"replay":"quillavo","version":9,"seed":3})"
       "\n",
       "line 1: replay version 9 is not known (this game reads 1)"},
      {R"({"replay":"quillavo","version":1,"seed":3})"
       "\n"
       R"({"f":2,"e":"tap"})"
       "\n",
       "line 2: unknown event \"tap\""},
      {R"({"replay":"quillavo","version":1,"seed":3,"start":{"level":99}})"
       "\n",
       "line 1: the start's level must be a stage level from 0 to 15"},
      {R"({"replay":"quillavo","version":1,"seed":3,"start":{"scene":"Attic"}})"
       "\n",
       "line 1: the start's scene is unknown: Attic"},
  };
  e2e::SimProcess sim;
  for (const Case& c : cases) {
    WriteFile(folder / "bad.jsonl", c.text);
    json answer = sim.Send({{"cmd", "replay"}, {"path", (folder / "bad.jsonl").string()}});
    EXPECT_EQ(answer["ok"], false) << c.text;
    EXPECT_EQ(answer["error"], c.error) << c.text;
  }
  json missing = sim.Send({{"cmd", "replay"}, {"path", (folder / "none.jsonl").string()}});
  EXPECT_EQ(missing["ok"], false);
  EXPECT_NE(missing["error"].get<std::string>().find("cannot be read"), std::string::npos);
  // A boot that cannot write its recording says so and boots nothing.
  json unwritable = sim.Send(Boot(3, folder / "no-such-folder" / "run.jsonl"));
  EXPECT_EQ(unwritable["ok"], false);
  EXPECT_NE(unwritable["error"].get<std::string>().find("cannot be written"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
