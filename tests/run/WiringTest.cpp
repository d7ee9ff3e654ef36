// The dungeon's builders hand every piece of the run the others it works with, and the run
// plays the same whichever piece wakes first.
#include "run/RunFixture.h"

namespace run_test {
namespace {

using WiringTest = RunFixture;

TEST_F(WiringTest, TheHeroPlaysInTheRunControllerTheBuildersHandedIt) {
  ASSERT_TRUE(hero->run);
  EXPECT_EQ(hero->run.get(), static_cast<quillavo::HeroRun*>(gm.get()));
  hero->Death();
  EXPECT_FALSE(gm->alive);
  EXPECT_EQ(gm->level, 1);
  EXPECT_FALSE(gm->gamestart);
}

// The scene's pieces made, and so woken, in the reverse of the fixture's order (the tutorial,
// the hero and the run controller before the title, the enemies and the board), on a first
// visit that opens the tutorial.
class ReversedWakeTest : public RunFixture {
 protected:
  void BeforeScene() override {
    RunFixture::BeforeScene();
    save().tutorial = false;
  }
  void Build(engine::Scene& s) override {
    refs = {};
    refs.mainCamera =
        &quillavo::kit::MakeCamera(s, {3, 3}, 1.875f, engine::Color(0.04f, 0.035f, 0.06f));
    refs.canvas = &quillavo::kit::MakeCanvas(s, "Canvas");
    quillavo::BuildDungeonTutorial(s, refs);
    quillavo::BuildDungeonHero(s, refs);
    quillavo::BuildDungeonUI(s, refs);
    quillavo::BuildDungeonTitle(s, refs);
    quillavo::BuildDungeonEnemies(s, refs);
    quillavo::BuildDungeonBoard(s, refs);
    quillavo::LinkDungeonTutorial(refs);
    quillavo::LinkDungeonHero(refs);
    quillavo::LinkDungeonUI(refs);
    quillavo::LinkDungeonTitle(refs);
    quillavo::LinkDungeonEnemies(refs);
    quillavo::LinkDungeonBoard(refs);
    gm = refs.gameManager->GetComponent<GameManager>();
    map = refs.board->GetComponent<MapManager>();
    hero = refs.hero->GetComponent<Player>();
  }
};

TEST_F(ReversedWakeTest, TheTutorialStillKeepsTheBoardShutAndTheHeroStillWalks) {
  EXPECT_EQ(hero->run.get(), static_cast<quillavo::HeroRun*>(gm.get()));
  EXPECT_TRUE(Shown(refs.Tutorial));
  EXPECT_FALSE(gm->canclick) << "the board became ready after the tutorial had opened";
  Touch(homeX + 1, homeY);
  EXPECT_FALSE(At(homeX + 1, homeY)->isOpened);

  gm->EndOfTutorial();
  EXPECT_TRUE(gm->canclick);
  OpenLine(homeX, homeY, homeX + 2, homeY);
  Touch(homeX + 2, homeY);
  Steps(60);
  EXPECT_EQ(hero->row, homeX + 2);
  EXPECT_EQ(hero->col, homeY);
}

}  // namespace
}  // namespace run_test
