// The engine's frame step, object lifecycle, scheduled calls and sequence runner.
#include "engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/Assets.h"
#include "engine/AudioSystem.h"
#include "engine/Physics2D.h"
#include "engine/Renderer.h"
#include "engine/SoundLibrary.h"
#include "engine/TweenManager.h"
#include "engine/UISystem.h"

namespace engine {

namespace {
// Advances the game one fixed step at a time and owns the scenes and systems that each step passes
// through. Components enter behaviours_ in creation order, are woken, started and listed in
// updaters_, and leave when queued destructions are flushed late in the step. Hooks may create,
// hide or destroy objects during a walk, so entries are marked or emptied on the way and removed
// afterwards. This pointer is what Get returns; a new engine takes it over and hands it back when
// destroyed, so nested engines must end in reverse order of creation.
Engine* current = nullptr;
// Slack for clocks summed from many small steps, so that rounding does not put a due call or wait
// off by a whole step.
constexpr double kEpsilon = 1e-9;
}  // namespace

double SequenceGameTime() {
  return Engine::Get().time();
}
double SequenceRealTime() {
  return Engine::Get().unscaledTime();
}
long long SequenceFrame() {
  return Engine::Get().frameCount();
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      active_(std::make_unique<Scene>("")),
      rules_(config_.seed),
      looks_(Random::LookSeed(config_.seed)) {
  previous_ = current;
  // Set before the systems are built, so Engine::Get already returns this engine in their
  // constructors.
  current = this;
  assets_ = std::make_unique<Assets>(*this);
  physics_ = std::make_unique<Physics2D>(*this);
  tweens_ = std::make_unique<TweenManager>(*this);
  ui_ = std::make_unique<UISystem>(*this);
  audio_ = std::make_unique<AudioSystem>(*this);
  renderer_ = std::make_unique<Renderer>(*this);
}

Engine::~Engine() {
  // Coroutine frames go first, while the components that their locals may refer to still exist.
  for (auto& s : sequences_)
    if (s->handle) s->handle.destroy();
  sequences_.clear();
  // Scenes go before the systems, because hooks such as Canvas::OnDisable still call into them.
  TearDown(*active_);
  TearDown(*persistent_);
  active_.reset();
  persistent_.reset();
  calls_.clear();
  renderer_.reset();
  audio_.reset();
  sounds_.reset();
  ui_.reset();
  tweens_.reset();
  physics_.reset();
  // Released after sounds_, which was built on a reference to it.
  assets_.reset();
  current = previous_;
}

SoundLibrary& Engine::sounds() {
  if (!sounds_) sounds_ = std::make_unique<SoundLibrary>(*assets_);
  return *sounds_;
}

Engine& Engine::Get() {
  assert(current && "no engine is running");
  return *current;
}

bool Engine::Exists() {
  return current != nullptr;
}

// ---------------------------------------------------------------- scenes and objects

void Engine::SeedRandom(std::uint64_t seed) {
  // Both generators restart together, so one seed repeats both streams.
  rules_.Seed(seed);
  looks_.Seed(Random::LookSeed(seed));
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  sceneBuilders_[name] = std::move(builder);
}

bool Engine::LoadSceneNow(const std::string& name) {
  auto it = sceneBuilders_.find(name);
  if (it == sceneBuilders_.end()) return false;
  // A copy, so a builder that registers its own name again does not replace the function being
  // run.
  SceneBuilder builder = it->second;
  if (!active_->name().empty()) {
    const std::string from = active_->name();
    // Told before the teardown, while the objects of the old scene can still be reached;
    // persistent components hear it too.
    ForEachLiveComponent([&](Component& c) { c.OnSceneChange(from, name); });
  }
  TearDown(*active_);
  active_ = std::make_unique<Scene>(name);
  // The batch holds back Awake and OnEnable until the whole scene is built, so hooks can find
  // objects that the builder makes later.
  BeginBatch();
  builder(*active_);
  EndBatch();
  return true;
}

void Engine::LoadScene(const std::string& name) {
  // Only noted here and carried out near the end of Step. An unknown name is ignored, and of
  // several requests the last one wins.
  if (HasScene(name)) pendingScene_ = name;
}

GameObject& Engine::Create(const std::string& name, GameObject* parent) {
  return active_->Create(name, parent);
}

GameObject& Engine::Instantiate(const Template& t, Vector3 position, Vector3 euler,
                                GameObject* parent) {
  // Keeps the new components asleep until the object has its parent and place, so Awake sees the
  // final state. Inside an outer batch they wait for that one to end.
  BeginBatch();
  GameObject& root = t.build ? t.build(*active_) : active_->Create(t.name);
  if (parent) root.transform().SetParent(&parent->transform(), false);
  // Placed after parenting, so the change of parent cannot disturb the result.
  root.transform().SetPosition(position);
  root.transform().SetEulerAngles(euler);
  EndBatch();
  return root;
}

void Engine::Destroy(GameObject* object) {
  if (!object || !object->alive() || object->destroyPending_) return;
  // The flag keeps an object from being queued twice and hides it from tag searches; it stays in
  // memory until FlushDestroys, so callers may still use it during this step.
  object->destroyPending_ = true;
  destroyObjects_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || !component->alive() || component->destroyPending_) return;
  component->destroyPending_ = true;
  destroyComponents_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // Climbs to the root, so that no parent is left behind in the scene that will be torn down.
  GameObject* root = &object;
  while (root->transform().parent_) root = root->transform().parent_;
  if (&root->scene() == persistent_.get()) return;
  root->scene().MoveTo(*root, *persistent_);
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  for (Scene* s : {persistent_.get(), active_.get()}) {
    // Walks by index and reads the size each time, because fn may create objects and make the
    // vector reallocate.
    for (std::size_t i = 0; i < s->objects_.size(); ++i) fn(*s->objects_[i]);
  }
}

// Looks in the persistent scene first, whereas Find prefers the active one. Hidden objects and
// those waiting for destruction are skipped.
GameObject* Engine::FindWithTag(const std::string& tag) const {
  for (Scene* s : {persistent_.get(), active_.get()})
    for (auto& o : s->objects_)
      if (o->tag == tag && o->activeInHierarchy() && !o->destroyPending_) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> found;
  for (Scene* s : {persistent_.get(), active_.get()})
    for (auto& o : s->objects_)
      if (o->tag == tag && o->activeInHierarchy() && !o->destroyPending_) found.push_back(o.get());
  return found;
}

GameObject* Engine::Find(const std::string& name) const {
  if (GameObject* o = active_->Find(name)) return o;
  return persistent_->Find(name);
}

// ---------------------------------------------------------------- lifecycle

void Engine::OnComponentAttached(Component& c) {
  // While a component is registered, behaviours_[slot_] points back to it; the update list relies
  // on this index for its order.
  c.slot_ = behaviours_.size();
  behaviours_.push_back(&c);
  startsDue_ = true;
  if (batchDepth_ > 0) {
    pendingActivation_.push_back(&c);
    return;
  }
  // On a hidden object the component stays unwoken until OnActiveChanged shows it.
  if (c.gameObject().activeInHierarchy()) Activate(c);
}

void Engine::Activate(Component& c) {
  // Awake is free to disable, hide or destroy the component, so all conditions are tested again
  // before OnEnable.
  Ref<Component> guard(&c);
  startsDue_ = true;
  // Awake runs once in a component's life, even if it is disabled; OnEnable runs at each
  // activation.
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (guard && c.enabled_ && c.gameObject().activeInHierarchy() && !c.destroyPending_) c.OnEnable();
}

void Engine::EndBatch() {
  // Only the end of the outermost batch wakes anything.
  if (--batchDepth_ > 0) return;
  // Moved out first, because a hook may open a batch of its own and fill the pending list again.
  std::vector<Ref<Component>> pending = std::move(pendingActivation_);
  pendingActivation_.clear();
  for (auto& ref : pending) {
    Component* c = ref.get();
    // An earlier hook may have destroyed this component, hidden its object or already had it
    // woken.
    if (c && !c->awoken_ && c->gameObject().activeInHierarchy()) Activate(*c);
  }
}

void Engine::OnActiveChanged(GameObject& object, bool nowActive) {
  if (nowActive) startsDue_ = true;
  // Handles are collected first, as hooks may add or remove components of this object.
  std::vector<Ref<Component>> comps;
  comps.reserve(object.components_.size());
  for (auto& c : object.components_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c) continue;
    if (nowActive) {
      // Puts a component that has already started back on the update list; one that has not is
      // refused and gets listed by RunStarts.
      ListForUpdates(*c);
      // Inside a batch, components not yet woken wait for the batch's end.
      if (batchDepth_ > 0 && !c->awoken_) continue;
      Activate(*c);
    } else {
      // Hiding ends sequences for good, but scheduled calls stay queued and still fire.
      StopSequences(*c, nullptr);
      if (c->awoken_ && c->enabled_) c->OnDisable();
    }
  }
}

