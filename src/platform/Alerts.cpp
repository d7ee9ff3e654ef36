// Alerts: recorded always, shown with SDL's message box in the window build.
#include "platform/Alerts.h"

#include <SDL.h>

#include <utility>

namespace platform {

void Alerts::Show(const std::string& title, const std::string& message) {
  shown_.push_back({title, message});
  if (native_)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr);
}

std::vector<Alert> Alerts::Take() {
  return std::exchange(shown_, {});
}

}  // namespace platform
