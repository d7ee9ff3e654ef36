// Animator: parameters, transitions, frame timing, events and the sprite it sets.
#include "engine/Animator.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"

namespace engine {

namespace {
// Game time is a sum of 1/60 s steps; a frame boundary this close counts as reached.
constexpr double kFrameEpsilon = 1e-6;
}  // namespace

Animator::Animator(std::string controllerName) : controllerName_(std::move(controllerName)) {}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

// Each state gets an empty sprite slot here, filled by SpriteFor when first shown. The sprite on
// screen stays as it is until the next ApplySprite. A null controller is allowed: Rewind then
// leaves no state, and Update does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  sprites_.clear();
  if (controller_) sprites_.resize(controller_->states().size());
  Rewind();
}

void Animator::Awake() {
  // A controller that is already set wins over the name. If loading fails, the error is printed
  // and the animator goes on without a controller.
  if (controller_ || controllerName_.empty()) return;
  std::string error;
  auto loaded = AnimatorController::Load(controllerName_, &error);
  if (!loaded) std::fprintf(stderr, "animator: %s\n", error.c_str());
  SetController(std::move(loaded));
}

void Animator::OnEnable() {
  // The rewind put off by OnDisable happens here, so parameters set while the component was
  // disabled go back to their defaults.
  if (!rewindOnEnable_) return;
  rewindOnEnable_ = false;
  Rewind();
  ApplySprite();
}

void Animator::OnDisable() {
  if (!keepStateOnDisable) rewindOnEnable_ = true;
}

void Animator::Start() {
  // Forgets an earlier search, since Play may have looked for the target before Start.
  targetSought_ = false;
  FindTarget();
  ApplySprite();
}

// Rebuilds values_ in the order of the controller's parameters; Find and Holds rely on both lists
// sharing one index. Triggers start unset whatever their default says.
void Animator::Rewind() {
  values_.clear();
  state_ = -1;
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) {
    Value v;
    v.b = p.type == Type::Bool && p.defaultValue != 0;
    v.i = p.type == Type::Int ? static_cast<int>(std::lround(p.defaultValue)) : 0;
    v.f = p.type == Type::Float ? p.defaultValue : 0;
    values_.push_back(v);
  }
  Enter(controller_->defaultState());
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0;
  // -1 means that not even frame 0 has had its events, so the next FireEvents begins with them.
  firedUpTo_ = -1;
  // Counts entries so that FireEvents notices a handler re-entering the same state, which state_
  // alone would not show.
  ++entries_;
}

// ---------------------------------------------------------------- parameters

Animator::Value* Animator::Find(const std::string& name, Type type) {
  return const_cast<Value*>(std::as_const(*this).Find(name, type));
}

const Animator::Value* Animator::Find(const std::string& name, Type type) const {
  if (!controller_) return nullptr;
  int i = controller_->FindParameter(name);
  // A parameter of another type counts as not found, so a setter of the wrong type changes nothing
  // and a getter returns its zero value.
  if (i < 0 || controller_->parameters()[i].type != type) return nullptr;
  return &values_[i];
}

void Animator::SetTrigger(const std::string& name) {
  if (Value* v = Find(name, Type::Trigger)) v->b = true;
}

void Animator::ResetTrigger(const std::string& name) {
  if (Value* v = Find(name, Type::Trigger)) v->b = false;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Value* v = Find(name, Type::Bool)) v->b = value;
}

bool Animator::GetBool(const std::string& name) const {
  if (const Value* v = Find(name, Type::Bool)) return v->b;
  // Triggers can be read as bools, though SetBool does not change them.
  if (const Value* v = Find(name, Type::Trigger)) return v->b;
  return false;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (Value* v = Find(name, Type::Int)) v->i = value;
}

int Animator::GetInteger(const std::string& name) const {
  const Value* v = Find(name, Type::Int);
  return v ? v->i : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (Value* v = Find(name, Type::Float)) v->f = value;
}

float Animator::GetFloat(const std::string& name) const {
  const Value* v = Find(name, Type::Float);
  return v ? v->f : 0;
}

