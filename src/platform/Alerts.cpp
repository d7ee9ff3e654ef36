// Alerts: the queue of alerts waiting for their button, and the list of all those shown.
#include "platform/Alerts.h"

namespace platform {

void Alerts::Show(const std::string& title, const std::string& message,
                  const std::string& button) {
  Alert alert{title, message, button};
  shown_.push_back(alert);
  queue_.push_back(std::move(alert));
}

void Alerts::Dismiss() {
  if (!queue_.empty()) queue_.pop_front();
}

}  // namespace platform
