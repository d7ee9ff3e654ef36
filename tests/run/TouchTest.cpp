// The run controller's touch rules: short touches and holds on covered cells, guide arrows,
// presses on opened cells, and the touches it must ignore.
#include <cmath>

#include "run/RunFixture.h"

namespace run_test {
namespace {

// Touches go in through Down, Up, Steps and Touch, and the tests read the result from the tiles,
// from the objects tagged Arrow and from the run controller's fields. The cell under the press
// decides what happens: a covered neighbour opens on release, a hold of about half a second lays
// an arrow and uses up the touch, and an opened cell starts a walk in the frame of the press.
// IgnoredTouchTest sends such touches again while one blocking state at a time is set.
class TouchTest : public RunFixture {};

TEST_F(TouchTest, ShortTouchOnCoveredNeighbourOpensItOnRelease) {
  const int openBefore = gm->openTile;
  Down(homeX + 1, homeY);
  EXPECT_TRUE(gm->click);
  EXPECT_FALSE(At(homeX + 1, homeY)->isOpened) << "a covered cell waits for the release";
  Steps(16);  // held about 0.3 s in all
  Up();
  EXPECT_TRUE(At(homeX + 1, homeY)->isOpened);
  EXPECT_EQ(gm->openTile, openBefore + 1);
  EXPECT_FALSE(gm->click);
  EXPECT_EQ(Arrows(), 0);
}

TEST_F(TouchTest, CoveredCellTwoAwayIgnoresTheTouch) {
  Touch(homeX + 2, homeY);
  EXPECT_FALSE(At(homeX + 2, homeY)->isOpened);
}

TEST_F(TouchTest, HoldLaysAGuideArrowAndTheReleaseDoesNothing) {
  Down(homeX + 1, homeY);
  Steps(28);
  EXPECT_EQ(Arrows(), 0) << "not yet half a second";
  Steps(4);
  EXPECT_EQ(Arrows(), 1);
  EXPECT_FALSE(gm->click) << "the hold consumed the touch";
  Up();
  EXPECT_FALSE(At(homeX + 1, homeY)->isOpened);
  engine::GameObject* arrow = engine->FindGameObjectsWithTag("Arrow").front();
  EXPECT_EQ(arrow->transform().parent(), &refs.tempObj->transform());
  const engine::Vector3 cell = At(homeX + 1, homeY)->transform().position();
  EXPECT_NEAR(arrow->transform().position().x, cell.x, 1e-4);
  EXPECT_NEAR(arrow->transform().position().y, cell.y, 1e-4);
}

// The game clock runs at a tenth of its speed, so 32 steps make only about 0.05 s of game time.
// The arrow still appears because the hold is timed on the unscaled clock.
TEST_F(TouchTest, HoldCountsRealTimeNotGameTime) {
  engine->SetTimeScale(0.1f);
  Down(homeX + 1, homeY);
  Steps(32);
  EXPECT_EQ(Arrows(), 1);
}

TEST_F(TouchTest, ArrowOnAMinePointsAtTheDoor) {
  At(homeX + 1, homeY)->isMine = true;
  // The door lies five cells straight above the arrow's cell, so the expected heading is 90
  // degrees.
  map->clearPosition = At(homeX + 1, homeY + 5)->transform().position();
  Down(homeX + 1, homeY);
  Steps(32);
  Up();
  ASSERT_EQ(Arrows(), 1);
  engine::GameObject* arrow = engine->FindGameObjectsWithTag("Arrow").front();
  // The same heading can read as 90 or as -270; adding 360 before fmod turns both into 90.
  EXPECT_NEAR(std::fmod(arrow->transform().eulerAngles().z + 360.0f, 360.0f), 90.0f, 0.5f);
}

TEST_F(TouchTest, TouchOnAnArrowRemovesItAndPicksNothing) {
  Down(homeX + 1, homeY);
  Steps(32);
  Up();
  ASSERT_EQ(Arrows(), 1);
  Touch(homeX + 1, homeY);
  EXPECT_EQ(Arrows(), 0);
  EXPECT_FALSE(At(homeX + 1, homeY)->isOpened) << "the touch took the arrow, not the cell";
  EXPECT_FALSE(gm->selectedTile);
}

TEST_F(TouchTest, FirstHoldRecordsTheTutorialStepAndSaves) {
  save().tutoArrow = false;
  Down(homeX + 1, homeY);
  Steps(32);
  Up();
  EXPECT_TRUE(save().tutoArrow);
  // Reads the record back from the store, since the flag in memory would be true even if the hold
  // had saved nothing.
  auto stored =
      quillavo::SaveManager::ParseRecord(*store().Load(quillavo::SaveManager::kRecordKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["tutoArrow"], true);
}

TEST_F(TouchTest, PressOnOpenedCellWalksAtOnce) {
  OpenLine(homeX, homeY, homeX + 3, homeY);
  Down(homeX + 3, homeY);
  EXPECT_EQ(gm->currentstate, GameManager::TurnState::PlayerMove);
  EXPECT_EQ(gm->wayCount, 3);
  EXPECT_EQ(gm->targetx, homeX + 3);
  EXPECT_EQ(gm->targety, homeY);
  EXPECT_TRUE(map->gowidth);
  EXPECT_GT(hero->transform().position().x, At(homeX, homeY)->transform().position().x)
      << "the walk moves in the frame of the press";
  EXPECT_FALSE(At(homeX, homeY)->isPlayer) << "the hero left his cell";
  Up();
}

TEST_F(TouchTest, BackKeyKillsTheHeroDuringAWalk) {
  OpenLine(homeX, homeY, homeX + 3, homeY);
  Down(homeX + 3, homeY);
  Up();
  engine->input().PushBack();
  engine->Step();
  EXPECT_FALSE(gm->alive);
  EXPECT_EQ(gm->level, 1);
}

enum class Block { NotReady, Dead, OverUI, Tutorial, DrawMode };

class IgnoredTouchTest : public TouchTest, public ::testing::WithParamInterface<Block> {};

TEST_P(IgnoredTouchTest, NeitherOpensNorHoldsNorWalks) {
  // The opened line to the left gives the last touch a cell the hero could walk to, so a missing
  // walk can only come from the block.
  OpenLine(homeX, homeY, homeX - 3, homeY);
  engine::GameObject* overlay = nullptr;
  switch (GetParam()) {
    case Block::NotReady:
      gm->canclick = false;
      break;
    case Block::Dead:
      gm->alive = false;
      break;
    case Block::OverUI:
      refs.setting->SetActive(true);
      break;
    case Block::Tutorial:
    case Block::DrawMode:
      overlay = &engine->Create("overlay");
      (GetParam() == Block::Tutorial ? gm->Tutorial : gm->drawModeOn) = overlay;
      break;
  }
  // One press held past the arrow time checks opening and holding together; the touch on the
  // opened cell after it checks walking.
  Down(homeX + 1, homeY);
  Steps(32);
  Up();
  Touch(homeX - 3, homeY);
  EXPECT_FALSE(At(homeX + 1, homeY)->isOpened);
  EXPECT_EQ(Arrows(), 0);
  EXPECT_EQ(gm->wayCount, 0);
  EXPECT_EQ(hero->row, homeX);
}

INSTANTIATE_TEST_SUITE_P(Blocks, IgnoredTouchTest,
                         ::testing::Values(Block::NotReady, Block::Dead, Block::OverUI,
                                           Block::Tutorial, Block::DrawMode));

TEST_F(TouchTest, PickerReturnsNothingOffTheBoardAndBeforeTheBoardIsReady) {
  EXPECT_EQ(gm->GetClickObj({-500, -500}), nullptr);
  EXPECT_EQ(gm->GetClickObj(ScreenOf(homeX, homeY)), &At(homeX, homeY)->gameObject());
  // The same screen point gave the hero's tile a moment ago, so the null result comes from
  // canclick alone.
  gm->canclick = false;
  EXPECT_EQ(gm->GetClickObj(ScreenOf(homeX, homeY)), nullptr);
}

}  // namespace
}  // namespace run_test
