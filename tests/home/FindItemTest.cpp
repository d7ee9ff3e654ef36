// The dungeon's found-piece panel: revealing the piece, taking it, the offer that slides in,
// and going home behind the curtain.
#include <memory>
#include <tuple>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "home/FindItem.h"
#include "run/RunFixture.h"

namespace run_test {
namespace {

using quillavo::FindItem;
using Language = quillavo::SaveManager::Language;

// The save is filled before the scene is built, so the panel finds its piece from the start.
class FindItemTest : public RunFixture {
 protected:
  void BeforeScene() override {
    RunFixture::BeforeScene();
    auto cushion = std::make_shared<engine::Template>();
    cushion->name = "Cushion";
    cushion->sprite = "ui_fish";
    auto chair = std::make_shared<engine::Template>();
    chair->name = "WoodChair";
    chair->sprite = "ui_pen";
    save().findItems = {cushion, chair};
    // An index into findItems, counted from 0: 1 is WoodChair, and so the sprite ui_pen and the
    // caption "Find WoodChair" are expected below.
    save().findItemNumber = 1;
  }
  engine::GameObject& Panel() { return *refs.findItem; }
  FindItem& Found() { return *Panel().GetComponent<FindItem>(); }
  // The card is the first child of askAd. The slide moves and turns the card alone, while askAd
  // itself carries the fading backdrop.
  engine::GameObject& Card() { return refs.askAd->transform().GetChild(0).gameObject(); }
};

// Korean has its own names for the pieces, while English and Japanese share "Find" and the
// template's name. Number 7 lies beyond the two templates and gives an empty caption rather than a
// failure.
TEST_F(FindItemTest, CaptionNamesThePieceInTheStartUpLanguage) {
  const std::tuple<Language, int, const char*> cases[] = {
      {Language::Korean, 0, "쿠션 발견"},
      {Language::Korean, 1, "나무의자 발견"},
      {Language::English, 1, "Find WoodChair"},
      {Language::Japanese, 0, "Find Cushion"},
      {Language::English, 7, ""}};  // no template for that piece
  for (const auto& [language, number, caption] : cases) {
    save().language = language;
    EXPECT_EQ(FindItem::Caption(number), caption);
  }
}

TEST_F(FindItemTest, ShowingThePanelPopsItAndRevealsThePiece) {
  gm->ShowFindItem();
  ASSERT_TRUE(Shown(refs.findItem));
  // The pop starts from almost nothing and has to reach full size within 0.55 s.
  EXPECT_LT(Panel().transform().localScale().x, 0.1f);
  Seconds(0.55);
  EXPECT_NEAR(Panel().transform().localScale().x, 1.0f, 1e-3);
  engine::Image& picture = *Found().image;
  ASSERT_TRUE(picture.sprite);
  EXPECT_EQ(picture.sprite->name, "ui_pen");
  const engine::Vector2 size =
      picture.gameObject().GetComponent<engine::RectTransform>()->sizeDelta;
  // The picture takes ten times the sprite's own size, so a sprite 16 wide would be shown 160 wide
  // and keep its proportions.
  EXPECT_EQ(size.x, 10.0f * picture.sprite->rect.w);
  EXPECT_EQ(size.y, 10.0f * picture.sprite->rect.h);
  EXPECT_EQ(Found().text->text, "Find WoodChair");
}

TEST_F(FindItemTest, TakingThePieceSendsItHomeAndSlidesTheOfferIn) {
  gm->ShowFindItem();
  Seconds(0.5);
  // The tile is fetched while still in play, so that the same object can be checked once the piece
  // is taken.
  engine::GameObject* pooled = engine->FindWithTag("Tile");
  ASSERT_NE(pooled, nullptr);
  ASSERT_TRUE(engine->operations().Call("FindItem.GetButton"));
  EXPECT_TRUE(save().finded);
  EXPECT_FALSE(pooled->activeSelf()) << "the pooled objects are put away";
  ASSERT_TRUE(Shown(refs.askAd));
  // By now the slide is over: the backdrop has reached 0.8 opacity and the card stands upright in
  // the centre.
  Seconds(0.6);
  EXPECT_NEAR(refs.askAd->GetComponent<engine::Image>()->color.a, 0.8f, 1e-3);
  const engine::Vector3 at = Card().transform().localPosition();
  EXPECT_NEAR(at.x, 0.0f, 1e-2);
  EXPECT_NEAR(at.y, 0.0f, 1e-2);
  EXPECT_NEAR(Card().transform().localEulerAngles().z, 0.0f, 1e-3);
  EXPECT_TRUE(Shown(refs.adButton)) << "the advert is offered";
  EXPECT_TRUE(Shown(refs.goHomeButton));
}

TEST_F(FindItemTest, GoingHomeGrowsTheCurtainThenLoadsHome) {
  ASSERT_TRUE(engine->operations().Call("FindItem.GoToRoom"));
  engine::GameObject& curtain = *refs.fadeImg;
  EXPECT_TRUE(curtain.activeSelf());
  // The two waits close in on the one-second curtain: at 0.95 s the run's scene is still there, at
  // 1.05 s home has loaded.
  Seconds(0.95);
  EXPECT_EQ(engine->activeScene().name(), "MineSweeper");
  EXPECT_GT(curtain.transform().localScale().x, 30.0f);
  Seconds(0.1);
  EXPECT_EQ(engine->activeScene().name(), "Home");
}

// After a death the offer opens without the panel, so the way home must work while the panel's own
// object is inactive.
TEST_F(FindItemTest, OfferAfterDeathGoesHomeThoughThePanelNeverShowed) {
  hero->Death();
  Seconds(1.1);
  ASSERT_TRUE(Shown(refs.askAd));
  EXPECT_FALSE(Panel().activeSelf());
  refs.goHomeButton->GetComponent<engine::Button>()->Press();
  Seconds(1.1);
  EXPECT_EQ(engine->activeScene().name(), "Home");
  EXPECT_FALSE(save().finded) << "nothing was found";
}

}  // namespace
}  // namespace run_test

