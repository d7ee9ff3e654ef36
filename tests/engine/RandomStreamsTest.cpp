// The two random streams from the one seed: the rule stream draws as a plain stream of that
// seed, the look stream as one of a seed mixed from it; both repeat for the seed, differ from
// each other, and any number of look draws leaves the rule stream's next draws where they were.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

std::vector<std::uint32_t> Next(Random& random, int n) {
  std::vector<std::uint32_t> draws;
  for (int i = 0; i < n; ++i) draws.push_back(random.NextU32());
  return draws;
}

EngineConfig Seeded(std::uint64_t seed) {
  EngineConfig config;
  config.seed = seed;
  return config;
}

TEST(RandomStreamsTest, BothStreamsFollowFromTheOneSeed) {
  for (std::uint64_t seed : {0ull, 1ull, 2ull, 77ull, 0xffffffffffffffffull}) {
    SCOPED_TRACE(seed);
    Engine engine(Seeded(seed));
    Random rules(seed), looks(Random::LookSeed(seed));
    const std::vector<std::uint32_t> ruleDraws = Next(engine.rules(), 16);
    const std::vector<std::uint32_t> lookDraws = Next(engine.looks(), 16);
    EXPECT_EQ(ruleDraws, Next(rules, 16));
    EXPECT_EQ(lookDraws, Next(looks, 16));
    EXPECT_NE(ruleDraws, lookDraws);

    // Seeding again starts both over, as a new engine of that seed would.
    engine.SeedRandom(seed);
    EXPECT_EQ(Next(engine.rules(), 16), ruleDraws);
    EXPECT_EQ(Next(engine.looks(), 16), lookDraws);
  }
}

TEST(RandomStreamsTest, NeighbouringSeedsGiveUnrelatedLookSeeds) {
  std::set<std::uint64_t> seen;
  for (std::uint64_t seed = 0; seed < 4096; ++seed) {
    const std::uint64_t look = Random::LookSeed(seed);
    EXPECT_NE(look, seed);
    EXPECT_EQ(look, Random::LookSeed(seed));  // a fixed mix: a replay gets the same looks
    seen.insert(look);
  }
  EXPECT_EQ(seen.size(), 4096u);
}

TEST(RandomStreamsTest, LookDrawsLeaveTheRuleStreamsNextDrawsAsTheyWere) {
  Engine engine(Seeded(5));
  engine.rules().Int(0, 9);  // the rules are under way
  Random expected = engine.rules();

  for (int i = 0; i < 1000; ++i) {
    engine.looks().Int(0, 359);
    engine.looks().Float(-0.1f, 0.1f);
  }
  for (int i = 0; i < 20; ++i) engine.Step();  // a frame draws no rule of its own
  EXPECT_EQ(Next(engine.rules(), 32), Next(expected, 32));
}

}  // namespace
