// Player: the fish shop: buying and selling articles at the run's prices.
#include "hero/Player.h"

#include <string>

#include "app/Texts.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/Tweens.h"
#include "hero/PlayerScene.h"

namespace quillavo {

using namespace player_scene;

namespace {

// A refused purchase flashes the article's price in red for a moment (real time: the shop
// pauses the game).
const engine::Color kRefusedRed{1.0f, 0.25f, 0.25f, 1.0f};
constexpr float kRefusedSeconds = 0.4f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// fish shop

void Player::BuyGoldFish() {
  // The shop buttons differ in the stock, the article, the label refresh and, for a purchase, the
  // price label to flash. Buy and Sell hold the shared rules.
  Buy(goldfish, HeroRun::Article::GoldFish, &Player::UpdateGoldFish, goldfishvalueText);
}
void Player::BuyCatFlag() {
  Buy(fakeflag, HeroRun::Article::CatFlag, &Player::ChangeFakeFlagText, catflagvalueText);
}
void Player::BuyBomb() {
  Buy(bomb, HeroRun::Article::Bomb, &Player::ChangeBombText, bombvalueText);
}
void Player::SellGoldFish() {
  Sell(goldfish, HeroRun::Article::GoldFish, &Player::UpdateGoldFish);
}
void Player::SellCatFlag() {
  Sell(fakeflag, HeroRun::Article::CatFlag, &Player::ChangeFakeFlagText);
}
void Player::SellBomb() {
  Sell(bomb, HeroRun::Article::Bomb, &Player::ChangeBombText);
}

// The stock is taken by reference, so the increment lands in the member the button named, and
// refresh then redraws that member's labels.
void Player::Buy(std::int32_t& stock, HeroRun::Article article, void (Player::*refresh)(),
                 const engine::Ref<engine::Text>& priceLabel) {
  StopAudio();
  // Read once, so that the check and the deduction use the same price. With a cost of 5, a hero
  // with 5 fish buys and is left with 0, while one with 4 is refused and nothing changes.
  const int cost = Run().Price(article);
  if (fish < cost) {
    AudioPlay(AudioNum::Click);
    RefusePurchase(priceLabel);
    return;
  }
  AudioPlay(AudioNum::MaxHP);
  fish -= cost;
  stock += 1;
  (this->*refresh)();
  // Prices are asked for again after fish and stock have changed, so the labels show what the next
  // trade costs.
  RefreshPriceText();
  UpdateFish();
}

void Player::Sell(std::int32_t& stock, HeroRun::Article article, void (Player::*refresh)()) {
  StopAudio();
  AudioPlay(AudioNum::Click);
  // The click has already sounded, so the button answers even with nothing to sell. Stopping here
  // keeps the stock from going below 0.
  if (stock <= 0) return;
  fish += Run().Price(article);  // the full price back
  stock -= 1;
  UpdateFish();
  (this->*refresh)();
  RefreshPriceText();
}

void Player::RefusePurchase(const engine::Ref<engine::Text>& priceLabel) {
  DescChange(Texts::Get("shop.notEnoughFish", Run().RunLanguage()));
  engine::Text* label = priceLabel.get();
  if (!label) return;
  // Remembered at the first refusal and not again: a second refusal during a flash would otherwise
  // store the red as the normal colour. One remembered colour serves all price labels, so they
  // need to share the same normal colour.
  if (!priceColor_) priceColor_ = label->color;
  label->color = kRefusedRed;
  // The delayed call holds its own reference and tests it again, because the label may be gone 0.4
  // s later.
  engine::Ref<engine::Text> flashed = priceLabel;
  engine::Tweens::DelayedCall(*this, kRefusedSeconds, [this, flashed] {
    if (engine::Text* t = flashed.get(); t && priceColor_) t->color = *priceColor_;
  }).SetUpdate(engine::TimeKind::Real);
}

void Player::DisableShop() {
  Run().ClearBonusRoom();
  if (ShopUI) ShopUI->SetActive(false);
  // Undoes the pause set by ShowShop, and does so even when there is no panel to hide.
  engine::Time::SetTimeScale(1);
}

void Player::ShowShop() {
  const HeroRun& game = Run();
  // Closing the shop clears the bonus-room state, so it never opens over the bonus room.
  if (!game.HeroAlive() || game.BonusRoomOpen() || !ShopUI) return;
  AudioPlay(AudioNum::GetItem);
  // Done before the panel appears, so it does not open on old prices.
  RefreshPriceText();
  ShopUI->SetActive(true);
  // Stops scaled time until DisableShop restores it. Anything that must move while the shop is
  // open has to run in real time, as the message strip and the refusal flash do.
  engine::Time::SetTimeScale(0);
}

void Player::RefreshPriceText() {
  const HeroRun& game = Run();
  SetLabel(goldfishvalueText, std::to_string(game.Price(HeroRun::Article::GoldFish)));
  SetLabel(catflagvalueText, std::to_string(game.Price(HeroRun::Article::CatFlag)));
  SetLabel(bombvalueText, std::to_string(game.Price(HeroRun::Article::Bomb)));
}

}  // namespace quillavo
