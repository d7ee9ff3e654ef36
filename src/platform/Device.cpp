// Device language from SDL's preferred locales, then the POSIX locale variables.
#include "platform/Device.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace platform {

std::string Device::LanguageOfLocale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // A digit or other non-letter before the first separator rejects the whole text. The cast
    // keeps negative char values out of isalpha.
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Two- or three-letter ISO 639 codes; "C" and "POSIX" name no language.
  if (code.size() < 2 || code.size() > 3 || code == "posix") return {};
  return code;
}

std::string Device::SystemLanguage() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string found;
    // SDL ends the list with an entry whose language is null. The result is a copy, so it outlives
    // the SDL_free below.
    for (SDL_Locale* l = locales; l->language; ++l) {
      found = LanguageOfLocale(l->language);
      if (!found.empty()) break;
    }
    SDL_free(locales);
    if (!found.empty()) return found;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, and one that names no language passes the turn on:
    // LC_ALL=C with LANG=fr_FR.UTF-8 gives "fr".
    if (!value || !*value) continue;
    std::string found = LanguageOfLocale(value);
    if (!found.empty()) return found;
  }
  return {};
}

std::string Device::Language() const {
  if (override_) return *override_;
  std::string system = SystemLanguage();
  return system.empty() ? "en" : system;
}

void Device::SetLanguageOverride(const std::string& code) {
  std::string normal = LanguageOfLocale(code);
  // A code that does not parse leaves the earlier override in force.
  if (normal.empty()) return;
  override_ = normal;
}

}  // namespace platform
