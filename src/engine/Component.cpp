// Component conveniences that forward to the engine's scheduler and sequence runner.
#include "engine/Component.h"

#include "engine/Engine.h"

namespace engine {

// Forwards a component's enabling, timed calls and sequences to the current engine, which holds
// the queues; the component keeps no record of its own. Calls and sequences are matched by
// component and name, so two components may use one name without disturbing each other. A null
// name passed to the engine stands for all names of this component.
Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  // An unchanged value stops here, so OnEnable and OnDisable are not repeated. The flag is stored
  // first because the engine reads it to choose the hook.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine::Get().OnComponentEnabledChanged(*this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn,
                       TimeKind clock) {
  Engine::Get().ScheduleCall(*this, name, delay, 0, false, clock, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float period,
                                std::function<void()> fn, TimeKind clock) {
  Engine::Get().ScheduleCall(*this, name, delay, period, true, clock, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) { Engine::Get().CancelCalls(*this, &name); }
void Component::CancelInvoke() { Engine::Get().CancelCalls(*this, nullptr); }
bool Component::IsInvoking(const std::string& name) const {
  return Engine::Get().HasCall(*this, name);
}

void Component::StartSequence(const std::string& name, Sequence sequence) {
  Engine::Get().StartSequence(*this, name, std::move(sequence));
}
void Component::StopSequence(const std::string& name) {
  Engine::Get().StopSequences(*this, &name);
}
void Component::StopAllSequences() { Engine::Get().StopSequences(*this, nullptr); }
bool Component::IsSequenceRunning(const std::string& name) const {
  return Engine::Get().HasSequence(*this, name);
}

}  // namespace engine
