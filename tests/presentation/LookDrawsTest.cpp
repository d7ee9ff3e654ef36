// The effects that only show draw from the look stream: a camera shake and a guide arrow's
// random angle move the look stream and leave every rule draw where it was, so the board a
// seed lays out is the same however much was shaken or pointed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "presentation/Arrow.h"
#include "presentation/CamShake.h"

using namespace engine;

namespace {

std::vector<std::uint32_t> Next(Random random, int n) {
  std::vector<std::uint32_t> draws;
  for (int i = 0; i < n; ++i) draws.push_back(random.NextU32());
  return draws;
}

class LookDrawsTest : public ::testing::Test {
 protected:
  // Runs `show` and tells whether it drew from each stream.
  struct Drew {
    bool rules, looks;
  };
  template <class Show>
  Drew Watch(Show show) {
    const std::vector<std::uint32_t> rules = Next(engine.rules(), 8);
    const std::vector<std::uint32_t> looks = Next(engine.looks(), 8);
    show();
    return {Next(engine.rules(), 8) != rules, Next(engine.looks(), 8) != looks};
  }
  Engine engine;
};

TEST_F(LookDrawsTest, AShakeAndAnArrowsAngleDrawOnlyLooks) {
  GameObject& camera = engine.Create("Main Camera");
  camera.tag = "MainCamera";
  auto& cam = camera.AddComponent<Camera>();
  auto& shaker = engine.Create("mm").AddComponent<quillavo::CamShake>();
  shaker.cam = &cam;
  auto& arrow = engine.Create("arrow").AddComponent<quillavo::Arrow>();
  engine.Step();

  const Drew shake = Watch([&] {
    shaker.ShakeCam();
    for (int i = 0; i < 15; ++i) engine.Step();
  });
  EXPECT_FALSE(shake.rules);
  EXPECT_TRUE(shake.looks);

  const Drew angle = Watch([&] {
    for (int i = 0; i < 10; ++i) arrow.RandomAngle();
  });
  EXPECT_FALSE(angle.rules);
  EXPECT_TRUE(angle.looks);
}

}  // namespace
