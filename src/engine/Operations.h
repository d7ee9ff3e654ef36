// Bound operations: what a control's press calls, registered by name ("GameManager.Dig") so
// that the headless driver and tests press them the way a finger would.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct OperationCall {
  int index = 0;               // the n-th control bound to the same operation
  nlohmann::json args;         // extra arguments, null when none
};

using OperationFn = std::function<void(const OperationCall&)>;
// An operation that may refuse what it is asked: it answers why, or an empty text when done.
using CheckedOperationFn = std::function<std::string(const OperationCall&)>;

// What a call by name came to.
enum class CallOutcome { Done, NoSuchOperation, Refused };

class Operations {
 public:
  // The operation lives while `owner` lives (the lifetime flag of its component).
  void Register(const std::string& name, const std::shared_ptr<bool>& owner, OperationFn fn);
  void RegisterChecked(const std::string& name, const std::shared_ptr<bool>& owner,
                       CheckedOperationFn fn);
  // Calls the newest living registration of `name`. False when there is none.
  bool Call(const std::string& name, const OperationCall& call = {});
  // The same, telling a refusal apart: `refusal` then says why.
  CallOutcome Call(const std::string& name, const OperationCall& call, std::string& refusal);
  bool Has(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    std::weak_ptr<bool> owner;
    CheckedOperationFn fn;
  };
  const Entry* Live(const std::string& name) const;
  std::map<std::string, std::vector<Entry>> entries_;
};

}  // namespace engine
