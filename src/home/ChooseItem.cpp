// ChooseItem: starting a run for one piece.
#include "home/ChooseItem.h"

#include "app/AudioManager.h"
#include "app/SaveManager.h"
#include "engine/Engine.h"
#include "engine/Tweens.h"

namespace quillavo {

// Starts a run by storing the button's level and sibling index in the SaveManager, saving, and
// loading the dungeon once the curtain has dropped. An active curtain also serves as the lock that
// ignores further choices.
int ChooseItem::index() const {
  return transform().parent() ? transform().GetSiblingIndex() : 0;
}

void ChooseItem::GoToStage() {
  SaveManager* save = SaveManager::instance.get();
  engine::Image* curtain = fadeImg.get();
  // The curtain is already falling for another choice.
  if (!save || (curtain && curtain->gameObject().activeSelf())) return;
  save->level = level;
  save->findItemNumber = index();
  if (AudioManager* audio = AudioManager::instance.get()) {
    audio->PlayEffect(EffectClips::DrawMode);
    audio->StopSound();
  }
  // Saved before the curtain moves, so the choice is stored by the time the scene changes.
  save->Save();

  auto load = [] {
    // Looked up afresh, since this may run half a second after the press.
    if (SaveManager* s = SaveManager::instance.get()) s->LoadScene("MineSweeper");
  };
  if (!curtain) {
    load();
    return;
  }
  curtain->gameObject().SetActive(true);
  engine::Tweens::MoveLocal(curtain->transform(), {0, -800, 0}, 0.5f)
      .SetRelative()
      .SetEase(engine::Ease::InOutBounce)
      .OnComplete(load);
}

}  // namespace quillavo
