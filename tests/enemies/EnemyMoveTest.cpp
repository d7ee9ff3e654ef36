// EnemyMove: flags as lures (which one is chosen, and what happens after), flagged mines,
// the walking bomb's explosion, straight and diagonal walking, cells no enemy enters, waiting
// for a route, reaching the hero, and waking.
#include <cmath>

#include "EnemyFixture.h"
#include "engine/Engine.h"
#include "presentation/Fade.h"

namespace enemy_test {
namespace {

using Type = EnemyMove::EnemyType;

// An open hall: the hero far on the right; the cat flag (first in the list) on the left, the
// flag (second) on the right.
class FlagChoiceTest : public EnemyFixture {
 protected:
  std::vector<std::string> Layout() const override {
    return {
        "##################", "#................#", "#................#",
        "#..k.....f.....H.#",  // y = 2
        "#................#", "##################",
    };
  }
};

TEST_F(FlagChoiceTest, AnEnemyWithoutATargetTakesTheFirstFlagInTheListNotTheNearest) {
  engine::GameObject* first = FlagAt(3, 2);
  engine::GameObject* second = FlagAt(9, 2);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(board->flags[0].get(), first);

  EnemyMove& ghost = Spawn(Type::ghost, 6, 2);
  // It sets off towards the hero; at its first arrival (x 7) both flags are nearer than the
  // hero and the second is the nearer one, but the first in the list is taken.
  ASSERT_TRUE(StepUntil([&] { return ghost.targetFlag; }, 5));
  EXPECT_EQ(ghost.row, 7);
  EXPECT_EQ(ghost.targetobj.get(), first);
  EXPECT_TRUE(first->GetComponent<quillavo::XY>()->target);
  EXPECT_FALSE(second->GetComponent<quillavo::XY>()->target);
  ASSERT_FALSE(ghost.path.empty());
  EXPECT_EQ(ghost.path.back().get(), &Cell(3, 2));
}

// The same hall with the flag farther right, so that the cat flag stays the nearer one.
class FlagFollowTest : public EnemyFixture {
 protected:
  std::vector<std::string> Layout() const override {
    return {
        "##################", "#................#", "#................#",
        "#..k........f..H.#",  // y = 2
        "#................#", "##################",
    };
  }
};

TEST_F(FlagFollowTest, AfterItsFlagIsGoneAnEnemyHeadsForTheNearestFlagOfAnyKind) {
  engine::Ref<engine::GameObject> first = FlagAt(3, 2);
  engine::Ref<engine::GameObject> second = FlagAt(12, 2);
  // Once an enemy has had a target, any entry of the list is a goal, whatever its tag.
  second->tag = "Untagged";

  EnemyMove& ghost = Spawn(Type::ghost, 6, 2);
  ASSERT_TRUE(StepUntil([&] { return !first; }, 10));
  EXPECT_FALSE(Cell(3, 2).isFlagged);
  EXPECT_TRUE(ghost.targetFlag);  // kept
  EXPECT_FALSE(ghost.targetobj);
  ASSERT_EQ(board->flags.size(), 1u);
  Seconds(0.2);
  ASSERT_FALSE(ghost.path.empty());
  EXPECT_EQ(ghost.path.back().get(), &Cell(12, 2));
  ASSERT_TRUE(StepUntil([&] { return !second; }, 15));
  EXPECT_TRUE(board->flags.empty());
  EXPECT_FALSE(Cell(12, 2).isFlagged);
  // With no flag left it goes for the hero.
  Seconds(0.2);
  ASSERT_FALSE(ghost.path.empty());
  EXPECT_EQ(ghost.path.back().get(), &Cell(15, 2));
}

TEST_F(FlagChoiceTest, FlagsFartherThanTheHeroDoNotLure) {
  PlaceHero(7, 4);
  EnemyMove& ghost = Spawn(Type::ghost, 6, 2);
  engine::Ref<engine::GameObject> enemy = &ghost.gameObject();
  bool lured = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        lured = lured || (enemy && ghost.targetFlag);
        return !enemy;
      },
      10));
  EXPECT_FALSE(lured);
  EXPECT_EQ(board->flags.size(), 2u);
  for (auto& flag : board->flags) EXPECT_FALSE(flag->GetComponent<quillavo::XY>()->target);
  EXPECT_TRUE(hero->withGhost);
}

