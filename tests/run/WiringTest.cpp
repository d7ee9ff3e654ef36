// The dungeon's builders hand every piece of the run the others it works with.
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

}  // namespace
}  // namespace run_test
