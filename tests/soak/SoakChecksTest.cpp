// The soak bot's rules, each shown failing on a small state that breaks it, and holding on the
// legitimate states that look like a break.
#include "SoakChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CellsStateReport.h"

namespace soak {
namespace {

namespace bits = quillavo::cellbits;

// A 4 x 3 board of opened floor around a mine at (1, 1); the hero at (3, 0).
class BoardState {
 public:
  // The mine's cell is left covered. Recount then fills in the counts and overlays, so an
  // unchanged board breaks no rule.
  BoardState() : cells(4 * 3, bits::kRoom | bits::kOpened) {
    cells[At(1, 1)] = bits::kRoom | bits::kMine;
    Recount();
  }
  static std::size_t At(int x, int y) { return static_cast<std::size_t>(x + y * 4); }
  // Counts straight from the bits without going through Cells, so a mistake in Cells::MinesAround
  // shows up as a disagreement.
  int Mines(int x, int y) const {
    int n = 0;
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) {
        const int cx = x + i, cy = y + j;
        // The limits are tested before the index is formed: At(-1, 1) would give 3, the last cell
        // of the line above.
        if ((i || j) && cx >= 0 && cy >= 0 && cx < 4 && cy < 3 && (cells[At(cx, cy)] & bits::kMine) &&
            !(cells[At(cx, cy)] & bits::kBox))
          ++n;
      }
    return n;
  }
  // Every cell's count right, opened cells showing it (0 as the faded overlay), others covered.
  void Recount() {
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        int& c = cells[At(x, y)];
        // Clears the old count before the new one is or-ed in, since 1 or-ed with 2 would leave 3.
        // The overlay is written the same way, so its bits must also lie above kAdjacentShift.
        c &= (1 << bits::kAdjacentShift) - 1;
        c |= Mines(x, y) << bits::kAdjacentShift;
        // With the single mine at (1, 1), its eight neighbours show 1, the three cells at x = 3
        // show 0, and the mine gets 10. A mine gets 10 even when opened, because a digit on it
        // would break the rule.
        const bool shows = (c & bits::kOpened) && !(c & bits::kMine);
        c |= (shows ? Mines(x, y) : 10) << bits::kOverlayShift;
      }
  }
  // Changes only what is shown and leaves the stored count right, so the shown number rule alone
  // should object.
  void SetOverlay(int x, int y, int overlay) {
    int& c = cells[At(x, y)];
    c = (c & ~(0xF << bits::kOverlayShift)) | (overlay << bits::kOverlayShift);
  }
  // Built anew from the members on each call, so a test changes the board first and then takes the
  // state. A json already taken does not follow later changes.
  json State() const {
    json s = {{"scene", "MineSweeper"},
              {"frame", frame},
              {"game", {{"alive", true}, {"gamestart", true}, {"clear", false}, {"wayCount", 0},
                        {"openTile", 3}, {"allMine", 1}, {"getFishThisMap", 0}}},
              {"hero", {{"row", hero.first}, {"col", hero.second}, {"hp", hp}, {"maxhp", maxhp},
                        {"fish", 0}, {"fakeflag", 0}, {"bomb", 0}, {"goldfish", 0}, {"pen", 1}}},
              {"flags", flags},
              {"enemies", json::array()},
              {"save", Save()},
              {"live", {{"active", 10}, {"persistent", 2}, {"persistentRoots", {"SaveManager"}}}},
              {"cells", {{"width", 4}, {"height", 3}, {"cells", cells}}}};
    return s;
  }
  // A record within all bounds: eight rewards, five ghost maps and two empty furniture lists of
  // equal length. It is static so that states at home can use it without a board.
  static json Save() {
    return {{"fishAmount", 5},      {"maxHP", 3},         {"pen", 1},
            {"catNumber", 0},       {"getRewards", json::array({false, false, false, false,
                                                                 false, false, false, false})},
            {"ghostMap", json::array({false, false, false, false, false})},
            {"haveFurniture", json::array()}, {"furniturePosition", json::array()},
            {"rankingPoint", 0},    {"level", 0},         {"findItemNumber", 3}};
  }

