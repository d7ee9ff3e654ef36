// The game's text table and its language in force.
#include "app/Texts.h"

#include <memory>

#include "app/SaveManager.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/Text.h"

namespace quillavo::Texts {

namespace {

// An empty root stands for no engine yet; Table compares it like any other root.
std::string AssetRoot() {
  return engine::Engine::Exists() ? engine::Engine::Get().assets().root() : std::string();
}

}  // namespace

TextTable& Table() {
  static std::string root;
  static std::unique_ptr<TextTable> table;
  const std::string now = AssetRoot();
  // The test for no table is needed on the first call, when an empty root would equal the still
  // empty static one. A change of root destroys the old table, with its loaded languages and
  // missing keys, so references got from Get or Table before the change must not be used after it.
  if (!table || now != root) {
    root = now;
    // The reader holds its own copy of the folder. While that is empty it reads nothing and keys
    // show as themselves; once the engine has a root, the next call builds a new table.
    table = std::make_unique<TextTable>([folder = now](const std::string& path) {
      return folder.empty() ? std::nullopt : engine::Assets::ReadFile(folder + "/" + path);
    });
  }
  return *table;
}

Language Current() {
  const SaveManager* save = SaveManager::instance.get();
  return save ? save->language : Language::English;
}

const std::string& Get(std::string_view key) {
  return Get(key, Current());
}

const std::string& Get(std::string_view key, Language language) {
  return Table().Get(LanguageCode(language), key);
}

const std::string& TwoForm(std::string_view key) {
  return TwoForm(key, Current());
}

const std::string& TwoForm(std::string_view key, Language language) {
  // The form is chosen first and the table's own fallbacks still apply after it.
  return Get(key, KoreanOrEnglish(language));
}

std::string Format(std::string_view key, Language language,
                   std::initializer_list<std::string_view> values) {
  return FillPlaceholders(Get(key, language), values);
}

std::string Format(std::string_view key, std::initializer_list<std::string_view> values) {
  return Format(key, Current(), values);
}

std::string FontOf(Language language) {
  const SaveManager* save = SaveManager::instance.get();
  // Korean and English return before the table is asked, so a font named in their files has no
  // effect here.
  if (language == Language::Korean) return save ? save->korFont : std::string();
  if (language == Language::English) return save ? save->engFont : std::string();
  const std::string& font = Table().Font(LanguageCode(language));
  return !font.empty() && engine::Font::Load(font) ? font : std::string();
}

void Show(engine::Text& text, std::string_view key, Language language) {
  text.text = Get(key, language);
  const std::string font = FontOf(language);
  // With no font to set, the text keeps the one it has, which may be from a language shown on it
  // earlier.
  if (!font.empty()) text.font = font;
}

}  // namespace quillavo::Texts
