// StorePage: SDL_OpenURL in the window build, a record in every build.
#include "platform/StorePage.h"

#include <SDL.h>

#include <utility>

namespace platform {

bool StorePage::Open(const std::string& link) {
  if (link.empty()) return false;
  opened_.push_back(link);
  if (!native_) return true;
  return SDL_OpenURL(link.c_str()) == 0;
}

std::vector<std::string> StorePage::Take() {
  return std::exchange(opened_, {});
}

}  // namespace platform
