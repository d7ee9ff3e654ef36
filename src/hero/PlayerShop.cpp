// Player: the fish shop: buying and selling articles at the run's prices.
#include "hero/Player.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/Tweens.h"
#include "hero/PlayerScene.h"
#include "run/GameManager.h"

namespace quillavo {

using namespace player_scene;

namespace {

const std::string kNoFishKo = "물고기가 모자라요";
const std::string kNoFishEn = "Not enough fish";
const std::string kNoFishJa = "魚が足りません";
// A refused purchase flashes the article's price in red for a moment (real time: the shop
// pauses the game).
const engine::Color kRefusedRed{1.0f, 0.25f, 0.25f, 1.0f};
constexpr float kRefusedSeconds = 0.4f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// fish shop

void Player::BuyGoldFish() {
  Buy(goldfish, &GameManager::goldfishValue, &Player::UpdateGoldFish, goldfishvalueText);
}
void Player::BuyCatFlag() {
  Buy(fakeflag, &GameManager::catFlagValue, &Player::ChangeFakeFlagText, catflagvalueText);
}
void Player::BuyBomb() {
  Buy(bomb, &GameManager::bombValue, &Player::ChangeBombText, bombvalueText);
}
void Player::SellGoldFish() {
  Sell(goldfish, &GameManager::goldfishValue, &Player::UpdateGoldFish);
}
void Player::SellCatFlag() {
  Sell(fakeflag, &GameManager::catFlagValue, &Player::ChangeFakeFlagText);
}
void Player::SellBomb() {
  Sell(bomb, &GameManager::bombValue, &Player::ChangeBombText);
}

void Player::Buy(std::int32_t& stock, int GameManager::*price, void (Player::*refresh)(),
                 const engine::Ref<engine::Text>& priceLabel) {
  StopAudio();
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;  // no prices without the run controller
  const int cost = gm->*price;
  if (fish < cost) {
    AudioPlay(AudioNum::Click);
    RefusePurchase(priceLabel);
    return;
  }
  AudioPlay(AudioNum::MaxHP);
  fish -= cost;
  stock += 1;
  (this->*refresh)();
  RefreshPriceText();
  UpdateFish();
}

void Player::Sell(std::int32_t& stock, int GameManager::*price, void (Player::*refresh)()) {
  StopAudio();
  AudioPlay(AudioNum::Click);
  GameManager* gm = GameManager::instance.get();
  if (stock <= 0 || !gm) return;
  fish += gm->*price;  // the full price back
  stock -= 1;
  UpdateFish();
  (this->*refresh)();
  RefreshPriceText();
}

void Player::RefusePurchase(const engine::Ref<engine::Text>& priceLabel) {
  DescChange(Pick3(kNoFishKo, kNoFishEn, kNoFishJa));
  engine::Text* label = priceLabel.get();
  if (!label) return;
  if (!priceColor_) priceColor_ = label->color;
  label->color = kRefusedRed;
  engine::Ref<engine::Text> flashed = priceLabel;
  engine::Tweens::DelayedCall(*this, kRefusedSeconds, [this, flashed] {
    if (engine::Text* t = flashed.get(); t && priceColor_) t->color = *priceColor_;
  }).SetUpdate(engine::TimeKind::Real);
}

void Player::DisableShop() {
  if (GameManager* gm = GameManager::instance.get()) gm->bonusRoom = false;
  if (ShopUI) ShopUI->SetActive(false);
  engine::Time::SetTimeScale(1);
}

void Player::ShowShop() {
  GameManager* gm = GameManager::instance.get();
  // Closing the shop clears the bonus-room state, so it never opens over the bonus room.
  if (!gm || !gm->alive || gm->bonusRoom || !ShopUI) return;
  AudioPlay(AudioNum::GetItem);
  RefreshPriceText();
  ShopUI->SetActive(true);
  engine::Time::SetTimeScale(0);
}

void Player::RefreshPriceText() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  SetLabel(goldfishvalueText, std::to_string(gm->goldfishValue));
  SetLabel(catflagvalueText, std::to_string(gm->catFlagValue));
  SetLabel(bombvalueText, std::to_string(gm->bombValue));
}

}  // namespace quillavo
