// GameManager: the level flow (the cover between boards, the next level, a stage begun again)
// and the wake of a new board's enemies.
#include "run/GameManager.h"

#include "engine/Engine.h"
#include "hero/Player.h"
#include "presentation/HideCanvas.h"
#include "run/GameManagerScene.h"

namespace quillavo {

using namespace run_scene;

void GameManager::ShowCover() {
  if (HideCanvas* cover = hidecanvas.get()) {
    cover->gameObject().SetActive(true);
    cover->StartHide();
  }
}

void GameManager::GoNextLevel() {
  level += 1;
  ShowCover();
}

void GameManager::ReStage() {
  SetShown(setting, false);
  engine::Time::SetTimeScale(1);
  ShowCover();
}

void GameManager::ShowNextLevel() {
  stageClear = false;
  // The new layout is in place: a walk on the one before ends here.
  EndWalk();
  if (Player* hero = Player::instance.get()) {
    hero->InitPlayer();
    hero->RefreshPriceText();  // the prices have just drifted with the new map
  }
  if (HideCanvas* cover = hidecanvas.get()) cover->StartShow();
  PlaceBonusRoom();
  // The level's enemies have been placed with the board: wake them, one per frame.
  StopSequence(kEnemyTurn);
  StartSequence(kEnemyTurn, WakeEnemiesNextFrame());
}

engine::Sequence GameManager::WakeEnemiesNextFrame() {
  co_await engine::NextFrame{};
  co_await EnemyTurn();
}

}  // namespace quillavo
