// The tutorial panel's last-page and praise controls.
#include "content/TutorialPanel.h"

#include "app/SaveManager.h"
#include "engine/Engine.h"
#include "hero/Player.h"
#include "run/GameManager.h"

namespace quillavo {

void TutorialPanel::Awake() {
  engine::Operations& ops = engine::Engine::Get().operations();
  engine::Ref<TutorialPanel> self(this);
  ops.Register("TutorialPanel.Finish", lifetime(), [self](const engine::OperationCall&) {
    if (TutorialPanel* p = self.get()) p->Finish();
  });
  ops.Register("TutorialPanel.Close", lifetime(), [self](const engine::OperationCall&) {
    if (TutorialPanel* p = self.get()) p->Close();
  });
}

void TutorialPanel::Finish() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  gm->EndOfTutorial();
  // Ready for a praise: the panel comes back with its message on the praise card.
  for (const auto& page : pages)
    if (engine::GameObject* p = page.get()) p->SetActive(false);
  if (engine::Text* words = message.get()) words->gameObject().SetActive(true);
  if (engine::GameObject* card = praise.get()) card->SetActive(true);
  SaveManager* save = SaveManager::instance.get();
  if (save && !save->moveTuto) gm->MoveTutorial();
}

void TutorialPanel::Close() {
  if (Player* hero = Player::instance.get()) hero->AudioPlay(Player::AudioNum::GetItem);
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
  SaveManager* save = SaveManager::instance.get();
  GameManager* gm = GameManager::instance.get();
  if (gm && save && !save->tutoArrow) gm->ArrowTutorial();
}

void TutorialPanel::KeepClear(bool open) {
  for (const auto& canvas : behind)
    if (engine::Canvas* c = canvas.get(); c && c->enabled() == open) c->SetEnabled(!open);
  if (open) {
    for (const auto& hint : hints) {
      engine::GameObject* h = hint.get();
      if (!h || !h->activeSelf()) continue;
      h->SetActive(false);
      putAway_.push_back(hint);
    }
    return;
  }
  for (const auto& hint : putAway_)
    if (engine::GameObject* h = hint.get()) h->SetActive(true);
  putAway_.clear();
}

void TutorialPanel::Update() {
  engine::GameObject* shown = panel.get();
  const bool open = shown && shown->activeInHierarchy();
  KeepClear(open);
  if (!open) return;
  // Opening the tutorial shows its message with the first page; the praise steps show the
  // panel alone, which would bring back the page last seen without the message.
  engine::Text* words = message.get();
  if (words && !words->gameObject().activeSelf()) {
    for (const auto& page : pages)
      if (engine::GameObject* p = page.get()) p->SetActive(false);
    words->gameObject().SetActive(true);
  }
  bool onAPage = false;
  for (const auto& page : pages)
    if (engine::GameObject* p = page.get(); p && p->activeSelf()) onAPage = true;
  if (engine::GameObject* card = praise.get(); card && card->activeSelf() == onAPage)
    card->SetActive(!onAPage);
}

}  // namespace quillavo
