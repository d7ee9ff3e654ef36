// The hero built alone, beside a stand-in for the run it plays in: what the hero reads of its
// run and what it changes there goes through the run its builder handed over, and a hero
// whose builder handed it no run fails at once, naming the missing reference.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "app/ServiceFixture.h"
#include "engine/CircleCollider2D.h"
#include "engine/Text.h"
#include "hero/HeroRun.h"
#include "hero/Player.h"

namespace {

using quillavo::HeroRun;
using quillavo::Player;

// A run that answers with plain fields and counts what the hero tells it.
class StandInRun : public HeroRun {
 public:
  // The defaults describe an ordinary run: a living hero, no bonus room, no result on screen. A
  // test changes just the field it is about.
  Language language = Language::English;
  std::string japaneseFont = "StandInJapanese";
  int level = 4;
  bool alive = true;
  bool bonusRoom = false;
  bool resultShown = false;
  int fishThisMap = 0;
  int resets = 0;
  int walksStopped = 0;

  Language RunLanguage() const override { return language; }
  const std::string& JapaneseFont() const override { return japaneseFont; }
  int RunLevel() const override { return level; }
  bool HeroAlive() const override { return alive; }
  void SetHeroAlive(bool heroAlive) override { alive = heroAlive; }
  // Only counts the call and leaves alive untouched, so a dead hero in the run can only come from
  // SetHeroAlive.
  void ResetAfterDeath() override { ++resets; }
  bool BonusRoomOpen() const override { return bonusRoom; }
  void ClearBonusRoom() override { bonusRoom = false; }
  void CountFishThisMap() override { ++fishThisMap; }
  bool ResultShown() const override { return resultShown; }
  // The three prices differ, so a label or trade that asks for the wrong article shows a wrong
  // number. The bomb leaves the switch and gets the 9 at the end, which also gives the function a
  // value on each path.
  int Price(Article article) const override {
    switch (article) {
      case Article::GoldFish:
        return 5;
      case Article::CatFlag:
        return 7;
      case Article::Bomb:
        break;
    }
    return 9;
  }
  void NoMoveDueToDie() override { ++walksStopped; }
};

class PlayerRunTest : public testing_support::ServiceFixture {
 protected:
  // These references are empty until BuildScene has loaded the scene, so each test calls it first.
  engine::Ref<Player> hero;
  engine::Ref<StandInRun> run;
  engine::Ref<engine::GameObject> shop;
  engine::Ref<engine::Text> message, level1, goldfishPrice, catflagPrice, bombPrice;

  // Builds the hero and its labels; the run is handed over only when `wired`.
  void BuildScene(bool wired) {
    Boot();
    // The lambda does its work when the scene is loaded below. It copies wired, and through this
    // it fills the fixture's references.
    engine->RegisterScene("HeroAlone", [this, wired](engine::Scene& s) {
      // Returns a pointer to the new text, so one chained assignment can give the same label to
      // the hero and to the fixture that later reads it.
      auto label = [&s](const char* name) { return &s.Create(name).AddComponent<engine::Text>(); };
      engine::GameObject& body = s.Create("Player");
      Player& player = body.AddComponent<Player>();
      player.desc1 = message = label("desc1");
      player.levelText1 = level1 = label("levelText1");
      player.goldfishvalueText = goldfishPrice = label("goldfishvalueText");
      player.catflagvalueText = catflagPrice = label("catflagvalueText");
      player.bombvalueText = bombPrice = label("bombvalueText");
      engine::GameObject& panel = s.Create("ShopUI");
      // The panel starts hidden, so finding it active later proves that ShowShop opened it.
      panel.SetActive(false);
      player.ShopUI = shop = &panel;
      hero = &player;
      // Without wired both the hero's reference and the fixture's own stay empty, and such a test
      // must not use run.
      if (wired) player.run = run = &s.Create("Run").AddComponent<StandInRun>();
    });
    ASSERT_TRUE(engine->LoadSceneNow("HeroAlone"));
    Steps(1);
    ASSERT_TRUE(hero);
  }

  // A fish lying where the hero touches it.
  engine::Collider2D& FishPickup() {
    // The tag alone makes this a fish; it has no Item component. Each call creates a new object,
    // so two calls give two separate pickups.
    engine::GameObject& fish = engine->Create("fish");
    fish.tag = "Fish";
    return fish.AddComponent<engine::CircleCollider2D>(0.1f);
  }
};

TEST_F(PlayerRunTest, AHeroWithoutItsRunFailsNamingTheMissingReference) {
  BuildScene(false);
  struct Case {
    const char* what;
    std::function<void(Player&)> act;
  };
  const Case cases[] = {
      {"InitPlayer", [](Player& p) { p.InitPlayer(); }},
      {"Death", [](Player& p) { p.Death(); }},
      {"Eat",
       [](Player& p) {
         // With no fish carried, Eat returns before it asks the run anything, so one fish is
         // needed to reach the missing reference.
         p.fish = 1;
         p.Eat();
       }},
      {"ShowShop", [](Player& p) { p.ShowShop(); }},
      {"RefreshPriceText", [](Player& p) { p.RefreshPriceText(); }},
      {"ChangeLevelText", [](Player& p) { p.ChangeLevelText(); }},
      {"DescChange", [](Player& p) { p.DescChange("hello"); }},
  };
  for (const Case& c : cases) {
    // The loop records a failure and goes on, so one run reports each operation that misbehaves.
    // The text must contain "Player::run", because a logic_error from some other cause would not
    // show which reference is missing.
    try {
      c.act(*hero);
      ADD_FAILURE() << c.what << " reached the run without failing";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find("Player::run"), std::string::npos) << c.what;
    }
  }
}