// A corridor whose only way to the hero runs over a flagged mine.
class MineTest : public EnemyFixture {
 protected:
  std::vector<std::string> Layout() const override {
    return {
        "############",
        "#..F.....H.#",
        "############",
    };
  }
};

TEST_F(MineTest, AnEnemyThatStepsOntoAFlaggedMineSetsItOffAndDies) {
  EnemyMove& ghost = Spawn(Type::ghost, 1, 1);
  engine::Ref<engine::GameObject> enemy = &ghost.gameObject();
  engine::Ref<engine::GameObject> flag = FlagAt(3, 1);
  const int hp = hero->hp;
  ASSERT_TRUE(StepUntil([&] { return !enemy; }, 10));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(board->flags.empty());
  EXPECT_FALSE(Cell(3, 1).isMine);
  EXPECT_FALSE(Cell(3, 1).isFlagged);
  EXPECT_EQ(hero->hp, hp);
  // The blast of a dug mine leaves a pickup on the cell.
  int pickups = 0;
  const engine::Vector3 at = Tile::CellPosition(3, 1);
  for (engine::GameObject* item : engine->FindGameObjectsWithTag("Item")) {
    const engine::Vector3 p = item->transform().position();
    if (std::fabs(p.x - at.x) < 1e-4f && std::fabs(p.y - at.y) < 1e-4f) ++pickups;
  }
  EXPECT_EQ(pickups, 1);
}

// An open hall for walking, with the holy cross and a covered cell in the way.
class WalkTest : public EnemyFixture {
 protected:
  std::vector<std::string> Layout() const override {
    return {
        "##########", "#........#", "#........#", "#........#",
        "#........#", "#........#", "#........#", "##########",
    };
  }
  // Runs until the enemy is gone or the time is up, recording each cell it arrives at.
  void Follow(EnemyMove& enemy, double seconds) {
    engine::Ref<EnemyMove> e = &enemy;
    cells = {{enemy.row, enemy.col}};
    for (int i = 0; i < static_cast<int>(seconds * 60) && e; ++i) {
      engine->Step();
      if (e && std::make_pair(e->row, e->col) != cells.back()) cells.push_back({e->row, e->col});
    }
  }
  // Counts the steps between cells that change both axes; fails on a jump of more than one.
  int DiagonalSteps() const {
    int diagonal = 0;
    for (std::size_t i = 1; i < cells.size(); ++i) {
      const int dx = std::abs(cells[i].first - cells[i - 1].first);
      const int dy = std::abs(cells[i].second - cells[i - 1].second);
      EXPECT_LE(std::max(dx, dy), 1);
      if (dx && dy) ++diagonal;
    }
    return diagonal;
  }
  std::vector<std::pair<int, int>> cells;
};

TEST_F(WalkTest, AWalkingBombStepsOnlyStraightAndAGhostCutsAcross) {
  PlaceHero(7, 6);
  EnemyMove& bomb = Spawn(Type::moveBomb, 1, 1);
  Follow(bomb, 6);
  EXPECT_GE(cells.size(), 4u);
  EXPECT_EQ(DiagonalSteps(), 0);
  for (std::size_t i = 1; i < bomb.path.size(); ++i) {
    const int dx = std::abs(bomb.path[i]->x - bomb.path[i - 1]->x);
    const int dy = std::abs(bomb.path[i]->y - bomb.path[i - 1]->y);
    EXPECT_EQ(dx + dy, 1);
  }

  EnemyMove& ghost = Spawn(Type::ghost, 1, 1);
  Follow(ghost, 6);
  EXPECT_GT(DiagonalSteps(), 0);
}

TEST_F(WalkTest, NoEnemyEntersTheCrossOrACoveredCell) {
  // A wall of cross and covered cells with one gap, on the ghost's straight way.
  for (int y = 1; y <= 6; ++y) {
    if (y == 6) continue;  // the gap
    if (y % 2)
      Cell(4, y).isCross = true;
    else
      Cell(4, y).isOpened = false;
  }
  PlaceHero(7, 1);
  EnemyMove& ghost = Spawn(Type::ghost, 1, 1);
  Follow(ghost, 12);
  bool passedGap = false;
  for (auto [x, y] : cells) {
    EXPECT_FALSE(x == 4 && y != 6) << x << "," << y;
    passedGap = passedGap || (x == 4 && y == 6);
  }
  EXPECT_TRUE(passedGap);
}

