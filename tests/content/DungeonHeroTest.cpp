// The hero's links to the dungeon's interface as its builder makes it.
#include <gtest/gtest.h>

#include "app/ServiceFixture.h"
#include "content/DungeonHero.h"
#include "content/DungeonRefs.h"
#include "content/DungeonUI.h"
#include "engine/Text.h"
#include "hero/GameOver.h"
#include "hero/Player.h"
#include "presentation/GettingBigger.h"

namespace {

// Loads a small scene with just the dungeon interface and the hero, then checks through the Player
// singleton that linking filled the hero's labels, icons, panels and clips. Both builders run
// before either link step, so each link can find what the other builder made. One message is sent
// at the end to show that the description label really responds.
class DungeonHeroTest : public testing_support::ServiceFixture {};

TEST_F(DungeonHeroTest, TheHeroFindsEveryLabelIconAndPanelOfTheInterface) {
  Boot();
  quillavo::DungeonRefs refs;
  // The builder captures refs by reference, so refs must outlive the load below.
  engine->RegisterScene("HeroUI", [&refs](engine::Scene& s) {
    quillavo::BuildDungeonUI(s, refs);
    quillavo::BuildDungeonHero(s, refs);
    quillavo::LinkDungeonUI(refs);
    quillavo::LinkDungeonHero(refs);
  });
  ASSERT_TRUE(engine->LoadSceneNow("HeroUI"));
  Steps(1);
  quillavo::Player* hero = quillavo::Player::instance.get();
  ASSERT_TRUE(hero);
  const engine::Ref<engine::Text>* labels[] = {
      &hero->hpText1,       &hero->hpText2,       &hero->totalHpText1, &hero->totalHpText2,
      &hero->fishText,      &hero->fishText1,     &hero->penText,      &hero->penText1,
      &hero->fakeflagText1, &hero->fakeflagText2, &hero->bombText1,    &hero->bombText2,
      &hero->desc1,         &hero->levelText1,    &hero->levelText2,   &hero->goldfishText1,
      &hero->goldfishText2};
  // The failure message is the place in the list, counted from 0: 12 means desc1.
  for (std::size_t i = 0; i < std::size(labels); ++i) EXPECT_TRUE(*labels[i]) << i;
  for (auto* icon : {&hero->heart, &hero->fishobj, &hero->catobj, &hero->bombobj}) {
    ASSERT_TRUE(*icon);
    EXPECT_TRUE((*icon)->GetComponent<quillavo::GettingBigger>()) << (*icon)->name;
  }
  EXPECT_TRUE(hero->askAd);
  ASSERT_TRUE(hero->gameover);
  // The game-over panel must be linked even though it starts hidden.
  EXPECT_FALSE(hero->gameover->gameObject().activeSelf());
  EXPECT_TRUE(hero->ani);
  EXPECT_EQ(hero->clip.size(), static_cast<std::size_t>(quillavo::Player::kClipCount));

  hero->DescChange("Holy Zone");
  EXPECT_EQ(hero->desc1->text, "Holy Zone");
  EXPECT_TRUE(hero->desc1->gameObject().activeSelf());
}

}  // namespace
