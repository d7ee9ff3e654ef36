// AnimatorController: the states, parameters and transitions an Animator plays, read from a
// JSON file (assets/animations/<name>.json) or built in code.
//
// File format (every key but "states" may be left out):
// {
//   "parameters": [
//     {"name": "dig",   "type": "trigger"},
//     {"name": "alive", "type": "bool",  "default": true},
//     {"name": "Move",  "type": "int",   "default": 0},
//     {"name": "dirX",  "type": "float", "default": 0.5}
//   ],
//   "defaultState": "Idle",                 // else the first state
//   "states": [
//     {"name": "Idle", "frames": ["cat_idle_0", "cat_idle_1"], "fps": 8, "loop": true},
//     {"name": "Die",  "frames": ["cat_die_0", "cat_die_1", "cat_die_2"], "fps": 10,
//      "loop": false, "events": [{"frame": 2, "name": "DelayAfterDeath"}]}
//   ],
//   "transitions": [
//     {"from": "Idle", "to": "Dig", "conditions": [{"parameter": "dig"}]},
//     {"from": "Dig",  "to": "Idle", "exitTime": 1},
//     {"from": "Idle", "to": "Walk",
//      "conditions": [{"parameter": "Move", "mode": "greater", "value": 0}]},
//     {"from": "*",    "to": "Die",  "conditions": [{"parameter": "die"}],
//      "canTransitionToSelf": false}
//   ]
// }
// - A state shows its frames (sprite names) at "fps" frames per second (default 12); a looping
//   state (the default) starts over after its last frame, another one holds its last frame.
// - An event calls the animator's handler of that name each time the state shows that frame
//   (0-based); names without a handler are ignored.
// - Condition modes: "if" (the default: a trigger is set, or a bool is true), "ifNot" (a bool is
//   false), and for int and float parameters "greater", "less", "equals", "notEquals" against
//   "value". All conditions of a transition must hold.
// - "exitTime" (a number, 1 when given as true) also requires the source state to have played
//   that many times its length; a looping state counts its loops (1.5 is half-way through the
//   second pass).
// - "from": "*" is a transition from any state. It does not fire into the state that is
//   playing unless "canTransitionToSelf" is true.
// - Each update the transitions are checked in file order, those from the current state
//   first, then those from any state; the first that holds fires and resets the triggers its
//   conditions used.
// A file that is not valid JSON, or that names an unknown state, parameter, type or mode, is
// rejected whole.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController {
 public:
  static constexpr const char* kAnyState = "*";

  enum class ParameterType { Trigger, Bool, Int, Float };
  enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    float defaultValue = 0;  // bool: nonzero is true; int: rounded
  };
  struct Event {
    int frame = 0;
    std::string name;
  };
  struct State {
    std::string name;
    std::vector<std::string> frames;
    float fps = 12;
    bool loop = true;
    std::vector<Event> events;
    State& AddEvent(int frame, std::string name);
  };
  struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float value = 0;
  };
  struct Transition {
    std::string from;  // "*": any state
    std::string to;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
    bool canTransitionToSelf = false;

    bool fromAnyState() const { return from == kAnyState; }
    Transition& When(std::string parameter, ConditionMode mode = ConditionMode::If,
                     float value = 0);
    Transition& ExitTime(float normalizedTime = 1);
    Transition& ToSelf(bool allowed = true);
  };

  // Building in code. References returned stay valid until the next Add of the same kind.
  // The first state added is the default one until SetDefaultState names another.
  AnimatorController& AddParameter(std::string name, ParameterType type, float defaultValue = 0);
  State& AddState(std::string name, std::vector<std::string> frames, float fps = 12,
                  bool loop = true);
  Transition& AddTransition(std::string from, std::string to);
  Transition& AddAnyStateTransition(std::string to);
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

  // Reading. Parse gives nothing (and a reason in `error`) for a text that breaks the format.
  static std::optional<AnimatorController> Parse(std::string_view json,
                                                 std::string* error = nullptr);
  // Reads animations/<name>.json from the engine's assets; null when missing or bad.
  static std::shared_ptr<const AnimatorController> Load(const std::string& name,
                                                        std::string* error = nullptr);

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  // Index of the default state, -1 when there are no states.
  int defaultState() const;
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

 private:
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::string defaultState_;
};

}  // namespace engine