  std::vector<int> cells;
  std::pair<int, int> hero{3, 0};
  int hp = 3, maxhp = 3;
  long long frame = 100;
  json flags = json::array();
};

// Keeps the order and the duplicates, so comparing with a list of one name also demands that
// nothing else was reported.
std::vector<std::string> Rules(const std::vector<Violation>& found) {
  std::vector<std::string> rules;
  for (const Violation& v : found) rules.push_back(v.invariant);
  return rules;
}

using ::testing::IsEmpty;


TEST(SoakChecks, AConsistentBoardPasses) {
  BoardState board;
  RunChecker checker;
  EXPECT_EQ(Rules(checker.Check(board.State(), {})), std::vector<std::string>{});
}

// Each row breaks the board one way; the rule named must catch it.
TEST(SoakChecks, ABrokenBoardNamesTheRuleItBreaks) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*breakIt)(BoardState&);
    const char* rule;
  };
  const Case cases[] = {
      {"a digit one too high", [](BoardState& b) { b.SetOverlay(0, 0, 2); }, "shown number"},
      {"a digit left after its mine went",
       [](BoardState& b) {
         // The neighbours go on showing 1 with no mine around. Their stored counts are wrong too,
         // so this row raises the mine count rule as well.
         b.cells[BoardState::At(1, 1)] &= ~bits::kMine;  // the mine is gone, counts are not redone
       },
       "shown number"},
      {"a faded overlay beside a mine", [](BoardState& b) { b.SetOverlay(2, 2, 0); }, "shown number"},
      {"a mine showing a digit", [](BoardState& b) { b.SetOverlay(1, 1, 1); }, "shown number"},
      {"a stale count on a covered cell",
       [](BoardState& b) {
         b.cells[BoardState::At(3, 2)] &= ~bits::kOpened;
         b.Recount();
         // The cell is two columns from the mine, so its right count is 0 and this makes it 3.
         // Being covered it has overlay 10, which keeps the shown number rule silent.
         b.cells[BoardState::At(3, 2)] |= 3 << bits::kAdjacentShift;
       },
       "mine count"},
      {"the hero on a covered cell",
       [](BoardState& b) {
         b.cells[BoardState::At(3, 0)] &= ~bits::kOpened;
         // Gives the covered cell overlay 10, so the board itself stays consistent and only the
         // hero's place is wrong.
         b.Recount();
       },
       "hero cell"},
      {"the hero on a mine",
       [](BoardState& b) { b.hero = {1, 1}; },
       "hero cell"},
      {"the hero off the board", [](BoardState& b) { b.hero = {4, 0}; }, "hero cell"},
      {"a flag off the board",
       [](BoardState& b) { b.flags = json::array({{{"kind", "flag"}, {"x", -1}, {"y", 0}}}); },
       "positions"},
      {"hit points above the maximum", [](BoardState& b) { b.hp = 4; }, "counters"},
      {"a hero alive without hit points", [](BoardState& b) { b.hp = 0; }, "counters"},
  };
  for (const Case& c : cases) {
    BoardState board;
    c.breakIt(board);
    // A checker remembers earlier states, so each row needs a fresh one to be judged alone.
    RunChecker checker;
    const std::vector<std::string> rules = Rules(checker.Check(board.State(), {}));
    // Looks the rule up in the list instead of comparing the whole list, because one break may
    // trip several rules: the hero put on the covered mine is reported twice.
    EXPECT_NE(std::find(rules.begin(), rules.end(), c.rule), rules.end())
        << c.what << ": expected " << c.rule << ", found " << json(rules).dump();
  }
}

TEST(SoakChecks, TheHeroMayStandOnAMineUnderATimedBomb) {
  BoardState board;
  // Without this the covered cell rule would still object, as a bomb excuses the mine only.
  board.cells[BoardState::At(1, 1)] |= bits::kOpened;  // the bomb's drop opened it
  board.hero = {1, 1};
  board.flags = json::array({{{"kind", "bombTimer"}, {"x", 1}, {"y", 1}}});
  RunChecker checker;
  EXPECT_THAT(Rules(checker.Check(board.State(), {})), IsEmpty());
}

