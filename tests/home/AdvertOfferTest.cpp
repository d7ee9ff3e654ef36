// The run's advert offer as the player meets it: the advert button after a death or a found
// piece, the clip over the game with its countdown and close control, the reward and the way
// home, and the alert panel in front of everything.
#include <cmath>
#include <string>

#include "app/AdManager.h"
#include "app/AdvertOverlay.h"
#include "content/ServiceOverlays.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "run/RunFixture.h"

namespace run_test {
namespace {

using platform::Adverts;

// The tests drive the offer mostly through taps at screen positions, so what lies in front of what
// counts, not only which operation runs.
class AdvertOfferTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    // The overlays join the scene after RunFixture has set it up, and a step passes before a test
    // looks for them.
    quillavo::BuildServiceOverlays(engine->activeScene());
    Steps(1);
  }

  Adverts& adverts() { return services->adverts(); }
  platform::Alerts& alerts() { return services->alerts(); }
  engine::GameObject& Named(const std::string& name) {
    engine::GameObject* o = engine->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // A name that is not found counts as not up, and so does an object hidden through its parent.
  bool Up(const std::string& name) {
    engine::GameObject* o = engine->Find(name);
    return o && o->activeInHierarchy();
  }
  std::string Words(const std::string& name) {
    return Named(name).GetComponent<engine::Text>()->text;
  }

  // A finger's tap on the middle of a UI element, wherever it stands now.
  void TapOn(const std::string& name) {
    // The rect is read at each tap, so an element that has moved is still hit. A rect with x 100
    // and width 40 is touched at 120. Down and Up each get a step of their own, so a tap takes two
    // steps of game time.
    engine::RectF r = Named(name).GetComponent<engine::RectTransform>()->screenRect();
    const engine::Vector2 at{r.x + r.w / 2, r.y + r.h / 2};
    engine->input().PushPointer(engine::PointerAction::Down, at);
    engine->Step();
    engine->input().PushPointer(engine::PointerAction::Up, at);
    engine->Step();
  }
  void WaitUntilReady() {
    // The 300 steps are a ceiling: an advert that never loads fails the assertion below instead of
    // hanging the test. With one already loaded, no step is spent.
    for (int i = 0; i < 300 && !adverts().IsReady(); ++i) engine->Step();
    ASSERT_TRUE(adverts().IsReady());
  }
  // The offer after a death, its card in place.
  void DieAndWaitForTheOffer() {
    hero->Death();
    // The offer is up 1.1 s after the death and its card needs up to 0.6 s more to slide in. A tap
    // before that would aim at a button still on the move.
    Seconds(1.7);
    ASSERT_TRUE(Shown(refs.askAd));
  }
  // The offer after the found piece was taken.
  void TakeThePiece() {
    gm->ShowFindItem();
    // The first wait lets the panel finish its pop, the second lets the card come to rest.
    Seconds(0.6);
    ASSERT_TRUE(engine->operations().Call("FindItem.GetButton"));
    Seconds(0.6);
    ASSERT_TRUE(Shown(refs.askAd));
  }
};

// The fish of the run: some, and none at all.
class AdvertRewardTest : public AdvertOfferTest, public ::testing::WithParamInterface<int> {};

// With 6 fish the saved total goes from 20 to 26. With none the advert is still offered, the
// caption reads 0, the total stays 20 and the way home is the same.
TEST_P(AdvertRewardTest, AWatchedAdvertAfterADeathPaysTheRunsFishOnceMoreAndGoesHome) {
  const int fish = GetParam();
  gm->getFishThisMap = fish;
  save().fishAmount = 20;
  DieAndWaitForTheOffer();
  ASSERT_TRUE(Shown(refs.adButton));
  EXPECT_EQ(Words("AskRewardText"), "Get " + std::to_string(fish) + " Fishs.");
  WaitUntilReady();

  TapOn("adButton");
  ASSERT_TRUE(adverts().showing());
  EXPECT_TRUE(Up("advertOverlay"));
  EXPECT_EQ(Words("advertCountdown"), "Reward in 5");
  Seconds(Adverts::kClipSeconds);
  EXPECT_FALSE(Up("advertOverlay"));
  EXPECT_EQ(save().fishAmount, 20 + fish);
  EXPECT_EQ(refs.fishText->GetComponent<engine::Text>()->text, std::to_string(20 + fish));
  // shown() keeps answered alerts too, so an empty record means that no alert came up at all, not
  // just that none is open now.
  EXPECT_TRUE(alerts().shown().empty());
  // The curtain takes about a second before home loads, so 1.1 s is just past it.
  Seconds(1.1);
  EXPECT_EQ(engine->activeScene().name(), "Home") << "the curtain grew and home loaded";
}

INSTANTIATE_TEST_SUITE_P(FishOfTheRun, AdvertRewardTest, ::testing::Values(6, 0));

TEST_F(AdvertOfferTest, ASkippedAdvertPaysNothingAndLeavesTheOfferOnScreen) {
  gm->getFishThisMap = 5;
  save().fishAmount = 9;
  TakeThePiece();
  WaitUntilReady();
  TapOn("adButton");
  ASSERT_TRUE(Up("advertOverlay"));
  // One second into a clip that counts down from 5, so the close control is used well before the
  // reward is due.
  Seconds(1);
  TapOn("advertClose");
  EXPECT_FALSE(adverts().showing());
  EXPECT_FALSE(Up("advertOverlay"));
  ASSERT_TRUE(Up("alertPanel"));
  EXPECT_EQ(Words("alertTitle"), "No Reward");
  EXPECT_EQ(Words("alertMessage"), "Ad Skip");
  // Going home takes about one second. After two, the scene would have changed if the skip had
  // started it.
  Seconds(2);
  EXPECT_EQ(save().fishAmount, 9);
  EXPECT_TRUE(Shown(refs.askAd));
  EXPECT_EQ(engine->activeScene().name(), "MineSweeper");
  // The alert lies in front and takes the taps, so it has to be answered before goHomeButton can
  // be reached.
  TapOn("alertOK");
  EXPECT_FALSE(Up("alertPanel"));
  TapOn("goHomeButton");
  Seconds(1.1);
  EXPECT_EQ(engine->activeScene().name(), "Home") << "the player can still go home";
}

TEST_F(AdvertOfferTest, PressingWhileNoneIsLoadedExplainsThenASecondPressShowsTheAdvert) {
  DieAndWaitForTheOffer();
  // The start-up's advert goes unwatched; the next is loading.
  WaitUntilReady();
  // Showing the loaded advert uses it up, which is how the test gets to a moment with none ready.
  // The skip raises an alert of its own; it is answered here, and waiting() must be 0, so that the
  // alert seen after the next press can only come from that press.
  TapOn("adButton");
  TapOn("advertClose");
  TapOn("alertOK");
  ASSERT_FALSE(adverts().IsReady());
  ASSERT_EQ(alerts().waiting(), 0u);
  TapOn("adButton");
  EXPECT_FALSE(adverts().showing());
  ASSERT_TRUE(Up("alertPanel"));
  EXPECT_EQ(Words("alertTitle"), "광고 준비중");
  EXPECT_EQ(Words("alertMessage"), "리워드 광고를 불러오는 중입니다. 잠시후 다시 시도해 주세요.");
  EXPECT_EQ(Words("alertOKText"), "OK");
  TapOn("alertOK");
  EXPECT_FALSE(Up("alertPanel"));
  WaitUntilReady();
  TapOn("adButton");
  EXPECT_TRUE(adverts().showing());
  EXPECT_TRUE(Up("advertOverlay"));
}

// One panel serves the whole queue in the order of the Show calls. The third argument labels the
// button, which reads OK when it is left out.
TEST_F(AdvertOfferTest, QueuedAlertsShowOneAfterAnother) {
  alerts().Show("first", "one");
  alerts().Show("second", "two", "Fine");
  Steps(1);
  ASSERT_TRUE(Up("alertPanel"));
  EXPECT_EQ(Words("alertTitle"), "first");
  EXPECT_EQ(Words("alertOKText"), "OK");
  // No step runs between this call and the checks, so answering one alert must put the next one's
  // words on the panel at once.
  ASSERT_TRUE(engine->operations().Call("Alerts.OK"));
  EXPECT_EQ(Words("alertTitle"), "second");
  EXPECT_EQ(Words("alertMessage"), "two");
  EXPECT_EQ(Words("alertOKText"), "Fine");
  TapOn("alertOK");
  EXPECT_FALSE(Up("alertPanel"));
  EXPECT_EQ(alerts().shown().size(), 2u) << "every alert stays on the record";
  ASSERT_TRUE(engine->operations().Call("Alerts.OK")) << "with none shown it does nothing";
}

TEST_F(AdvertOfferTest, TheClipCountsDownAndTheCatCatchesTheFish) {
  save().language = quillavo::SaveManager::Language::Korean;
  WaitUntilReady();
  // The operation is called directly because no offer is open in this test.
  ASSERT_TRUE(engine->operations().Call("FindItem.FishDoubleAD"));
  Steps(1);
  auto& clip = *Named("AdvertCanvas").GetComponent<quillavo::AdvertOverlay>();
  EXPECT_EQ(Words("advertCountdown"), "보상까지 5초");
  const float catAt =
      clip.cat->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().x;
  // The countdown rounds up to whole seconds: after 2.5 of the 5 seconds about 2.5 are left, and
  // the caption says 3.
  Seconds(2.5);
  EXPECT_EQ(Words("advertCountdown"), "보상까지 3초");
  EXPECT_GT(clip.cat->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().x,
            catAt)
      << "the cat runs";
  EXPECT_TRUE(clip.fish->gameObject().activeSelf());
  // 2.5 s of the chase have already passed, so this waits out the rest and ends 0.2 s after the
  // catch.
  Seconds(quillavo::AdvertOverlay::kChaseSeconds - 2.5 + 0.2);
  EXPECT_FALSE(clip.fish->gameObject().activeSelf()) << "caught";
  ASSERT_TRUE(clip.cat->sprite);
  EXPECT_NE(clip.cat->sprite->name.find("_eat_"), std::string::npos);
  EXPECT_EQ(quillavo::AdvertOverlay::Countdown(quillavo::SaveManager::Language::Japanese, 2),
            "ごほうびまで あと2秒");
}

TEST_F(AdvertOfferTest, TouchesUnderTheAlertOrTheClipDoNotReachTheGame) {
  // Both covers get the same two touches, one on the board and one on a control, since each could
  // leak through separately.
  for (const char* cover : {"alert", "clip"}) {
    SCOPED_TRACE(cover);
    if (std::string(cover) == "alert") {
      alerts().Show("title", "message");
      Steps(1);
      ASSERT_TRUE(Up("alertPanel"));
    } else {
      WaitUntilReady();
      ASSERT_TRUE(engine->operations().Call("FindItem.FishDoubleAD"));
      Steps(1);
      ASSERT_TRUE(Up("advertOverlay"));
    }
    Touch(homeX + 1, homeY);
    EXPECT_FALSE(At(homeX + 1, homeY)->isOpened) << "the board did not take the touch";
    TapOn("digButton");
    EXPECT_FALSE(At(homeX, homeY)->dig) << "nor did the controls beneath";
    if (std::string(cover) == "alert")
      TapOn("alertOK");
    else
      TapOn("advertClose");
    // Closing the clip early raises the skip alert, which would still cover the board. In the
    // alert round the tap on alertOK has already answered the only one.
    alerts().Dismiss();  // the skip's own alert
    Steps(1);
  }
  // The same touch as in the loop now opens the cell, which shows that the earlier ones were
  // stopped by the cover and did not simply miss.
  Touch(homeX + 1, homeY);
  EXPECT_TRUE(At(homeX + 1, homeY)->isOpened) << "with both gone the board takes touches";
}

// The key goes to whatever is in front: an open alert first, then the clip, and the run only when
// neither is there.
TEST_F(AdvertOfferTest, TheBackKeyAnswersTheAlertAndClosesTheClipInsteadOfEndingTheRun) {
  alerts().Show("first", "one");
  // Two alerts are queued to show that one press answers just one of them.
  alerts().Show("second", "two");
  Steps(1);
  engine->input().PushBack();
  Steps(1);
  EXPECT_EQ(Words("alertTitle"), "second") << "back answered the first alert";
  EXPECT_TRUE(gm->alive) << "the hero did not die of the back key";
  engine->input().PushBack();
  Steps(1);
  EXPECT_FALSE(Up("alertPanel"));

  WaitUntilReady();
  ASSERT_TRUE(engine->operations().Call("FindItem.FishDoubleAD"));
  Steps(1);
  ASSERT_TRUE(Up("advertOverlay"));
  // Back ends the clip the way its close control does, with the same alert and no harm to the
  // hero.
  engine->input().PushBack();
  Steps(1);
  EXPECT_FALSE(adverts().showing()) << "back skipped the clip";
  ASSERT_TRUE(Up("alertPanel"));
  EXPECT_EQ(Words("alertTitle"), "No Reward");
  EXPECT_TRUE(gm->alive);
  engine->input().PushBack();
  Steps(1);
  EXPECT_FALSE(Up("alertPanel"));

  engine->input().PushBack();  // nothing in front: the back key reaches the run again
  Steps(1);
  // This press does end the run, so the earlier checks on alive prove that the overlays held the
  // key back.
  EXPECT_FALSE(gm->alive);
}

}  // namespace
}  // namespace run_test
