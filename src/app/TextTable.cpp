// Reading the language files and looking a text up with its fallbacks.
#include "app/TextTable.h"

#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"

namespace quillavo {

namespace {

// The member of a language file that names its font rather than a text.
constexpr std::string_view kFontMember = "font";
// Where a key a language lacks is looked for next.
constexpr const char* kFallbacks[] = {"en", "ko"};

}  // namespace

// Answers from languages_ when the code was asked for before, otherwise reads and parses the file
// once. The reference stays good while other languages load, because a std::map does not move its
// entries.
const TextTable::Texts& TextTable::Load(const std::string& code) {
  auto found = languages_.find(code);
  if (found != languages_.end()) return found->second;
  // The entry is made before the file is read, so a file that is absent or does not hold an object
  // leaves an empty entry, and later lookups do not try the reader again.
  Texts& texts = languages_[code];
  std::optional<std::string> file = reader_ ? reader_("texts/" + code + ".json") : std::nullopt;
  if (!file) return texts;
  const nlohmann::json all = engine::ParseWithinDepth(*file);
  if (!all.is_object()) return texts;
  for (const auto& [key, value] : all.items()) {
    if (!value.is_string()) continue;
    // The font name stays out of byKey, so Has and Keys do not report it as a text.
    if (key == kFontMember)
      texts.font = value.get<std::string>();
    else
      texts.byKey.emplace(key, value.get<std::string>());
  }
  return texts;
}

const std::string* TextTable::Find(const std::string& code, std::string_view key) {
  const Texts& texts = Load(code);
  auto found = texts.byKey.find(key);
  return found == texts.byKey.end() ? nullptr : &found->second;
}

const std::string& TextTable::Get(const std::string& code, std::string_view key) {
  if (const std::string* text = Find(code, key)) return *text;
  // For a key "ja" lacks, the order is ja, en, ko; a fallback's file is read only when a lookup
  // first gets this far.
  for (const char* fallback : kFallbacks)
    if (const std::string* text = Find(fallback, key)) return *text;
  // A set's emplace gives back the element already there for a repeated key, so the returned
  // reference is to a lasting copy and not to the caller's view.
  return *missing_.emplace(key).first;
}

bool TextTable::Has(const std::string& code, std::string_view key) {
  return Find(code, key) != nullptr;
}

const std::string& TextTable::Font(const std::string& code) {
  return Load(code).font;
}

std::vector<std::string> TextTable::Keys(const std::string& code) {
  std::vector<std::string> keys;
  for (const auto& [key, text] : Load(code).byKey) keys.push_back(key);
  return keys;
}

std::string FillPlaceholders(std::string_view pattern,
                             std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Only a single digit between braces counts, so "{10}" is copied as it stands. The length test
    // comes before the look at i + 2, which keeps a "{" near the end within bounds.
    const bool place = pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
                       pattern[i + 1] >= '0' && pattern[i + 1] <= '9';
    const std::size_t index = place ? static_cast<std::size_t>(pattern[i + 1] - '0') : 0;
    if (place && index < values.size()) {
      out += *(values.begin() + index);
      // Two here and one from the loop step over all of "{0}". The inserted value is not scanned
      // again, so braces inside it stay.
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace quillavo
