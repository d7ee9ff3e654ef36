/*
 * Plays one seeded run against a driver process and, when it fails, plays its recording again in a
 * second process. PlayRun sets up the file names and a Bot, which boots the game and then repeats
 * one random action, a few frames and ReadAndCheck; the next action is chosen from the state just
 * read. The random choices come from one generator seeded with the run's seed, so adding or moving
 * a draw changes what a seed plays. Broken rules and bad answers travel as a RunFailure up to
 * PlayRun, which then scans the error output and calls Reproduce.
 */
#include "SoakRun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <vector>

#include <sys/wait.h>

#include "../platform/FileBytes.h"
#include "SimProcess.h"
#include "SoakChecks.h"
#include "content/CellsStateReport.h"

namespace soak {

namespace bits = quillavo::cellbits;

namespace {

using Cell = std::pair<int, int>;
using e2e::SimOptions;
using e2e::SimProcess;

// The sections read after every step. The board comes packed ("cells"), a few kilobytes even
// on the largest stage, so it is read every step too; the full "board" section is not.
const json kStepSections = {"game",  "hero", "flags", "enemies", "shown",
                            "save",  "live", "cells", "home"};

// A failure ends the run; the bot throws it from wherever it is found.
struct RunFailure {
  // The invariant "driver" is special: PlayRun keeps no state for it, and Reproduce then has no
  // rule to look for.
  std::string invariant, detail;
};

bool Lists(const json& list, const char* name) {
  return list.is_array() && std::find(list.begin(), list.end(), name) != list.end();
}

// What a sanitizer leaves in the driver's error output.
std::string SanitizerReport(const std::string& path) {
  const std::string all = testing_support::FileBytes(path);
  // The marks are tried in this order, so the report is cut at the first one in the list that
  // occurs, not at the one that stands earliest in the file.
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                           "SUMMARY: UndefinedBehaviorSanitizer"}) {
    auto at = all.find(mark);
    if (at != std::string::npos) {
      // Goes back to the start of the line that holds the mark: with "==1==ERROR:
      // AddressSanitizer" on the first line no newline is found, so the report starts at 0 and
      // keeps the "==1==".
      auto begin = all.rfind('\n', at);
      begin = begin == std::string::npos ? 0 : begin + 1;
      return all.substr(begin, std::min<std::size_t>(600, all.size() - begin));
    }
  }
  return "";
}

// Holds the options and the result by reference, so both must outlive it. The steps choose from
// state_, the last state read, and do not refresh it themselves; they leave notes for the checker
// in context_.
class Bot {
 public:
  Bot(const RunOptions& options, RunResult& result, SimOptions sim)
      : options_(options), result_(result), sim_(std::move(sim)), rng_(options.seed) {}

  void Play();
  const json& state() const { return state_; }
  int Close() { return sim_.Close(); }
  void Kill() { sim_.Kill(); }

 private:
  // Sends a command; an answer other than ok fails the run, unless it is one of `allowed`.
  json Ask(const json& command, const std::vector<std::string>& allowed = {});
  void Frames(int n) { Ask({{"cmd", "frames"}, {"n", n}}); }
  // An index of 0 is left out of the command; a step that must send 0 builds the command itself,
  // as HomeStep does for the rewards.
  void Call(const std::string& op, int index = 0) {
    json c = {{"cmd", "call"}, {"op", op}};
    if (index) c["index"] = index;
    Ask(c);
  }
  void Set(const std::string& field, const json& value) {
    Ask({{"cmd", "set"}, {"field", field}, {"value", value}});
  }
  void Pointer(const char* action, const json& where);
  void Tap(const json& where, int holdFrames = 1);
  json CellAt(Cell c) const { return {{"cell", {c.first, c.second}}}; }

  // Gives 0 to n - 1, so n must be at least 1 and callers test for empty lists first. Which
  // numbers a seed brings depends on the standard library's distributions as well as on the seed.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // Behind an && this is drawn only when the tests before it hold, so reordering such a condition
  // changes what the later steps of the same seed do.
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  int Weighted(const std::vector<int>& weights);