// Unlike hiding the object, disabling leaves sequences running. A component not yet woken gets no
// hook here; Activate looks at the flag later.
void Engine::OnComponentEnabledChanged(Component& c) {
  if (c.enabled_) {
    startsDue_ = true;
    ListForUpdates(c);
  }
  if (!c.awoken_ || !c.gameObject().activeInHierarchy()) return;
  if (c.enabled_)
    c.OnEnable();
  else
    c.OnDisable();
}

// ---------------------------------------------------------------- application events

void Engine::ForEachLiveComponent(const std::function<void(Component&)>& fn) {
  // Collected before the first call and tested again before each one, since a hook may hide or
  // destroy a component further on. Those made meanwhile are not called.
  std::vector<Ref<Component>> live;
  for (Scene* s : {persistent_.get(), active_.get()})
    for (auto& o : s->objects_)
      for (auto& c : o->components_)
        if (c->awoken_ && !c->destroyPending_ && !o->destroyPending_ && c->isActiveAndEnabled())
          live.emplace_back(c.get());
  for (auto& ref : live) {
    Component* c = ref.get();
    if (c && !c->destroyPending_ && !c->owner_->destroyPending_ && c->isActiveAndEnabled()) fn(*c);
  }
}

void Engine::SignalApplicationPause(bool paused) {
  // Repeated signals are dropped, so components see pause and return strictly in turn.
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  input_.NotePause(paused);
  ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SignalApplicationQuit() {
  if (applicationQuitSignalled_) return;
  applicationQuitSignalled_ = true;
  ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

// ---------------------------------------------------------------- the frame

void Engine::Step() {
  // The clocks move first, so all phases of the step read the same time. Only game time is scaled:
  // at scale 0 it stands still while unscaledTime_ goes on.
  ++frame_;
  time_ += kFixedStep * timeScale_;
  unscaledTime_ += kFixedStep;

  input_.Sample(frame_);
  ui_->ProcessInput(input_);
  physics_->Step();
  RunStarts();
  RunUpdates();
  RunScheduledCalls();
  RunSequences(false);
  tweens_->Update();
  // The second pass wakes only end-of-frame waits, after updates, calls, other sequences and
  // tweens have done their work.
  RunSequences(true);
  // Objects are freed only after the phases above, none of which then has to deal with memory
  // vanishing under it.
  FlushDestroys();
  if (!pendingScene_.empty()) {
    // Taken out before loading, so a LoadScene made by a hook or builder during the load is kept
    // for the next step.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(name);
  }
  CompactBehaviours();
  audio_->Update();
}

void Engine::RunStarts() {
  // Nothing can have become ready to start since the last full pass left none ready.
  if (!startsDue_) return;
  // Lowered before the pass, so that a Start which creates or shows something raises it again for
  // the next step.
  startsDue_ = false;
  // Components added by a Start lie beyond this count and wait for the next step: with n = 5, new
  // ones at 5 and 6 are not started now.
  std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
    Component* c = behaviours_[i];
    if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    // Listed before Start runs, so the first Update follows in the same step if the component is
    // still shown.
    ListForUpdates(*c);
    c->Start();
  }
}

void Engine::RunUpdates() {
  // In creation order, as a walk over behaviours_ would call them: one shown or enabled by an
  // earlier Update is listed in its place and called in this pass when its place is still ahead.
  std::size_t i = 0;
  while (i < updaters_.size()) {
    Component* c = updaters_[i].component;
    // Kept as a value, because Update may insert entries and move the vector's storage.
    const std::size_t slot = updaters_[i].slot;
    if (!c) {
      ++i;
      continue;
    }
    if (!c->started_ || !c->isActiveAndEnabled()) {
      // Hidden and disabled components leave the list here, when the walk meets them;
      // ListForUpdates brings them back.
      UnlistFromUpdates(*c);
      ++i;
      continue;
    }
    const std::uint64_t inserted = updatersInserted_;
    c->Update();
    // An insertion ahead of this entry shifts it. If slot 7 at index 2 shows slot 3, slot 7 moves
    // to index 3; going on from the old index would update it twice.
    if (updatersInserted_ != inserted) i = UpdaterIndex(slot);
    // Entries are only emptied during the pass, never removed: the slot's entry is still here.
    if (Component* after = updaters_[i].component; after && after->keepsDefaultUpdate_)
      UnlistFromUpdates(*after);
    ++i;
  }
  if (updaterHoles_) CompactUpdaters();
}

// Binary search, so updaters_ must stay sorted by slot. For a slot that is not listed it gives the
// place to insert it.
std::size_t Engine::UpdaterIndex(std::size_t slot) const {
  auto it = std::lower_bound(updaters_.begin(), updaters_.end(), slot,
                             [](const Updater& u, std::size_t s) { return u.slot < s; });
  return static_cast<std::size_t>(it - updaters_.begin());
}

void Engine::ListForUpdates(Component& c) {
  if (c.updateListed_ || !c.started_ || c.keepsDefaultUpdate_ || !c.alive()) return;
  // Refuses a component that has been taken out of behaviours_, whose slot may no longer be its
  // own.
  if (c.slot_ >= behaviours_.size() || behaviours_[c.slot_] != &c) return;
  c.updateListed_ = true;
  const std::size_t at = UpdaterIndex(c.slot_);
  // An emptied entry keeps its slot number, so it can be filled again without moving the others or
  // listing a slot twice.
  if (at < updaters_.size() && updaters_[at].slot == c.slot_) {
    updaters_[at].component = &c;  // its own emptied entry
    return;
  }
  updaters_.insert(updaters_.begin() + static_cast<std::ptrdiff_t>(at), Updater{c.slot_, &c});
  ++updatersInserted_;
}

void Engine::UnlistFromUpdates(Component& c) {
  if (!c.updateListed_) return;
  c.updateListed_ = false;
  const std::size_t at = UpdaterIndex(c.slot_);
  if (at < updaters_.size() && updaters_[at].component == &c) {
    // Emptied rather than erased, as RunUpdates may be in the middle of the list.
    updaters_[at].component = nullptr;
    updaterHoles_ = true;
  }
}

void Engine::CompactUpdaters() {
  updaterHoles_ = false;
  std::erase_if(updaters_, [](const Updater& u) { return !u.component; });
  // Compacting behaviours_ keeps the relative order, so the list is still sorted after the slots
  // are refreshed.
  for (Updater& u : updaters_) u.slot = u.component->slot_;
}

void Engine::ForgetBehaviour(Component& c) {
  UnlistFromUpdates(c);
  if (c.slot_ < behaviours_.size() && behaviours_[c.slot_] == &c) {
    // Leaves a hole, so the slots of all other components stay valid until CompactBehaviours.
    behaviours_[c.slot_] = nullptr;
    behaviourHoles_ = true;
  }
}

void Engine::CompactBehaviours() {
  if (!behaviourHoles_) return;
  behaviourHoles_ = false;
  std::size_t out = 0;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Component* c = behaviours_[i];
    if (!c) continue;
    // Closes the gaps in order: with A, a hole and B, B moves from slot 2 to 1.
    c->slot_ = out;
    behaviours_[out++] = c;
  }
  behaviours_.resize(out);
  CompactUpdaters();  // the slots have moved
}

