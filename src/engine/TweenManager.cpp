// TweenManager: the list of tweens, their per-step advance, and the typed value tweens.
#include "engine/TweenManager.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

namespace {

// Owns the running tweens, advances them once per Update and finds or kills them by target. The
// arithmetic helpers give float, Vector3 and Color the same three operations, so one template can
// tween all of them. Callbacks may start or kill tweens in the middle of an Update, so new ones
// wait in incoming_ until the pass ends, and finished ones stay listed until the sweep that
// follows it.
float Plus(float a, float b) {
  return a + b;
}
Vector3 Plus(Vector3 a, Vector3 b) {
  return a + b;
}
Color Plus(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
float Minus(float a, float b) {
  return a - b;
}
Vector3 Minus(Vector3 a, Vector3 b) {
  return a - b;
}
Color Minus(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
float Scaled(float a, float s) {
  return a * s;
}
Vector3 Scaled(Vector3 a, float s) {
  return a * s;
}
Color Scaled(Color a, float s) {
  return {a.r * s, a.g * s, a.b * s, a.a * s};
}

// A float, Vector3 or Color behind a getter and a setter.
template <class T>
class ValueTween final : public Tween {
 public:
  // Until Capture runs, end_ holds what the caller passed: a final value, or an offset if the
  // tween is relative.
  ValueTween(const std::shared_ptr<bool>& life, float duration, std::function<T()> getter,
             std::function<void(T)> setter, T end)
      : Tween(life, duration), get_(std::move(getter)), set_(std::move(setter)), end_(end) {}

 protected:
  // May run only once per tween, since a relative end is added in place: start 3 with offset 2
  // makes the end 5. Without a getter the start is a default T.
  void Capture(bool relative) override {
    start_ = get_ ? get_() : T{};
    if (relative) end_ = Plus(start_, end_);
  }
  void Apply(float eased) override {
    // From 2 to 10, progress 0.25 gives 4. Progress beyond 1 overshoots: 1.1 gives 10.8.
    if (set_) set_(Plus(start_, Scaled(Minus(end_, start_), eased)));
  }
  void ApplyEdge(bool atEnd) override {
    // Uses the stored value itself, so the end carries no rounding from the interpolation.
    if (set_) set_(atEnd ? end_ : start_);
  }
  void ShiftForNextLoop() override {
    // Taken before start_ is overwritten. A loop from 0 to 10 is followed by one from 10 to 20.
    T change = Minus(end_, start_);
    start_ = end_;
    end_ = Plus(end_, change);
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_{};
  T end_;
};

// Changes nothing; its manager gives it the call to make when it ends.
class CallTween final : public Tween {
 public:
  // The delay is passed as the tween's duration, so the call is due when the duration ends. A
  // delay of zero is due at the first advance.
  CallTween(const std::shared_ptr<bool>& life, float delay) : Tween(life, delay) {}

 protected:
  void Capture(bool) override {}
  void Apply(float) override {}
  void ApplyEdge(bool) override {}
};

}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {}

TweenManager::~TweenManager() = default;

Tween& TweenManager::Add(std::shared_ptr<Tween> tween) {
  // Refers to the tween, not to the pointer, so it outlives the move below. It holds for as long
  // as the tween itself is kept.
  Tween& ref = *tween;
  (updating_ ? incoming_ : tweens_).push_back(std::move(tween));
  return ref;
}

// Neither getter nor setter is called here; the start value is read when the tween's delay has
// passed.
Tween& TweenManager::To(const std::shared_ptr<bool>& life, std::function<float()> getter,
                        std::function<void(float)> setter, float endValue, float duration) {
  return Add(std::make_shared<ValueTween<float>>(life, duration, std::move(getter),
                                                 std::move(setter), endValue));
}

Tween& TweenManager::To(const std::shared_ptr<bool>& life, std::function<Vector3()> getter,
                        std::function<void(Vector3)> setter, Vector3 endValue, float duration) {
  return Add(std::make_shared<ValueTween<Vector3>>(life, duration, std::move(getter),
                                                   std::move(setter), endValue));
}

Tween& TweenManager::To(const std::shared_ptr<bool>& life, std::function<Color()> getter,
                        std::function<void(Color)> setter, Color endValue, float duration) {
  return Add(std::make_shared<ValueTween<Color>>(life, duration, std::move(getter),
                                                 std::move(setter), endValue));
}

Tween& TweenManager::Call(const std::shared_ptr<bool>& ownerLifetime, float delay,
                          std::function<void()> fn) {
  auto tween = std::make_shared<CallTween>(ownerLifetime, delay);
  // Kept apart from the completion callback, so a caller can still set OnComplete on the returned
  // tween without replacing fn. If the owner dies first, fn is not called.
  tween->action_ = std::move(fn);
  tween->SetEase(Ease::Linear);
  return Add(std::move(tween));
}

void TweenManager::Update() {
  // A callback that calls Update again returns here, so no tween is advanced twice in one step.
  if (updating_) return;
  updating_ = true;
  const double game = engine_.deltaTime();
  const double real = engine_.unscaledDeltaTime();
  // Indexing, not iterators: nothing is added to tweens_ while updating_ is set, and the copy
  // keeps a tween alive through its own callbacks.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<Tween> t = tweens_[i];
    t->Advance(t->clock() == TimeKind::Real ? real : game);
  }
  // Drops the finished, the killed and those whose target died. The waiting tweens join afterwards
  // and get their first advance in the next Update.
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->active(); });
  for (auto& t : incoming_) tweens_.push_back(std::move(t));
  incoming_.clear();
  updating_ = false;
}

// For a game object, tweens on its components match as well; for a component, only its own do. The
// result shares ownership, so the tweens survive whatever callbacks do to the lists.
std::vector<std::shared_ptr<Tween>> TweenManager::Matching(const Object& target) const {
  std::vector<const std::shared_ptr<bool>*> lifetimes{&target.lifetime()};
  if (auto* object = dynamic_cast<const GameObject*>(&target))
    for (auto& c : object->components()) lifetimes.push_back(&c->lifetime());
  std::vector<std::shared_ptr<Tween>> found;
  // Tweens started during the current Update are searched too.
  for (auto* list : {&tweens_, &incoming_})
    for (auto& t : *list) {
      if (!t->active()) continue;
      for (auto* life : lifetimes)
        if (t->Targets(*life)) {
          found.push_back(t);
          break;
        }
    }
  return found;
}

// Counts only the tweens it ended itself: if three match and the first one's callback kills the
// second, the result is 2. Killed tweens stay in the lists until the next sweep.
int TweenManager::Kill(const Object& target, bool complete) {
  auto found = Matching(target);
  int killed = 0;
  for (auto& t : found) {
    if (!t->active()) continue;  // an earlier one's callback may have ended it
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

void TweenManager::KillAll(bool complete) {
  // Works on a copy because completion callbacks may add tweens; those added meanwhile are not
  // killed.
  std::vector<std::shared_ptr<Tween>> all = tweens_;
  all.insert(all.end(), incoming_.begin(), incoming_.end());
  for (auto& t : all) t->Kill(complete);
}

bool TweenManager::IsTweening(const Object& target) const {
  return !Matching(target).empty();
}

// The list sizes would not do, as they can include tweens that have ended but are not yet swept
// out.
int TweenManager::activeCount() const {
  int n = 0;
  for (auto* list : {&tweens_, &incoming_})
    for (auto& t : *list)
      if (t->active()) ++n;
  return n;
}

}  // namespace engine