namespace run_test {
namespace {

class OfferCaptionTest : public RunFixture {};

TEST_F(OfferCaptionTest, TheAdvertCaptionNamesTheRunsFishTheFirstTimeItShows) {
  engine::GameObject& advert = *refs.adButton;
  // The caption is the button's last child, so a child added after it would break this lookup.
  engine::Text& caption = *advert.transform()
                               .GetChild(advert.transform().childCount() - 1)
                               .gameObject()
                               .GetComponent<engine::Text>();
  // The count is set before the button first shows, because that is when the caption is written.
  // The later 9 no longer changes it.
  gm->getFishThisMap = 4;
  refs.askAd->SetActive(true);
  advert.SetActive(true);
  EXPECT_EQ(caption.text, "Get 4 Fishs.");
  advert.SetActive(false);
  gm->getFishThisMap = 9;
  advert.SetActive(true);
  EXPECT_EQ(caption.text, "Get 4 Fishs.") << "written once in a scene";
}

TEST_F(OfferCaptionTest, ATakenPieceIsKeptUntilTheRoomHasPlacedIt) {
  // This fixture sets up no templates, so only the number 7 has to survive.
  save().findItemNumber = 7;
  gm->ShowFindItem();
  Seconds(0.5);
  ASSERT_TRUE(engine->operations().Call("FindItem.GetButton"));
  // Taking the piece a second time must neither clear the flag nor change the number.
  ASSERT_TRUE(engine->operations().Call("FindItem.GetButton"));
  // The game ends here, before the home room: the next start still has the piece waiting.
  Boot(device);
  // The new start uses the same device, so these values come from what was stored there when the
  // piece was taken.
  EXPECT_TRUE(save().finded);
  EXPECT_EQ(save().findItemNumber, 7);
}

}  // namespace
}  // namespace run_test