// ---------------------------------------------------------------- scheduled calls

void Engine::ScheduleCall(Component& owner, const std::string& name, double delay, double period,
                          bool repeating, TimeKind clock, std::function<void()> fn) {
  double now = clock == TimeKind::Real ? unscaledTime_ : time_;
  auto call = std::make_unique<ScheduledCall>();
  call->owner = Ref<Component>(&owner);
  // The bare address serves only for comparing; owner tells whether the component still exists.
  call->key = &owner;
  call->name = name;
  // A negative delay counts as zero. Such a call made during an Update still runs in the same
  // step.
  call->due = now + std::max(0.0, delay);
  call->period = period;
  call->repeating = repeating;
  call->clock = clock;
  call->fn = std::move(fn);
  call->order = callOrder_++;
  calls_.push_back(std::move(call));
}

void Engine::CancelCalls(const Component& owner, const std::string* name) {
  // Calls are marked, not erased, because RunScheduledCalls may be holding pointers to them.
  for (auto& c : calls_)
    if (c->key == &owner && (!name || c->name == *name)) c->cancelled = true;
}

bool Engine::HasCall(const Component& owner, const std::string& name) const {
  for (auto& c : calls_)
    if (!c->cancelled && c->key == &owner && c->name == name && c->owner) return true;
  return false;
}

