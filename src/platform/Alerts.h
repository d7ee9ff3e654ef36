// Native alert dialogs. Every alert is recorded so that the headless driver and tests can take
// them; in the window build it is also shown in a system message box.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct Alert {
  std::string title;
  std::string message;
  bool operator==(const Alert&) const = default;
};

class Alerts {
 public:
  // `native`: also show each alert in a system message box (which waits for the player).
  explicit Alerts(bool native = false) : native_(native) {}

  void Show(const std::string& title, const std::string& message);

  const std::vector<Alert>& shown() const { return shown_; }
  // The alerts shown since the last call, oldest first.
  std::vector<Alert> Take();

 private:
  bool native_;
  std::vector<Alert> shown_;
};

}  // namespace platform