  void Boot();
  void ReadAndCheck();
  void Tally(const json& before);
  void DungeonStep();
  void RunStep(const Cells& cells, Cell hero);
  void HomeStep();
  void SeekDoor(const Cells& cells, Cell hero);
  std::optional<Cell> RandomCell(const Cells& cells, int mustHave, int mustLack, Cell near,
                                 int radius);

  const RunOptions& options_;
  RunResult& result_;
  SimProcess sim_;
  std::mt19937_64 rng_;
  RunChecker checker_;
  StepContext context_;
  json state_;
};

// A refusal that is excused comes back as an ordinary return value, so the step goes on with its
// next command.
json Bot::Ask(const json& command, const std::vector<std::string>& allowed) {
  ++result_.commands;
  json answer = sim_.Send(command);
  if (options_.trace)
    std::cerr << command.dump() << "\n  -> " << answer.dump().substr(0, 300) << std::endl;
  if (answer.is_discarded())
    throw RunFailure{"driver", std::string(sim_.timedOut() ? "no answer in time to "
                                                           : "the driver died on ") +
                                   command.dump()};
  if (answer.value("ok", false) != true) {
    const std::string error = answer.value("error", answer.dump());
    for (const std::string& a : allowed)
      if (error.rfind(a, 0) == 0) return answer;
    // A scene that changed within a step (a stage chosen, the way home) takes its controls
    // with it: the rest of the step finds them gone.
    if (command.value("cmd", "") == "call" && error.rfind("no such operation", 0) == 0 &&
        state_.is_object()) {
      // Asks for no sections, as the scene alone decides. It is held against the scene of the last
      // full read; state_ is left alone, so Tally can still count the change at the next read.
      // During Boot state_ is null and this excuse does not apply.
      json now = sim_.Send({{"cmd", "state"}, {"only", json::array()}});
      ++result_.commands;
      if (now.is_object() && now.value("scene", "") != state_.value("scene", "")) return answer;
    }
    throw RunFailure{"driver", "an unexpected error \"" + error + "\" to " + command.dump()};
  }
  return answer;
}

void Bot::Pointer(const char* action, const json& where) {
  json c = {{"cmd", "pointer"}, {"action", action}};
  c.update(where);
  Ask(c);
}

void Bot::Tap(const json& where, int holdFrames) {
  Pointer("down", where);
  Frames(holdFrames);
  Pointer("up", where);
  Frames(1);
}

// Draws below the sum and walks down the weights: with {18, 14, 3}, a draw of 20 is not below 18,
// becomes 2, and 2 is below 14, so the answer is 1. The weights must add up to at least 1 for
// Pick.
int Bot::Weighted(const std::vector<int>& weights) {
  int total = 0;
  for (int w : weights) total += w;
  int r = Pick(total);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (r < weights[i]) return static_cast<int>(i);
    r -= weights[i];
  }
  return 0;
}

void Bot::Boot() {
  // Every stage in turn over consecutive seeds; the rest of the set-up from the seed.
  result_.level = static_cast<int>(options_.seed % 16);
  const char* languages[] = {"en", "ko", "ja", "fr"};
  json boot = {{"cmd", "boot"},
               {"seed", options_.seed},
               {"lang", languages[Pick(4)]},
               {"record", result_.replayPath}};
  if (Chance(0.15)) {
    boot["scene"] = "Home";
  } else {
    boot["scene"] = "MineSweeper";
    boot["level"] = result_.level;
    boot["findItemNumber"] = Pick(16);
  }
  Ask(boot);
  // Most runs skip the tutorial; the others meet it and page through it.
  if (Chance(0.8))
    Ask({{"cmd", "set"},
         {"fields", {{"tutorial", true}, {"moveTuto", true}, {"tutoArrow", true}}}});
  if (Chance(0.5)) Ask({{"cmd", "set"}, {"fields", {{"fishAmount", Pick(40)}}}});
  Frames(10);
  ReadAndCheck();
}