void Engine::RunScheduledCalls() {
  // Due calls are picked before the first one runs, so calls they schedule wait for a later step.
  // The pointers survive growth of calls_, since each call has its own allocation.
  std::vector<ScheduledCall*> due;
  for (auto& c : calls_) {
    if (c->cancelled || !c->owner) continue;
    double now = c->clock == TimeKind::Real ? unscaledTime_ : time_;
    if (c->due <= now + kEpsilon) due.push_back(c.get());
  }
  std::stable_sort(due.begin(), due.end(), [](const ScheduledCall* a, const ScheduledCall* b) {
    // Earlier due times run first; equal ones follow the order of scheduling.
    return a->due != b->due ? a->due < b->due : a->order < b->order;
  });
  for (ScheduledCall* c : due) {
    // A call that ran just before may have cancelled this one or destroyed its owner.
    if (c->cancelled || !c->owner) continue;
    if (c->repeating) {
      double now = c->clock == TimeKind::Real ? unscaledTime_ : time_;
      // Counted from the due time, not from now, so lateness does not add up: due at 1.0 with
      // period 0.25, it is next due at 1.25 even if it ran at 1.01. It runs at most once a step.
      // Without a positive period it is set half a step ahead, which the next step reaches at
      // normal speed.
      c->due = c->period > 0 ? c->due + c->period : now + kFixedStep / 2;
    } else {
      // Marked as spent before it runs, so IsInvoking no longer counts it and the function may
      // schedule the same name again.
      c->cancelled = true;
    }
    auto fn = c->fn;  // the call may schedule or cancel others
    fn();
  }
  std::erase_if(calls_,
                [](const std::unique_ptr<ScheduledCall>& c) { return c->cancelled || !c->owner; });
}

