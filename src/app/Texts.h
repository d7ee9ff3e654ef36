// The one lookup of the texts the player sees: the game's text table (assets/texts/) in the
// language in force, and the font each language's texts are set in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "app/Language.h"
#include "app/TextTable.h"

namespace engine {
class Text;
}

namespace quillavo::Texts {

// The table read through the engine's asset folder (read again when the folder changes).
TextTable& Table();

// The start-up language (SaveManager::language); English before the save service exists.
Language Current();

// The text of `key` in `language`, the start-up language when left out.
const std::string& Get(std::string_view key);
const std::string& Get(std::string_view key, Language language);
// A text the game shows in only a Korean and an English form: the Korean one in Korean, the
// English one in every other language (the start-up language when left out).
const std::string& TwoForm(std::string_view key);
const std::string& TwoForm(std::string_view key, Language language);
// The text of `key` with "{0}", "{1}", ... filled by `values`.
std::string Format(std::string_view key, Language language,
                   std::initializer_list<std::string_view> values);
std::string Format(std::string_view key, std::initializer_list<std::string_view> values);

// The font a language's texts are set in: the save service's korFont and engFont as the
// scene named them for Korean and English, the font its file names for any other language
// (when that font loads); empty keeps the text's own font.
std::string FontOf(Language language);

// Shows the text of `key` in `language` on `text`, in that language's font.
void Show(engine::Text& text, std::string_view key, Language language);

}  // namespace quillavo::Texts