TEST(SoakChecks, TheHeroCellIsNotHeldToTheRulesOnceHeIsDeadOrBeforeTheRun) {
  for (const char* field : {"alive", "gamestart"}) {
    BoardState board;
    // This is the state that fails in the table above, so passing here can only come from the one
    // field switched off below.
    board.cells[BoardState::At(3, 0)] &= ~bits::kOpened;
    board.Recount();
    json s = board.State();
    s["game"][field] = false;
    RunChecker checker;
    EXPECT_THAT(Rules(checker.Check(s, {})), IsEmpty()) << field;
  }
}

TEST(SoakChecks, ADigMayLeaveTheHeroWithoutHitPointsForItsMomentOrAtTheDoor) {
  BoardState board;
  board.hp = 0;
  RunChecker checker;
  StepContext justDug;
  // 100 - 95 is 5 frames, within the grace of 15. The later case, 60 frames after the dig, is past
  // it.
  justDug.lastDigFrame = board.frame - 5;
  EXPECT_THAT(Rules(checker.Check(board.State(), justDug)), IsEmpty()) << "the death comes 0.15 s later";
  StepContext longAgo;
  longAgo.lastDigFrame = board.frame - 60;
  EXPECT_EQ(Rules(checker.Check(board.State(), longAgo)), std::vector<std::string>{"counters"});
  json atTheDoor = board.State();
  // The dig is still long ago here, so the result flag alone excuses the missing hit points.
  atTheDoor["game"]["clear"] = true;
  EXPECT_THAT(Rules(checker.Check(atTheDoor, longAgo)), IsEmpty()) << "the result holds it back";
}

TEST(SoakChecks, OnlyABlastThatLowersTheMaximumLeavesHitPointsAboveIt) {
  BoardState board;
  board.hp = board.maxhp = 5;
  // One checker sees all the steps, since the rule compares each maximum with the one before.
  // Their order matters.
  RunChecker checker;
  ASSERT_THAT(Rules(checker.Check(board.State(), {})), IsEmpty());
  board.maxhp = 3;  // the moving bomb's blast: maximum down by 2, hit points kept
  EXPECT_THAT(Rules(checker.Check(board.State(), {})), IsEmpty());
  // This step ends the excuse. Without it, hp 4 over a maximum of 3 would still count as left over
  // from the blast.
  board.hp = 3;  // refilled to the maximum
  EXPECT_THAT(Rules(checker.Check(board.State(), {})), IsEmpty());
  board.hp = 4;  // and above it again with no blast
  EXPECT_EQ(Rules(checker.Check(board.State(), {})), std::vector<std::string>{"counters"});
}

TEST(SoakChecks, CountersAndTheRecordStayInTheirBounds) {
  struct Case {
    const char* section;
    const char* field;
    json value;
  };
  // Each value lies outside its field's own range: 0 is too low for maxHP but would do for
  // fishAmount, and wayCount needs -2 because -1 is allowed. The getRewards row is wrong in
  // length, with one flag where eight are due.
  const Case cases[] = {{"hero", "fish", -1},       {"hero", "bomb", -1},
                        {"hero", "fakeflag", -2},   {"hero", "pen", -1},
                        {"save", "fishAmount", -1}, {"save", "maxHP", 0},
                        {"save", "catNumber", 5},   {"save", "level", 16},
                        {"save", "rankingPoint", -3}, {"save", "getRewards", json::array({true})},
                        {"game", "wayCount", -2}};
  for (const Case& c : cases) {
    BoardState board;
    json s = board.State();
    s[c.section][c.field] = c.value;
    RunChecker checker;
    // Equality also shows that one bad field raises exactly one violation.
    EXPECT_EQ(Rules(checker.Check(s, {})), std::vector<std::string>{"counters"})
        << c.section << "." << c.field << " = " << c.value.dump();
  }
}

