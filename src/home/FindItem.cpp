// FindItem: reveals the found piece, takes it, offers the advert and returns home.
#include "home/FindItem.h"

#include "app/AdManager.h"
#include "app/SaveManager.h"
#include "app/Texts.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "hero/Player.h"
#include "presentation/ObjectPooler.h"
#include "run/GameManager.h"

namespace quillavo {

// Carries the found-piece panel from the reveal to the return home. Awake registers the button
// actions by name; each holds a reference to the panel and does nothing once that is empty.
// OnEnable fills the picture and caption from the save's findItemNumber, GetButton keeps the piece
// and opens the offer, FishDoubleAD asks for the advert, and GoToRoom closes the curtain and loads
// the home scene.
void FindItem::RegisterOperations(const std::shared_ptr<bool>& owner) {
  engine::Operations& ops = engine::Engine::Get().operations();
  engine::Ref<FindItem> self(this);
  auto bind = [&](const char* name, void (FindItem::*fn)()) {
    ops.Register(name, owner, [self, fn](const engine::OperationCall&) {
      if (FindItem* panel = self.get()) (panel->*fn)();
    });
  };
  bind("FindItem.GetButton", &FindItem::GetButton);
  bind("FindItem.FishDoubleAD", &FindItem::FishDoubleAD);
  bind("FindItem.GoToRoom", &FindItem::GoToRoom);
  bind("FindItem.FadeImg", &FindItem::FadeImg);
}

void FindItem::Awake() {
  RegisterOperations(lifetime());
}

// An empty string stands for any piece that cannot be named: no SaveManager, a negative or too
// large number, or an empty template.
std::string FindItem::Caption(int number) {
  SaveManager* save = SaveManager::instance.get();
  if (!save || number < 0) return {};
  // A Korean caption names the piece by the Korean table, any other by its template's name.
  const Language language = KoreanOrEnglish(Texts::Current());
  if (language == Language::Korean) {
    // The Korean names and the templates are separate lists, so each is checked against its own
    // length. With 5 names, number 4 is the last that gives a caption.
    if (number >= static_cast<int>(save->itemKoreaName.size())) return {};
    return Texts::Format("found.caption", language,
                         {save->itemKoreaName[static_cast<std::size_t>(number)]});
  }
  if (number >= static_cast<int>(save->findItems.size())) return {};
  const engine::TemplateRef& piece = save->findItems[static_cast<std::size_t>(number)];
  return piece ? Texts::Format("found.caption", language, {piece->name}) : std::string();
}

void FindItem::OnEnable() {
  // Starts from nothing each time the panel is enabled, so it grows in again on a later showing.
  transform().SetLocalScale({0, 0, 0});
  engine::Tweens::Scale(transform(), {1, 1, 1}, 0.5f);

  SaveManager* save = SaveManager::instance.get();
  if (!save) return;
  const int number = save->findItemNumber;
  if (engine::Image* picture = image.get()) {
    // A number outside the list leads to a null piece, then to a null sprite, and so to a hidden
    // picture.
    const bool known = number >= 0 && number < static_cast<int>(save->findItems.size());
    const engine::TemplateRef piece =
        known ? save->findItems[static_cast<std::size_t>(number)] : nullptr;
    picture->sprite = piece ? engine::Engine::Get().assets().GetSprite(piece->sprite) : nullptr;
    // A piece without a picture shows no blank square.
    picture->gameObject().SetActive(picture->sprite != nullptr);
    // The picture takes ten times the sprite's own size, which keeps its proportions: a 16 by 12
    // sprite is shown at 160 by 120.
    auto* rect = picture->gameObject().GetComponent<engine::RectTransform>();
    if (picture->sprite && rect)
      rect->sizeDelta = {10.0f * static_cast<float>(picture->sprite->rect.w),
                         10.0f * static_cast<float>(picture->sprite->rect.h)};
  }
  // Written even when the caption is empty, so no earlier text remains.
  if (engine::Text* caption = text.get()) caption->text = Caption(number);
}

void FindItem::GetButton() {
  if (SaveManager* save = SaveManager::instance.get()) {
    // A second press keeps the one piece.
    if (!save->finded) save->KeepFoundPiece();
    save->finded = true;
  }
  if (ObjectPooler* pooler = ObjectPooler::instance.get()) pooler->DisableAll();
  engine::GameObject* offer = askAd.get();
  if (!offer) return;
  offer->SetActive(true);
  if (auto* dim = offer->GetComponent<engine::Image>()) engine::Tweens::Fade(*dim, 0.8f, 0.25f);
  if (offer->transform().childCount() > 0) {
    engine::Transform& card = offer->transform().GetChild(0);
    engine::Tweens::MoveLocal(card, {1000, 700, 0}, 0.5f).SetRelative();
    engine::Tweens::Rotate(card, {0, 0, 0}, 0.5f);
  }
}

void FindItem::FishDoubleAD() {
  SaveManager* save = SaveManager::instance.get();
  AdManager* ads = save ? save->adManager.get() : nullptr;
  if (!ads) return;
  // Set before the advert is requested, so the AdManager already knows which panel the reward
  // belongs to.
  ads->rewardedRun = this;
  ads->ShowRewardAD();
}

// Without a GameManager there is no run to count, and the answer is 0.
int FindItem::FishThisMap() const {
  GameManager* run = GameManager::instance.get();
  return run ? run->getFishThisMap : 0;
}

// Null when there is no hero or he has no fish icon, so callers must test the result.
engine::GameObject* FindItem::FishIcon() const {
  Player* hero = Player::instance.get();
  return hero ? hero->fishobj.get() : nullptr;
}

void FindItem::UpdateFish() {
  if (Player* hero = Player::instance.get()) hero->UpdateFish();
}

void FindItem::GoToRoom() {
  // The scene is loaded through the SaveManager when there is one and directly by the engine
  // otherwise, so the way home does not depend on it.
  auto load = [] {
    if (SaveManager* save = SaveManager::instance.get())
      save->LoadScene("Home");
    else
      engine::Engine::Get().LoadScene("Home");
  };
  engine::Image* curtain = fadeImg.get();
  if (!curtain) {
    load();
    return;
  }
  // The curtain must be active before it is scaled up. The scene loads when the 1 s growth
  // completes; without a curtain it loads at once.
  curtain->gameObject().SetActive(true);
  engine::Tweens::Scale(curtain->transform(), {kCurtainScale, kCurtainScale, kCurtainScale}, 1.0f)
      .OnComplete(load);
}

// A second entry to the same way home, needed by the operation registered as "FindItem.FadeImg".
void FindItem::FadeImg() {
  GoToRoom();
}

}  // namespace quillavo
