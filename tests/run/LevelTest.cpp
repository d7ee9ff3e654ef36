// The level flow: starting a run, the run level a visit starts with, the level hint panels of
// a new board, the bonus room's placement, leaving the stage and giving up.
#include <algorithm>
#include <array>

#include "enemies/EnemyMove.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "run/RunFixture.h"

namespace run_test {
namespace {

// Works on the four hint panels as a group, so a test can tell which of them is showing and put
// them all away between cases.
class LevelTest : public RunFixture {
 protected:
  // Must stay in the same order as Hints(), since ShownHint pairs the two by index.
  static constexpr std::array<const char*, 4> kHints{"DieDesc", "findAllFlag", "GhostDesc",
                                                     "BombManDesc"};
  // Built on each call because refs is filled when the scene is built, after the fixture is
  // constructed.
  std::array<engine::GameObject*, 4> Hints() const {
    return {refs.DieDesc, refs.findAllFlag, refs.GhostDesc, refs.BombManDesc};
  }
  // Joins the names of all showing panels with commas, or returns an empty string for none. Two
  // panels at once would give "DieDesc,GhostDesc" and so fail a comparison with a single name.
  std::string ShownHint() {
    std::string shown;
    const auto hints = Hints();
    for (std::size_t i = 0; i < hints.size(); ++i)
      if (Shown(hints[i])) shown += (shown.empty() ? "" : ",") + std::string(kHints[i]);
    return shown;
  }
  void HideHints() {
    for (engine::GameObject* hint : Hints()) hint->SetActive(false);
  }
  // The label must carry a Text component, as the result of GetComponent is used directly.
  static std::string TextOf(const engine::GameObject* label) {
    return label->GetComponent<engine::Text>()->text;
  }
};

// Up to stage 13 the run level is the stage plus one. Stage 14 jumps to 20 and 15 gives 21, while
// a negative stage such as -3 starts at 1.
TEST_F(LevelTest, RunLevelOfAVisitFollowsTheStageChosenAtHome) {
  const std::pair<int, int> cases[] = {{0, 1},   {2, 3},   {9, 10},  {10, 11},
                                       {13, 14}, {14, 20}, {15, 21}, {-3, 1}};
  for (const auto& [stage, run] : cases)
    EXPECT_EQ(GameManager::RunLevelForStage(stage), run) << "stage " << stage;
}

// SetUp has already called GameStart and let 90 steps pass, so the test just looks at the state
// that this left.
TEST_F(LevelTest, GameStartShowsTheBoardAndTheStatusDisplay) {
  EXPECT_TRUE(gm->gamestart);
  EXPECT_TRUE(gm->canclick);
  EXPECT_FALSE(refs.intro->activeSelf());
  EXPECT_FALSE(refs.introPlay->activeInHierarchy());
  EXPECT_TRUE(refs.board->activeSelf());
  EXPECT_TRUE(refs.statusDisplay->activeSelf());
  EXPECT_FALSE(refs.cover->activeSelf()) << "the cover has revealed the first board";
}

// Each hint belongs to a pair of levels, 3-4, 5-6, 10-11 and 20-21; levels 1, 7, 12 and 22 check
// that no panel shows outside them.
TEST_F(LevelTest, NewBoardShowsTheHintPanelOfTheRunLevel) {
  const std::pair<int, const char*> cases[] = {{1, ""},
                                               {3, "DieDesc"},
                                               {4, "DieDesc"},
                                               {5, "findAllFlag"},
                                               {6, "findAllFlag"},
                                               {7, ""},
                                               {10, "GhostDesc"},
                                               {11, "GhostDesc"},
                                               {12, ""},
                                               {20, "BombManDesc"},
                                               {21, "BombManDesc"},
                                               {22, ""}};
  for (const auto& [level, hint] : cases) {
    // A panel left from the previous case would otherwise be read as a hint of this level.
    HideHints();
    gm->level = level;
    // Both flags start opposite to what is expected afterwards, so the checks prove that
    // ShowNextLevel sets them.
    gm->stageClear = true;
    gm->alive = false;
    gm->ShowNextLevel();
    EXPECT_EQ(ShownHint(), hint) << "level " << level;
    EXPECT_FALSE(gm->stageClear);
    EXPECT_TRUE(gm->alive) << "the hero is ready for the new board";
  }
}

TEST_F(LevelTest, HintPanelsSpeakTheRunLanguageAndATouchPutsThemAway) {
  EXPECT_EQ(gm->language, GameManager::Language::English);
  EXPECT_EQ(TextOf(refs.GhostDesc1),
            "Ghost\nHe hate light.\nIn the holyzone or explosion,\nhe would be disappeared.");
  EXPECT_EQ(TextOf(refs.BombManDesc1), "BombMan\nOnly go straight.\nDo not touch.");
  EXPECT_EQ(TextOf(refs.BombManDesc2), "BombMan\nOnly go straight.\nDo not touch..");
  // Level 10 is the first that brings up the ghost panel, which is then closed through its own
  // button.
  gm->level = 10;
  gm->ShowNextLevel();
  ASSERT_TRUE(Shown(refs.GhostDesc));
  refs.GhostDesc->GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(Shown(refs.GhostDesc));
}

class KoreanLevelTest : public LevelTest {
 protected:
  // Set in the constructor because SetUp, which boots with this language, runs after construction.
  KoreanLevelTest() { device = "ko"; }
};

TEST_F(KoreanLevelTest, HintPanelsKeepTheirKoreanTexts) {
  EXPECT_EQ(gm->language, GameManager::Language::Korean);
  EXPECT_EQ(TextOf(refs.GhostDesc1), "유령\n불을 싫어한다.\n폭발이나 십자가를\n보면 사라진다.");
  EXPECT_EQ(TextOf(refs.BombManDesc2),
            "폭탄돌이\n정면으로만 걷는다.\n건드리면 터짐.\n터질때까지 시간이 걸림.");
}

// Starts the run from saved stage 14, which RunLevelForStage turns into run level 20.
class HardStageTest : public LevelTest {
 protected:
  void BeforeScene() override {
    // The base version runs first because it sets the saved level to 0 and would overwrite the 14.
    LevelTest::BeforeScene();
    save().level = 14;
  }
};

TEST_F(HardStageTest, HardestStagesBringWalkingBombsAndTheirHint) {
  EXPECT_EQ(gm->level, 20);
  EXPECT_EQ(TextOf(refs.levelText1), "Level : 20");
  EXPECT_EQ(map->enemyAmount, 2);
  EXPECT_TRUE(Shown(refs.BombManDesc));
}

TEST_F(LevelTest, NewBoardWakesItsEnemies) {
  // Set before NewMap, so that the boards are laid for a level with enemies.
  gm->level = 11;
  // Boards are laid until one has room for its enemies far enough from the hero (not every
  // layout of this small board has).
  std::vector<engine::GameObject*> enemies;
  // Stops at the first board that has an enemy and gives up after 20.
  for (int board = 0; board < 20 && enemies.empty(); ++board) {
    map->NewMap();
    Steps(4);
    // Enemies already marked for destruction may still be found by tag, and they do not count for
    // the new board.
    for (engine::GameObject* o : engine->FindGameObjectsWithTag("Enemy"))
      if (!o->destroyPending()) enemies.push_back(o);
  }
  // With no enemies the loop below would check nothing and pass.
  ASSERT_FALSE(enemies.empty());
  for (engine::GameObject* o : enemies)
    EXPECT_FALSE(o->GetComponent<quillavo::EnemyMove>()->moveOn);
}

// Lays five boards at each of two chances, 1 and 0, so the outcome is certain despite the random
// layout: exactly one room, then none.
TEST_F(LevelTest, EveryNewBoardMayHideOneBonusRoomOnACoveredSafeCell) {
  for (float chance : {1.0f, 0.0f}) {
    // SetUp turned the chance down to 0, which is why it has to be set here even for the first
    // round.
    gm->bonusRoomChance = chance;
    for (int round = 0; round < 5; ++round) {
      map->NewMap();
      int rooms = 0;
      for (const engine::Ref<Tile>& ref : map->rooms) {
        Tile* t = ref.get();
        if (!t->isBonusRoom) continue;
        ++rooms;
        // The room must lie on a plain, still covered cell, so it cannot coincide with a mine, the
        // door, a cross or the hero's own cell.
        EXPECT_TRUE(t->gameObject().CompareTag("Tile"));
        EXPECT_FALSE(t->isMine || t->isOpened || t->isClearDoor || t->isCross || t->isPlayer);
      }
      EXPECT_EQ(rooms, chance > 0 ? 1 : 0);
    }
  }
}

TEST_F(LevelTest, GoNextLevelEndsHomeOnceTheCoverIsOpaque) {
  gm->level = 3;
  // The level rises at once, but the scene changes later: after 0.9 s the dungeon is still active,
  // and by 1.2 s in total the home room is.
  gm->GoNextLevel();
  EXPECT_EQ(gm->level, 4);
  EXPECT_TRUE(refs.cover->activeSelf());
  Seconds(0.9);
  EXPECT_EQ(engine->activeScene().name(), "MineSweeper");
  Seconds(0.3);
  EXPECT_EQ(engine->activeScene().name(), "Home");
}

TEST_F(LevelTest, GivingUpFromTheSettingsShowsTheCoverAndGoesHome) {
  // The cover must be hidden beforehand, or finding it active after ReStage would prove nothing.
  ASSERT_FALSE(refs.cover->activeSelf());
  ASSERT_TRUE(engine->operations().Call("GameManager.ShowSettingWindow"));
  EXPECT_TRUE(Shown(refs.setting));
  EXPECT_EQ(engine->timeScale(), 0.0f);
  // Leaving has to undo the pause of the settings window, which set the time scale to 0, as well
  // as close the window.
  ASSERT_TRUE(engine->operations().Call("GameManager.ReStage"));
  EXPECT_FALSE(Shown(refs.setting));
  EXPECT_EQ(engine->timeScale(), 1.0f);
  EXPECT_TRUE(refs.cover->activeSelf());
  Seconds(1.2);
  EXPECT_EQ(engine->activeScene().name(), "Home");
}

TEST_F(LevelTest, ClosingTheSettingsRestoresTheGameSpeed) {
  gm->ShowSettingWindow();
  // Taken after the window opens, so that the sound found below comes from closing it.
  engine->audio().TakePlayed();
  ASSERT_TRUE(engine->operations().Call("GameManager.DisableSettingWindow"));
  EXPECT_FALSE(Shown(refs.setting));
  EXPECT_EQ(engine->timeScale(), 1.0f);
  const auto played = engine->audio().TakePlayed();
  EXPECT_NE(std::find(played.begin(), played.end(), "hero:GetItem"), played.end());
}

}  // namespace
}  // namespace run_test