// Counts the arrivals in each scene, the deaths and the doors dug since the state before.
void Bot::Tally(const json& before) {
  const std::string scene = state_.value("scene", "");
  // The null state before the first read makes the boot count as an arrival. Loading the same
  // scene again between two reads is not counted.
  if (before.is_null() || scene != before.value("scene", "")) {
    if (scene == "Home") ++result_.homeArrivals;
    if (scene == "MineSweeper") ++result_.dungeonArrivals;
  }
  auto flag = [](const json& s, const char* name) {
    return s.is_object() && s.contains("game") && s["game"].value(name, false);
  };
  const bool sameScene = !before.is_null() && scene == before.value("scene", "");
  // flag gives false for a missing section too, so the new state must really have a game section
  // before this counts as a death.
  if (sameScene && flag(before, "alive") && !flag(state_, "alive") && state_.contains("game"))
    ++result_.deaths;
  if (sameScene && !flag(before, "clear") && flag(state_, "clear")) ++result_.doors;
}

void Bot::ReadAndCheck() {
  const json before = std::move(state_);
  state_ = Ask({{"cmd", "state"}, {"only", kStepSections}});
  // Taken before the check, so that a violation is reported with the frame of the state that shows
  // it.
  result_.frames = state_.value("frame", 0LL);
  Tally(before);
  // The first violation ends the run; later ones in the list are not reported.
  for (const Violation& v : checker_.Check(state_, context_))
    throw RunFailure{v.invariant, v.detail};
}

std::optional<Cell> Bot::RandomCell(const Cells& cells, int mustHave, int mustLack, Cell near,
                                    int radius) {
  // Looks through a square around near, cut off at the board's edge: near (0, 5) with radius 1
  // gives x 0 to 1 and y 4 to 6, near itself included. A mask of 0 asks for nothing. When no cell
  // fits, no random number is drawn.
  std::vector<Cell> found;
  for (int y = std::max(0, near.second - radius); y < std::min(cells.height, near.second + radius + 1); ++y)
    for (int x = std::max(0, near.first - radius); x < std::min(cells.width, near.first + radius + 1); ++x) {
      const int c = cells.At(x, y);
      if (c >= 0 && (c & mustHave) == mustHave && !(c & mustLack)) found.push_back({x, y});
    }
  if (found.empty()) return std::nullopt;
  return found[static_cast<std::size_t>(Pick(static_cast<int>(found.size())))];
}

// Towards the door over mine-free road: walk to the last opened cell of the way, open the next
// covered one beside him, dig on the door.
void Bot::SeekDoor(const Cells& cells, Cell hero) {
  std::optional<Cell> door;
  for (int y = 0; y < cells.height; ++y)
    for (int x = 0; x < cells.width; ++x)
      if (cells.Has(x, y, bits::kClearDoor)) door = Cell{x, y};
  if (!door) return;
  if (*door == hero) {
    context_.lastDigFrame = result_.frames;
    Call("GameManager.Dig");
    return;
  }
  // Breadth-first search from the hero in four directions, so the way found has the fewest steps.
  // from gives the cell each reached cell was entered from and also marks it as visited; the
  // hero's entry is himself. queue grows inside the loop, so it is walked by index: a push_back
  // may move its elements.
  std::map<Cell, Cell> from{{hero, hero}};
  std::vector<Cell> queue{hero};
  for (std::size_t i = 0; i < queue.size() && !from.count(*door); ++i) {
    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
      Cell n{queue[i].first + dx[k], queue[i].second + dy[k]};
      if (from.count(n) || !cells.OnBoard(n.first, n.second) || cells.At(n.first, n.second) < 0)
        continue;
      const int c = cells.At(n.first, n.second);
      // Covered cells may be on the way, since they are opened as he comes to them. The door's own
      // cell has to pass this test as well.
      if ((c & bits::kBox) || (c & bits::kMine) || (c & bits::kFlagged) || !(c & bits::kRoom)) continue;
      from[n] = queue[i];
      queue.push_back(n);
    }
  }
  if (!from.count(*door)) return;
  std::vector<Cell> route;
  for (Cell c = *door; c != hero; c = from[c]) route.push_back(c);
  std::reverse(route.begin(), route.end());
  // One call makes one move. With the hero at (0, 0), the door at (2, 0) and only (1, 0) opened,
  // lastOpen becomes (1, 0) and he is sent there. Once he stands there, a later call taps (2, 0)
  // to open it, another sends him onto it and the last one digs.
  Cell lastOpen = hero;
  for (Cell c : route) {
    if (!cells.Has(c.first, c.second, bits::kOpened)) {
      if (lastOpen == hero) Tap(CellAt(c));  // beside him: it opens
      break;
    }
    lastOpen = c;
  }
  if (lastOpen != hero) Tap(CellAt(lastOpen));  // he walks there
}

