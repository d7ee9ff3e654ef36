// The device's language as a two-letter code ("ko", "en", "ja", "fr", ...), with an override
// for the headless driver and the "language" setting.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Device {
 public:
  // The override if one is set, else the system's preferred locale, else LC_ALL,
  // LC_MESSAGES or LANG; "en" when nothing says.
  std::string Language() const;
  // The language reported by the system alone, ignoring any override; empty when unknown.
  static std::string SystemLanguage();

  void SetLanguageOverride(const std::string& code);
  void ClearLanguageOverride() { override_.reset(); }
  const std::optional<std::string>& languageOverride() const { return override_; }

  // "ko_KR.UTF-8", "ja-JP", "EN" -> "ko", "ja", "en"; "C", "POSIX" and junk -> "".
  static std::string LanguageOfLocale(const std::string& locale);

 private:
  std::optional<std::string> override_;
};

}  // namespace platform
