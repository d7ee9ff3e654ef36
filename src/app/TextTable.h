// The texts the player sees, by key, for each language: one flat JSON object of key -> text a
// language (texts/<code>.json below the asset folder), read the first time the language is
// asked for. A file may name the font its texts are set in with the member "font". A key a
// language lacks falls back to English, then to Korean; a key no language has shows as
// itself and is remembered, so that tests make it loud.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillavo {

class TextTable {
 public:
  // The whole file at a path below the asset folder, or nothing when it cannot be read.
  using Reader = std::function<std::optional<std::string>(const std::string& relativePath)>;

  explicit TextTable(Reader reader) : reader_(std::move(reader)) {}

  // The text of `key` in the language of code `code` ("ko", "en", "ja", ...).
  const std::string& Get(const std::string& code, std::string_view key);
  // Whether the language's own file holds `key` (no fallback).
  bool Has(const std::string& code, std::string_view key);
  // The font resource the language's texts are set in; empty when its file names none.
  const std::string& Font(const std::string& code);
  // The text keys of the language's file, sorted; empty when there is no such file.
  std::vector<std::string> Keys(const std::string& code);
  // Keys asked for that no language has.
  const std::set<std::string, std::less<>>& missing() const { return missing_; }

 private:
  struct Texts {
    std::map<std::string, std::string, std::less<>> byKey;
    std::string font;
  };
  const Texts& Load(const std::string& code);
  const std::string* Find(const std::string& code, std::string_view key);

  Reader reader_;
  std::map<std::string, Texts> languages_;
  std::set<std::string, std::less<>> missing_;
};

// `pattern` with each "{0}", "{1}", ... replaced by the value of that place; a place with no
// value stays as written.
std::string FillPlaceholders(std::string_view pattern,
                             std::initializer_list<std::string_view> values);

}  // namespace quillavo