// One step of play on a board the hero can walk.
void Bot::RunStep(const Cells& cells, Cell hero) {
  const json& player = state_["hero"];
  enum { Walk, Open, Hold, Tool, Dig, Door, Shop, Draw, GoldFish, Back, Settings, Idle, ScreenTap,
         Restart, Leave };
  // The weights stand in the order of the enum above and add up to 83, so Walk comes up 18 times
  // in 83. A new action needs its place in both lists.
  switch (Weighted({18, 14, 3, 10, 5, 16, 2, 2, 1, 1, 2, 4, 3, 1, 1})) {
    case Walk:
      if (auto c = RandomCell(cells, bits::kOpened, bits::kFlagged | bits::kBox, hero,
                              Chance(0.7) ? 4 : 1000))
        Tap(CellAt(*c));
      break;
    case Open:
      // Radius 1 takes in the diagonal neighbours. Mines are not left out, unlike in SeekDoor, so
      // the bot can tap one.
      if (auto c = RandomCell(cells, bits::kRoom, bits::kOpened | bits::kBox, hero, 1))
        Tap(CellAt(*c));
      break;
    case Hold:  // the press-and-hold lays a guide arrow after half a second
      if (auto c = RandomCell(cells, 0, bits::kOpened, hero, 6)) Tap(CellAt(*c), 32);
      break;
    case Tool: {  // half the drops a bomb, a quarter each the flag and the cat flag
      std::string icon = Chance(0.5) ? "flag" : "catflag";
      if (Chance(0.5)) icon = "bomb";
      // The cat flag and the bomb take from a stock, given now and then to a bot that has none.
      const std::string counter = icon == "bomb" ? "bomb" : "fakeflag";
      if (icon != "flag" && player.value(counter, 0) == 0 && Chance(0.6))
        Set("Player." + counter, 1 + Pick(3));
      if (auto c = RandomCell(cells, 0, 0, hero, Chance(0.7) ? 3 : 1000))
        // A panel over the icon (a level's help, the shop) keeps a finger from it: the driver
        // says so.
        Ask({{"cmd", "drag"}, {"icon", icon}, {"cell", {c->first, c->second}}},
            {"the " + icon + " icon is covered", "no " + icon + " icon shown"});
      break;
    }
    case Dig:
      context_.lastDigFrame = result_.frames;
      Call("GameManager.Dig");
      break;
    case Door:
      SeekDoor(cells, hero);
      break;
    case Shop: {
      Call("Player.ShowShop");
      Frames(2);
      const char* trades[] = {"Player.BuyBomb",  "Player.BuyCatFlag",  "Player.BuyGoldFish",
                              "Player.SellBomb", "Player.SellCatFlag", "Player.SellGoldFish"};
      if (Chance(0.5)) Set("Player.fish", Pick(30));
      for (int i = 0, n = 1 + Pick(4); i < n; ++i) Call(trades[Pick(6)]);
      Frames(2);
      Call("Player.DisableShop");
      break;
    }
    case Draw: {
      if (player.value("pen", 0) == 0 && Chance(0.6)) Set("Player.pen", 1 + Pick(2));
      Call("GameManager.DrawMode");
      Frames(2);
      auto a = RandomCell(cells, 0, 0, hero, 5), b = RandomCell(cells, 0, 0, hero, 5);
      if (a && b) {
        Pointer("down", CellAt(*a));
        Frames(1);
        for (int i = 1; i <= 3; ++i) {
          // Three moves, a third of the way each, turned from cells into world units: between x
          // cells 2 and 5 they come to 1.2, 1.5 and 1.8. Dividing by 3.0 keeps the fractions.
          Pointer("move", {{"world", {0.3 * (a->first + (b->first - a->first) * i / 3.0) + 0.3,
                                      0.3 * (a->second + (b->second - a->second) * i / 3.0) + 0.3}}});
          Frames(1);
        }
        Pointer("up", CellAt(*b));
      }
      break;
    }
    case GoldFish:
      if (player.value("goldfish", 0) == 0 && Chance(0.5)) Set("Player.goldfish", 1);
      Call("Player.EatGoldFish");
      break;
    case Back:
      Ask({{"cmd", "key"}, {"key", "back"}});
      break;
    case Settings: {
      Call("GameManager.ShowSettingWindow");
      Frames(3);
      switch (Pick(4)) {
        case 0:
          Ask({{"cmd", "call"}, {"op", "GameManager.VolumeControl"}, {"args", Pick(101) / 100.0}});
          break;
        case 1:
          Call("GameManager.AppearVolumeControl");
          Frames(2);
          Call("GameManager.DisappearVolumeControl");
          break;
        case 2:
          Call("GameManager.SeeTutorial");  // the tutorial panel comes over the board
          return;
        default:
          break;
      }
      Call("GameManager.DisableSettingWindow");
      break;
    }
    case Idle:
      Frames(20 + Pick(100));
      break;
    case ScreenTap:  // anywhere on the screen, controls included, as a finger would
      Tap({{"x", Pick(1280)}, {"y", Pick(800)}});
      break;
    case Restart:  // the start control pressed again in the middle of the run
      Call("GameManager.GameStart");
      break;
    case Leave:  // the scene left at once, whatever is under way
      // Noted for the check at the end of this step; Play sets it back to true at the start of the
      // next.
      context_.furnitureSettled = false;
      Ask({{"cmd", "call"},
           {"op", "SaveManager.LoadScene"},
           {"args", Chance(0.5) ? "Home" : "MineSweeper"}});
      break;
  }
}

