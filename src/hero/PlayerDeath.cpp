// Player: the hero's death and the offer panel that follows it.
#include "hero/Player.h"

#include "app/SaveManager.h"
#include "board/MapManager.h"
#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Tweens.h"
#include "hero/GameOver.h"
#include "presentation/ObjectPooler.h"
#include "presentation/MultiLanguage.h"

namespace quillavo {

namespace {

constexpr float kOfferSeconds = 1.0f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// death

void Player::Death() {
  if (SaveManager* save = SaveManager::instance.get(); save && !save->tutorial) {
    save->moveTuto = false;
    save->tutoArrow = false;
    save->Save();
  }
  // The run's earnings so far (the fish picked up since the last save) are kept.
  if (SaveManager* save = SaveManager::instance.get()) save->SaveAtEndOfFrame();
  HeroRun& game = Run();
  game.SetHeroAlive(false);
  if (gameover) {
    gameover->gameObject().SetActive(true);
    gameover->Gameover();
  }
  AudioPlay(AudioNum::Die);
  if (engine::Animator* a = ani.get()) {
    a->SetInteger("Move", 0);
    a->SetTrigger("die");
  }
  game.ResetAfterDeath();
  CancelInvoke(kDelayAfterDeathCall);
  Invoke(kDelayAfterDeathCall, kOfferSeconds, [this] { DelayAfterDeath(); });
  if (MapManager* map = MapManager::instance.get()) {
    for (const auto* panel : {&map->GhostDesc, &map->BombManDesc, &map->DieDesc})
      if (*panel) (*panel)->SetActive(false);
  }
}

void Player::DelayAfterDeath() {
  if (ObjectPooler::instance) ObjectPooler::instance->DisableAll();
  if (!askAd) return;
  askAd->SetActive(true);
  // The panel is shared with the found piece: a death brings its own words.
  // Its words follow the start-up language like the rest of the card.
  if (engine::Text* caption = askAdText.get()) {
    auto* words = caption->gameObject().GetComponent<MultiLanguage>();
    if (!words) words = &caption->gameObject().AddComponent<MultiLanguage>();
    words->key = "offer.fainted";
    words->Apply();
  }
  if (auto* dim = askAd->GetComponent<engine::Image>()) engine::Tweens::Fade(*dim, 0.8f, 0.25f);
  if (askAd->transform().childCount() == 0) return;
  engine::Transform& card = askAd->transform().GetChild(0);
  // The card slides in from where the scene left it; a second showing starts from there again
  // rather than sliding further off.
  if (!cardRest_) cardRest_ = CardPose{card.localPosition(), card.localEulerAngles()};
  card.SetLocalPosition(cardRest_->position);
  card.SetLocalEulerAngles(cardRest_->euler);
  engine::Tweens::MoveLocal(card, cardRest_->position + engine::Vector3{1000, 700, 0}, 0.5f);
  engine::Tweens::Rotate(card, {0, 0, 0}, 0.5f);
}

}  // namespace quillavo