TEST_F(WalkTest, AnEnemyWithoutARouteWaitsAndMovesOnceOneOpens) {
  for (int y = 1; y <= 6; ++y) Cell(4, y).isOpened = false;
  PlaceHero(7, 3);
  EnemyMove& ghost = Spawn(Type::ghost, 1, 3);
  const engine::Vector3 start = ghost.transform().position();
  Seconds(2);
  EXPECT_EQ(ghost.transform().position(), start);
  EXPECT_TRUE(ghost.IsSequenceRunning("MoveEnemy"));  // still searching, every frame
  Cell(4, 3).isOpened = true;
  Seconds(0.5);
  EXPECT_GT(ghost.transform().position().x, start.x);
}

TEST_F(WalkTest, AnEnemyWaitsWhileTheHeroStandsOnTheCrossAndComesWhenItIsCleared) {
  PlaceHero(7, 3);
  Cell(7, 3).isCross = true;
  EnemyMove& ghost = Spawn(Type::ghost, 1, 3);
  const engine::Vector3 start = ghost.transform().position();
  Seconds(1);
  EXPECT_EQ(ghost.transform().position(), start);
  Cell(7, 3).isCross = false;  // the hero's arrival clears it
  Seconds(0.5);
  EXPECT_GT(ghost.transform().position().x, start.x);
}

TEST_F(WalkTest, AWaitingEnemyFollowsTheHeroIntoReach) {
  for (int y = 1; y <= 6; ++y) Cell(5, y).isOpened = false;
  PlaceHero(7, 3);
  EnemyMove& ghost = Spawn(Type::ghost, 1, 3);
  const engine::Vector3 start = ghost.transform().position();
  Seconds(1);
  EXPECT_EQ(ghost.transform().position(), start);
  PlaceHero(3, 5);  // the hero comes over to the enemy's side
  Seconds(0.5);
  EXPECT_NE(ghost.transform().position(), start);
}

TEST_F(WalkTest, AGhostIsInvisibleUntilItFirstMovesThenFadesIn) {
  PlaceHero(7, 3);
  hero->transform().SetPosition({40, 0, -5});  // too far away for it to move
  EnemyMove& ghost = Spawn(Type::ghost, 2, 3);
  auto* sprite = ghost.gameObject().GetComponent<engine::SpriteRenderer>();
  Seconds(1);
  EXPECT_EQ(sprite->color.a, 0.0f);
  EXPECT_FALSE(ghost.IsVisible());
  PlaceHero(7, 3);
  Seconds(0.2);
  EXPECT_TRUE(ghost.appear);
  EXPECT_GT(sprite->color.a, 0.0f);
  EXPECT_TRUE(ghost.IsVisible());
}

TEST_F(WalkTest, AGhostThatReachesTheHeroDissolvesOntoHisShoulder) {
  PlaceHero(4, 3);
  EnemyMove& ghost = Spawn(Type::ghost, 1, 3);
  engine::Ref<engine::GameObject> enemy = &ghost.gameObject();
  ASSERT_TRUE(StepUntil([&] { return !enemy; }, 15));
  EXPECT_TRUE(hero->withGhost);
  EXPECT_TRUE(hero->ghostOnTheShoulder->activeSelf());
}

TEST_F(WalkTest, AWalkingBombThatReachesTheHeroBlowsUpAndHurtsHim) {
  hero->maxhp = 10;
  hero->hp = 10;
  PlaceHero(4, 3);
  EnemyMove& bomb = Spawn(Type::moveBomb, 1, 3);
  engine::Ref<engine::GameObject> enemy = &bomb.gameObject();
  ASSERT_TRUE(StepUntil([&] { return !enemy; }, 20));
  EXPECT_EQ(hero->hp, 8);
  EXPECT_EQ(hero->maxhp, 8);
}

