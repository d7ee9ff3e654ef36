// Player: the labels of the status display, the message strip and the icons' pops.
#include "hero/Player.h"

#include <charconv>
#include <string>

#include "app/SaveManager.h"
#include "app/Texts.h"
#include "engine/Tween.h"
#include "engine/Tweens.h"
#include "hero/PlayerScene.h"
#include "presentation/GettingBigger.h"

namespace quillavo {

using namespace player_scene;

namespace {

// Turns the hero's counts into label text, runs the timed message strip and gives the icons a
// short swell. Code that changes a count must change the member first and then call the matching
// refresh method here, because these methods read the member when they write. Plain figures go
// straight through SetLabel, while health and pens roll to their new value through CountTo. Where
// a figure has two labels, both are written in the same call. An empty label or icon reference is
// skipped.
constexpr float kPopSeconds = 0.15f;
constexpr float kCountSeconds = 0.25f;

const engine::Color kHpBlue{0.25f, 0.55f, 1.0f, 1.0f};
const engine::Color kHpRed{1.0f, 0.2f, 0.2f, 1.0f};

// The whole text must be a number, otherwise the fallback is returned: "12" gives 12, while "12a",
// "+12" or an empty label gives the fallback.
int ShownNumber(const engine::Text& text, int fallback) {
  int value = 0;
  const char* first = text.text.data();
  const char* last = first + text.text.size();
  auto [end, error] = std::from_chars(first, last, value);
  return (error == std::errc() && end == last) ? value : fallback;
}

// The roll starts from what the label shows: a label reading 3 counts from 3 to 5 when the value
// is 5. If its text is not a number, start and end are both 5, so no false figure is passed
// through.
void CountTo(const engine::Ref<engine::Text>& label, int value) {
  if (!label) return;
  // In real time: a figure changed just before the shop pauses the game must not stay frozen
  // on scrambled digits while the shop is open.
  engine::Tweens::Count(*label, ShownNumber(*label, value), value, kCountSeconds, true)
      .SetUpdate(engine::TimeKind::Real);
}

// Undoes the swelling that Grow starts. An icon without a GettingBigger component is left as it
// is.
void ReturnIconScale(const engine::Ref<engine::GameObject>& icon) {
  if (!icon) return;
  if (auto* growing = icon->GetComponent<GettingBigger>()) growing->ReturnScale();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// labels and the message strip

void Player::DescChange(const std::string& str) {
  if (desc1) {
    const HeroRun& game = Run();
    // Without a Japanese font the label keeps the font it already has.
    if (game.RunLanguage() == Language::Japanese && !game.JapaneseFont().empty())
      desc1->font = game.JapaneseFont();
    desc1->gameObject().SetActive(true);
    desc1->text = str;
  }
  // Stored even when there is no strip to write on, so message() reports the text either way.
  message_ = str;
  // Each message clears the strip 2 s later, whatever came after it.
  engine::Tweens::DelayedCall(*this, kMessageSeconds, [this] {
    message_.clear();
    // Checked again because the label may have gone while the delay ran.
    if (!desc1) return;
    desc1->text.clear();
    desc1->gameObject().SetActive(false);
  }).SetUpdate(engine::TimeKind::Real);
}

std::string Player::message() const {
  return message_;
}

void Player::RefreshHPText() {
  if (hpText1) {
    // The last point of health is the warning: 2 or more shows blue, 1 or less shows red.
    hpText1->color = hp > 1 ? kHpBlue : kHpRed;
    // The label's parent is scaled, so whatever else hangs under it swells with the figure. A
    // label without a parent gets no pop.
    engine::Transform* parent = hpText1->transform().parent();
    Pop(parent ? &parent->gameObject() : nullptr, 1.25f, 1.0f);
  }
  CountTo(hpText1, hp);
  CountTo(hpText2, hp);
}

void Player::RefreshPenText() {
  if (penText) {
    engine::Transform* parent = penText->transform().parent();
    Pop(parent ? &parent->gameObject() : nullptr, 1.25f, 1.0f);
  }
  CountTo(penText, pen);
  CountTo(penText1, pen);
}

void Player::UpdateFish() {
  if (fishText) Pop(&fishText->gameObject(), 1.25f, 1.0f);
  // The figure is read from the SaveManager at this moment, so fish must be added there before
  // this is called. Without a SaveManager it reads 0.
  const std::string total =
      std::to_string(SaveManager::instance ? SaveManager::instance->fishAmount : 0);
  SetLabel(fishText, total);
  SetLabel(fishText1, total);
}

void Player::UpdateGoldFish() {
  SetLabel(goldfishText1, std::to_string(goldfish));
  SetLabel(goldfishText2, std::to_string(goldfish));
}

void Player::ChangeTotalHPText(const std::string& str) {
  SetLabel(totalHpText1, str);
  SetLabel(totalHpText2, str);
}

void Player::ChangeBombText() {
  SetLabel(bombText1, std::to_string(bomb));
  SetLabel(bombText2, std::to_string(bomb));
}

void Player::ChangeFakeFlagText() {
  SetLabel(fakeflagText1, std::to_string(fakeflag));
  SetLabel(fakeflagText2, std::to_string(fakeflag));
}

void Player::ChangeLevelText() {
  const std::string caption = Texts::Format("status.level", {std::to_string(Run().RunLevel())});
  SetLabel(levelText1, caption);
  SetLabel(levelText2, caption);
}

// The pen labels and the level caption are not part of this; they need RefreshPenText and
// ChangeLevelText.
void Player::UpdateAllText() {
  UpdateFish();
  UpdateGoldFish();
  ChangeBombText();
  ChangeFakeFlagText();
  ChangeTotalHPText(std::to_string(maxhp));
  RefreshHPText();
}

void Player::ReturnScale() {
  ReturnIconScale(heart);
}
void Player::ReturnScaleFish() {
  ReturnIconScale(fishobj);
}
void Player::ReturnScaleCat() {
  ReturnIconScale(catobj);
}
void Player::ReturnScaleBomb() {
  ReturnIconScale(bombobj);
}

// Sets the icon growing and schedules its way back under the name returnCall. The name and the
// method must belong to the same icon. The return is scheduled even for a null icon, which
// ReturnIconScale tolerates.
void Player::Grow(engine::GameObject* icon, const char* returnCall, void (Player::*ret)(),
                  float delay) {
  if (icon)
    if (auto* growing = icon->GetComponent<GettingBigger>()) growing->change = true;
  Invoke(returnCall, delay, [this, ret] { (this->*ret)(); });
}

// Peak and rest are absolute scales, not factors, so the caller must know the target's normal
// size: 1.25 and 1 for a parent of scale 1, but 0.4 and 0.25 for the smaller fish icon. The growth
// is animated, the return to rest is a single step.
void Player::Pop(engine::GameObject* target, float peak, float rest) {
  if (!target) return;
  engine::Transform& t = target->transform();
  engine::Tweens::Scale(t, {peak, peak, peak}, kPopSeconds).OnComplete([&t, rest] {
    t.SetLocalScale({rest, rest, rest});
  });
}

}  // namespace quillavo