// Takes one branch per step, chosen by what stands in the way of play: an alert or an advert
// first, then death, the dug door, the title and the tutorial. RunStep is reached only when none
// of them holds, so the order of these tests matters.
void Bot::DungeonStep() {
  const json& game = state_["game"];
  const json& shown = state_["shown"];
  if (Lists(shown, "alertPanel")) {
    Call("Alerts.OK");
    return;
  }
  if (Lists(shown, "advertOverlay")) {
    if (Chance(0.2)) Call("Adverts.Close");
    Frames(30);
    return;
  }
  if (game.value("alive", true) != true) {  // dead: the offer comes, then home
    if (Lists(shown, "askAd")) {
      if (Chance(0.5)) Ask({{"cmd", "call"}, {"op", "FindItem.FishDoubleAD"}});
      else Call("FindItem.GoToRoom");
    }
    Frames(30);
    return;
  }
  if (game.value("clear", false) == true) {  // the door was dug: the piece, then home
    const char* next[] = {"GameManager.ShowFindItem", "FindItem.GetButton", "FindItem.GoToRoom",
                          "FindItem.FishDoubleAD"};
    Ask({{"cmd", "call"}, {"op", next[Pick(4)]}});
    Frames(20);
    return;
  }
  if (game.value("gamestart", false) != true) {  // the title
    Frames(5 + Pick(20));
    Call("GameManager.GameStart");
    return;
  }
  if (Lists(shown, "Tutorial") || game.value("canclick", false) != true) {
    // The tutorial panel over the board, or the cover: page on, or wait.
    const char* pages[] = {"GameManager.GoToMakeVisible", "GameManager.GoToMineNextTo",
                           "GameManager.GoToFlagAppear", "GameManager.GoToIconDesc",
                           "GameManager.EndOfTutorial", "TutorialPanel.Finish"};
    if (Lists(shown, "Tutorial") && Chance(0.7)) Call(pages[Pick(6)]);
    Frames(10);
    return;
  }
  auto cells = Cells::From(state_);
  if (!cells) return;
  // A Cell is (x, y): row goes in as x and col as y.
  RunStep(*cells, {state_["hero"].value("row", 0), state_["hero"].value("col", 0)});
}

