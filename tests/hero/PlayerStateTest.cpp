// The hero's counters: pickups by kind, damage and healing, the price of digging, the labels
// and the message strip.
#include <gtest/gtest.h>

#include "board/Item.h"
#include "hero/HeroFixture.h"

namespace {

using hero_test::HeroFixture;
using quillavo::GameManager;
using quillavo::ItemType;
using quillavo::Player;

class PlayerStateTest : public HeroFixture {
 protected:
  // A pickup lying on the hero's cell, tagged `tag`, with an Item of `type` for "Item".
  engine::GameObject& Pickup(const std::string& tag, ItemType type = ItemType::Fish) {
    engine::GameObject& o = engine->Create("pickup");
    o.tag = tag;
    o.AddComponent<engine::CircleCollider2D>(0.05f).isTrigger = true;
    // Only the tag "Item" gets the component that tells its kind; pens, fish and enemies are told
    // apart by the tag alone.
    if (tag == "Item") o.AddComponent<quillavo::Item>(type, "");
    return o;
  }
  // Calls the trigger handler directly, so the result depends neither on where the hero stands nor
  // on a physics step.
  void Touch(engine::GameObject& pickup) {
    hero->OnTriggerEnter2D(*pickup.GetComponent<engine::Collider2D>());
  }
};

// One row of the pickup table: the counters expected afterwards, whether the object is used up,
// and the sign of it on screen. For a bonus heart the maximum goes from 5 to 7 and the hit points
// from 2 to 7.
struct ItemCase {
  ItemType type;
  int fakeflag, maxhp, hp, goldfish, bomb;  // after the pickup, from hp 2 of 5
  bool taken;
  const char* message;
  const char* label;  // the counter label that shows the new count
  const char* shown;
};

TEST_F(PlayerStateTest, ItemPickupsFollowTheirKind) {
  const ItemCase cases[] = {
      {ItemType::FakeFlag, 1, 5, 2, 0, 0, true, "", "fakeflagText2", "1"},
      {ItemType::MaxHpUp, 0, 6, 2, 0, 0, true, "Max HP +1", "totalHpText2", "6"},
      {ItemType::GoldFish, 0, 5, 2, 1, 0, true, "", "goldfishText1", "1"},
      {ItemType::Bomb, 0, 5, 2, 0, 1, true, "", "bombText2", "1"},
      {ItemType::BonusHeart, 0, 7, 7, 0, 0, true, "Max HP +2, HP recover", "totalHpText1", "7"},
      {ItemType::Fish, 0, 5, 2, 0, 0, false, "", nullptr, nullptr},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // All cases share one hero, so the counters are put back before each row; otherwise the counts
    // would add up from row to row.
    hero->fakeflag = hero->goldfish = hero->bomb = 0;
    hero->hp = 2;
    hero->maxhp = 5;
    // The message strip clears itself after two seconds, so this wait keeps the text of one row
    // out of the next.
    Seconds(2.1);  // earlier messages cleared
    HeroSounds();
    engine::Ref<engine::GameObject> pickup = &Pickup("Item", c.type);
    Touch(*pickup);
    EXPECT_EQ(hero->fakeflag, c.fakeflag);
    EXPECT_EQ(hero->maxhp, c.maxhp);
    EXPECT_EQ(hero->hp, c.hp);
    EXPECT_EQ(hero->goldfish, c.goldfish);
    EXPECT_EQ(hero->bomb, c.bomb);
    EXPECT_EQ(hero->message(), c.message);
    // The fish row changes no counter here and has a null label, which must not be looked up.
    if (c.label) {
      EXPECT_EQ(Label(c.label), c.shown);
    }
    EXPECT_EQ(HeroSounds(),
              c.taken ? std::vector<std::string>{"hero:MaxHP"} : std::vector<std::string>{});
    // Destruction shows only after a frame, so the reference is tested after one step.
    Steps(1);
    EXPECT_EQ(static_cast<bool>(pickup), !c.taken);
  }
}

TEST_F(PlayerStateTest, PickupMessagesAreKoreanOnlyForTheKoreanRun) {
  gm->language = GameManager::Language::Korean;
  Touch(Pickup("Item", ItemType::MaxHpUp));
  EXPECT_EQ(hero->message(), "최고 HP 1증가");
  Touch(Pickup("Item", ItemType::BonusHeart));
  EXPECT_EQ(hero->message(), "최고HP 2증가, HP회복");
  // Only Korean has texts of its own for these pickups; a Japanese run gets the English ones.
  gm->language = GameManager::Language::Japanese;
  Touch(Pickup("Item", ItemType::MaxHpUp));
  EXPECT_EQ(hero->message(), "Max HP +1");
}

TEST_F(PlayerStateTest, ACatFlagSwellsItsIconUntilItsReturnIsDue) {
  auto* grow = refs.catobj->GetComponent<quillavo::GettingBigger>();
  Touch(Pickup("Item", ItemType::FakeFlag));
  EXPECT_TRUE(grow->change);
  // A step of the walk in between must not leave the icon growing for ever.
  hero->SetAni(Player::Behavior::Right);
  Seconds(0.2);
  EXPECT_FALSE(grow->change);
  EXPECT_FLOAT_EQ(ScaleOf(refs.catobj), 1.0f);
}

TEST_F(PlayerStateTest, PensAndFishAreTakenOnContact) {
  // The saved fish go from 4 to 5, and both labels show this saved figure, not the number the hero
  // carries.
  save().fishAmount = 4;
  engine::Ref<engine::GameObject> pen = &Pickup("Pen");
  Touch(*pen);
  EXPECT_EQ(hero->pen, 2);
  engine::Ref<engine::GameObject> fish = &Pickup("Fish");
  Touch(*fish);
  EXPECT_EQ(save().fishAmount, 5);
  EXPECT_EQ(gm->getFishThisMap, 1);
  EXPECT_EQ(hero->fish, 0);  // the carried fish are another counter
  EXPECT_EQ(Label("fishText"), "5");
  EXPECT_EQ(Label("fishText1"), "5");
  // This read also empties the sound list, so the empty list at the end proves that touching the
  // enemy was silent.
  EXPECT_EQ(HeroSounds(), (std::vector<std::string>{"hero:GetItem", "hero:GetItem"}));
  engine::Ref<engine::GameObject> other = &Pickup("Enemy");
  Touch(*other);
  // Leaves time for the two used pickups to be destroyed and for the fish bar to swell and return
  // to its own scale of 0.25.
  Seconds(0.3);
  EXPECT_FALSE(pen);
  EXPECT_FALSE(fish);
  EXPECT_TRUE(other);
  EXPECT_EQ(Label("penText1"), "2");
  EXPECT_FLOAT_EQ(ScaleOf(fishBar), 0.25f);  // popped, then back
  EXPECT_TRUE(HeroSounds().empty());
}

TEST_F(PlayerStateTest, BombDamageCostsOneHeartAndKillsAtZero) {
  hero->hp = 2;
  hero->BombDamage();
  EXPECT_EQ(hero->hp, 1);
  EXPECT_TRUE(ani().GetBool("damage"));
  EXPECT_TRUE(gm->alive);
  EXPECT_EQ(HeroSounds(), std::vector<std::string>{"hero:Explosion"});
  // Lets the damage flag of the first hit drop. Only then does a false flag after the second hit
  // show that a fatal hit does not play the damage animation.
  Steps(2);
  hero->BombDamage();
  EXPECT_EQ(hero->hp, 0);
  EXPECT_FALSE(ani().GetBool("damage"));
  EXPECT_FALSE(gm->alive);
}

// The maximum never falls below 1 and the hit points never stand above it, so the display
// never reads 3/1, and a hero hit again and again keeps a maximum of 1.
TEST_F(PlayerStateTest, AMovingBombTakesAFifthOfMaxHpAndTwoMaxHp) {
  struct Case {
    int hp, maxhp, hpAfter, maxAfter;
    bool dies;
  };
  // A fifth is taken in whole numbers. At 14 of 14 it is 2, and with the maximum also down by 2
  // the result is 12 of 12. At 5 of 5 one point goes, leaving 4, but the new maximum of 3 caps it
  // at 3. At 1 of 1 a fifth rounds down to 0, so the hero lives, while at 1 of 10 the loss of 2 is
  // fatal and the hit points stop at 0.
  const Case cases[] = {{3, 3, 1, 1, false}, {2, 3, 1, 1, false},   {4, 4, 2, 2, false},
                        {5, 5, 3, 3, false}, {10, 10, 8, 8, false}, {14, 14, 12, 12, false},
                        {1, 10, 0, 8, true}, {1, 1, 1, 1, false},   {2, 2, 1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxhp);
    // The fatal row leaves the hero dead, so life is restored before each hit; otherwise the rows
    // after it would read a stale value.
    gm->alive = true;
    hero->hp = c.hp;
    hero->maxhp = c.maxhp;
    hero->BombDamageFromEnemy();
    EXPECT_EQ(hero->hp, c.hpAfter);
    EXPECT_EQ(hero->maxhp, c.maxAfter);
    EXPECT_EQ(gm->alive, !c.dies);
    EXPECT_EQ(Label("totalHpText1"), std::to_string(c.maxAfter));
  }
  // Hit after hit, the maximum stays at 1.
  gm->alive = true;
  hero->hp = hero->maxhp = 3;
  // The first hit takes the maximum from 3 to 1, and the other three have to leave both figures
  // there.
  for (int i = 0; i < 4; ++i) hero->BombDamageFromEnemy();
  EXPECT_EQ(hero->maxhp, 1);
  EXPECT_EQ(hero->hp, 1);
}

TEST_F(PlayerStateTest, DiggingCostsAFishThenAHeart) {
  // One saved fish pays for the first dig. With none left the second costs a hit point, from 2 to
  // 1.
  save().fishAmount = 1;
  hero->hp = 2;
  hero->Dig();
  EXPECT_EQ(save().fishAmount, 0);
  EXPECT_EQ(hero->hp, 2);
  EXPECT_TRUE(ani().GetBool("dig"));
  EXPECT_EQ(Label("fishText"), "0");
  // Gives the dig animation time to end, so the flag checked after the second dig was set by that
  // dig.
  Steps(2);
  hero->Dig();
  EXPECT_EQ(save().fishAmount, 0);
  EXPECT_EQ(hero->hp, 1);
  EXPECT_TRUE(ani().GetBool("dig"));
  int digs = 0;
  // Digging is played on the effect source, so the sounds are taken from the audio engine itself.
  // Each match adds 1 to the count.
  for (const std::string& s : engine->audio().TakePlayed()) digs += s == "effect:Dig";
  EXPECT_EQ(digs, 2);
}

TEST_F(PlayerStateTest, TheLastHeartDugAwayKillsAfterAnUnscaledPause) {
  save().fishAmount = 0;
  hero->hp = 1;
  engine->SetTimeScale(0);  // a pause does not hold it back
  // The last hit point is gone at once, but the death follows later: the hero is still alive after
  // 0.1 s and dead after 0.2 s. The dig animation is not started in this case.
  hero->Dig();
  EXPECT_EQ(hero->hp, 0);
  EXPECT_FALSE(ani().GetBool("dig"));
  hero->SetAni(Player::Behavior::Idle);  // the animation timers do not carry it
  Seconds(0.1);
  EXPECT_TRUE(gm->alive);
  Seconds(0.1);
  EXPECT_FALSE(gm->alive);
}

TEST_F(PlayerStateTest, TheLastHeartDugAwayDoesNotKillUnderTheResultPicture) {
  save().fishAmount = 0;
  hero->hp = 1;
  hero->Dig();
  // The picture appears only after the dig, so the check has to be made when the delayed death
  // falls due, not when it is scheduled. The wait of 0.5 s is well past that moment.
  resultImg->SetActive(true);
  Seconds(0.5);
  EXPECT_TRUE(gm->alive);
}

TEST_F(PlayerStateTest, EatingNeedsACarriedFishAndALivingHero) {
  hero->hp = 1;
  hero->maxhp = 10;
  // The first call finds no fish and the second, below, finds a dead hero; neither may change a
  // counter or make a sound.
  hero->Eat();
  gm->alive = false;
  hero->fish = 1;
  hero->Eat();
  EXPECT_EQ(hero->hp, 1);
  EXPECT_EQ(hero->fish, 1);
  EXPECT_TRUE(HeroSounds().empty());
  gm->alive = true;
  hero->Eat();
  EXPECT_EQ(hero->fish, 0);
  // A meal is worth 30 points, so 1 + 30 is cut to the maximum of 10.
  EXPECT_EQ(hero->hp, 10);
  EXPECT_EQ(HeroSounds(), std::vector<std::string>{"hero:Eat"});
}

TEST_F(PlayerStateTest, EatEndHealsThirtyUpToMax) {
  // The rows cover the cap (5 + 30 becomes 10), the plain sum (2 + 30 = 32 of 40), and hit points
  // already above the maximum, which are brought down from 12 to 10.
  for (auto [hp, maxhp, after] : {std::tuple{5, 10, 10}, {2, 40, 32}, {12, 10, 10}}) {
    hero->hp = hp;
    hero->maxhp = maxhp;
    hero->EatEnd();
    EXPECT_EQ(hero->hp, after) << hp << "/" << maxhp;
  }
}

TEST_F(PlayerStateTest, AGoldFishRaisesMaxHpAndHeals) {
  hero->hp = 1;
  hero->maxhp = 3;
  // The message is shown even without a gold fish, so the message alone does not tell that one was
  // eaten; the counters and the sound do.
  hero->EatGoldFish();  // none in stock: the message only
  EXPECT_EQ(hero->message(), "Max HP +1, HP recover");
  EXPECT_EQ(hero->maxhp, 3);
  EXPECT_TRUE(HeroSounds().empty());
  hero->goldfish = 1;
  hero->EatGoldFish();
  EXPECT_EQ(hero->goldfish, 0);
  EXPECT_EQ(hero->maxhp, 4);
  // The healing goes up to the raised maximum, 4, not to the 3 it was before.
  EXPECT_EQ(hero->hp, 4);
  EXPECT_EQ(Label("goldfishText2"), "0");
  EXPECT_EQ(HeroSounds(), std::vector<std::string>{"hero:MaxHP"});
  auto* heart = refs.heart->GetComponent<quillavo::GettingBigger>();
  EXPECT_TRUE(heart->change);
  Seconds(0.2);
  EXPECT_FALSE(heart->change);
}

TEST_F(PlayerStateTest, CountersChangeByTheirOperations) {
  // A reward adds the same amount to two counters, gold fish and carried fish.
  hero->Reward(3);
  EXPECT_EQ(hero->goldfish, 3);
  EXPECT_EQ(hero->fish, 3);
  EXPECT_EQ(Label("goldfishText1"), "3");
  hero->bomb = hero->fakeflag = 2;
  hero->UseBomb();
  hero->UseFakeFlag();
  EXPECT_EQ(Label("bombText1"), "1");
  EXPECT_EQ(Label("fakeflagText1"), "1");
  hero->hp = 1;
  hero->MaxHPUP();
  EXPECT_EQ(hero->maxhp, 4);
  // MaxHPUP raises only the maximum from 3 to 4 and does not heal, unlike HPtoMax(2) below, which
  // raises it to 6 and fills the hit points.
  EXPECT_EQ(hero->hp, 1);
  gm->level = 7;
  // The label is refreshed through the operation registered under this name, which tests the
  // registration along with the method.
  engine->operations().Call("Player.ChangeLevelText");
  EXPECT_EQ(Label("levelText2"), "Level : 7");
  hero->HPtoMax(2);
  EXPECT_EQ(hero->hp, 6);
  EXPECT_EQ(Label("totalHpText2"), "6");
}

TEST_F(PlayerStateTest, TheHpFigureCountsToTheNewValueInBlueAboveOne) {
  for (auto [hp, blue] : {std::pair{2, true}, {1, false}, {0, false}}) {
    hero->hp = hp;
    hero->RefreshHPText();
    auto* label = refs.hpText1->GetComponent<engine::Text>();
    // The colour is set as soon as the refresh starts, so it is read before the wait. Blue
    // outweighing red stands for the blue figure, which is used from 2 upwards.
    EXPECT_EQ(label->color.b > label->color.r, blue) << hp;
    // The figure counts towards its new value over several frames, so the texts and the bar's
    // scale are read only once this has ended.
    Seconds(0.3);
    EXPECT_EQ(Label("hpText1"), std::to_string(hp));
    EXPECT_EQ(Label("hpText2"), std::to_string(hp));
    EXPECT_FLOAT_EQ(ScaleOf(hpBar), 1.0f);
  }
}

TEST_F(PlayerStateTest, InitPlayerRestoresTheSavedMaxHp) {
  // The saved maximum differs from the hero's current 9, so the 6 afterwards can only come from
  // the record. Hit points and life are restored with it.
  save().maxHP = 6;
  hero->maxhp = 9;
  hero->hp = 0;
  gm->alive = false;
  hero->InitPlayer();
  EXPECT_EQ(hero->hp, 6);
  EXPECT_EQ(hero->maxhp, 6);
  EXPECT_TRUE(gm->alive);
  EXPECT_TRUE(ani().GetBool("idle"));
}

TEST_F(PlayerStateTest, TheMessageStripClearsTwoUnscaledSecondsAfterEachMessage) {
  engine::GameObject* strip = refs.desc1;
  // With the time scale at zero, only a timer that runs on unscaled time can still clear the
  // strip.
  engine->SetTimeScale(0);
  hero->DescChange("first");
  EXPECT_TRUE(strip->activeSelf());
  EXPECT_EQ(Label("desc1"), "first");
  Seconds(1);
  hero->DescChange("second");
  EXPECT_EQ(hero->message(), "second");
  // The time is now 2.05 s after the first message but only 1.05 s after the second, which shows
  // that a new message does not put off the clearing already under way.
  Seconds(1.05);  // the first message's time is up: the second goes with it
  EXPECT_EQ(hero->message(), "");
  EXPECT_FALSE(strip->activeSelf());
  EXPECT_EQ(Label("desc1"), "");
}

TEST_F(PlayerStateTest, AJapaneseRunSetsTheStripInTheJapaneseFont) {
  gm->language = GameManager::Language::Japanese;
  // The font name comes from the game manager's own field, so the test sets it and then looks for
  // the same name on the label.
  gm->japaness = "PixelMplus12-Bold";
  hero->DescChange("Holy Zone");
  EXPECT_EQ(refs.desc1->GetComponent<engine::Text>()->font, "PixelMplus12-Bold");
}

TEST_F(PlayerStateTest, AGhostRidesUntilSentAway) {
  hero->GhostAppear();
  EXPECT_TRUE(hero->withGhost);
  EXPECT_TRUE(hero->ghostOnTheShoulder->activeSelf());
  EXPECT_EQ(HeroSounds(), std::vector<std::string>{"hero:GhostLaugh"});
  // Sending the ghost away has to undo both the flag and the figure on the shoulder, since
  // GhostAppear sets the two together.
  hero->ByeGhost();
  EXPECT_FALSE(hero->withGhost);
  EXPECT_FALSE(hero->ghostOnTheShoulder->activeSelf());
}

}  // namespace
