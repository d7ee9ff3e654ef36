// Settings sources, checks, help text and the redaction of secrets.
#include "platform/Settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"

namespace platform {

namespace {

// A text of exactly this size is still accepted; one byte more is refused.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// Letter case is ignored. No value means the text is not a switch at all, which callers must tell
// apart from false.
std::optional<bool> ParseBool(const std::string& v) {
  std::string s;
  for (char c : v) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
  if (s == "0" || s == "false" || s == "no" || s == "off") return false;
  return std::nullopt;
}

// Takes plain decimal digits, with no sign or space. The largest 64-bit value,
// 18446744073709551615, has 20 digits, so anything longer is refused, even if padded with zeros.
std::optional<std::uint64_t> ParseSeed(const std::string& v) {
  if (v.empty() || v.size() > 20) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, because unsigned arithmetic would wrap silently. With n =
    // 1844674407370955161 the limit for digit 5 is that same number, so it passes; for digit 6 the
    // limit is one less, so it is refused.
    if (n > (UINT64_MAX - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

// "k=v&k2=v2" with every value hidden; a part without "=" is hidden whole.
std::string RedactPairs(const std::string& part) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = part.find('&', start);
    std::string pair =
        part.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::size_t eq = pair.find('=');
    // Names stay readable and values go: "auth=abc&x" becomes "auth=***&***". An empty part, as in
    // "a=1&&b=2", stays empty.
    if (!pair.empty()) out += eq == std::string::npos ? "***" : pair.substr(0, eq + 1) + "***";
    if (end == std::string::npos) break;
    out += '&';
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string Redacted(const std::string& value) {
  std::string rest = value;
  // A user name or password before the host.
  std::size_t scheme = rest.find("://");
  if (scheme != std::string::npos) {
    std::size_t authorityStart = scheme + 3;
    std::size_t authorityEnd = rest.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos) authorityEnd = rest.size();
    // The last "@" before the path ends the login, so a password that itself holds "@" is hidden
    // whole: "u:p@q@h" becomes "***@h".
    std::size_t at = rest.rfind('@', authorityEnd);
    if (at != std::string::npos && at >= authorityStart)
      rest = rest.substr(0, authorityStart) + "***" + rest.substr(at);
  }
  // The fragment is cut off before the query is looked for, because a "?" after "#" belongs to the
  // fragment.
  std::size_t hash = rest.find('#');
  std::string beforeHash = rest.substr(0, hash);
  std::size_t query = beforeHash.find('?');
  std::string out = beforeHash.substr(0, query);
  if (query != std::string::npos) out += "?" + RedactPairs(beforeHash.substr(query + 1));
  if (hash != std::string::npos) out += "#" + RedactPairs(rest.substr(hash + 1));
  return out;
}

const std::vector<SettingInfo>& Settings::Known() {
  // Each row is key, meaning, default and whether it is a switch. An empty default means the
  // setting is unset until a source gives it. The row order is the order of the help text and of
  // Describe. A key that accepts just certain values also needs its rule in Check.
  static const std::vector<SettingInfo> known = {
      {"rankingEndpoint",
       "address of the ranking database's REST endpoint, before /.json (may carry ?auth=...)",
       "http://127.0.0.1:8960", false},
      {"storageBucket",
       "address of the storage bucket that receives pictures of the room (may carry ?auth=...)",
       "http://127.0.0.1:8960/storage", false},
      {"storeLink", "link to the game's page in the app store",
       "market://details?id=com.quillavo.game", false},
      {"savePath", "file of the save database (default: save.db in the preferences folder)", "",
       false},
      {"picturesPath",
       "folder where pictures of the room are saved to be shared (default: the user's pictures "
       "folder)",
       "", false},
      {"seed", "seed of the game's two random streams, rules and looks (a whole number)", "",
       false},
      {"language", "language used in place of the device language: ko, en or ja", "", false},
      {"assets", "folder of the game's data files", "", false},
      {"caFile", "file of certificate authorities used for HTTPS (default: the system's)", "",
       false},
      {"adverts", "rewarded adverts: builtin (a short built-in clip) or off (never ready)",
       "builtin", false},
      {"headless", "run without a window", "false", true},
      {"scene", "scene to open after start-up: Home or MineSweeper (default: Home)", "", false},
      {"record",
       "file to record the run into as it is played (the last run is always kept as "
       "last-run.jsonl in the preferences folder)",
       "", false},
      {"replay", "file of a recorded run to play back in the window instead of playing", "", false},
  };
  return known;
}

const SettingInfo* Settings::Find(const std::string& key) {
  // Keys match exactly, letter case included. The pointer stays valid for the whole run, since the
  // table is static.
  for (const SettingInfo& info : Known())
    if (info.key == key) return &info;
  return nullptr;
}

std::string Settings::EnvironmentName(const std::string& key) {
  std::string name = "QUILLAVO_";
  // An underscore goes before each capital except a leading one: "savePath" gives
  // QUILLAVO_SAVE_PATH.
  for (std::size_t i = 0; i < key.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(key[i]);
    if (std::isupper(c) && i > 0) name += '_';
    name += static_cast<char>(std::toupper(c));
  }
  return name;
}

std::string Settings::DefaultFilePath(const Getenv& getenv) {
  // A variable that is set but empty counts as missing. With neither variable the path is empty,
  // which ReadFile takes as no file.
  const char* xdg = getenv ? getenv("XDG_CONFIG_HOME") : nullptr;
  if (xdg && *xdg) return std::string(xdg) + "/quillavo/settings.json";
  const char* home = getenv ? getenv("HOME") : nullptr;
  if (home && *home) return std::string(home) + "/.config/quillavo/settings.json";
  return {};
}

std::string Settings::HelpText() {
  std::ostringstream out;
  out << "Usage: quillavo [--name=value | --name value]...\n"
         "Settings are read from $XDG_CONFIG_HOME/quillavo/settings.json (else\n"
         "~/.config/quillavo/settings.json), then from the environment, then from the command\n"
         "line; later ones win.\n\n";
  for (const SettingInfo& info : Known()) {
    std::string option = "--" + info.key;
    std::string env = EnvironmentName(info.key);
    // Pads the columns to 18 and 28 characters, with at least one space when a name fills its
    // column: "--rankingEndpoint" has 17 characters and gets one space, "--picturesPath" has 14
    // and gets four.
    out << "  " << option << std::string(option.size() < 18 ? 18 - option.size() : 1, ' ') << env
        << std::string(env.size() < 28 ? 28 - env.size() : 1, ' ') << info.meaning;
    if (!info.defaultValue.empty()) out << " (default: " << info.defaultValue << ")";
    out << "\n";
  }
  out << "  --help            show this text\n";
  return out.str();
}

// Returns the problem as text, or nothing when the value is good. The text starts with the key, so
// a caller can put "--" or a source name before it. Keys without a rule here accept any text, the
// empty one included.
std::optional<std::string> Settings::Check(const SettingInfo& info, const std::string& value) {
  if (info.flag && !ParseBool(value))
    return info.key + " must be true or false, not \"" + Redacted(value) + "\"";
  if (info.key == "seed" && !ParseSeed(value))
    return "seed must be a whole number, not \"" + Redacted(value) + "\"";
  if (info.key == "language" && value != "ko" && value != "en" && value != "ja")
    return "language must be ko, en or ja, not \"" + Redacted(value) + "\"";
  if (info.key == "adverts" && value != "builtin" && value != "off")
    return "adverts must be builtin or off, not \"" + Redacted(value) + "\"";
  return std::nullopt;
}

bool Settings::Set(const std::string& key, const std::string& value) {
  const SettingInfo* info = Find(key);
  // A refused value leaves the one held before in place.
  if (!info || Check(*info, value)) return false;
  values_[key] = value;
  return true;
}

std::optional<std::string> Settings::Get(const std::string& key) const {
  auto it = values_.find(key);
  // A stored value wins even when it is empty, so the default cannot show through it; an empty
  // default is reported as no value.
  if (it != values_.end()) return it->second;
  const SettingInfo* info = Find(key);
  if (info && !info->defaultValue.empty()) return info->defaultValue;
  return std::nullopt;
}

std::string Settings::GetOr(const std::string& key, const std::string& fallback) const {
  return Get(key).value_or(fallback);
}

std::optional<std::uint64_t> Settings::seed() const {
  auto v = Get("seed");
  // Empty when no seed was given, so the caller can tell that from a seed of 0.
  return v ? ParseSeed(*v) : std::nullopt;
}

bool Settings::headless() const {
  auto v = Get("headless");
  return v && ParseBool(*v).value_or(false);
}

std::vector<std::string> Settings::ReadFile(const std::string& path) {
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};  // no file: nothing to read
  std::string text;
  char buffer[4096];
  // The last, short block makes read() fail yet still leaves its bytes, so gcount() is asked too.
  // A file of 5000 bytes comes as 4096, then 904, then nothing, which ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes)
      return {"settings file " + path + " is larger than 1 MiB; ignored"};
  }
  return ReadFileText(text, path);
}

std::vector<std::string> Settings::ReadFileText(const std::string& text,
                                                const std::string& source) {
  // Checked here as well, because this can be called with text that did not come through ReadFile.
  if (text.size() > kMaxFileBytes)
    return {"settings file " + source + " is larger than 1 MiB; ignored"};
  const nlohmann::json doc = engine::ParseWithinDepth(text);
  if (doc.is_discarded() || !doc.is_object())
    return {"settings file " + source + " is not a JSON object of settings; ignored"};
  std::vector<std::string> problems;
  // Each entry is judged alone: a bad one is reported and skipped, and the rest still count.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const SettingInfo* info = Find(it.key());
    if (!info) {
      problems.push_back("settings file " + source + ": unknown setting \"" + it.key() + "\"");
      continue;
    }
    // Values become text so that Check and the getters treat every source alike. Unsigned numbers
    // are tested first because is_number_integer() is true for them too, and a seed above the
    // signed 64-bit range would not survive the signed branch.
    std::string value;
    if (it->is_string())
      value = it->get<std::string>();
    else if (it->is_boolean())
      value = it->get<bool>() ? "true" : "false";
    else if (it->is_number_unsigned())
      value = std::to_string(it->get<std::uint64_t>());
    else if (it->is_number_integer())
      value = std::to_string(it->get<std::int64_t>());
    else {
      // Reached by null, lists, objects and numbers with a fraction.
      problems.push_back("settings file " + source + ": " + info->key +
                         " must be a text, a number or true/false");
      continue;
    }
    if (auto problem = Check(*info, value)) {
      problems.push_back("settings file " + source + ": " + *problem);
      continue;
    }
    values_[info->key] = value;
  }
  return problems;
}

std::vector<std::string> Settings::ReadEnvironment(const Getenv& getenv) {
  std::vector<std::string> problems;
  if (!getenv) return problems;
  // Goes through the known settings rather than the environment, so a misspelt variable is not
  // reported.
  for (const SettingInfo& info : Known()) {
    std::string name = EnvironmentName(info.key);
    const char* value = getenv(name.c_str());
    // A variable that is set but empty does count as given: an empty seed is reported, while an
    // empty savePath replaces the file's value.
    if (!value) continue;
    if (auto problem = Check(info, value)) {
      problems.push_back(name + ": " + *problem);
      continue;
    }
    values_[info.key] = value;
  }
  return problems;
}

std::vector<std::string> Settings::ReadCommandLine(const std::vector<std::string>& args) {
  std::vector<std::string> problems;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Reading goes on, so the other arguments are still applied and checked.
      helpRequested_ = true;
      continue;
    }
    // A bare "--" and words with a single dash are refused as well. A stray word may be an address
    // with a login or key in it, hence the redaction.
    if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
      problems.push_back("unexpected argument \"" + Redacted(arg) + "\"");
      continue;
    }
    std::string key = arg.substr(2);
    std::optional<std::string> value;
    // Splits at the first "=", so a value may hold more of them, as "?auth=..." does.
    // "--savePath=" gives an empty value, which is not the same as a missing one.
    std::size_t eq = key.find('=');
    if (eq != std::string::npos) {
      value = key.substr(eq + 1);
      key = key.substr(0, eq);
    }
    const SettingInfo* info = Find(key);
    if (!info) {
      problems.push_back("unknown setting --" + key + " (see --help)");
      continue;
    }
    if (!value) {
      // A next word that starts with "--" is taken as another option; such a value has to be
      // written with "=". "--seed -3" does take "-3", which Check then refuses.
      bool nextIsValue = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
      if (info->flag) {
        // A switch takes the next word only when it reads as true or false.
        if (nextIsValue && ParseBool(args[i + 1]))
          value = args[++i];
        else
          value = "true";
      } else if (nextIsValue) {
        // Moves the loop past the word, so it is not read again as an argument.
        value = args[++i];
      } else {
        problems.push_back("--" + key + " needs a value");
        continue;
      }
    }
    if (auto problem = Check(*info, *value)) {
      problems.push_back("--" + *problem);
      continue;
    }
    // A repeated option overwrites the earlier one, so the last good value stands.
    values_[info->key] = *value;
  }
  return problems;
}

std::vector<std::string> Settings::ReadAll(int argc, const char* const* argv) {
  Getenv env = [](const char* name) -> const char* { return std::getenv(name); };
  // The order sets the priority: each source writes over values_, so the command line beats the
  // environment, which beats the file. A bad value in a later source leaves the earlier one
  // standing.
  std::vector<std::string> problems = ReadFile(DefaultFilePath(env));
  for (auto& p : ReadEnvironment(env)) problems.push_back(std::move(p));
  std::vector<std::string> args;
  // Starts at 1 to skip the program's name.
  for (int i = 1; i < argc; ++i)
    if (argv[i]) args.emplace_back(argv[i]);
  for (auto& p : ReadCommandLine(args)) problems.push_back(std::move(p));
  return problems;
}

std::string Settings::Describe() const {
  std::ostringstream out;
  for (const SettingInfo& info : Known()) {
    // Shows the value in force, defaults included, with its secrets hidden because the text is
    // meant to be read.
    auto value = Get(info.key);
    out << info.key << " = " << (value ? Redacted(*value) : std::string("(unset)")) << "\n";
  }
  return out.str();
}

}  // namespace platform
