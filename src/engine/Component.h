// The base of every behaviour, with its lifecycle hooks, scheduled calls and sequences.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {

class Collider2D;

// Which clock a wait or a scheduled call counts: game time follows the time scale, real time
// does not.
enum class TimeKind { Game, Real };

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is shown.
  bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

  // Lifecycle hooks, called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The default does nothing; a component that keeps it is left out of the update list.
  virtual void Update() { keepsDefaultUpdate_ = true; }
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnDestroy() {}
  // The application was sent to the background or minimised (true), or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  // The application is about to end: the window closed, or the session is over.
  virtual void OnApplicationQuit() {}
  // The active scene `from` is about to be torn down for `to` (never at the first load).
  virtual void OnSceneChange(const std::string& /*from*/, const std::string& /*to*/) {}

  // Scheduled calls by name. Calls of one name accumulate; cancelling a name cancels them all.
  void Invoke(const std::string& name, float delay, std::function<void()> fn,
              TimeKind clock = TimeKind::Game);
  void InvokeRepeating(const std::string& name, float delay, float period, std::function<void()> fn,
                       TimeKind clock = TimeKind::Game);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Sequences by name; starting one on a hidden object does nothing. The body runs at once up
  // to its first wait.
  void StartSequence(const std::string& name, Sequence sequence);
  void StopSequence(const std::string& name);
  void StopAllSequences();
  bool IsSequenceRunning(const std::string& name) const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  bool keepsDefaultUpdate_ = false;  // its Update is the default one: never called again
  bool updateListed_ = false;        // in the engine's list of components to update
  std::size_t slot_ = static_cast<std::size_t>(-1);  // index in the engine's creation order
};

}  // namespace engine
