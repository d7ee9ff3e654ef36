// GameManager: the draw-mode switch, which spends a pen to let the player draw lines.
#include "run/GameManager.h"

#include "app/Texts.h"
#include "hero/Player.h"
#include "run/GameManagerScene.h"

namespace quillavo {

using namespace run_scene;

void GameManager::DrawMode() {
  if (Shown(drawModeOn)) {
    SetShown(drawModeOn, false);
    return;
  }
  Player* hero = Player::instance.get();
  if (!hero) return;
  if (hero->pen <= 0) {
    PlayEffect(EffectClips::Waring);
    hero->DescChange(Texts::TwoForm("draw.needPen"));
    return;
  }
  PlayEffect(EffectClips::DrawMode);
  SetShown(drawModeOn, true);
  hero->pen -= 1;
  hero->RefreshPenText();
}

}  // namespace quillavo