// ---------------------------------------------------------------- sequences

void Engine::StartSequence(Component& owner, const std::string& name, Sequence sequence) {
  if (!sequence.valid() || !owner.gameObject().activeInHierarchy() || owner.destroyPending_) return;
  auto seq = std::make_unique<RunningSequence>();
  seq->owner = Ref<Component>(&owner);
  seq->key = &owner;
  seq->name = name;
  // From here the engine owns the coroutine frame and must destroy it.
  seq->handle = sequence.Release();
  seq->handle.promise().wait = SequenceWait{};
  // Stays valid although the body may start other sequences and make sequences_ reallocate, as
  // each entry is allocated on its own.
  RunningSequence* raw = seq.get();
  sequences_.push_back(std::move(seq));
  Resume(*raw);
}

void Engine::StopSequences(const Component& owner, const std::string* name) {
  for (auto& s : sequences_) {
    if (s->stopped || s->key != &owner || (name && s->name != *name)) continue;
    s->stopped = true;
    // A coroutine frame must not be destroyed while its body is executing. A sequence that stops
    // itself is only marked, and Resume destroys it once it suspends.
    if (!s->running && s->handle) {
      s->handle.destroy();
      s->handle = {};
    }
  }
}

bool Engine::HasSequence(const Component& owner, const std::string& name) const {
  for (auto& s : sequences_)
    if (!s->stopped && s->key == &owner && s->name == name && s->handle && !s->handle.done())
      return true;
  return false;
}

