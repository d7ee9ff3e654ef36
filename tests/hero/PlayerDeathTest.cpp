// The hero's death: its steps, the caption, the offer panel a second later (which no later
// SetAni may lose), and the tutorial steps cleared before the tutorial is finished.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "hero/HeroFixture.h"

namespace {

using hero_test::HeroFixture;
using quillavo::Player;

class PlayerDeathTest : public HeroFixture {
 protected:
  engine::GameObject& Caption() { return hero->gameover->gameObject(); }
  // The alpha belongs to the image on the offer panel itself; the card on it moves separately and
  // is checked by its own position.
  float DimAlpha() { return askAd->GetComponent<engine::Image>()->color.a; }
};

TEST_F(PlayerDeathTest, DeathEndsTheRunAndOffersTheAdvertASecondLater) {
  // Both values differ from what a death should leave, so the checks for level 1 and a stopped
  // game cannot pass by chance.
  gm->level = 9;
  gm->gamestart = true;
  hero->Death();
  EXPECT_FALSE(gm->alive);
  EXPECT_EQ(gm->level, 1);
  EXPECT_FALSE(gm->gamestart);
  EXPECT_TRUE(Caption().activeSelf());
  EXPECT_FLOAT_EQ(Caption().transform().localScale().x, 0.02f);
  EXPECT_TRUE(ani().GetBool("die"));
  EXPECT_EQ(HeroSounds(), std::vector<std::string>{"hero:Die"});
  EXPECT_TRUE(save().tutorial);  // nothing of the record is touched

  // The two waits straddle the one-second mark: at 0.95 s the panel is still hidden, at 1.05 s it
  // is shown and the pooled object is gone. The caption grows from 0.02 to full size in the same
  // time.
  Seconds(0.95);
  EXPECT_FALSE(askAd->activeSelf());
  EXPECT_TRUE(pooled->activeSelf());
  Seconds(0.1);
  EXPECT_NEAR(Caption().transform().localScale().x, 1.0f, 0.01f);
  EXPECT_TRUE(askAd->activeSelf());
  EXPECT_FALSE(pooled->activeSelf());
  EXPECT_TRUE(poolFirst->activeSelf());
  // The panel is shown before its animation ends, so dimming and card position are read only after
  // this further wait.
  Seconds(0.6);
  EXPECT_NEAR(DimAlpha(), 0.8f, 1e-4);
  EXPECT_NEAR(card->transform().localPosition().x, 0, 1e-3);
  EXPECT_NEAR(card->transform().localPosition().y, 0, 1e-3);
  EXPECT_NEAR(card->transform().localEulerAngles().z, 0, 1e-3);
}

TEST_F(PlayerDeathTest, TheOfferSurvivesALaterSetAni) {
  hero->SetAni(Player::Behavior::Right);
  hero->Death();
  Seconds(0.5);
  hero->SetAni(Player::Behavior::Right);  // the walk still under way
  hero->SetAni(Player::Behavior::Idle);
  // The delayed offer is still pending although two animation changes came after the death. The
  // waits then add up to 0.5 + 0.55 = 1.05 s, just past its due time.
  EXPECT_TRUE(hero->IsInvoking(Player::kDelayAfterDeathCall));
  Seconds(0.55);
  EXPECT_TRUE(askAd->activeSelf());
}

TEST_F(PlayerDeathTest, DyingAgainRepeatsTheDeathAndShowsTheCardInTheSamePlace) {
  hero->Death();
  Seconds(2);
  // Reading the sounds also empties the list, so the next check sees only those of the second
  // death.
  HeroSounds();
  hero->Death();  // the back key on the offer panel
  EXPECT_EQ(HeroSounds(), std::vector<std::string>{"hero:Die"});
  EXPECT_FLOAT_EQ(Caption().transform().localScale().x, 0.02f);
  Seconds(0.6);
  hero->Death();  // and again: the panel comes 1 s after the latest
  // This is 1.55 s after the previous death but only 0.95 s after the latest. A timer left from
  // the earlier one would have fired by now and moved the card away from 0.
  Seconds(0.95);
  EXPECT_NEAR(card->transform().localPosition().x, 0, 1e-3);
  Seconds(0.1);
  EXPECT_LT(card->transform().localPosition().x, -500);  // sliding in once more
  Seconds(0.6);
  EXPECT_NEAR(card->transform().localPosition().x, 0, 1e-3);
  EXPECT_NEAR(card->transform().localPosition().y, 0, 1e-3);
}

TEST_F(PlayerDeathTest, GameOverReturnsToTheScaleItWokeWith) {
  auto& caption = *hero->gameover;
  hero->Death();
  // The caption is still growing at this point, so ReturnScale has to set the full size itself and
  // cannot rely on the animation having finished.
  Seconds(0.5);
  caption.ReturnScale();
  EXPECT_FLOAT_EQ(caption.transform().localScale().x, 1.0f);
  EXPECT_EQ(caption.vec, (engine::Vector3{1, 1, 1}));
}

TEST_F(PlayerDeathTest, TheBackKeyKills) {
  engine->input().PushBack();
  // The key press is only queued above; it takes a frame for the hero to react to it.
  Steps(1);
  EXPECT_FALSE(gm->alive);
}

class DeathInTutorialTest : public HeroFixture {
 protected:
  void BeforeScene() override {
    save().tutorial = true;  // the scene starts without its tutorial
  }
  // Reads the record back from the store, not from memory. An empty object stands in when nothing
  // has been saved, so the parse still has valid input.
  nlohmann::json Stored() { return nlohmann::json::parse(store().Load("data").value_or("{}")); }
};

TEST_F(DeathInTutorialTest, DyingBeforeTheTutorialIsDoneShowsItsStepsAgain) {
  // The flag is turned back only after the scene has started, which puts the hero in an unfinished
  // tutorial without running the tutorial itself.
  save().tutorial = false;
  save().moveTuto = true;
  save().tutoArrow = true;
  save().rankingPoint = 77;
  Player::instance->Death();
  EXPECT_FALSE(save().moveTuto);
  EXPECT_FALSE(save().tutoArrow);
  // No frame is stepped before this read: in the tutorial case the death writes the record at
  // once, unlike the death after the tutorial below.
  const nlohmann::json record = Stored();
  EXPECT_EQ(record["moveTuto"], false);
  EXPECT_EQ(record["tutoArrow"], false);
  EXPECT_EQ(record["rankingPoint"], 77);  // the record was written
}

TEST_F(DeathInTutorialTest, DyingAfterTheTutorialKeepsItsStepsAndSavesTheRunAtTheFrameEnd) {
  // Kept as an optional so that the comparison also holds when the store has no record yet.
  const std::optional<std::string> before = store().Load("data");
  save().moveTuto = true;
  save().rankingPoint = 77;
  Player::instance->Death();
  EXPECT_TRUE(save().moveTuto);
  EXPECT_EQ(store().Load("data"), before) << "nothing written in the middle of the frame";
  // The write belongs to the end of the frame, so one step is needed first; the flush then
  // completes pending writes before the record is loaded.
  engine->Step();
  store().Flush();
  const std::optional<std::string> after = store().Load("data");
  ASSERT_TRUE(after);
  const auto record = nlohmann::json::parse(*after);
  EXPECT_EQ(record["rankingPoint"], 77);
  EXPECT_EQ(record["moveTuto"], true);
}

}  // namespace
