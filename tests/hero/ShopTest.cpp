// The fish shop: buying and selling with the carried fish, the sounds of each trade, opening
// and closing the panel, and the panel's figures following the hero and the prices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/DungeonShop.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "hero/HeroFixture.h"

namespace {

using hero_test::HeroFixture;
using quillavo::GameManager;
using quillavo::Player;

// One article: its trade operations, the hero's stock, its price and the labels of its stock.
struct Article {
  const char* buy;
  const char* sell;
  std::int32_t Player::*stock;
  int GameManager::*price;
  const char* stockLabel;
  const char* priceLabel;
};

const Article kArticles[] = {
    {"Player.BuyGoldFish", "Player.SellGoldFish", &Player::goldfish, &GameManager::goldfishValue,
     "goldfishText1", "goldfishvalueText"},
    {"Player.BuyCatFlag", "Player.SellCatFlag", &Player::fakeflag, &GameManager::catFlagValue,
     "fakeflagText2", "catflagvalueText"},
    {"Player.BuyBomb", "Player.SellBomb", &Player::bomb, &GameManager::bombValue, "bombText1",
     "bombvalueText"},
};

class ShopTest : public HeroFixture {
 protected:
  void BuildMore(engine::Scene& s) override {
    quillavo::BuildDungeonShop(s, refs);
    quillavo::LinkDungeonShop(refs);
  }
  void SetUp() override {
    HeroFixture::SetUp();
    save().fishAmount = 40;  // the saved total, which no trade touches
    gm->goldfishValue = 5;
    gm->catFlagValue = 3;
    gm->bombValue = 4;
  }
  void Press(const char* op) { ASSERT_TRUE(engine->operations().Call(op)) << op; }
  engine::GameObject& Shop() { return *hero->ShopUI; }
  std::int32_t& Stock(const Article& a) { return (*hero).*a.stock; }
  int Price(const Article& a) { return (*gm).*a.price; }
  std::string Figure(const char* name) { return Label(name); }
  engine::Text& Price(const char* label) {
    return *LabelObject(label)->GetComponent<engine::Text>();
  }
};

TEST_F(ShopTest, BuyingAtExactlyThePriceSpendsEveryFish) {
  for (const Article& a : kArticles) {
    SCOPED_TRACE(a.buy);
    hero->fish = Price(a);
    Stock(a) = 2;
    Press(a.buy);
    EXPECT_EQ(hero->fish, 0);
    EXPECT_EQ(Stock(a), 3);
    EXPECT_EQ(HeroSounds(), std::vector<std::string>{"hero:MaxHP"});
    EXPECT_EQ(Label(a.stockLabel), "3");
    EXPECT_EQ(Label(a.priceLabel), std::to_string(Price(a)));
    EXPECT_EQ(Label("fishText"), "40");
    EXPECT_EQ(save().fishAmount, 40);
  }
}

TEST_F(ShopTest, ARefusedTradeClicksAndChangesNothing) {
  for (const Article& a : kArticles) {
    SCOPED_TRACE(a.buy);
    // One fish short of the price.
    hero->fish = Price(a) - 1;
    Stock(a) = 1;
    const engine::Color rest = Price(a.priceLabel).color;
    Press(a.buy);
    EXPECT_EQ(hero->fish, Price(a) - 1);
    EXPECT_EQ(Stock(a), 1);
    EXPECT_EQ(HeroSounds(), std::vector<std::string>{"hero:Click"});
    // The refusal shows: a message, and the price flashes red for a moment even while the
    // open shop pauses the game.
    EXPECT_EQ(hero->message(), "Not enough fish");
    EXPECT_GT(Price(a.priceLabel).color.r, 0.9f);
    EXPECT_LT(Price(a.priceLabel).color.g, 0.5f);
    engine->SetTimeScale(0);
    Seconds(0.5);
    engine->SetTimeScale(1);
    EXPECT_EQ(Price(a.priceLabel).color, rest);
    // Nothing in stock to sell.
    Stock(a) = 0;
    Press(a.sell);
    EXPECT_EQ(hero->fish, Price(a) - 1);
    EXPECT_EQ(Stock(a), 0);
    EXPECT_EQ(HeroSounds(), std::vector<std::string>{"hero:Click"});
    EXPECT_EQ(Label(a.stockLabel), "0");  // the scene's text: no label was written
  }
}

TEST_F(ShopTest, SellingAndBuyingBackLeavesEverythingAsBefore) {
  for (const Article& a : kArticles) {
    SCOPED_TRACE(a.sell);
    hero->fish = 1;
    Stock(a) = 2;
    Press(a.sell);
    EXPECT_EQ(hero->fish, 1 + Price(a));  // the full price, no margin
    EXPECT_EQ(Stock(a), 1);
    EXPECT_EQ(Label(a.stockLabel), "1");
    EXPECT_EQ(HeroSounds(), std::vector<std::string>{"hero:Click"});
    Press(a.buy);
    EXPECT_EQ(hero->fish, 1);
    EXPECT_EQ(Stock(a), 2);
    EXPECT_EQ(Label(a.stockLabel), "2");
    EXPECT_EQ(HeroSounds(), std::vector<std::string>{"hero:MaxHP"});
  }
}

TEST_F(ShopTest, EveryTradeStopsBothHeroOutputsFirst) {
  auto busy = [&] {
    hero->AudioLoopPlay(Player::kIntroLoopClip);
    hero->AudioPlay(Player::AudioNum::Eat);
    ASSERT_TRUE(hero->audio->isPlaying());
    ASSERT_TRUE(hero->eataudio->isPlaying());
    HeroSounds();
  };
  busy();
  hero->fish = 10;
  Press("Player.BuyBomb");  // MaxHP takes the eating output; the front one falls silent
  EXPECT_FALSE(hero->audio->isPlaying());
  EXPECT_TRUE(hero->eataudio->isPlaying());
  busy();
  Press("Player.SellBomb");  // Click takes the front output, no longer looping
  EXPECT_TRUE(hero->audio->isPlaying());
  EXPECT_FALSE(hero->audio->loop);
  EXPECT_FALSE(hero->eataudio->isPlaying());
}

TEST_F(ShopTest, TheShopPausesWhileOpenAndClosingClearsTheBonusRoom) {
  EXPECT_FALSE(Shop().activeSelf());
  Press("Player.ShowShop");
  EXPECT_TRUE(Shop().activeSelf());
  EXPECT_EQ(engine->timeScale(), 0);
  EXPECT_EQ(Label("goldfishvalueText"), "5");
  EXPECT_EQ(Label("catflagvalueText"), "3");
  EXPECT_EQ(Label("bombvalueText"), "4");

  gm->bonusRoom = true;
  Press("Player.DisableShop");
  EXPECT_FALSE(Shop().activeSelf());
  EXPECT_FALSE(gm->bonusRoom);
  EXPECT_EQ(engine->timeScale(), 1);

  // Not over an open bonus room (closing would clear it), and not once the hero is dead.
  gm->bonusRoom = true;
  Press("Player.ShowShop");
  EXPECT_FALSE(Shop().activeSelf());
  gm->bonusRoom = false;
  gm->alive = false;
  Press("Player.ShowShop");
  EXPECT_FALSE(Shop().activeSelf());
  EXPECT_EQ(engine->timeScale(), 1);
}

TEST_F(ShopTest, TheOpenPanelFollowsTheHeroAndEveryPriceDrift) {
  hero->fish = 7;
  hero->goldfish = 1;
  Press("Player.ShowShop");
  EXPECT_EQ(Figure("shopFishText"), "7");
  EXPECT_EQ(Figure("shop_goldfishStock"), "1");
  EXPECT_EQ(Figure("shop_catflagStock"), "0");
  // A new map while the panel is open moves the prices; a reward brings fish.
  gm->goldfishValue = 6;
  gm->bombValue = 1;
  hero->Reward(3);
  Steps(1);
  EXPECT_EQ(Label("goldfishvalueText"), "6");
  EXPECT_EQ(Label("bombvalueText"), "1");
  EXPECT_EQ(Figure("shopFishText"), "10");
  EXPECT_EQ(Figure("shop_goldfishStock"), "4");
  Press("Player.BuyCatFlag");
  Steps(1);
  EXPECT_EQ(Figure("shopFishText"), "7");
  EXPECT_EQ(Figure("shop_catflagStock"), "1");

  // Closed, the price labels still follow the drift that comes with each new board.
  Press("Player.DisableShop");
  gm->catFlagValue = 9;
  gm->ShowNextLevel();
  EXPECT_EQ(Label("catflagvalueText"), "9");
}

}  // namespace
