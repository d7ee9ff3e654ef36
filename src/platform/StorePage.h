// The game's page in the app store: opened in the system's handler in the window build,
// recorded always so that the headless driver and tests can see it.
#pragma once

#include <string>
#include <vector>

namespace platform {

class StorePage {
 public:
  // `native`: hand each link to the system (a browser or the store application).
  explicit StorePage(bool native = false) : native_(native) {}

  // False when the link is empty or the system could not open it.
  bool Open(const std::string& link);

  const std::vector<std::string>& opened() const { return opened_; }
  std::vector<std::string> Take();

 private:
  bool native_;
  std::vector<std::string> opened_;
};

}  // namespace platform