TEST_F(WalkTest, AWalkingBombsExplosionHurtsTheHeroOnlyOnItsOwnCell) {
  struct Case {
    int heroX, heroY;
    bool hurt;
  };
  for (const Case& c :
       {Case{3, 3, true}, Case{4, 3, false}, Case{3, 4, false}, Case{2, 2, false}}) {
    hero->maxhp = 10;
    hero->hp = 10;
    PlaceHero(c.heroX, c.heroY);
    EnemyMove& bomb = Spawn(Type::moveBomb, 3, 3);
    bomb.SetEnabled(false);
    engine::Ref<engine::GameObject> enemy = &bomb.gameObject();
    bomb.MoveBombExplosion();
    engine->Step();
    EXPECT_FALSE(enemy);
    EXPECT_EQ(hero->hp, c.hurt ? 8 : 10) << c.heroX << "," << c.heroY;
    EXPECT_EQ(hero->maxhp, c.hurt ? 8 : 10);
  }
}

TEST_F(WalkTest, TheHeroIsInSightOnTheEnemysCellAndTheEightAround) {
  EnemyMove& ghost = Spawn(Type::ghost, 4, 3);
  ghost.SetEnabled(false);
  for (int x = 2; x <= 6; ++x)
    for (int y = 1; y <= 5; ++y) {
      PlaceHero(x, y);
      const bool near = std::abs(x - 4) <= 1 && std::abs(y - 3) <= 1;
      EXPECT_EQ(ghost.IsEnemyInSight(), near) << x << "," << y;
    }
}

TEST_F(WalkTest, NextBehaviorWaitsWhileTheHeroIsNearThenChasesAgain) {
  EnemyMove& ghost = Spawn(Type::ghost, 4, 3);
  ghost.SetEnabled(false);  // only the calls are under test
  PlaceHero(5, 3);
  ghost.NextBehavior();
  EXPECT_FALSE(ghost.readyToMove);
  Seconds(0.5);
  PlaceHero(8, 3);
  Cell(5, 3).isPlayer = false;
  EXPECT_FALSE(ghost.readyToMove);
  Seconds(0.6);  // the retry after 1 s finds the hero gone
  EXPECT_TRUE(ghost.readyToMove);
}

TEST_F(WalkTest, TheCellsOfAWalkBesideTheEnemyDoNotHoldItStillOnceTheHeroHasGone) {
  EnemyMove& ghost = Spawn(Type::ghost, 4, 3);
  ghost.SetEnabled(false);
  // The hero walked past the enemy and on: every cell he passed keeps its isPlayer.
  for (int x = 2; x <= 6; ++x) Cell(x, 4).isPlayer = true;
  PlaceHero(8, 3);
  EXPECT_FALSE(ghost.IsEnemyInSight());
  ghost.NextBehavior();
  EXPECT_TRUE(ghost.readyToMove) << "it chases the hero where he is";
  EXPECT_FALSE(ghost.IsInvoking("NextBehavior"));
  EXPECT_TRUE(Cell(5, 4).isPlayer) << "the trail itself is left as it is";
}

TEST_F(WalkTest, AnEnemyWakesOnceAndOnlyMovesWithinFifteenUnitsOfTheHero) {
  PlaceHero(7, 3);
  EnemyMove& ghost = Spawn(Type::ghost, 1, 3);
  EXPECT_FALSE(ghost.moveOn);
  hero->transform().SetPosition({40, 0, -5});  // far away
  Seconds(1);
  EXPECT_TRUE(ghost.readyToMove);
  EXPECT_FALSE(ghost.IsSequenceRunning("MoveEnemy"));
  ghost.StartBehavior();  // a second call does nothing more
  EXPECT_TRUE(ghost.readyToMove);
  PlaceHero(7, 3);
  engine->Step();
  EXPECT_FALSE(ghost.readyToMove);
  EXPECT_TRUE(ghost.IsSequenceRunning("MoveEnemy"));
}

TEST_F(WalkTest, AWakeUpDuringAWalkDoesNotStartASecondOne) {
  PlaceHero(8, 3);
  EnemyMove& ghost = Spawn(Type::ghost, 1, 3);
  Seconds(0.2);
  ASSERT_TRUE(ghost.IsSequenceRunning("MoveEnemy"));
  ghost.readyToMove = true;  // as leaving the bonus room does
  engine->Step();
  const float before = ghost.transform().position().x;
  engine->Step();
  EXPECT_NEAR(ghost.transform().position().x - before, ghost.spd / 60.0f, 1e-4f);
}

