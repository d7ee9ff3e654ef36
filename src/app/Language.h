// The languages the game speaks, numbered as the save record and the run controller count
// them, and the code of each one's text file in assets/texts/.
#pragma once

namespace quillavo {

enum class Language : int { Korean = 0, English = 1, Japanese = 2 };

// "ko", "en" or "ja": the device language code that selects the language, and the name of its
// text file.
constexpr const char* LanguageCode(Language language) {
  switch (language) {
    case Language::Korean:
      return "ko";
    case Language::Japanese:
      return "ja";
    case Language::English:
      break;
  }
  return "en";
}

// The form of a text the game gives only a Korean and an English form: the Korean one in
// Korean, the English one in every other language.
constexpr Language KoreanOrEnglish(Language language) {
  return language == Language::Korean ? Language::Korean : Language::English;
}

}  // namespace quillavo
