// The tween shortcuts, and the text count tween.
#include "engine/Tweens.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace engine {

namespace {

// Looked up anew for each shortcut, so nothing in these functions holds on to a manager between
// calls.
TweenManager& Manager() {
  return Engine::Get().tweens();
}

// A transform tween hangs on the GameObject's flag, while the fades and the count pass the
// component's own.
const std::shared_ptr<bool>& LifeOf(Transform& t) {
  return t.gameObject().lifetime();
}

template <class C>
Tween& FadeColor(C& target, float alpha, float duration) {
  // The lambdas outlive this call, so they capture a plain pointer by value. It stays usable
  // because the manager reads and writes a tween only while the flag passed beside it says the
  // target lives.
  C* c = &target;
  return Manager().To(
      target.lifetime(), [c] { return c->color.a; }, [c](float a) { c->color.a = a; }, alpha,
      duration);
}

// Whole numbers written into a text, with optional scrambled digits until the end.
class CountTween final : public Tween {
 public:
  CountTween(Text& text, int from, int to, float duration, bool scramble)
      : Tween(text.lifetime(), duration), text_(&text), from_(from), to_(to), scramble_(scramble) {}

 protected:
  // Nothing to read at the start: the range comes from the constructor, whatever the text shows at
  // that moment.
  void Capture(bool) override {}
  void Apply(float eased) override {
    // Widened to double before subtracting, so a range such as -2000000000 to 2000000000 does not
    // overflow int. From 10 to 20 at eased 0.5 gives 15.
    double value = from_ + (static_cast<double>(to_) - from_) * eased;
    // The cast cuts toward zero: 15.9 shows as 15 and -2.7 as -2.
    long long n = static_cast<long long>(value);
    text_->text = scramble_ ? Scrambled(n) : std::to_string(n);
  }
  // The edges write the given integers directly, so neither rounding nor scrambling can touch the
  // first or last value.
  void ApplyEdge(bool atEnd) override { text_->text = std::to_string(atEnd ? to_ : from_); }

 private:
  static std::string Scrambled(long long n) {
    // The sign is taken off first so that the loop replaces digits only. For -42 it scrambles "42"
    // and puts the minus back, so length and sign stay those of the real number.
    std::string digits = std::to_string(std::llabs(n));
    // Only shows: drawn from the look stream, so how many frames of scrambling are drawn never
    // moves a rule draw.
    Random& random = Engine::Get().looks();
    for (char& d : digits) d = static_cast<char>('0' + random.Int(0, 9));
    return n < 0 ? "-" + digits : digits;
  }

  Text* text_;
  int from_, to_;
  bool scramble_;
};

}  // namespace

namespace Tweens {

Tween& Scale(Transform& transform, Vector3 to, float duration) {
  Transform* t = &transform;
  return Manager().To(
      LifeOf(transform), [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
      to, duration);
}

// Getter and setter both use world space; mixing in a local one would make the object jump under a
// moved parent.
Tween& Move(Transform& transform, Vector3 worldTo, float duration) {
  Transform* t = &transform;
  return Manager().To(
      LifeOf(transform), [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); },
      worldTo, duration);
}

Tween& MoveLocal(Transform& transform, Vector3 to, float duration) {
  Transform* t = &transform;
  return Manager().To(
      LifeOf(transform), [t] { return t->localPosition(); },
      [t](Vector3 v) { t->SetLocalPosition(v); }, to, duration);
}

Tween& Rotate(Transform& transform, Vector3 eulerTo, float duration) {
  Transform* t = &transform;
  return Manager().To(
      LifeOf(transform), [t] { return t->localEulerAngles(); },
      [t](Vector3 v) { t->SetLocalEulerAngles(v); }, eulerTo, duration);
}

Tween& Fade(SpriteRenderer& renderer, float alpha, float duration) {
  return FadeColor(renderer, alpha, duration);
}
Tween& Fade(Image& image, float alpha, float duration) {
  return FadeColor(image, alpha, duration);
}
Tween& Fade(Text& text, float alpha, float duration) {
  return FadeColor(text, alpha, duration);
}

// The manager's To overloads take floats, vectors and colours, so this text-writing subclass is
// made here and handed over through Add.
Tween& Count(Text& text, int from, int to, float duration, bool scramble) {
  return Manager().Add(std::make_shared<CountTween>(text, from, to, duration, scramble));
}

Tween& DelayedCall(Component& owner, float delay, std::function<void()> fn) {
  return Manager().Call(owner.lifetime(), delay, std::move(fn));
}

Tween& DelayedCall(const std::shared_ptr<bool>& ownerLifetime, float delay,
                   std::function<void()> fn) {
  return Manager().Call(ownerLifetime, delay, std::move(fn));
}

}  // namespace Tweens
}  // namespace engine