void Engine::Resume(RunningSequence& seq) {
  seq.running = true;
  for (;;) {
    // Resume the innermost sequence that the chain is waiting on.
    Sequence::Handle parent{};
    // The walk starts from the outermost frame each time, because the last round may have added or
    // removed a child.
    Sequence::Handle h = seq.handle;
    while (h.promise().child) {
      parent = h;
      h = h.promise().child;
    }
    h.resume();
    // Stopped by its own body; the frame is freed below.
    if (seq.stopped) break;
    if (h.done()) {
      if (!parent) break;  // the whole sequence has finished
      // The finished child is freed and its parent resumed in the same step. If A waits for B and
      // B for C, the end of C can carry on through B into A without a frame between.
      parent.promise().child.destroy();
      parent.promise().child = {};
      parent.promise().wait = SequenceWait{};
      continue;  // the parent goes on at once
    }
    if (h.promise().wait.kind == SequenceWait::Kind::Child) continue;  // a new child starts now
    break;
  }
  seq.running = false;
  // Freed only after the loop, when no body of the chain is executing.
  if ((seq.stopped || seq.handle.done()) && seq.handle) {
    seq.handle.destroy();
    seq.handle = {};
    seq.stopped = true;
  }
}

bool Engine::Due(const SequenceWait& wait, bool endOfFrame) const {
  using K = SequenceWait::Kind;
  if (endOfFrame) return wait.kind == K::EndOfFrame;
  switch (wait.kind) {
    case K::None:
      return true;
    case K::NextFrame:
      // The frame test keeps a wait from ending in the step that began it: one set in frame 10
      // ends in frame 11 at the earliest, and so does a timed wait of zero length.
      return frame_ > wait.frame;
    case K::GameTime:
      return frame_ > wait.frame && time_ + kEpsilon >= wait.until;
    case K::RealTime:
      return frame_ > wait.frame && unscaledTime_ + kEpsilon >= wait.until;
    case K::Until:
      // A wait without a predicate never comes due.
      return wait.predicate && wait.predicate();
    case K::EndOfFrame:
    case K::Child:
      return false;
  }
  return false;
}

void Engine::RunSequences(bool endOfFrame) {
  // Sequences started during this pass are left out; StartSequence has already run them to their
  // first wait.
  std::size_t n = sequences_.size();
  for (std::size_t i = 0; i < n && i < sequences_.size(); ++i) {
    RunningSequence* s = sequences_[i].get();
    if (s->stopped || s->running || !s->handle) continue;
    // The owner is gone, so its sequence is freed without being resumed.
    if (!s->owner) {
      s->stopped = true;
      s->handle.destroy();
      s->handle = {};
      continue;
    }
    // The innermost child holds the wait that decides for the whole chain.
    Sequence::Handle h = s->handle;
    while (h.promise().child) h = h.promise().child;
    if (Due(h.promise().wait, endOfFrame)) Resume(*s);
  }
  std::erase_if(sequences_, [](const std::unique_ptr<RunningSequence>& s) {
    return !s->running && (s->stopped || !s->handle);
  });
}

// ---------------------------------------------------------------- destruction