TEST(SoakChecks, TheFurnitureListsAndTheRoomAgree) {
  // The pieces carry the indices 1 and 0, out of order on purpose: the room may list them in any
  // order.
  json home = {{"scene", "Home"},
               {"frame", 10},
               {"save", BoardState::Save()},
               {"live", {{"active", 5}, {"persistent", 2}, {"persistentRoots", {"SaveManager"}}}},
               {"home", {{"furniture", json::array({{{"indexNumber", 1}}, {{"indexNumber", 0}}})}}}};
  home["save"]["haveFurniture"] = {4, 2};
  home["save"]["furniturePosition"] = {{0, 0, 0}, {1, 0, 0}};
  // A state read after a first one at home, in the same room.
  auto atHome = [&](const json& s, const StepContext& context) {
    RunChecker checker;
    // Its result is dropped. The call only makes the next state a second one at home, since the
    // room is not compared on arrival.
    checker.Check(home, {});
    return Rules(checker.Check(s, context));
  };
  EXPECT_THAT(atHome(home, {}), IsEmpty());

  json unequal = home;
  // Two kinds against one position. The room still matches haveFurniture, so the record's own rule
  // is the only one to report.
  unequal["save"]["furniturePosition"] = {{0, 0, 0}};
  EXPECT_EQ(atHome(unequal, {}), std::vector<std::string>{"furniture lists"});

  json stale = home;  // a piece thrown away, another left pointing past the end
  stale["save"]["haveFurniture"] = {4};
  stale["save"]["furniturePosition"] = {{0, 0, 0}};
  // One entry is left, so the only valid index is 0. The record's two lists agree in length, which
  // leaves the comparison with the room to find it.
  stale["home"]["furniture"] = {{{"indexNumber", 1}}};
  EXPECT_EQ(atHome(stale, {}), std::vector<std::string>{"furniture lists"});
  StepContext held;  // a piece on its way to the trash
  held.furnitureSettled = false;
  EXPECT_THAT(atHome(stale, held), IsEmpty())
      << "the room is compared with the record once the piece has settled";
  EXPECT_EQ(atHome(unequal, held), std::vector<std::string>{"furniture lists"})
      << "the record's own two lists are held to the rule at every step";

  json justLoaded = home;  // the room in the frame it was loaded: no piece built yet
  justLoaded["home"]["furniture"] = json::array();
  // The same state goes twice to one checker: the first call is an arrival and skips the room, the
  // second finds no pieces for two entries.
  RunChecker arriving;
  EXPECT_THAT(Rules(arriving.Check(justLoaded, {})), IsEmpty()) << "on arrival the room waits";
  EXPECT_EQ(Rules(arriving.Check(justLoaded, {})), std::vector<std::string>{"furniture lists"})
      << "a step later its pieces are there";
}

TEST(SoakChecks, ASceneChangeThatLeavesAnObjectBehindIsFoundOnTheNextArrival) {
  BoardState board;
  RunChecker checker;
  json dungeon = board.State();
  // It has no home, hero or game section, so the rules for the room, the counters and the board
  // have nothing to judge.
  json home = {{"scene", "Home"}, {"frame", 300}, {"save", BoardState::Save()},
               {"live", {{"active", 5}, {"persistent", 3}, {"persistentRoots", {"SaveManager", "AudioManager"}}}}};
  ASSERT_THAT(Rules(checker.Check(dungeon, {})), IsEmpty());
  ASSERT_THAT(Rules(checker.Check(home, {})), IsEmpty()) << "a first arrival sets what is expected";
  // The dungeon has two surviving objects and home three. Each scene is compared only with its own
  // first arrival, so the difference between them is no violation.
  EXPECT_THAT(Rules(checker.Check(dungeon, {})), IsEmpty()) << "the dungeon as it was";
  json leftBehind = home;
  // The checker has just been in the dungeon, so this state is an arrival again and is compared
  // with the three objects noted first.
  leftBehind["live"]["persistent"] = 4;
  leftBehind["live"]["persistentRoots"] = {"SaveManager", "AudioManager", "Tile"};
  EXPECT_EQ(Rules(checker.Check(leftBehind, {})), std::vector<std::string>{"orphans"});
}

}  // namespace
}  // namespace soak