void Bot::HomeStep() {
  const json& home = state_["home"];
  const json& shown = state_["shown"];
  if (Lists(shown, "alertPanel")) {
    Call("Alerts.OK");
    return;
  }
  if (Lists(shown, "ChooseItem") && home.contains("choose") && !home["choose"].empty() &&
      Chance(0.6)) {
    const json& choice = home["choose"][static_cast<std::size_t>(Pick(static_cast<int>(home["choose"].size())))];
    Ask({{"cmd", "call"}, {"op", "ChooseItem.GoToStage"}, {"index", choice.value("index", 0)}});
    return;
  }
  enum { Cat, Furniture, Rewards, Settings, ScreenTap, Idle, Leave };
  switch (Weighted({10, 6, 3, 2, 2, 2, 1})) {
    case Cat: {  // a cat chooses the hero and opens the choice of the next run
      std::vector<json> cats;
      for (const json& cat : home.value("cats", json::array()))
        if (cat.value("shown", false)) cats.push_back(cat);
      if (cats.empty()) break;
      const json& cat = cats[static_cast<std::size_t>(Pick(static_cast<int>(cats.size())))];
      Tap({{"world", {cat["position"][0], cat["position"][1]}}});
      break;
    }
    case Furniture: {
      const json& pieces = home.value("furniture", json::array());
      if (pieces.empty()) break;
      const json& piece = pieces[static_cast<std::size_t>(Pick(static_cast<int>(pieces.size())))];
      const double x = piece["position"][0], y = piece["position"][1];
      Pointer("down", {{"world", {x, y}}});
      Frames(1);
      const double tx = Pick(200) / 100.0 - 1.0, ty = Pick(160) / 100.0 - 0.8;
      for (int i = 1; i <= 4; ++i) {
        // The last of the four moves is already at the drop point: from x 0 to tx 0.8 they are
        // 0.2, 0.4, 0.6 and 0.8.
        Pointer("move", {{"world", {x + (tx - x) * i / 4, y + (ty - y) * i / 4}}});
        Frames(1);
      }
      Pointer("up", {{"world", {tx, ty}}});
      Frames(20);  // a piece dropped on the trash goes after its 0.15 s tween
      break;
    }
    case Rewards:
      Call("Home.OpenRewards");
      Frames(2);
      if (Chance(0.5)) Set("SaveManager.fishAmount", Pick(60));
      Ask({{"cmd", "call"}, {"op", "GetReward.GetRewardButton"}, {"index", Pick(8)}});
      Frames(2);
      Call("Home.CloseRewards");
      break;
    case Settings:
      Call("Home.OpenSettings");
      Frames(2);
      if (Chance(0.5)) Call("SettingCanvas.Sound");
      Frames(2);
      Call("Home.CloseSettings");
      break;
    case ScreenTap:
      Tap({{"x", Pick(1280)}, {"y", Pick(800)}});
      break;
    case Idle:
      Frames(20 + Pick(60));
      break;
    case Leave:
      context_.furnitureSettled = false;
      Ask({{"cmd", "call"},
           {"op", "SaveManager.LoadScene"},
           {"args", Chance(0.7) ? "MineSweeper" : "Home"}});
      break;
  }
}

void Bot::Play() {
  Boot();
  // result_.steps is the loop counter itself, so after a failure it tells how many steps were
  // finished: a failure in the third leaves 2.
  for (result_.steps = 0; result_.steps < options_.steps; ++result_.steps) {
    if (state_.value("exited", false) == true) break;
    context_.furnitureSettled = true;
    const std::string scene = state_.value("scene", "");
    if (scene == "MineSweeper")
      DungeonStep();
    else if (scene == "Home")
      HomeStep();
    Frames(1 + Pick(12));
    ReadAndCheck();
  }
}

