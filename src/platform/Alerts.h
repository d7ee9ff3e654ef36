// Native alert dialogs: a title, a message and one button. The game draws the alert in front
// as a modal panel (a system message box would stop the frame loop); alerts that arrive while
// one is shown wait in a queue. Every alert is also kept in the list of those shown, for the
// headless driver and tests.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace platform {

struct Alert {
  std::string title;
  std::string message;
  std::string button = "OK";
  bool operator==(const Alert&) const = default;
};

class Alerts {
 public:
  void Show(const std::string& title, const std::string& message,
            const std::string& button = "OK");

  // The alert on screen, or null; the others wait behind it.
  const Alert* front() const { return queue_.empty() ? nullptr : &queue_.front(); }
  std::size_t waiting() const { return queue_.size(); }
  // The button of the alert on screen: it goes, and the next one shows.
  void Dismiss();

  // Every alert shown since start-up, oldest first.
  const std::vector<Alert>& shown() const { return shown_; }

 private:
  std::deque<Alert> queue_;
  std::vector<Alert> shown_;
};

}  // namespace platform
