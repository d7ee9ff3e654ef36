// The room's screens: the hint line, the hint at the start of a visit, the counters, the back
// key, the sound switch, sharing, leaving, the trash's hint and the hidden spot.
#include <filesystem>
#include <set>

#include "HomeFixture.h"
#include "engine/AudioSource.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "home/RoomCanvas.h"
#include "home/RoomUIIcon.h"
#include "home/SettingCanvas.h"
#include "platform/Services.h"

namespace home_test {
namespace {

using quillavo::RoomCanvas;

// Plays through the Home scene's screens by calling button methods, pushing input and letting time
// pass, then reads the hint line, the panels and the save data. The hint line lives in
// RoomCanvas::instance, and its text and its visibility are checked apart, since the text stays in
// place after the line has closed. Settings that must outlive a visit, such as the mute, are
// checked again after Restart.
class ScreensTest : public HomeFixture {
 protected:
  bool Muted() { return !audio().sound->gameObject().activeSelf(); }
  bool LineShown() { return RoomCanvas::instance->descText->gameObject().activeSelf(); }
  std::string LineText() { return RoomCanvas::instance->descText->text; }
};

TEST_F(ScreensTest, TheFirstVisitAsksForACatForTenSeconds) {
  EXPECT_TRUE(save().roomTutorial);
  EXPECT_TRUE(LineShown());
  EXPECT_EQ(LineText(), "Please touch a cat \nyou want to play.");
  // Ten seconds of display plus one of closing: at 10.5 the line is still on its way out, at 11.5
  // it is gone.
  Seconds(10.5);
  EXPECT_TRUE(LineShown()) << "closing takes a second";
  Seconds(1.0);
  EXPECT_FALSE(LineShown());
}

TEST_F(ScreensTest, LaterVisitsShowOneOfTwoHintsForSixSeconds) {
  std::set<std::string> seen;
  // The set folds repeats together, so after twelve visits the comparison fails both when one hint
  // never came and when a third one turned up.
  for (int visit = 0; visit < 12; ++visit) {
    EnterHome();
    seen.insert(LineText());
    // Six seconds shown, one to close, and a tenth to spare.
    Seconds(7.1);
    EXPECT_FALSE(LineShown());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"You can drag furnitures.",
                                         "Please touch a cat \nyou want to play."}));
}

TEST_F(ScreensTest, TheDraggingTipComesWithTheCatsCall) {
  // Searches by name on each call instead of keeping a pointer across visits. Objects waiting to
  // be destroyed are passed over, so one that is on its way out is not taken for the current one.
  auto nyannyan = [this] {
    engine::GameObject* found = nullptr;
    engine->ForEachObject([&](engine::GameObject& o) {
      if (o.name == "nyannyanText" && !o.destroyPending()) found = &o;
    });
    return found;
  };
  for (int visit = 0; visit < 12; ++visit) {
    EnterHome();
    const bool tip = LineText() == "You can drag furnitures.";
    EXPECT_EQ(nyannyan()->activeSelf(), tip) << visit;
    Seconds(7.1);
    EXPECT_FALSE(nyannyan()->activeSelf());
  }
}

TEST_F(ScreensTest, TheHintLineClosesInRealTimeWhileTheGameIsPaused) {
  RoomCanvas::instance->ShowDescText("Get A Pen", 2);
  // With a time scale of 0 scaled time stands still, so the line can close only if it counts real
  // time: two seconds shown, one to close, a tenth to spare.
  engine->SetTimeScale(0);
  Seconds(3.1);
  EXPECT_FALSE(LineShown());
  EXPECT_EQ(LineText(), "Get A Pen");
}

TEST_F(ScreensTest, KoreanTextsOnAKoreanDevice) {
  // Set before Restart so that the new session starts with this language. Korean has its own text,
  // while Japanese gets the English one.
  device = "ko";
  Restart();
  Call("Exchange.ShowDesc");
  EXPECT_EQ(LineText(), "가구를 물고기로 교환합니다.\n교환을 원하는 가구를 드랍해 주세요~");
  device = "ja";
  Restart();
  Call("Exchange.ShowDesc");
  EXPECT_EQ(LineText(), "You can exchange a furniture to a fish.\nDrag and drop the item to here.");
}

