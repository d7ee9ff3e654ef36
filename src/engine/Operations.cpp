// Registry of bound operations.
#include "engine/Operations.h"

namespace engine {

void Operations::Register(const std::string& name, const std::shared_ptr<bool>& owner,
                          OperationFn fn) {
  // The empty text makes a plain operation always count as Done.
  RegisterChecked(name, owner, [fn = std::move(fn)](const OperationCall& call) {
    fn(call);
    return std::string();
  });
}

void Operations::RegisterChecked(const std::string& name, const std::shared_ptr<bool>& owner,
                                 CheckedOperationFn fn) {
  auto& list = entries_[name];
  // Dead registrations are dropped only here, and only for this name. The flag is read as well as
  // the weak pointer, since another holder can keep a false flag allocated.
  std::erase_if(list, [](const Entry& e) {
    auto life = e.owner.lock();
    return !life || !*life;
  });
  list.push_back({owner, std::move(fn)});
}

// Searches from the newest back, so an older registration answers again once the newer owners are
// dead. The pointer leads into the list, and registering under the same name may invalidate it.
const Operations::Entry* Operations::Live(const std::string& name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  for (auto e = it->second.rbegin(); e != it->second.rend(); ++e) {
    auto life = e->owner.lock();
    if (life && *life) return &*e;
  }
  return nullptr;
}

// A refused call still returns true, and its reason is dropped.
bool Operations::Call(const std::string& name, const OperationCall& call) {
  std::string refusal;
  return Call(name, call, refusal) != CallOutcome::NoSuchOperation;
}

// When no operation is found, `refusal` keeps whatever the caller had in it.
CallOutcome Operations::Call(const std::string& name, const OperationCall& call,
                             std::string& refusal) {
  const Entry* entry = Live(name);
  if (!entry) return CallOutcome::NoSuchOperation;
  CheckedOperationFn fn = entry->fn;  // the call may register more operations
  refusal = fn(call);
  return refusal.empty() ? CallOutcome::Done : CallOutcome::Refused;
}

bool Operations::Has(const std::string& name) const { return Live(name) != nullptr; }

// Names come in the map's sorted order.
std::vector<std::string> Operations::Names() const {
  std::vector<std::string> names;
  for (auto& [name, list] : entries_)
    if (Live(name)) names.push_back(name);
  return names;
}

}  // namespace engine
