// AnimatorController: building in code, and reading the JSON format described in the header.
#include "engine/AnimatorController.h"

#include <cmath>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/JsonDepth.h"

namespace engine {

namespace {

using nlohmann::json;
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

// Builds controllers from chained calls in code or from JSON text. Load fetches the text from the
// asset folder and hands it to Parse, which limits size and nesting before it builds a document.
// Parse then reads parameters, states, the default state and transitions in that order, because
// the later parts name the earlier ones and are checked against them. One Reader serves the whole
// parse and records why it stopped; the first failure gives up the controller. The building calls
// store names as given, and the Find methods turn them into indexes.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// The format itself needs five levels: the root object, the transitions list, a transition, its
// conditions list and a condition. Unknown keys are not refused, and the rest of the limit leaves
// room for values nested in them.
constexpr int kMaxDepth = 16;

std::optional<Type> TypeNamed(const std::string& s) {
  if (s == "trigger") return Type::Trigger;
  if (s == "bool") return Type::Bool;
  if (s == "int") return Type::Int;
  if (s == "float") return Type::Float;
  return std::nullopt;
}

std::optional<Mode> ModeNamed(const std::string& s) {
  if (s == "if") return Mode::If;
  if (s == "ifNot") return Mode::IfNot;
  if (s == "greater") return Mode::Greater;
  if (s == "less") return Mode::Less;
  if (s == "equals") return Mode::Equals;
  if (s == "notEquals") return Mode::NotEquals;
  return std::nullopt;
}

// Decides which modes a parameter type accepts, so that a condition cannot ask for a meaningless
// test. A trigger takes only "if"; "greater" on a bool or "if" on an int makes Parse reject the
// file.
bool ModeFits(Mode mode, Type type) {
  switch (type) {
    case Type::Trigger:
      return mode == Mode::If;
    case Type::Bool:
      return mode == Mode::If || mode == Mode::IfNot;
    case Type::Int:
    case Type::Float:
      return mode != Mode::If && mode != Mode::IfNot;
  }
  return false;
}

// Reads the JSON without exceptions: every accessor checks the kind first.
class Reader {
 public:
  // The string is borrowed and must outlive the Reader; null means that the caller wants no
  // reason.
  explicit Reader(std::string* error) : error_(error) {}

  // Returns false so that an accessor can record the reason and report failure in one expression.
  bool Fail(const std::string& why) {
    if (error_) *error_ = why;
    return false;
  }

  // A string member; `required` fails when it is missing.
  bool String(const json& obj, const char* key, std::string& out, bool required,
              const std::string& where) {
    // An absent optional key leaves `out` untouched, so the value the caller put there beforehand
    // acts as the default.
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(where + ": missing \"" + key + "\"") : true;
    if (!it->is_string()) return Fail(where + ": \"" + key + "\" is not a string");
    out = it->get<std::string>();
    return true;
  }
  // Absent keys keep the caller's default. Booleans are accepted as 1 and 0, which is how
  // "default": true on a bool parameter becomes the float 1.
  bool Number(const json& obj, const char* key, float& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (it->is_boolean()) {
      out = it->get<bool>() ? 1.0f : 0.0f;
      return true;
    }
    if (!it->is_number()) return Fail(where + ": \"" + key + "\" is not a number");
    out = it->get<float>();
    // Tested after the conversion, because a number such as 1e300 is finite as a double but
    // becomes infinite as a float.
    if (!std::isfinite(out)) return Fail(where + ": \"" + key + "\" is not finite");
    return true;
  }
  // Stricter than Number: 0 and 1 are refused here.
  bool Bool(const json& obj, const char* key, bool& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return Fail(where + ": \"" + key + "\" is not true or false");
    out = it->get<bool>();
    return true;
  }
  // An array member (absent reads as empty).
  const json* Array(const json& obj, const char* key, bool& ok, const std::string& where) {
    // Null comes back both for an absent list and for a value of another kind, and only `ok` tells
    // them apart. It is cleared and never set again, so callers must test it after the block that
    // uses the list. The pointer refers into the parsed document and is valid only while that
    // lives.
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_array()) ok = Fail(where + ": \"" + key + "\" is not a list");
    return it->is_array() ? &*it : nullptr;
  }

 private:
  std::string* error_;
};

}  // namespace

// ---------------------------------------------------------------- building

AnimatorController::State& AnimatorController::State::AddEvent(int frame, std::string name) {
  events.push_back({frame, std::move(name)});
  return *this;
}

AnimatorController::Transition& AnimatorController::Transition::When(std::string parameter,
                                                                     ConditionMode mode,
                                                                     float value) {
  conditions.push_back({std::move(parameter), mode, value});
  return *this;
}

// Fills the optional, so an exit time of 0 is still a set one and differs from leaving it out.
AnimatorController::Transition& AnimatorController::Transition::ExitTime(float normalizedTime) {
  exitTime = normalizedTime;
  return *this;
}