TEST_F(ScreensTest, TheCountersShowTheSavedHeartsFishAndPens) {
  // These writes bypass the game's own methods, so the labels are brought up to date by the
  // explicit Refresh below. Both heart labels are expected to show maxHP.
  save().maxHP = 5;
  save().fishAmount = 42;
  save().pen = 3;
  ASSERT_TRUE(Call("RoomUIIcon.Refresh"));
  quillavo::RoomUIIcon& icon = *refs.roomUIIcon;
  EXPECT_EQ(icon.currentHp->text, "5");
  EXPECT_EQ(icon.totalHP->text, "5");
  EXPECT_EQ(icon.fishText->text, "42");
  EXPECT_EQ(icon.penText->text, "3");
}

TEST_F(ScreensTest, TheBackKeyOpensTheSettingsAndClosesTheOtherPanels) {
  refs.rankingPanel->SetActive(true);
  // The key press is queued here and handled during the following step.
  engine->input().PushBack();
  Steps(1);
  EXPECT_TRUE(refs.settingPanel->activeSelf());
  EXPECT_FALSE(refs.rankingPanel->activeSelf());
  EXPECT_EQ(Count(Played(), "effect:Pa"), 1);
  // It never closes the settings.
  refs.rewardPanel->SetActive(true);
  engine->input().PushBack();
  Steps(1);
  EXPECT_TRUE(refs.settingPanel->activeSelf());
  EXPECT_FALSE(refs.rewardPanel->activeSelf());
  // The press counted above does not appear again, so Played() reports just the sounds since it
  // was last called. This press found the settings open already and makes no sound.
  EXPECT_EQ(Count(Played(), "effect:Pa"), 0);
}

TEST_F(ScreensTest, AStoredMuteShowsTheSoundOffPictureAndKeepsTheAudioMuted) {
  ASSERT_TRUE(Call("SettingCanvas.Sound"));
  EXPECT_TRUE(save().mute);
  Restart();
  EXPECT_TRUE(Muted());
  // Opening must display the stored mute without switching it. If opening toggled the state, one
  // of the two passes would find the sound on.
  for (int open = 0; open < 2; ++open) {
    Call("Home.OpenSettings");
    Steps(1);
    const quillavo::SettingCanvas& settings = *refs.settingCanvas;
    EXPECT_EQ(settings.sound->sprite, settings.soundOff);
    EXPECT_TRUE(Muted());
    Call("Home.CloseSettings");
  }
  ASSERT_TRUE(Call("SettingCanvas.Sound"));
  EXPECT_EQ(refs.settingCanvas->sound->sprite, refs.settingCanvas->soundOn);
  Restart();
  EXPECT_FALSE(save().mute);
}

TEST_F(ScreensTest, SharingTakesAPictureOfTheRoomAndLeavesTheSettingsClosed) {
  Call("Home.OpenSettings");
  Steps(1);
  ASSERT_TRUE(Call("SettingCanvas.ShareRoom"));
  EXPECT_FALSE(refs.canvas->activeSelf()) << "the overlay is hidden for the picture";
  // The picture needs a step to be taken; the canvas has to stay hidden until then and come back
  // afterwards.
  Steps(1);
  EXPECT_TRUE(refs.canvas->activeSelf());
  EXPECT_FALSE(refs.settingPanel->activeSelf());
  const auto& shared = services->shareSheet().shared();
  // Must stop the test on failure, because shared[0] is read below.
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(std::filesystem::path(shared[0].file).filename(), "quillavo.png");
  EXPECT_TRUE(std::filesystem::exists(shared[0].file));
  EXPECT_EQ(shared[0].subject, "Quillavo");
  EXPECT_EQ(shared[0].message, services->settings().storeLink());
  EXPECT_NE(LineText().find(shared[0].file), std::string::npos) << "the player is told where";
}

TEST_F(ScreensTest, LeavingSavesAndEndsTheGame) {
  save().fishAmount = 9;
  ASSERT_TRUE(Call("SettingCanvas.Exit"));
  // Leaving only raises a flag here, so the test carries on and can boot again to read what was
  // saved.
  EXPECT_TRUE(engine->screen().quitRequested);
  Boot(device);
  EXPECT_EQ(save().fishAmount, 9);
}

TEST_F(ScreensTest, EveryFifthPressOnTheHiddenSpotOpensItsPanel) {
  for (int press = 1; press <= 10; ++press) {
    Press(ScreenOf(*refs.eastEggSpot));
    Release(ScreenOf(*refs.eastEggSpot));
    EXPECT_EQ(refs.rewardPanel->activeSelf(), press == 5 || press == 10) << press;
    // Closed by hand after the fifth press, so presses 6 to 9 can show that the panel stays shut
    // and the tenth has to open it anew.
    if (press == 5) refs.rewardPanel->SetActive(false);
  }
}

}  // namespace
}  // namespace home_test
