// The tutorial panel: it opens by itself until finished once, keeps the board shut while open,
// steps through its five pages, saves when finished, and carries the practical steps' praise;
// the settings panel's controls and the two mirrored volume sliders.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "run/RunFixture.h"

namespace run_test {
namespace {

// These tests work the tutorial and settings panels through the scene's own buttons and the named
// operations, then check which panels show, whether the board takes touches and what the store
// holds. FirstVisitTest clears the tutorial flags before the scene is built, so the panel opens by
// itself; TutorialTest starts with it finished. Closing the panel leads on to the practical hints
// for walking and holding, and a praise card shares that panel without showing a page.
const char* const kPages[] = {"CanMove", "MakeVisible", "MineNextTo", "flagappear", "IconDesc"};
// Runs parallel to kPages: entry i is the field for the page named there, so a new page must go
// into both at the same index. The names also build the button names, as in CanMove and
// CanMoveNext.
engine::GameObject* quillavo::DungeonRefs::*const kPageFields[] = {
    &quillavo::DungeonRefs::CanMove, &quillavo::DungeonRefs::MakeVisible,
    &quillavo::DungeonRefs::MineNextTo, &quillavo::DungeonRefs::flagappear,
    &quillavo::DungeonRefs::IconDesc};

class TutorialTest : public RunFixture {
 protected:
  std::vector<std::string> ShownPages() {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < std::size(kPages); ++i)
      if (Shown(refs.*kPageFields[i])) shown.push_back(kPages[i]);
    return shown;
  }
  // Takes the list of sounds played so far, so a test that cares about one action takes the list
  // once before it to drop the older sounds.
  bool Played(const std::string& sound) {
    const auto played = engine->audio().TakePlayed();
    return std::find(played.begin(), played.end(), sound) != played.end();
  }
  // A failed ASSERT in a helper ends the helper, not the test that called it, so the test runs on
  // after an unknown operation name.
  void Call(const char* op) { ASSERT_TRUE(engine->operations().Call(op)) << op; }
  // Presses the scene's control of that name.
  void Press(const char* control) {
    engine::GameObject* o = nullptr;
    // The visit cannot stop early, so the check on o keeps the first match when several objects
    // share the name.
    engine->ForEachObject([&](engine::GameObject& each) {
      if (each.name == control && !o) o = &each;
    });
    ASSERT_NE(o, nullptr) << control;
    o->GetComponent<engine::Button>()->Press();
  }
  // A touch and a hold that the board must ignore while the tutorial is open.
  void ExpectBoardShut() {
    // The short touch would open the right neighbour and the 0.6 s hold would lay an arrow above
    // the hero, so both ways of acting on a covered cell are tried.
    Touch(homeX + 1, homeY);
    Touch(homeX, homeY + 1, 0.6);
    EXPECT_FALSE(At(homeX + 1, homeY)->isOpened);
    EXPECT_EQ(Arrows(), 0);
  }
  // Reads the store and not the save in memory. False means either that the record did not parse
  // or that the field is not true.
  bool Stored(const char* field) {
    auto record =
        quillavo::SaveManager::ParseRecord(*store().Load(quillavo::SaveManager::kRecordKey));
    return record && (*record)[field] == true;
  }
};

class FirstVisitTest : public TutorialTest {
 protected:
  void BeforeScene() override {
    // The fixture's own preparation runs first so that the flags cleared below have the last word.
    RunFixture::BeforeScene();
    save().tutorial = false;
    save().moveTuto = false;
    save().tutoArrow = false;
  }
};

TEST_F(FirstVisitTest, OpensOnItsFirstPageAndKeepsTheBoardShutUntilTheLastPage) {
  // The board became ready after the tutorial had opened; it still takes no touches.
  EXPECT_TRUE(Shown(refs.Tutorial));
  EXPECT_EQ(ShownPages(), std::vector<std::string>{"CanMove"});
  EXPECT_FALSE(gm->canclick);
  ExpectBoardShut();

  const char* steps[] = {"GameManager.GoToMakeVisible", "GameManager.GoToMineNextTo",
                         "GameManager.GoToFlagAppear", "GameManager.GoToIconDesc"};
  for (int i = 0; i < 4; ++i) {
    // Drops earlier sounds, so the sound found after the press belongs to this page turn.
    engine->audio().TakePlayed();
    // With i = 0 this presses CanMoveNext and expects MakeVisible; the operation names in steps
    // only label a failure.
    Press((std::string(kPages[i]) + "Next").c_str());
    EXPECT_EQ(ShownPages(), std::vector<std::string>{kPages[i + 1]}) << steps[i];
    EXPECT_TRUE(Played("hero:GetItem")) << steps[i];
    EXPECT_FALSE(gm->canclick);
  }
  ExpectBoardShut();

  Press("IconDescNext");
  EXPECT_FALSE(Shown(refs.Tutorial));
  EXPECT_TRUE(gm->canclick);
  EXPECT_TRUE(save().tutorial);
  EXPECT_TRUE(Stored("tutorial"));
  EXPECT_TRUE(Shown(refs.moveText)) << "the walking hint follows the last page";
  EXPECT_EQ(gm->tutoText->text, "Let's move");
  Touch(homeX + 1, homeY);
  EXPECT_TRUE(At(homeX + 1, homeY)->isOpened);
}

TEST_F(FirstVisitTest, DyingBeforeTheEndClearsThePracticalStepsInTheRecord) {
  // Both steps are set to true first, so false in the store shows that the death cleared and saved
  // them.
  save().moveTuto = true;
  save().tutoArrow = true;
  engine->input().PushBack();
  engine->Step();
  EXPECT_FALSE(gm->alive);
  EXPECT_FALSE(Stored("moveTuto"));
  EXPECT_FALSE(Stored("tutoArrow"));
  EXPECT_FALSE(save().tutorial);
}

TEST_F(TutorialTest, FinishedTutorialStaysShutUntilTheSettingsAskForIt) {
  EXPECT_FALSE(Shown(refs.Tutorial));
  EXPECT_TRUE(gm->canclick);
  gm->ShowSettingWindow();
  Press("tutorialButton");
  EXPECT_FALSE(Shown(refs.setting));
  EXPECT_TRUE(Shown(refs.Tutorial));
  EXPECT_EQ(ShownPages(), std::vector<std::string>{"CanMove"});
  EXPECT_TRUE(Shown(refs.tutoText));
  EXPECT_EQ(engine->timeScale(), 1.0f) << "the settings had paused the game";
  EXPECT_FALSE(gm->canclick);
  ExpectBoardShut();
  Call("GameManager.EndOfTutorial");
  EXPECT_TRUE(gm->canclick);
  EXPECT_FALSE(Shown(refs.Tutorial));
  EXPECT_FALSE(Shown(refs.moveText)) << "the walking step was done long ago";
}

TEST_F(TutorialTest, FirstWalkAndFirstHoldPraiseOnTheirOwnCard) {
  save().moveTuto = false;
  save().tutoArrow = false;
  At(homeX + 3, homeY)->isMine = true;  // stays covered by the walk's discovery, for the hold
  gm->MoveTutorial();
  ASSERT_TRUE(Shown(refs.moveText));
  // The cell is opened beforehand so that the touch on it starts a walk instead of opening it.
  Open(homeX + 1, homeY);
  Touch(homeX + 1, homeY);
  Seconds(0.5);
  EXPECT_EQ(gm->tutoText->text, "Nice ^^");
  EXPECT_FALSE(Shown(refs.moveText));
  EXPECT_TRUE(Shown(refs.Tutorial));
  EXPECT_TRUE(Shown(refs.tutoPraise));
  EXPECT_TRUE(Shown(refs.tutoText));
  EXPECT_TRUE(ShownPages().empty()) << "a praise shows no page";

  Press("tutoPraiseOk");
  EXPECT_FALSE(Shown(refs.Tutorial));
  EXPECT_TRUE(Shown(refs.arrowText)) << "the press-and-hold hint comes next";

  // The hero now stands on homeX + 1, so this cell is two away: too far for a short touch to open,
  // yet within reach of a hold.
  Touch(homeX + 3, homeY, 0.6);
  EXPECT_EQ(Arrows(), 1);
  EXPECT_EQ(gm->tutoText->text, "Good ^^");
  EXPECT_FALSE(Shown(refs.arrowText));
  Steps(1);
  EXPECT_TRUE(Shown(refs.tutoPraise));
  Press("tutoPraiseOk");
  EXPECT_FALSE(Shown(refs.Tutorial));
  EXPECT_FALSE(Shown(refs.arrowText));
  EXPECT_FALSE(Shown(refs.moveText));
}

TEST_F(TutorialTest, VolumeSlidersMirrorEachOtherAndSetBothHeroOutputs) {
  gm->ShowSettingWindow();
  Press("volumeButton");
  ASSERT_TRUE(Shown(refs.volumeControl));
  struct Case {
    engine::Ref<engine::Slider> moved, mirror;
    float value;
  };
  // Each slider is moved once with the other as its mirror. The values differ, so the second round
  // cannot pass on what the first one left behind.
  const Case cases[] = {{gm->slider, gm->slider2, 0.5f}, {gm->slider2, gm->slider, 0.25f}};
  for (const Case& c : cases) {
    c.moved->SetValue(c.value);
    EXPECT_FLOAT_EQ(c.mirror->value(), c.value);
    EXPECT_FLOAT_EQ(gm->volume, c.value);
    EXPECT_FLOAT_EQ(hero->audio->volume, c.value);
    EXPECT_FLOAT_EQ(hero->eataudio->volume, c.value);
  }
  Press("volumeClose");
  EXPECT_FALSE(Shown(refs.volumeControl));
  EXPECT_TRUE(Shown(refs.setting));
}

TEST_F(TutorialTest, SettingsControlsAndPanelSounds) {
  gm->ShowSettingWindow();
  Press("drawModeButton");
  EXPECT_FALSE(Shown(refs.setting)) << "drawing happens on the board";
  // The open settings pause the game, so leaving them for draw mode has to bring the time scale
  // back to 1.
  EXPECT_EQ(engine->timeScale(), 1.0f);

  engine->audio().TakePlayed();
  Call("GameManager.PlayPaEffect");
  EXPECT_TRUE(Played("effect:Pa"));

  ASSERT_TRUE(engine->operations().Call("GameManager.ChangeTutoText", {0, "Hello"}));
  EXPECT_EQ(gm->tutoText->text, "Hello");
}

}  // namespace
}  // namespace run_test