AnimatorController::Transition& AnimatorController::Transition::ToSelf(bool allowed) {
  canTransitionToSelf = allowed;
  return *this;
}

AnimatorController& AnimatorController::AddParameter(std::string name, ParameterType type,
                                                     float defaultValue) {
  parameters_.push_back({std::move(name), type, defaultValue});
  return *this;
}

AnimatorController::State& AnimatorController::AddState(std::string name,
                                                        std::vector<std::string> frames, float fps,
                                                        bool loop) {
  State s;
  s.name = std::move(name);
  s.frames = std::move(frames);
  s.fps = fps;
  s.loop = loop;
  states_.push_back(std::move(s));
  return states_.back();
}

// The names are kept as text and not looked up, so a transition may be added before the states it
// joins.
AnimatorController::Transition& AnimatorController::AddTransition(std::string from,
                                                                  std::string to) {
  Transition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

// Goes into the same list as the other transitions; only the "*" in `from` marks it.
AnimatorController::Transition& AnimatorController::AddAnyStateTransition(std::string to) {
  return AddTransition(kAnyState, std::move(to));
}

// Falls back to the first state when no default is named or the name is not found. With states
// Idle and Walk, "Walk" gives 1, while "Run" gives 0. Parse refuses such an unknown name, so the
// second case arises only for controllers built in code.
int AnimatorController::defaultState() const {
  if (states_.empty()) return -1;
  int named = defaultState_.empty() ? -1 : FindState(defaultState_);
  return named >= 0 ? named : 0;
}

// Gives the first match, so of two states with one name only the earlier can be found. Parse uses
// the -1 both to detect unknown names and to make sure a new name is not taken.
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- reading

std::optional<AnimatorController> AnimatorController::Parse(std::string_view text,
                                                            std::string* error) {
  Reader r(error);
  // Pairs a recorded reason with an empty result. Where a Reader accessor has failed, the reason
  // is already stored and the code returns nullopt directly.
  auto fail = [&](const std::string& why) -> std::optional<AnimatorController> {
    r.Fail(why);
    return std::nullopt;
  };
  // Exactly 1048576 bytes still pass; the size is checked first so that a larger text is not even
  // scanned for nesting.
  if (text.size() > kMaxFileBytes) return fail("file too large");
  // Measured on the text, before the parser builds anything to recurse over.
  if (!NestsWithin(text, kMaxDepth)) return fail("nested too deeply");
  json root = ParseWithinDepth(text, kMaxDepth);
  // A failed parse shows up as a discarded value, not as an exception.
  if (root.is_discarded()) return fail("not valid JSON");
  if (!root.is_object()) return fail("the top level is not an object");

  AnimatorController c;
  bool ok = true;

  if (const json* list = r.Array(root, "parameters", ok, "parameters")) {
    for (const json& p : *list) {
      // Counts the entries accepted so far. That equals the 0-based position in the list, since
      // the first bad entry ends the parse.
      std::string where = "parameter " + std::to_string(c.parameters_.size());
      if (!p.is_object()) return fail(where + " is not an object");
      Parameter param;
      std::string type;
      if (!r.String(p, "name", param.name, true, where) ||
          !r.String(p, "type", type, true, where) ||
          !r.Number(p, "default", param.defaultValue, where))
        return std::nullopt;
      if (param.name.empty()) return fail(where + ": empty name");
      auto t = TypeNamed(type);
      if (!t) return fail(where + ": unknown type \"" + type + "\"");
      // Must come before the push_back, or the parameter would find itself.
      if (c.FindParameter(param.name) >= 0) return fail("parameter \"" + param.name + "\" twice");
      param.type = *t;
      c.parameters_.push_back(std::move(param));
    }
  }
  if (!ok) return std::nullopt;

  if (const json* list = r.Array(root, "states", ok, "states")) {
    for (const json& s : *list) {
      std::string where = "state " + std::to_string(c.states_.size());
      if (!s.is_object()) return fail(where + " is not an object");
      State state;
      if (!r.String(s, "name", state.name, true, where) || !r.Number(s, "fps", state.fps, where) ||
          !r.Bool(s, "loop", state.loop, where))
        return std::nullopt;
      where = "state \"" + state.name + "\"";
      // A state called "*" could not be told from the any-state marker in a transition's "from".
      if (state.name.empty() || state.name == kAnyState) return fail(where + ": bad name");
      if (c.FindState(state.name) >= 0) return fail(where + " twice");
      // The negated comparison refuses NaN as well as 0 and negative rates. Fractions pass: 0.5
      // shows a frame for two seconds.
      if (!(state.fps > 0)) return fail(where + ": fps must be above 0");
      if (const json* frames = r.Array(s, "frames", ok, where)) {
        for (const json& f : *frames) {
          // Only the kind is checked; whether a sprite of that name exists is not looked up here.
          if (!f.is_string()) return fail(where + ": a frame is not a sprite name");
          state.frames.push_back(f.get<std::string>());
        }
      }
      if (const json* events = r.Array(s, "events", ok, where)) {
        for (const json& e : *events) {
          if (!e.is_object()) return fail(where + ": an event is not an object");
          auto frame = e.find("frame");
          // The order of the tests matters: the iterator is read only once the key is known to
          // exist, and converted only once it is an integer. A frame written as 2.0 is refused.
          if (frame == e.end() || !frame->is_number_integer() || frame->get<long long>() < 0)
            return fail(where + ": an event needs a frame number from 0");
          Event event;
          // Capped before narrowing so that the value fits an int: 5000000000 is stored as
          // 1048576. It is not compared with the number of frames in the state.
          event.frame = static_cast<int>(std::min<long long>(frame->get<long long>(), 1 << 20));
          if (!r.String(e, "name", event.name, true, where)) return std::nullopt;
          state.events.push_back(std::move(event));
        }
      }
      // Covers both lists above. A state without frames or events is accepted with empty lists.
      if (!ok) return std::nullopt;
      c.states_.push_back(std::move(state));
    }
  }
  if (!ok) return std::nullopt;

  // Read after the states so that the name can be looked up. Absent or empty, it leaves the choice
  // to defaultState().
  if (!r.String(root, "defaultState", c.defaultState_, false, "defaultState")) return std::nullopt;
  if (!c.defaultState_.empty() && c.FindState(c.defaultState_) < 0)
    return fail("defaultState names no state");

  if (const json* list = r.Array(root, "transitions", ok, "transitions")) {
    for (const json& t : *list) {
      std::string where = "transition " + std::to_string(c.transitions_.size());
      if (!t.is_object()) return fail(where + " is not an object");
      Transition tr;
      if (!r.String(t, "from", tr.from, true, where) || !r.String(t, "to", tr.to, true, where) ||
          !r.Bool(t, "canTransitionToSelf", tr.canTransitionToSelf, where))
        return std::nullopt;
      if (!tr.fromAnyState() && c.FindState(tr.from) < 0)
        return fail(where + ": no state \"" + tr.from + "\"");
      // No state can be named "*", so the any-state marker is refused as a target.
      if (c.FindState(tr.to) < 0) return fail(where + ": no state \"" + tr.to + "\"");
      if (auto exit = t.find("exitTime"); exit != t.end()) {
        if (exit->is_boolean()) {
          // false counts as leaving the key out, so the exit time stays unset.
          if (exit->get<bool>()) tr.exitTime = 1.0f;
        } else if (exit->is_number() && exit->get<float>() >= 0) {
          tr.exitTime = exit->get<float>();
        } else {
          return fail(where + ": exitTime must be a number from 0, or true");
        }
      }
      if (const json* conditions = r.Array(t, "conditions", ok, where)) {
        for (const json& k : *conditions) {
          if (!k.is_object()) return fail(where + ": a condition is not an object");
          Condition cond;
          // Preset for conditions without a mode. Since "if" does not fit numbers, a condition on
          // an int or float parameter has to give its mode.
          std::string mode = "if";
          if (!r.String(k, "parameter", cond.parameter, true, where) ||
              !r.String(k, "mode", mode, false, where) || !r.Number(k, "value", cond.value, where))
            return std::nullopt;
          // The index serves only to reach the parameter's type; the condition itself keeps the
          // name.
          int p = c.FindParameter(cond.parameter);
          if (p < 0) return fail(where + ": no parameter \"" + cond.parameter + "\"");
          auto m = ModeNamed(mode);
          if (!m) return fail(where + ": unknown mode \"" + mode + "\"");
          if (!ModeFits(*m, c.parameters_[p].type))
            return fail(where + ": mode \"" + mode + "\" does not fit \"" + cond.parameter + "\"");
          cond.mode = *m;
          tr.conditions.push_back(std::move(cond));
        }
      }
      if (!ok) return std::nullopt;
      c.transitions_.push_back(std::move(tr));
    }
  }
  if (!ok) return std::nullopt;
  return c;
}

// Returns null with a reason from one of two places: set here when the text cannot be read, or
// already written by Parse. A name containing ".." ends in the first case, because ReadText
// refuses it. The result is shared and const, so several animators can play one controller.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name,
                                                                   std::string* error) {
  auto text = Engine::Get().assets().ReadText("animations/" + name + ".json");
  if (!text) {
    if (error) *error = "animations/" + name + ".json cannot be read";
    return nullptr;
  }
  auto parsed = Parse(*text, error);
  if (!parsed) return nullptr;
  return std::make_shared<const AnimatorController>(std::move(*parsed));
}

}  // namespace engine