// ---------------------------------------------------------------- states and time

void Animator::Play(const std::string& stateName) {
  if (!controller_) return;
  int s = controller_->FindState(stateName);
  if (s < 0) return;
  // Playing the current state restarts it. Parameters keep their values, and the events of frame 0
  // wait for the next Update.
  Enter(s);
  ApplySprite();
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return state_ >= 0 ? controller_->states()[state_].name : none;
}

// Counts frames since the state was entered, running on past the end of the clip. The epsilon
// matters at boundaries: at 10 fps, six steps of 1/60 s may sum to just under 0.1, which would
// otherwise still give 0. Needs a valid state_.
long long Animator::FramesPlayed() const {
  const auto& s = controller_->states()[state_];
  if (!(s.fps > 0)) return 0;  // a controller built in code may hold any rate
  return static_cast<long long>(std::floor(stateTime_ * s.fps + kFrameEpsilon));
}

int Animator::currentFrame() const {
  if (state_ < 0) return -1;
  const auto& s = controller_->states()[state_];
  long long n = static_cast<long long>(s.frames.size());
  if (n == 0) return -1;
  long long k = FramesPlayed();
  // With 4 frames and k = 9, a looping state shows frame 1 and any other holds frame 3.
  return static_cast<int>(s.loop ? k % n : std::min(k, n - 1));
}

float Animator::normalizedTime() const {
  if (state_ < 0) return 0;
  const auto& s = controller_->states()[state_];
  if (s.frames.empty() || !(s.fps > 0)) return 1;  // nothing to play counts as played
  // Neither wrapped nor capped: 6 frame times into a 4-frame clip gives 1.5, so an exit time above
  // 1 can ask for more than one pass.
  return static_cast<float>(stateTime_ * s.fps / static_cast<double>(s.frames.size()));
}

void Animator::SetEventHandler(const std::string& name, std::function<void()> handler) {
  if (handler)
    handlers_[name] = std::move(handler);
  else
    handlers_.erase(name);
}

void Animator::Update() {
  if (!controller_ || state_ < 0) return;
  auto keep = controller_;  // a handler may replace the controller
  double dt = clock == TimeKind::Real ? Time::unscaledDeltaTime() : Time::deltaTime();
  // A negative speed holds the animation still instead of playing it backwards.
  stateTime_ += std::max(0.0, dt * speed);
  FireEvents();
  if (controller_ != keep || state_ < 0) return;
  // At most one transition is taken per update, after the old state's events have run and possibly
  // changed parameters.
  if (const auto* t = NextTransition()) {
    // Only the triggers named by the taken transition are used up; others stay set until a
    // transition uses them or they are reset.
    for (const auto& c : t->conditions)
      if (Value* v = Find(c.parameter, Type::Trigger)) v->b = false;
    Enter(controller_->FindState(t->to));
    // Runs the new state's frame 0 events in this same update.
    FireEvents();
    if (controller_ != keep || state_ < 0) return;
  }
  ApplySprite();
}

void Animator::FireEvents() {
  // Holds the controller so that s stays valid if a handler replaces it.
  const auto controller = controller_;
  const auto& s = controller->states()[state_];
  long long now = FramesPlayed();
  long long n = static_cast<long long>(s.frames.size());
  if (s.events.empty() || n == 0) {
    firedUpTo_ = now;
    return;
  }
  // After a long stall only the last pass of a loop is worth calling.
  if (now - firedUpTo_ > 2 * n) firedUpTo_ = now - n;
  const std::uint64_t entry = entries_;
  while (firedUpTo_ < now) {
    // Advanced before the handlers run, so a frame is not repeated. The count spans loops: with 4
    // frames, k = 6 is frame 2 of the second pass.
    long long k = ++firedUpTo_;
    if (!s.loop && k >= n) {  // holding the last frame: it has had its events
      firedUpTo_ = now;
      return;
    }
    int frame = static_cast<int>(k % n);
    for (const auto& e : s.events) {
      if (e.frame != frame) continue;
      auto it = handlers_.find(e.name);
      if (it == handlers_.end()) continue;
      auto handler = it->second;  // the handler may replace itself
      handler();
      // Once a handler has entered a state, firedUpTo_ belongs to that entry and must not be
      // advanced by this loop.
      if (entries_ != entry || controller_ != controller) return;
    }
  }
}

