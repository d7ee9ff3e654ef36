// The walk: its timing and directions, the camera following, redirects and unreachable
// targets, the holy cross, the enemy release and walking into the bonus room.
#include <cmath>

#include "enemies/EnemyMove.h"
#include "engine/Animator.h"
#include "run/RunFixture.h"

namespace run_test {
namespace {

// A touch on an opened cell makes the run controller find a route and walk the hero along it at
// about 0.3 s a cell, updating hero->row and hero->col as each cell is reached. The tests wait in
// game seconds chosen to fall inside or after a given step, then check position, state and route.
// Other requests may arrive mid-walk: a new target, an unreachable one, the hero's own cell or a
// new layout. The later tests cover what waits at the end of a walk, such as the cross and the
// bonus room, and the enemies' turn.
class WalkTest : public RunFixture {
 protected:
  float HeroX() { return hero->transform().position().x; }
  float HeroY() { return hero->transform().position().y; }
  float CellX(int x) { return At(x, homeY)->transform().position().x; }
};

TEST_F(WalkTest, ThreeCellsRightTakeAboutPointNineSeconds) {
  OpenLine(homeX, homeY, homeX + 3, homeY);
  const float startX = HeroX();
  Touch(homeX + 3, homeY);
  // Three cells take about 0.9 s, so 0.75 s falls within the third step and the further 0.2 s lies
  // past the end.
  Seconds(0.75);
  EXPECT_GT(gm->wayCount, 0) << "still walking after 0.8 s";
  EXPECT_EQ(hero->ani->GetFloat("dirX"), 1.0f);
  EXPECT_EQ(hero->ani->GetFloat("dirY"), 0.0f);
  Seconds(0.2);
  EXPECT_EQ(gm->wayCount, 0);
  EXPECT_EQ(hero->row, homeX + 3);
  EXPECT_EQ(hero->col, homeY);
  EXPECT_NEAR(HeroX() - startX, 0.9f, 0.05f);
  EXPECT_NEAR(HeroY(), At(homeX, homeY)->transform().position().y, 1e-4);
  EXPECT_TRUE(map->path.empty());
  EXPECT_FALSE(gm->moving);
  // Cells the walk has passed keep isPlayer set, so hero->row and hero->col, not this flag, tell
  // where he stands.
  for (int x = homeX + 1; x <= homeX + 3; ++x) EXPECT_TRUE(At(x, homeY)->isPlayer);
}

TEST_F(WalkTest, DiagonalStepMovesBothAxesInTheSameFrames) {
  Open(homeX + 1, homeY + 1);
  const float x0 = HeroX(), y0 = HeroY();
  Touch(homeX + 1, homeY + 1);
  EXPECT_GT(HeroX(), x0);
  EXPECT_GT(HeroY(), y0);
  // The offsets are equal after the very first frame, so neither axis waits for the other.
  EXPECT_NEAR(HeroX() - x0, HeroY() - y0, 1e-4);
  EXPECT_EQ(hero->ani->GetFloat("dirX"), 1.0f);
  EXPECT_EQ(hero->ani->GetFloat("dirY"), 1.0f);
  Seconds(0.4);
  EXPECT_EQ(hero->row, homeX + 1);
  EXPECT_EQ(hero->col, homeY + 1);
}

TEST_F(WalkTest, CameraFollowsTheHeroAtDepthMinusTen) {
  OpenLine(homeX, homeY, homeX + 3, homeY);
  const float camStart = gm->mainCam->transform().position().x;
  Touch(homeX + 3, homeY);
  Seconds(1.0);
  const engine::Vector3 cam = gm->mainCam->transform().position();
  // The camera trails the hero: after the walk it has moved more than one cell's width of 0.3 and
  // is still behind him.
  EXPECT_GT(cam.x, camStart + 0.3f);
  EXPECT_LT(cam.x, HeroX());
  EXPECT_EQ(cam.z, -10.0f);
}

TEST_F(WalkTest, NewTouchRedirectsFromTheCellLastReached) {
  OpenLine(homeX, homeY, homeX + 3, homeY);
  OpenLine(homeX + 1, homeY, homeX + 1, homeY + 3);
  Touch(homeX + 3, homeY);
  Seconds(0.35);  // the first step has arrived, the second is under way
  // Guards the timing: the redirect means something only if the first cell is already the hero's
  // and the walk goes on.
  ASSERT_EQ(hero->row, homeX + 1);
  Touch(homeX + 1, homeY + 3);
  EXPECT_EQ(gm->targetx, homeX + 1);
  EXPECT_EQ(gm->targety, homeY + 3);
  Seconds(1.5);
  EXPECT_EQ(hero->row, homeX + 1);
  EXPECT_EQ(hero->col, homeY + 3);
  EXPECT_EQ(gm->wayCount, 0);
}

TEST_F(WalkTest, ANewLayoutEndsTheWalkWithTheHeroOnItsStartCell) {
  OpenLine(homeX, homeY, homeX + 3, homeY);
  Touch(homeX + 3, homeY);
  ASSERT_GT(gm->wayCount, 0);
  map->NewMap();  // as the cover does between levels
  // Read after NewMap, since the new layout decides the start cell.
  const int row = hero->row, col = hero->col;
  const engine::Vector3 start = At(row, col)->transform().position();
  EXPECT_EQ(gm->wayCount, 0);
  EXPECT_TRUE(map->path.empty());
  // Longer than the rest of the old walk would take, so a step left running would show as a moved
  // hero.
  Seconds(1.0);
  EXPECT_EQ(hero->row, row);
  EXPECT_EQ(hero->col, col);
  EXPECT_NEAR(HeroX(), start.x, 1e-4);
  EXPECT_NEAR(HeroY(), start.y, 1e-4);
  EXPECT_FALSE(gm->moving);
  EXPECT_TRUE(At(row, col)->isOpened);
  EXPECT_FALSE(At(row, col)->isMine);
}

TEST_F(WalkTest, UnreachableTargetLeavesTheWalkGoingToItsEarlierTarget) {
  OpenLine(homeX, homeY, homeX + 3, homeY);
  Open(homeX - 4, homeY + 4);  // opened, with no opened way to it
  Touch(homeX + 3, homeY);
  Seconds(0.35);
  Touch(homeX - 4, homeY + 4);
  // With the 0.35 s before it this makes 1.55 s, well past the 0.9 s of the first walk. The
  // refused target neither stops that walk nor replaces its route.
  Seconds(1.2);
  EXPECT_EQ(hero->row, homeX + 3);
  EXPECT_EQ(hero->col, homeY);
}

TEST_F(WalkTest, UnreachableTargetWhileStandingStartsNoWalk) {
  Open(homeX - 4, homeY + 4);
  Touch(homeX - 4, homeY + 4);
  Seconds(0.5);
  EXPECT_EQ(gm->wayCount, 0);
  EXPECT_EQ(hero->row, homeX);
  EXPECT_EQ(hero->col, homeY);
}

TEST_F(WalkTest, TouchOnTheHerosOwnCellDuringAWalkEndsItAtTheCellUnderWay) {
  OpenLine(homeX, homeY, homeX + 3, homeY);
  Touch(homeX + 3, homeY);
  Seconds(0.35);
  // At 0.35 s the hero's cell is homeX + 1 while he is on his way to homeX + 2. Asking for his own
  // cell clears wayCount at once, but the step under way still finishes, so he ends on homeX + 2.
  gm->MovePlayer(hero->row, hero->col);
  EXPECT_EQ(gm->wayCount, 0);
  Seconds(1.0);
  EXPECT_EQ(hero->row, homeX + 2) << "the step under way completes, then the walk stops";
  EXPECT_TRUE(map->path.empty()) << "no stale route is left for the next request";
  Open(homeX - 4, homeY + 4);
  Touch(homeX - 4, homeY + 4);  // unreachable: nothing old to walk
  Seconds(0.5);
  EXPECT_EQ(hero->row, homeX + 2);
}

TEST_F(WalkTest, WalkRequestWhileTheBonusPanelIsOpenDoesNothing) {
  Open(homeX + 1, homeY);
  gm->bonusRoom = true;
  Touch(homeX + 1, homeY);
  Seconds(0.5);
  EXPECT_EQ(hero->row, homeX);
  EXPECT_EQ(gm->wayCount, 0);
  EXPECT_EQ(gm->currentstate, GameManager::TurnState::PlayerMove);
}

TEST_F(WalkTest, FirstWalkOfTheTutorialRecordsTheStepWithoutSaving) {
  save().moveTuto = false;
  // The whole record is compared before and after, so a save of any changed field would show; the
  // finished step stays in memory.
  auto before = store().Load(quillavo::SaveManager::kRecordKey);
  Open(homeX + 1, homeY);
  Touch(homeX + 1, homeY);
  Seconds(0.5);
  EXPECT_TRUE(save().moveTuto);
  EXPECT_EQ(store().Load(quillavo::SaveManager::kRecordKey), before);
}

TEST_F(WalkTest, HolyCrossHealsOnceAndSendsTheGhostAway) {
  OpenLine(homeX, homeY, homeX + 2, homeY);
  // The tile's flag and the visible cross are separate, so the test places both on the same cell.
  At(homeX + 2, homeY)->isCross = true;
  map->cross->transform().SetPosition(At(homeX + 2, homeY)->transform().position());
  map->cross->SetActive(true);
  hero->withGhost = true;
  hero->ghostOnTheShoulder->SetActive(true);
  // One point left makes the heal visible, and the same value set again later shows that the
  // second visit gives none.
  hero->hp = 1;
  Touch(homeX + 2, homeY);
  Seconds(0.8);
  EXPECT_EQ(hero->row, homeX + 2);
  EXPECT_FALSE(At(homeX + 2, homeY)->isCross);
  EXPECT_EQ(hero->message(), "Holy Zone");
  EXPECT_FALSE(hero->withGhost);
  EXPECT_FALSE(hero->ghostOnTheShoulder->activeSelf());
  EXPECT_TRUE(map->cross->transform().Find("Ray")->gameObject().activeSelf());
  EXPECT_EQ(hero->hp, hero->maxhp);

  // Leaving the holy zone hides the cross; a later visit prays no more.
  Touch(homeX + 1, homeY);
  // Checked right after the touch, before the walk has had time to finish: the cross goes as the
  // hero sets off, not when he arrives.
  EXPECT_FALSE(map->cross->activeSelf());
  Seconds(0.5);
  hero->hp = 1;
  Touch(homeX + 2, homeY);
  Seconds(0.5);
  EXPECT_EQ(hero->hp, 1);
}

TEST_F(WalkTest, EnemyTurnWakesEveryWaitingEnemyOnePerFrame) {
  engine::TemplateRef ghost = refs.ghost;
  ASSERT_TRUE(ghost);
  std::vector<engine::Ref<quillavo::EnemyMove>> enemies;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& o = engine->Instantiate(*ghost, At(2 + i, 2)->transform().position());
    enemies.emplace_back(o.GetComponent<quillavo::EnemyMove>());
  }
  Steps(1);
  // Starts from Waiting so that PlayerMove at the end can only come from the enemies' turn having
  // run.
  gm->currentstate = GameManager::TurnState::Waiting;
  ASSERT_TRUE(engine->operations().Call("GameManager.EnemyTurn"));
  // A cleared moveOn marks an enemy as released. The first is released within the call, the third
  // is still waiting, and three more frames are enough for the rest.
  EXPECT_FALSE(enemies[0]->moveOn) << "the first at once";
  EXPECT_TRUE(enemies[2]->moveOn) << "one enemy per frame";
  Steps(3);
  for (auto& e : enemies) {
    EXPECT_FALSE(e->moveOn);
  }
  EXPECT_EQ(gm->currentstate, GameManager::TurnState::PlayerMove);
}

TEST_F(WalkTest, WalkingOntoTheBonusRoomOpensItsPanelAndBothAnswersCloseIt) {
  // The second answer needs the room set up anew, so each round flattens the board and walks in
  // again.
  for (const char* answer : {"GameManager.GetFish", "GameManager.NoWatchVideoForBonusRoom"}) {
    SCOPED_TRACE(answer);
    Flatten();
    OpenLine(homeX, homeY, homeX + 2, homeY);
    At(homeX + 2, homeY)->isBonusRoom = true;
    Touch(homeX + 2, homeY);
    Seconds(0.8);
    EXPECT_TRUE(gm->bonusRoom);
    EXPECT_TRUE(Shown(refs.BonusStagePanel));
    EXPECT_TRUE(At(homeX + 2, homeY)->bonusStage->activeSelf());
    EXPECT_NEAR(HeroX(), CellX(homeX + 2), 0.011f) << "the hero glides onto the room's middle";
    engine::GameObject& o =
        engine->Instantiate(*refs.ghost, At(2, 2)->transform().position());
    engine::Ref<quillavo::EnemyMove> enemy = o.GetComponent<quillavo::EnemyMove>();
    Steps(1);
    // Set to false by hand, so finding it true afterwards shows that the answer let the enemy move
    // again.
    enemy->readyToMove = false;
    const int goldfish = hero->goldfish;
    ASSERT_TRUE(engine->operations().Call(answer));
    EXPECT_FALSE(gm->bonusRoom);
    EXPECT_FALSE(Shown(refs.BonusStagePanel));
    EXPECT_TRUE(enemy->readyToMove);
    const bool accepted = std::string(answer) == "GameManager.GetFish";
    // Accepting adds three goldfish and uses up the room; declining adds none and leaves the tile
    // a bonus room, so it can be entered again.
    EXPECT_EQ(hero->goldfish, goldfish + (accepted ? 3 : 0));
    EXPECT_EQ(At(homeX + 2, homeY)->isBonusRoom, !accepted);
    engine->Destroy(&o);
    Steps(1);
  }
}

TEST_F(WalkTest, GetFishWithTheRewardSwitchOffRewardsOne) {
  // With the switch off the same call gives one goldfish instead of three, and one fish. It is
  // called directly because the reward needs no walk, only the open panel's flag.
  gm->rewardSwitch = false;
  gm->bonusRoom = true;
  const int fish = hero->fish, goldfish = hero->goldfish;
  gm->GetFish();
  EXPECT_EQ(hero->fish, fish + 1);
  EXPECT_EQ(hero->goldfish, goldfish + 1);
}

}  // namespace
}  // namespace run_test