TEST_F(PlayerRunTest, AHeroWithoutItsRunStillDoesWhatNeedsNoRun) {
  BuildScene(false);
  // EatEnd heals 30 points up to the maximum, so a hero starting from 3 is full as long as the
  // maximum is at most 33.
  hero->hp = 3;
  hero->EatEnd();
  EXPECT_EQ(hero->hp, hero->maxhp);
  hero->fish = 0;
  EXPECT_NO_THROW(hero->Eat()) << "with no fish there is nothing to ask the run";
  EXPECT_NO_THROW(hero->GhostAppear());
  EXPECT_TRUE(hero->withGhost);
}

TEST_F(PlayerRunTest, ADeathTellsTheRunTheHeroIsDeadAndStartsItOverOnce) {
  BuildScene(true);
  hero->Death();
  EXPECT_FALSE(run->alive);
  // Exactly one reset: a second one would start the run over twice for a single death.
  EXPECT_EQ(run->resets, 1);
  hero->InitPlayer();
  EXPECT_TRUE(run->alive) << "a new map brings the hero back to life";
}

TEST_F(PlayerRunTest, EatingWaitsOnALivingHeroInTheRun) {
  BuildScene(true);
  hero->fish = 2;
  // The hero has fish in hand, so only the run's answer can hold the meal back. The same call goes
  // through once the run says the hero lives.
  run->alive = false;
  hero->Eat();
  EXPECT_EQ(hero->fish, 2);
  run->alive = true;
  hero->Eat();
  EXPECT_EQ(hero->fish, 1);
}

TEST_F(PlayerRunTest, PricesAndTradesComeFromTheRun) {
  BuildScene(true);
  hero->RefreshPriceText();
  EXPECT_EQ(goldfishPrice->text, "5");
  EXPECT_EQ(catflagPrice->text, "7");
  EXPECT_EQ(bombPrice->text, "9");
  // The carried fish are the money. The three purchases cost 5 + 7 + 9 = 21, so 30 is enough and
  // leaves 9.
  hero->fish = 30;
  // Starting from zero makes the sum of the three counters equal to the number of articles bought.
  hero->goldfish = hero->fakeflag = hero->bomb = 0;
  hero->BuyGoldFish();
  hero->BuyCatFlag();
  hero->BuyBomb();
  EXPECT_EQ(hero->fish, 30 - 5 - 7 - 9);
  EXPECT_EQ(hero->goldfish + hero->fakeflag + hero->bomb, 3);
  // Selling the flag returns its 7 fish, from 9 to 16, which is the same as never having bought
  // it.
  hero->SellCatFlag();
  EXPECT_EQ(hero->fish, 30 - 5 - 9) << "a sale pays the run's full price back";
}

TEST_F(PlayerRunTest, TheShopStaysShutOverTheRunsBonusRoomAndClosingClearsIt) {
  BuildScene(true);
  // The bonus room and the dead hero are tried one at a time, with the other condition in order,
  // so each is shown to block the shop by itself.
  run->bonusRoom = true;
  hero->ShowShop();
  EXPECT_FALSE(shop->activeSelf());
  run->bonusRoom = false;
  run->alive = false;
  hero->ShowShop();
  EXPECT_FALSE(shop->activeSelf()) << "no shop for a dead hero";
  run->alive = true;
  hero->ShowShop();
  EXPECT_TRUE(shop->activeSelf());
  // The room is opened again while the shop is showing, so that closing the shop has something to
  // clear.
  run->bonusRoom = true;
  hero->DisableShop();
  EXPECT_FALSE(shop->activeSelf());
  EXPECT_FALSE(run->bonusRoom);
}

TEST_F(PlayerRunTest, LabelsAndMessagesFollowTheRunsLevelLanguageAndFont) {
  BuildScene(true);
  run->level = 7;
  hero->ChangeLevelText();
  EXPECT_EQ(level1->text, "Level : 7");
  hero->DescChange("hello");
  // Checks that the label does not carry the Japanese font beforehand; otherwise the comparison
  // after the language change would pass without any change of font.
  EXPECT_NE(message->font, run->japaneseFont);
  run->language = HeroRun::Language::Japanese;
  hero->DescChange("hello");
  EXPECT_EQ(message->font, run->japaneseFont);
}

TEST_F(PlayerRunTest, APickedUpFishCountsForThisMapOfTheRun) {
  BuildScene(true);
  hero->OnTriggerEnter2D(FishPickup());
  hero->OnTriggerEnter2D(FishPickup());
  EXPECT_EQ(run->fishThisMap, 2);
}

}  // namespace
