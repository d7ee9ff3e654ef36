// Tween: a value changed over a duration, with its fluent options (ease, delay, relative end,
// clock, loops, completion callback). The TweenManager owns every tween and advances them in
// the tween phase of each step; code keeps at most a weak handle (Tween::handle()).
#pragma once

#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Ease.h"

namespace engine {

enum class LoopType {
  Restart,      // every loop runs from the start value to the end value
  Yoyo,         // loops run forward and backward in turn
  Incremental,  // every loop goes on from where the last one ended, by the same change
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // The curve from start to end; OutQuad unless set.
  Tween& SetEase(Ease ease);
  // Seconds (of the tween's clock) to wait before starting. The start value is read only then.
  Tween& SetDelay(float seconds);
  // With relative set, the end value is an offset added to the start value.
  Tween& SetRelative(bool relative = true);
  // Game time (follows the time scale, the default) or real time.
  Tween& SetUpdate(TimeKind clock);
  // Called once when the tween reaches its end (or is killed with complete = true); not called
  // when it is killed otherwise or when its target dies. May start tweens and destroy objects.
  Tween& OnComplete(std::function<void()> fn);
  // Plays `loops` times (-1: forever; 0 and 1 both mean once). Ignored for zero durations.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);

  // Stops the tween. With complete, it first jumps to its final value and runs its completion
  // callback (if its target still lives). Killing a finished tween does nothing.
  void Kill(bool complete = false);

  // Still to run: not finished, not killed, and its target alive.
  bool active() const;
  // Past its delay (its start value has been read).
  bool started() const { return phase_ != Phase::Waiting; }
  float duration() const { return duration_; }
  Ease ease() const { return ease_; }
  TimeKind clock() const { return clock_; }
  // A handle to keep: reads empty once the manager has dropped the finished tween.
  std::weak_ptr<Tween> handle() { return weak_from_this(); }
  // True when the tween changes the object whose lifetime flag is `lifetime`.
  bool Targets(const std::shared_ptr<bool>& lifetime) const {
    return hasTarget_ && lifetime && lifetime.get() == key_;
  }

 protected:
  // `targetLifetime` is the lifetime flag of the object changed (Object::lifetime()); null for
  // a tween that changes no object and so lives until it ends.
  Tween(const std::shared_ptr<bool>& targetLifetime, float duration);

  // Reads the start value (and, with relative set, turns the end offset into the end value).
  virtual void Capture(bool relative) = 0;
  // Sets the value at an eased progress (0 start, 1 end; Back and Elastic go beyond).
  virtual void Apply(float eased) = 0;
  // Sets exactly the end value (atEnd) or the start value.
  virtual void ApplyEdge(bool atEnd) = 0;
  // Incremental loops: the next loop starts at the end value and moves by the same change.
  virtual void ShiftForNextLoop() {}

 private:
  friend class TweenManager;
  enum class Phase { Waiting, Running, Done };

  bool TargetAlive() const;
  // Advances by `dt` seconds of the tween's clock; called by the manager.
  void Advance(double dt);
  void Complete();

  bool hasTarget_;
  std::weak_ptr<bool> life_;
  const bool* key_;
  float duration_;
  double delay_ = 0;
  double waited_ = 0;
  double position_ = 0;  // seconds into the current loop
  int loops_ = 1;
  int loopsDone_ = 0;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  TimeKind clock_ = TimeKind::Game;
  bool relative_ = false;
  Phase phase_ = Phase::Waiting;
  std::function<void()> action_;  // a delayed call's own call, run before onComplete_
  std::function<void()> onComplete_;
};

}  // namespace engine
