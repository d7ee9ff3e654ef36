// The application's settings, read from the settings file, then QUILLAVO_* environment
// variables, then the command line (later sources win), and the help text that lists them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A value with any secret in it hidden: the query values of a link ("?auth=..." becomes
// "?auth=***") and a user name or password before its host. Use it for everything printed.
std::string Redacted(const std::string& value);

struct SettingInfo {
  std::string key;           // "rankingEndpoint": the file key and the --option
  std::string meaning;       // one line for --help
  std::string defaultValue;  // empty: unset unless given
  bool flag = false;         // a switch: "--headless" alone means true
};

class Settings {
 public:
  // Reads a variable of the environment; null when it is not set.
  using Getenv = std::function<const char*(const char*)>;

  Settings() = default;

  // Every setting, in the order --help lists them.
  static const std::vector<SettingInfo>& Known();
  // "rankingEndpoint" -> "QUILLAVO_RANKING_ENDPOINT".
  static std::string EnvironmentName(const std::string& key);
  // $XDG_CONFIG_HOME/quillavo/settings.json, else ~/.config/quillavo/settings.json; empty when
  // neither variable is set.
  static std::string DefaultFilePath(const Getenv& getenv);
  static std::string HelpText();

  // Each reader returns the problems it met, one line each; a bad source or a bad value is
  // reported and skipped, never fatal. A missing file is no problem.
  std::vector<std::string> ReadFile(const std::string& path);
  std::vector<std::string> ReadFileText(const std::string& text, const std::string& source);
  std::vector<std::string> ReadEnvironment(const Getenv& getenv);
  // The arguments after the program name: --key=value, --key value, --flag, --help.
  std::vector<std::string> ReadCommandLine(const std::vector<std::string>& args);
  // All three in order, from the real file and environment.
  std::vector<std::string> ReadAll(int argc, const char* const* argv);

  bool helpRequested() const { return helpRequested_; }

  // The value given, else the default; nothing for an unknown or unset key.
  std::optional<std::string> Get(const std::string& key) const;
  std::string GetOr(const std::string& key, const std::string& fallback) const;
  // False (and nothing changes) for an unknown key or a value the key does not accept.
  bool Set(const std::string& key, const std::string& value);

  std::string rankingEndpoint() const { return GetOr("rankingEndpoint", ""); }
  std::string storageBucket() const { return GetOr("storageBucket", ""); }
  std::string storeLink() const { return GetOr("storeLink", ""); }
  std::string savePath() const { return GetOr("savePath", ""); }
  std::string picturesPath() const { return GetOr("picturesPath", ""); }
  std::string caFile() const { return GetOr("caFile", ""); }
  std::string assets() const { return GetOr("assets", ""); }
  // "builtin" or "off".
  std::string adverts() const { return GetOr("adverts", "builtin"); }
  std::optional<std::uint64_t> seed() const;
  // "ko", "en" or "ja" when the device language is overridden.
  std::optional<std::string> language() const { return Get("language"); }
  bool headless() const;
  // The scene to open after start-up, when one is given.
  std::optional<std::string> scene() const { return Get("scene"); }
  // The file to record the run into, and the recorded run to play back, when given.
  std::string record() const { return GetOr("record", ""); }
  std::string replay() const { return GetOr("replay", ""); }

  // Every setting with its value, secrets hidden: for diagnostics.
  std::string Describe() const;

 private:
  // An error line when `value` does not suit `key`.
  static std::optional<std::string> Check(const SettingInfo& info, const std::string& value);
  static const SettingInfo* Find(const std::string& key);

  std::map<std::string, std::string> values_;
  bool helpRequested_ = false;
};

}  // namespace platform