TEST_F(WalkTest, APumpkinThatReachesTheHeroWaitsBesideHimAndChasesWhenHeLeaves) {
  PlaceHero(3, 3);
  EnemyMove& pumpkin = Spawn(Type::pumpkin, 1, 3);
  Steps(1);
  ASSERT_TRUE(pumpkin.IsSequenceRunning("MoveEnemy"));
  ASSERT_TRUE(StepUntil([&] { return !pumpkin.IsSequenceRunning("MoveEnemy"); }, 5));
  EXPECT_EQ(std::make_pair(pumpkin.row, pumpkin.col), std::make_pair(3, 3));
  EXPECT_TRUE(pumpkin.IsInvoking("NextBehavior"));
  Seconds(2.5);
  EXPECT_FALSE(pumpkin.IsSequenceRunning("MoveEnemy"));  // the hero is still beside it
  PlaceHero(7, 3);
  Seconds(1.1);
  EXPECT_TRUE(pumpkin.IsSequenceRunning("MoveEnemy"));
  ASSERT_TRUE(StepUntil([&] { return pumpkin.row == 7; }, 10));
}

TEST_F(WalkTest, AnEnemyTurnsToFaceTheWayItWalks) {
  PlaceHero(1, 3);
  EnemyMove& ghost = Spawn(Type::ghost, 4, 3);
  auto* sprite = ghost.gameObject().GetComponent<engine::SpriteRenderer>();
  Seconds(0.3);
  EXPECT_FLOAT_EQ(ghost.transform().localEulerAngles().y, 180.0f);
  EXPECT_TRUE(sprite->flipX);
  PlaceHero(7, 3);  // the next arrival turns it round
  Seconds(1.5);
  EXPECT_FLOAT_EQ(ghost.transform().localEulerAngles().y, 0.0f);
  EXPECT_FALSE(sprite->flipX);
}

TEST_F(WalkTest, AMovementSequenceEndsWhenTheHeroIsDeadOrTheLevelIsCleared) {
  PlaceHero(7, 3);
  for (auto [alive, cleared] : {std::pair{false, false}, {true, true}}) {
    run->alive = alive;
    run->stageClear = cleared;
    EnemyMove& ghost = Spawn(Type::ghost, 1, 3);
    const engine::Vector3 start = ghost.transform().position();
    Seconds(1);
    EXPECT_FALSE(ghost.IsSequenceRunning("MoveEnemy")) << alive << cleared;
    EXPECT_EQ(ghost.transform().position(), start);
    engine::Destroy(&ghost.gameObject());
    Steps(1);
  }
  // A walk under way stops where it is once the level is cleared, and does not wait to resume.
  run->alive = true;
  run->stageClear = false;
  EnemyMove& ghost = Spawn(Type::ghost, 1, 3);
  Seconds(0.3);
  ASSERT_TRUE(ghost.IsSequenceRunning("MoveEnemy"));
  run->stageClear = true;
  Steps(2);
  EXPECT_FALSE(ghost.IsSequenceRunning("MoveEnemy"));
  const engine::Vector3 stopped = ghost.transform().position();
  Seconds(2);
  EXPECT_EQ(ghost.transform().position(), stopped);
  EXPECT_FALSE(ghost.readyToMove);
  EXPECT_FALSE(ghost.IsInvoking("NextBehavior"));
}

TEST_F(WalkTest, AMovementSequenceEndsAtOnceWhileTheBonusRoomIsOpen) {
  PlaceHero(7, 3);
  run->bonusRoom = true;
  EnemyMove& ghost = Spawn(Type::ghost, 1, 3);
  const engine::Vector3 start = ghost.transform().position();
  Seconds(1);
  EXPECT_FALSE(ghost.IsSequenceRunning("MoveEnemy"));
  EXPECT_EQ(ghost.transform().position(), start);
  run->bonusRoom = false;
  ghost.readyToMove = true;  // as leaving the bonus room does
  Seconds(0.5);
  EXPECT_GT(ghost.transform().position().x, start.x);
}

}  // namespace
}  // namespace enemy_test
