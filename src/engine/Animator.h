// Animator: plays an AnimatorController's states on the sprite of the SpriteRenderer on the
// same object (or of its Image when there is no SpriteRenderer), driven by trigger, bool, int
// and float parameters, and calls named event handlers at the frames the controller marks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimatorController.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {

class Image;
class SpriteRenderer;

class Animator : public Component {
 public:
  Animator() = default;
  // Reads animations/<controllerName>.json at Awake. A missing or bad file leaves the animator
  // without a controller: it changes no sprite and ignores every call.
  explicit Animator(std::string controllerName);
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Multiplies the time that passes; 0 holds the current frame.
  float speed = 1;
  // Game time (follows the time scale) by default.
  TimeKind clock = TimeKind::Game;
  // Without it, hiding the object (or disabling the animator) rewinds to the default state
  // with the parameters' defaults when it is shown again.
  bool keepStateOnDisable = false;

  // Replaces the controller and starts over from its default state and parameter defaults.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Parameters by name. A name the controller does not declare, or of another type, is
  // ignored (and reads as false / 0). GetBool also tells whether a trigger is set.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;

  // Starts a state from its first frame at once; an unknown name is ignored.
  void Play(const std::string& stateName);
  // The state playing, empty without a controller.
  const std::string& currentState() const;
  // The frame shown (index into the state's frames), -1 when it has none.
  int currentFrame() const;
  // How many times the state's length has played (a looping state goes past 1).
  float normalizedTime() const;

  // The call made when a state reaches a frame with an event of this name; an empty function
  // removes it.
  void SetEventHandler(const std::string& name, std::function<void()> handler);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  struct Value {
    bool b = false;
    int i = 0;
    float f = 0;
  };
  using Type = AnimatorController::ParameterType;

  Value* Find(const std::string& name, Type type);
  const Value* Find(const std::string& name, Type type) const;
  void Rewind();
  void Enter(int state);
  long long FramesPlayed() const;
  void FireEvents();
  const AnimatorController::Transition* NextTransition() const;
  bool Holds(const AnimatorController::Condition& condition) const;
  void FindTarget();
  void ApplySprite();
  std::shared_ptr<const Sprite> SpriteFor(int state, int frame);

  std::string controllerName_;
  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;  // by the controller's parameter index
  std::vector<std::vector<std::shared_ptr<const Sprite>>> sprites_;  // per state, on first use
  int state_ = -1;
  double stateTime_ = 0;
  long long firedUpTo_ = -1;   // frames played whose events have been called
  std::uint64_t entries_ = 0;  // counts state entries, so a handler's Play is noticed
  std::map<std::string, std::function<void()>> handlers_;
  Ref<SpriteRenderer> renderer_;
  Ref<Image> image_;
  bool targetSought_ = false;
  bool rewindOnEnable_ = false;
};

}  // namespace engine
