// TweenManager: owns the running tweens and advances them once per step, in the tween phase
// (after sequences, before end-of-frame waits). Tweens made while it runs start at the next
// step; a tween is read and written only while its target lives.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {

class Engine;

class TweenManager {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Advances every tween by one step of its clock.
  void Update();

  // Tweens a value read by `getter` and written by `setter` to `endValue` over `duration`
  // seconds. `targetLifetime` is the lifetime flag (Object::lifetime()) of the object changed:
  // the tween dies with it. Null for a value that belongs to no object. The reference is valid
  // for chaining options now; keep Tween::handle() to reach the tween later.
  Tween& To(const std::shared_ptr<bool>& targetLifetime, std::function<float()> getter,
            std::function<void(float)> setter, float endValue, float duration);
  Tween& To(const std::shared_ptr<bool>& targetLifetime, std::function<Vector3()> getter,
            std::function<void(Vector3)> setter, Vector3 endValue, float duration);
  Tween& To(const std::shared_ptr<bool>& targetLifetime, std::function<Color()> getter,
            std::function<void(Color)> setter, Color endValue, float duration);
  // Calls `fn` after `delay` seconds (at the next tween update for 0), unless the owner whose
  // lifetime flag is given has died by then.
  Tween& Call(const std::shared_ptr<bool>& ownerLifetime, float delay, std::function<void()> fn);
  // Adds a tween of a kind made elsewhere (a subclass of Tween).
  Tween& Add(std::shared_ptr<Tween> tween);

  // Kills the tweens that change `target` (for a GameObject, also those that change its
  // components); returns how many. With complete, each first jumps to its end and calls back.
  int Kill(const Object& target, bool complete = false);
  void KillAll(bool complete = false);
  bool IsTweening(const Object& target) const;
  // Tweens still to run.
  int activeCount() const;

 private:
  std::vector<std::shared_ptr<Tween>> Matching(const Object& target) const;

  Engine& engine_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::shared_ptr<Tween>> incoming_;  // made during Update: they start next step
  bool updating_ = false;
};

}  // namespace engine
