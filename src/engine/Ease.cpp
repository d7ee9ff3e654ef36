// The Penner easing formulas.
#include "engine/Ease.h"

#include <cmath>

namespace engine {

namespace {

// Turns a linear progress into an eased one with a closed formula per curve. Evaluate settles both
// ends first, so the formulas only see values strictly between 0 and 1. In the power curves the
// InOut form plays the In form at double speed and half height up to 0.5, then its mirror image.
// The three bounce curves are all built from OutBounce.
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
// About 2.595. The in-out curve halves the dip, so the larger factor keeps it at about 0.1 beyond
// either end, as kBack does for the single curves.
constexpr float kBackInOut = kBack * 1.525f;
// With t * 10 in the sine, one swing takes 0.3 of the progress; the in-out pair uses t * 20 and
// 4.5, which gives 0.225.
constexpr float kElastic = 2 * kPiF / 3;
constexpr float kElasticInOut = 2 * kPiF / 4.5f;

// Four parabolas that meet at height 1, with low points at 0.75, 0.9375 and 0.984375 after the
// first. For t = 0.5 the second applies: t becomes about -0.0455 and the result is 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Pow(float base, float e) {
  return std::pow(base, e);
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also catches NaN
  // Not left to the formulas, as some miss the ends: OutExpo would give 1 - 2^-10 here.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPiF / 2);
    case Ease::OutSine:
      return std::sin(t * kPiF / 2);
    case Ease::InOutSine:
      return -(std::cos(kPiF * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - Pow(-2 * t + 2, 2) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - Pow(1 - t, 3);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - Pow(-2 * t + 2, 3) / 2;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - Pow(1 - t, 4);
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * Pow(t, 4) : 1 - Pow(-2 * t + 2, 4) / 2;
    case Ease::InQuint:
      return Pow(t, 5);
    case Ease::OutQuint:
      return 1 - Pow(1 - t, 5);
    case Ease::InOutQuint:
      return t < 0.5f ? 16 * Pow(t, 5) : 1 - Pow(-2 * t + 2, 5) / 2;
    case Ease::InExpo:
      return Pow(2, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - Pow(2, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? Pow(2, 20 * t - 10) / 2 : (2 - Pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - Pow(-2 * t + 2, 2)) + 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1 + (kBack + 1) * Pow(t - 1, 3) + kBack * Pow(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5f ? (Pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (Pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic:
      return -Pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
    case Ease::OutElastic:
      return Pow(2, -10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      return t < 0.5f
                 ? -(Pow(2, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                 : (Pow(2, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
    case Ease::InBounce:
      // OutBounce turned around in both directions: at t = 0.5 it gives 1 - 0.765625 = 0.234375.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that is none of the enumerators.
  return t;
}

}  // namespace engine
