// The audio service: effect outputs in turn, skipped effects, the sound switch, music per
// scene and the scene controls.
#include <gtest/gtest.h>

#include "app/ServiceFixture.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"

using quillavo::EffectClips;
using quillavo::SoundClips;

namespace {

// Runs each test against services that are already a frame old and audible, with the log of played
// sounds emptied. A test can therefore compare the log with exactly what it played itself.
class AudioManagerTest : public testing_support::ServiceFixture {
 protected:
  void SetUp() override {
    Boot();
    Steps(1);  // scene start: outputs counted, music given
    // The audio starts up silent, so without this call no effect or music would be heard in the
    // tests.
    audio().SoundMute(false);
    // Reading the log also empties it, which drops the entries made during start-up.
    engine->audio().TakePlayed();
  }
  // Gives the clip name held by one effect output, or an empty string when it has no clip, so a
  // test can check for an unused output without touching a null clip.
  std::string ClipOn(int output) {
    auto& clip = audio().effectSources[static_cast<std::size_t>(output)]->clip;
    return clip ? clip->name() : "";
  }
  // Takes the whole log and keeps the entries that begin with "effect:", in the order played.
  // Music entries taken along the way are lost too, so a test that wants them must read the log
  // itself.
  std::vector<std::string> Effects() {
    std::vector<std::string> effects;
    for (auto& played : engine->audio().TakePlayed())
      if (played.rfind("effect:", 0) == 0) effects.push_back(played);
    return effects;
  }
};

// The turn goes 0, 1, 2 and wraps to 0 after three effects, so the fourth lands on output 0,
// replaces Yaong with Dig and leaves the turn at 1. The log still lists all four.
TEST_F(AudioManagerTest, FourEffectsOnThreeOutputsUseZeroOneTwoZero) {
  ASSERT_EQ(audio().totalNum, 3);
  audio().PlayEffect(EffectClips::Yaong);
  audio().PlayEffect(EffectClips::Result);
  audio().PlayEffect(EffectClips::Damage);
  EXPECT_EQ(audio().order, 0);
  audio().PlayEffect(EffectClips::Dig);  // cuts off the oldest
  EXPECT_EQ(ClipOn(0), "Dig");
  EXPECT_EQ(ClipOn(1), "Result");
  EXPECT_EQ(ClipOn(2), "Damage");
  EXPECT_EQ(audio().order, 1);
  EXPECT_EQ(Effects(), (std::vector<std::string>{"effect:Yaong", "effect:Result", "effect:Damage",
                                                 "effect:Dig"}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(audio().effectSources[i]->isPlaying()) << i;
}

// Tries three ways of skipping an effect while the turn stands at 1: the player's switch, hidden
// outputs and the muted service. None may log a sound, set a clip or move the turn, so the next
// audible effect still goes to output 1.
TEST_F(AudioManagerTest, ASkippedEffectKeepsTheTurn) {
  audio().PlayEffect(EffectClips::Yaong);
  ASSERT_EQ(audio().order, 1);
  // Called only to empty the log, so that the check for no effects below does not see Yaong.
  Effects();

  save().mute = true;  // the player's sound switch
  audio().PlayEffect(EffectClips::Trash);
  save().mute = false;
  audio().SetEffectObjectEnable(false);  // the next output is hidden
  audio().PlayEffect(EffectClips::Trash);
  audio().SetEffectObjectEnable(true);
  audio().SoundMute(true);
  audio().PlayEffect(EffectClips::Trash);
  EXPECT_EQ(audio().order, 1);
  EXPECT_TRUE(Effects().empty());
  EXPECT_EQ(ClipOn(1), "");

  audio().SoundMute(false);
  audio().PlayEffect(EffectClips::Pa);
  EXPECT_EQ(ClipOn(1), "Pa");
  EXPECT_EQ(audio().order, 2);
  EXPECT_EQ(Effects(), (std::vector<std::string>{"effect:Pa"}));
}

TEST_F(AudioManagerTest, SoundMuteHidesAndShowsEveryChild) {
  const auto& children = audio().transform().children();
  ASSERT_EQ(children.size(), 4u);  // music and three effect outputs
  audio().PlayEffect(EffectClips::Dig);
  audio().SoundMute(true);
  for (engine::GameObject* child : children) EXPECT_FALSE(child->activeSelf()) << child->name;
  EXPECT_FALSE(audio().sound->isPlaying());
  EXPECT_FALSE(audio().effectSources[0]->isPlaying());
  audio().SoundMute(false);
  for (engine::GameObject* child : children) EXPECT_TRUE(child->activeSelf()) << child->name;
  EXPECT_TRUE(audio().sound->isPlaying());  // the music comes back
}

TEST_F(AudioManagerTest, MusicGivenWhileSilentStartsWhenShownUnlessSwitchedOff) {
  // Boots again because SetUp has already lifted the start-up silence that this test needs.
  Boot();
  Steps(1);
  EXPECT_EQ(audio().sound->clip->name(), "Room");
  EXPECT_FALSE(audio().sound->isPlaying());  // silent from start-up
  audio().SoundMute(false);
  EXPECT_TRUE(audio().sound->isPlaying());

  // With the player's switch off, a new clip is still handed to the music source but not started,
  // and showing the outputs again does not start it either.
  save().mute = true;
  audio().PlaySound(SoundClips::Map);
  EXPECT_EQ(audio().sound->clip->name(), "Map");
  EXPECT_FALSE(audio().sound->isPlaying());
  audio().SoundMute(false);
  EXPECT_FALSE(audio().sound->isPlaying());
}

TEST_F(AudioManagerTest, EnteringTheDungeonSwitchesRoomToMap) {
  ASSERT_TRUE(audio().sound->isPlaying());
  ASSERT_EQ(audio().sound->clip->name(), "Room");
  save().LoadScene("MineSweeper");
  // The scene change gets two frames to take effect before the music is checked.
  Steps(2);
  EXPECT_EQ(audio().sound->clip->name(), "Map");
  EXPECT_TRUE(audio().sound->isPlaying());
  std::vector<std::string> played = engine->audio().TakePlayed();
  // The log was emptied in SetUp, so this entry can only come from the change of scene.
  EXPECT_NE(std::find(played.begin(), played.end(), "music:Map"), played.end());
  audio().StopSound();
  EXPECT_FALSE(audio().sound->isPlaying());
}

TEST_F(AudioManagerTest, SceneControls) {
  audio().SetSoundVolume(0.25f);
  audio().SetEffectVolume(0.5f);
  EXPECT_EQ(engine->audio().mixer().GetFloat("Sound"), 0.25f);
  EXPECT_EQ(engine->audio().mixer().GetFloat("Effect"), 0.5f);

  audio().PlayEffect(EffectClips::Dig);  // the next output is now 1
  audio().volume = 0.3f;
  // Applies the volume to the music and to the output whose turn is next, here 1. Output 0, which
  // has just played, stays at 1.0.
  audio().VolumeInit();
  EXPECT_EQ(audio().effectSources[1]->volume, 0.3f);
  EXPECT_EQ(audio().sound->volume, 0.3f);
  EXPECT_EQ(audio().effectSources[0]->volume, 1.0f);

  audio().StopAllEffect();
  EXPECT_FALSE(audio().effectSources[0]->isPlaying());
  audio().SetToEffectSourcesNull();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ClipOn(i), "") << i;

  // The controls are bound operations too.
  engine::OperationCall call;
  // 0.75 is exact both as a double and as a float, so the strict comparison below holds after the
  // conversion.
  call.args = 0.75;
  EXPECT_TRUE(engine->operations().Call("AudioManager.SetSoundVolume", call));
  EXPECT_EQ(engine->audio().mixer().GetFloat("Sound"), 0.75f);
}

}  // namespace
