// Easing curves: known values of the Penner formulas, exact ends, and In/Out symmetry.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/Ease.h"

using namespace engine;

namespace {

// clang-format off
constexpr Ease kAll[] = {
    Ease::Linear,
    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,
    Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
    Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,
    Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,
    Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,
    Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,
    Ease::InBack,    Ease::OutBack,    Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
    Ease::InBounce,  Ease::OutBounce,  Ease::InOutBounce,
};
// clang-format on

TEST(EaseTest, KnownValues) {
  // Expected values are worked out by hand from the formulas: OutQuad at 0.25 is 1 - 0.75 x 0.75 =
  // 0.4375, InOutQuint at 0.25 is 16 x 0.25^5 = 0.015625, and InCirc at 0.6 is 1 - sqrt(1 - 0.36)
  // = 0.2. The Back curves leave the range 0 to 1 on purpose, as does OutElastic.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InOutBounce, 0.0f, 0.0f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InOutBounce, 0.75f, 0.8828125f},
      {Ease::InOutBounce, 1.0f, 1.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

// Compared without tolerance, since some formulas miss their ends: the plain InExpo formula gives
// 2^-10 at 0, not 0. Times outside 0 to 1 are held at the nearer end.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (Ease e : kAll) {
    EXPECT_EQ(Evaluate(e, 0), 0.0f) << static_cast<int>(e);
    EXPECT_EQ(Evaluate(e, 1), 1.0f) << static_cast<int>(e);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << static_cast<int>(e);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << static_cast<int>(e);
  }
}

// Out is In mirrored: out(t) = 1 - in(1 - t); the in-out forms pass through the middle.
TEST(EaseTest, OutMirrorsInAndInOutPassesTheMiddle) {
  // Relies on the order of kAll: Linear alone at index 0, then In, Out and InOut of one family in
  // threes. The last round starts at 28 and reads up to index 30, the end of the table. A curve
  // inserted out of step would pair the wrong functions.
  for (std::size_t i = 1; i + 2 < std::size(kAll); i += 3) {
    Ease in = kAll[i], out = kAll[i + 1], inOut = kAll[i + 2];
    for (float t = 0.05f; t < 1; t += 0.05f)
      EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-5f)
          << static_cast<int>(in) << " at " << t;
    EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f) << static_cast<int>(inOut);
  }
}

}  // namespace