void Engine::FlushDestroys() {
  // Repeats until both queues are empty, because OnDisable and OnDestroy may queue more.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& c : comps)
      if (Component* p = c.get()) DestroyComponentNow(*p);
    std::vector<Ref<GameObject>> objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& o : objects)
      if (GameObject* p = o.get()) DestroyNow(*p);
  }
}

void Engine::DestroyComponentNow(Component& c) {
  StopSequences(c, nullptr);
  CancelCalls(c, nullptr);
  // A component that was never woken gets neither OnDisable nor OnDestroy.
  if (c.awoken_ && c.isActiveAndEnabled()) c.OnDisable();
  if (c.awoken_) c.OnDestroy();
  ForgetBehaviour(c);
  c.MarkDead();
  auto& list = c.gameObject().components_;
  // This frees c, so nothing may touch it afterwards.
  std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Engine::DestroyNow(GameObject& object) {
  // Grows while it is walked, which lists each parent before its children; the reverse walk at the
  // end can then free children first.
  std::vector<GameObject*> subtree{&object};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (GameObject* child : subtree[i]->transform_.children_) subtree.push_back(child);
  for (GameObject* o : subtree) o->destroyPending_ = true;
  // Hooks, marking and freeing are separate passes, so every hook can still reach the other
  // objects of the subtree.
  for (GameObject* o : subtree)
    for (auto& c : o->components_)
      if (c->awoken_ && c->isActiveAndEnabled()) c->OnDisable();
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      StopSequences(*c, nullptr);
      CancelCalls(*c, nullptr);
      if (c->awoken_) c->OnDestroy();
    }
  }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      ForgetBehaviour(*c);
      c->MarkDead();
    }
    o->MarkDead();
  }
  // Detach the root from its parent, then free the subtree, children first.
  Scene& scene = object.scene();
  if (GameObject* parent = object.transform_.parent_) {
    std::erase(parent->transform_.children_, &object);
    object.transform_.parent_ = nullptr;
  } else {
    std::erase(scene.roots_, &object);
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) scene.Remove(**it);
}

void Engine::TearDown(Scene& scene) {
  // Hooks may make new objects while the scene goes; they go in the next round.
  while (!scene.objects_.empty()) {
    // A list of its own, because hooks may add objects to the scene while it is walked.
    std::vector<GameObject*> all;
    all.reserve(scene.objects_.size());
    for (auto& o : scene.objects_) all.push_back(o.get());
    for (GameObject* o : all) o->destroyPending_ = true;
    for (GameObject* o : all)
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.awoken_ && c.isActiveAndEnabled()) c.OnDisable();
      }
    for (GameObject* o : all)
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        StopSequences(c, nullptr);
        CancelCalls(c, nullptr);
        if (c.awoken_) c.OnDestroy();
      }
    for (GameObject* o : all) {
      for (auto& c : o->components_) {
        ForgetBehaviour(*c);
        c->MarkDead();
      }
      o->MarkDead();
    }
    std::vector<std::unique_ptr<GameObject>> doomed;
    std::vector<std::unique_ptr<GameObject>> kept;
    // Objects made by hooks in this round were never marked dead; they are kept and torn down in
    // the next one.
    for (auto& o : scene.objects_) (o->alive() ? kept : doomed).push_back(std::move(o));
    scene.objects_ = std::move(kept);
    std::erase_if(scene.roots_, [](GameObject* o) { return !o->alive(); });
    for (auto& o : scene.objects_) {
      std::erase_if(o->transform_.children_, [](GameObject* c) { return !c->alive(); });
      // A kept object whose parent is going becomes a root, so that it does not point to freed
      // memory.
      if (o->transform_.parent_ && !o->transform_.parent_->alive()) {
        o->transform_.parent_ = nullptr;
        o->transform_.Touch();  // its world placement is now its own
        scene.roots_.push_back(o.get());
      }
    }
    // Freed last, once the scene's lists and the kept objects no longer refer to them.
    doomed.clear();
  }
}

}  // namespace engine