// A mode that does not suit the parameter's type never holds, nor does an unknown parameter.
bool Animator::Holds(const AnimatorController::Condition& c) const {
  int i = controller_->FindParameter(c.parameter);
  if (i < 0) return false;
  const Value& v = values_[i];
  using Mode = AnimatorController::ConditionMode;
  switch (controller_->parameters()[i].type) {
    case Type::Trigger:
      return c.mode == Mode::If && v.b;
    case Type::Bool:
      return c.mode == Mode::If ? v.b : c.mode == Mode::IfNot && !v.b;
    case Type::Int: {
      // Only equality uses the rounded value: against 2.6, an int of 3 is both equal and greater.
      int target = static_cast<int>(std::lround(c.value));
      switch (c.mode) {
        case Mode::Greater:
          return v.i > c.value;
        case Mode::Less:
          return v.i < c.value;
        case Mode::Equals:
          return v.i == target;
        case Mode::NotEquals:
          return v.i != target;
        default:
          return false;
      }
    }
    case Type::Float:
      switch (c.mode) {
        case Mode::Greater:
          return v.f > c.value;
        case Mode::Less:
          return v.f < c.value;
        case Mode::Equals:
          return v.f == c.value;
        case Mode::NotEquals:
          return v.f != c.value;
        default:
          return false;
      }
  }
  return false;
}

const AnimatorController::Transition* Animator::NextTransition() const {
  const auto& current = controller_->states()[state_];
  auto fires = [&](const AnimatorController::Transition& t) {
    int to = controller_->FindState(t.to);
    // An unknown target is skipped here, so Update always gets a valid index to enter.
    if (to < 0) return false;
    if (t.fromAnyState() && to == state_ && !t.canTransitionToSelf) return false;
    if (t.exitTime && normalizedTime() + kFrameEpsilon < *t.exitTime) return false;
    // With no conditions and no exit time, the transition fires at once.
    for (const auto& c : t.conditions)
      if (!Holds(c)) return false;
    return true;
  };
  // The current state's own transitions come before those from any state; within each group the
  // first in the controller's order wins.
  for (const auto& t : controller_->transitions())
    if (!t.fromAnyState() && t.from == current.name && fires(t)) return &t;
  for (const auto& t : controller_->transitions())
    if (t.fromAnyState() && fires(t)) return &t;
  return nullptr;
}

// ---------------------------------------------------------------- the sprite

void Animator::FindTarget() {
  if (targetSought_) return;
  // Set even when nothing is found, so an object without a renderer or image is not searched every
  // frame.
  targetSought_ = true;
  renderer_ = gameObject().GetComponent<SpriteRenderer>();
  image_ = renderer_ ? nullptr : gameObject().GetComponent<Image>();
}

std::shared_ptr<const Sprite> Animator::SpriteFor(int state, int frame) {
  auto& cache = sprites_[state];
  const auto& names = controller_->states()[state].frames;
  // The first use loads all of the state's sprites in frame order, so frame can index the cache
  // directly.
  if (cache.empty() && !names.empty()) {
    Assets& assets = Engine::Get().assets();
    for (const auto& name : names) cache.push_back(assets.GetSprite(name));
  }
  return cache[frame];
}

void Animator::ApplySprite() {
  int frame = currentFrame();
  // Without a state or frames, the target keeps the sprite it has.
  if (frame < 0) return;
  FindTarget();
  if (!renderer_ && !image_) return;
  auto sprite = SpriteFor(state_, frame);
  if (SpriteRenderer* r = renderer_.get())
    r->sprite = std::move(sprite);
  else if (Image* i = image_.get())
    i->sprite = std::move(sprite);
}

}  // namespace engine
