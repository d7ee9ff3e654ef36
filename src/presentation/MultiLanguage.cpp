// Shows a scene text's key in the start-up language.
#include "presentation/MultiLanguage.h"

#include "app/SaveManager.h"
#include "app/Texts.h"

namespace quillavo {

void MultiLanguage::Awake() {
  text = gameObject().GetComponent<engine::Text>();
}

void MultiLanguage::Start() {
  Apply();
}

void MultiLanguage::Apply() {
  engine::Text* t = text.get();
  if (!SaveManager::instance || !t) return;
  const Language language = Texts::Current();
  Texts::Show(*t, key, twoForm ? KoreanOrEnglish(language) : language);
}

}  // namespace quillavo