// Plays a failed run's replay in a fresh driver up to the failing frame and says whether the
// failure comes again.
std::string Reproduce(const RunOptions& options, const RunResult& failed) {
  std::error_code error;
  if (!std::filesystem::exists(failed.replayPath, error) ||
      std::filesystem::file_size(failed.replayPath, error) == 0)
    return "no replay was written";
  SimOptions sim;
  if (!options.simPath.empty()) sim.program = options.simPath;
  sim.stderrPath = failed.stderrPath + ".replay";
  sim.answerTimeoutMs = options.answerTimeoutMs;
  json answer;
  {
    // The driver object ends with this block, before its error output is read below.
    SimProcess driver(sim);
    answer = driver.Send({{"cmd", "replay"},
                          {"path", failed.replayPath},
                          {"until", failed.failFrame},
                          {"only", kStepSections}});
    if (answer.is_discarded()) driver.Kill();
  }
  if (std::string report = SanitizerReport(sim.stderrPath); !report.empty())
    return "yes: the replay brings the sanitizer's report again (" + sim.stderrPath + ")";
  std::filesystem::remove(sim.stderrPath, error);
  if (answer.is_discarded()) return "yes: the replay ends the driver too";
  if (answer.value("ok", false) != true)
    return "the replay was refused: " + answer.value("error", answer.dump());
  // No state was kept for such a failure, and the command that failed came after the last frame
  // read, so the replay can only show that it gets that far.
  if (failed.invariant == "driver")
    return "the replay plays to frame " + std::to_string(answer.value("frame", 0LL)) +
           "; the failing command follows it";
  // A deterministic replay comes to the very state that broke the rule.
  json replayed = answer, original = failed.failState;
  replayed.erase("ok");
  if (original.is_object()) original.erase("ok");
  if (original.is_object() && replayed == original)
    return "yes: the replay comes to the failing state, field for field, at frame " +
           std::to_string(answer.value("frame", 0LL));
  // A new checker with an empty context knows nothing of the earlier states, so this finds the
  // rule only if the single answer shows it broken.
  RunChecker checker;
  for (const Violation& v : checker.Check(answer, {}))
    if (v.invariant == failed.invariant)
      return "yes, at frame " + std::to_string(answer.value("frame", 0LL)) + ": " + v.detail;
  return "no: the replay reaches frame " + std::to_string(answer.value("frame", 0LL)) +
         " without it";
}

}  // namespace

RunResult PlayRun(const RunOptions& options) {
  RunResult result;
  result.seed = options.seed;
  const std::string stem = options.workDir + "/seed-" + std::to_string(options.seed);
  result.replayPath = stem + ".jsonl";
  result.stderrPath = stem + ".stderr";
  SimOptions sim;
  if (!options.simPath.empty()) sim.program = options.simPath;
  sim.stderrPath = result.stderrPath;
  sim.answerTimeoutMs = options.answerTimeoutMs;
  {
    // The bot and its driver object are gone at the end of this block, before the error output is
    // scanned and the replay played.
    Bot bot(options, result, sim);
    try {
      bot.Play();
      const int status = bot.Close();
      // An end by a signal or a nonzero exit code fails the run even if every step passed. The
      // message holds the raw wait status: on Linux an exit code of 1 shows as 256.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw RunFailure{"driver", "the driver ended with status " + std::to_string(status)};
    } catch (const RunFailure& failure) {
      result.failed = true;
      result.invariant = failure.invariant;
      result.detail = failure.detail;
      // The frame of the last state read; for a driver failure the command that failed came later.
      result.failFrame = result.frames;
      if (failure.invariant != "driver") result.failState = bot.state();
      bot.Kill();
    }
  }
  // A sanitizer's report fails the run whatever the bot saw.
  if (std::string report = SanitizerReport(result.stderrPath); !report.empty()) {
    // A broken rule keeps its own name and detail. A driver failure gives way to the report, which
    // says more than a lost answer.
    if (!result.failed || result.invariant == "driver") {
      result.invariant = "sanitizer";
      result.detail = report;
    }
    result.failed = true;
  }
  // Comes after the scan, because Reproduce goes by the final invariant.
  if (result.failed) result.reproduced = Reproduce(options, result);
  std::error_code ignored;
  if (!result.failed) {
    std::filesystem::remove(result.replayPath, ignored);
    std::filesystem::remove(result.stderrPath, ignored);
  }
  return result;
}

}  // namespace soak
