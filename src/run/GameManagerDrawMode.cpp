// GameManager: the draw-mode switch, which spends a pen to let the player draw lines.
#include "run/GameManager.h"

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
    hero->DescChange(KoreanStartUp() ? "펜이 부족합니다." : "Need more pen");
    return;
  }
  PlayEffect(EffectClips::DrawMode);
  SetShown(drawModeOn, true);
  hero->pen -= 1;
  hero->RefreshPenText();
}

}  // namespace quillavo
