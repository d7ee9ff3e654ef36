// Tween: timing, loops and completion shared by every kind of tween.
#include "engine/Tween.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Steps are sums of 1/60 s in floating point; a tween whose end is this close counts as there.
constexpr double kTimeEpsilon = 1e-6;
// Guards a frame against a near-zero duration looping forever.
constexpr int kMaxLoopsPerAdvance = 1000;
}  // namespace

Tween::Tween(const std::shared_ptr<bool>& targetLifetime, float duration)
    : hasTarget_(targetLifetime != nullptr),
      life_(targetLifetime),
      key_(targetLifetime.get()),
      duration_(std::max(0.0f, duration)) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (phase_ == Phase::Waiting) delay_ = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (phase_ == Phase::Waiting) relative_ = relative;
  return *this;
}

Tween& Tween::SetUpdate(TimeKind clock) {
  clock_ = clock;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return *this;
}

bool Tween::TargetAlive() const {
  if (!hasTarget_) return true;
  auto life = life_.lock();
  return life && *life;
}

bool Tween::active() const {
  return phase_ != Phase::Done && TargetAlive();
}

void Tween::Kill(bool complete) {
  if (phase_ == Phase::Done) return;
  if (!complete || !TargetAlive()) {
    phase_ = Phase::Done;
    return;
  }
  if (phase_ == Phase::Waiting) Capture(relative_);
  // An endless tween completes at the end of its current loop's direction.
  bool backward =
      loopType_ == LoopType::Yoyo && (loops_ < 0 ? loopsDone_ % 2 == 1 : (loops_ - 1) % 2 == 1);
  ApplyEdge(!backward);
  Complete();
}

void Tween::Advance(double dt) {
  if (phase_ == Phase::Done) return;
  if (!TargetAlive()) {
    phase_ = Phase::Done;
    return;
  }
  if (phase_ == Phase::Waiting) {
    waited_ += dt;
    if (waited_ + kTimeEpsilon < delay_) return;
    dt = std::max(0.0, waited_ - delay_);  // the part of this step past the delay
    phase_ = Phase::Running;
    Capture(relative_);
    if (phase_ == Phase::Done || !TargetAlive()) return;  // killed from inside a getter
  }
  if (duration_ <= 0) {
    ApplyEdge(true);
    Complete();
    return;
  }
  position_ += dt;
  for (int guard = 0; guard < kMaxLoopsPerAdvance; ++guard) {
    bool backward = loopType_ == LoopType::Yoyo && loopsDone_ % 2 == 1;
    if (position_ + kTimeEpsilon < duration_) {
      float f = static_cast<float>(position_ / duration_);
      Apply(Evaluate(ease_, backward ? 1 - f : f));
      return;
    }
    ++loopsDone_;
    if (loops_ >= 0 && loopsDone_ >= loops_) {
      ApplyEdge(!backward);
      Complete();
      return;
    }
    position_ = std::max(0.0, position_ - duration_);
    if (loopType_ == LoopType::Incremental) ShiftForNextLoop();
  }
  position_ = 0;
}

void Tween::Complete() {
  phase_ = Phase::Done;
  // Moved out first: the callbacks may kill or start tweens, or drop the last owner of this one.
  auto keep = weak_from_this().lock();
  auto action = std::move(action_);
  auto onComplete = std::move(onComplete_);
  if (action) action();
  if (onComplete) onComplete();
}

}  // namespace engine
