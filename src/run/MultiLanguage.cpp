// Chooses a scene text's form by the start-up language.
#include "run/MultiLanguage.h"

#include "app/SaveManager.h"
#include "engine/Font.h"
#include "run/GameManager.h"

namespace quillavo {

// Finds the text component on its own object in Awake, which must run before Start, as Apply does
// nothing without it. Apply then picks words and font from the saved language.
void MultiLanguage::Awake() {
  text = gameObject().GetComponent<engine::Text>();
}

void MultiLanguage::Start() {
  Apply();
}

void MultiLanguage::Apply() {
  SaveManager* save = SaveManager::instance.get();
  engine::Text* t = text.get();
  if (!save || !t) return;
  if (save->language == SaveManager::Language::Korea) {
    if (!save->korFont.empty()) t->font = save->korFont;
    t->text = kor;
  } else if (save->language == SaveManager::Language::Japan && !jpn.empty()) {
    // If the font fails to load, the text keeps its present one but still shows the Japanese
    // words.
    if (engine::Font::Load(GameManager::kJapaneseFont)) t->font = GameManager::kJapaneseFont;
    t->text = jpn;
  } else {
    if (!save->engFont.empty()) t->font = save->engFont;
    t->text = eng;
  }
}

}  // namespace quillavo
