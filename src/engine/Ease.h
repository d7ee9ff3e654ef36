// Easing curves for tweens: the usual Penner set, evaluated on a 0..1 progress.
#pragma once

namespace engine {

// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The eased progress for t in 0..1 (t is clamped). Exactly 0 at 0 and exactly 1 at 1; Back and
// Elastic overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace engine
