// Audio: the record of plays, how long a voice lasts, shown-only playback, the mixer's
// parameters, and the device backend opened on SDL's dummy driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/AudioSystem.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

// These tests play synthetic clips through AudioSource components and watch two things the
// engine's audio system keeps: the record of plays, which TakePlayed hands over and empties, and
// the count of live voices. Time moves only through engine.Step, so a clip's length can be counted
// in steps. Mixer volumes are checked as plain numbers, without listening to output. The last
// tests open a device on SDL's dummy driver and allow for one that does not open.
AudioClipRef Clip(const std::string& name, float seconds) {
  // Rounded to the nearest sample, so a product just under a whole number does not lose one; 0.1
  // seconds gives 4410 samples.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * 44100)));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 97);
  return AudioClip::Make(name, 44100, std::move(samples));
}

using Played = std::vector<std::string>;

class AudioTest : public ::testing::Test {
 protected:
  // Puts the source on an object of its own and does not start it. The label is what the record of
  // plays prints before the colon.
  AudioSource& Source(const std::string& label, AudioClipRef clip, bool loop = false) {
    auto& s = engine.Create(label).AddComponent<AudioSource>();
    s.label = label;
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  Engine engine;
};

TEST_F(AudioTest, PlaysAreRecordedInOrderAndTakenOnce) {
  AudioSource& music = Source("music", Clip("Map", 2), true);
  AudioSource& effect = Source("effect", Clip("Dig", 0.2f));
  music.Play();
  effect.Play();
  effect.PlayOneShot(Clip("Click", 0.1f));
  effect.Play();  // a replay is a play of its own
  // Entries are label:clip in the order of the calls, and a one-shot is recorded under its own
  // clip's name, not that of the source's clip.
  EXPECT_EQ(engine.audio().TakePlayed(),
            (Played{"music:Map", "effect:Dig", "effect:Click", "effect:Dig"}));
  EXPECT_TRUE(engine.audio().TakePlayed().empty());
  EXPECT_EQ(engine.audio().voiceCount(), 3u);  // the replay took the place of the first Dig
}

TEST_F(AudioTest, OnlyAShownEnabledSourceWithAClipPlays) {
  AudioSource& hidden = Source("hidden", Clip("A", 1));
  hidden.gameObject().SetActive(false);
  AudioSource& disabled = Source("disabled", Clip("B", 1));
  disabled.SetEnabled(false);
  AudioSource& empty = Source("empty", nullptr);
  for (AudioSource* s : {&hidden, &disabled, &empty}) {
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << s->label;
  }
  // A one-shot brings its own clip, so the first two are refused for the state of their source and
  // the third for its null clip. A refused play leaves neither a record nor a voice.
  hidden.PlayOneShot(Clip("C", 1));
  disabled.PlayOneShot(Clip("C", 1));
  empty.PlayOneShot(nullptr);
  EXPECT_TRUE(engine.audio().TakePlayed().empty());
  EXPECT_EQ(engine.audio().voiceCount(), 0u);
}

TEST_F(AudioTest, HidingOrDestroyingASourceSilencesIt) {
  AudioSource& music = Source("music", Clip("Map", 1), true);
  music.Play();
  music.PlayOneShot(Clip("Sting", 1));
  music.gameObject().SetActive(false);
  EXPECT_FALSE(music.isPlaying());
  music.gameObject().SetActive(true);
  EXPECT_FALSE(music.isPlaying());  // showing again does not resume it

  music.Play();
  engine.Destroy(&music.gameObject());
  engine.Step();
  // The one-shot lasts a second and only one step has passed, so zero voices also shows that it
  // was cut off rather than left to run out.
  EXPECT_EQ(engine.audio().voiceCount(), 0u);
}

TEST_F(AudioTest, AVoiceLastsItsClipInRealTime) {
  AudioSource& effect = Source("effect", Clip("Dig", 0.1f));  // six steps
  AudioSource& music = Source("music", Clip("Map", 0.1f), true);
  effect.Play();
  music.Play();
  EXPECT_TRUE(effect.isPlaying());
  engine.SetTimeScale(0);  // a paused game does not hold sounds back
  Steps(5);
  EXPECT_TRUE(effect.isPlaying());
  Steps(1);
  EXPECT_FALSE(effect.isPlaying());

  // Play starts over from the beginning.
  effect.Play();
  // Three steps, a replay, then five more make eight since the first Play, past the clip's six.
  // Still playing at that point proves that the replay began again from the start.
  Steps(3);
  effect.Play();
  Steps(5);
  EXPECT_TRUE(effect.isPlaying());
  Steps(1);
  EXPECT_FALSE(effect.isPlaying());

  // The loop has now run for 115 steps on a six-step clip, about nineteen rounds, and ends only
  // when stopped.
  Steps(100);
  EXPECT_TRUE(music.isPlaying());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioTest, AOneShotPlaysBesideTheClip) {
  AudioSource& hero = Source("hero", Clip("Walk", 1), true);
  hero.Play();
  hero.PlayOneShot(Clip("Click", 0.05f));
  // The one-shot lasts 0.05 seconds, or three steps, so after ten only the looping clip is left.
  Steps(10);
  EXPECT_TRUE(hero.isPlaying());
  EXPECT_EQ(engine.audio().voiceCount(), 1u);
  hero.loop = false;
  hero.clip = nullptr;
  hero.PlayOneShot(Clip("Click", 0.05f));
  hero.Stop();  // stops one-shots too
  EXPECT_FALSE(hero.isPlaying());
  EXPECT_EQ(engine.audio().voiceCount(), 0u);
}

TEST_F(AudioTest, MixerParametersAreClampedGroupVolumes) {
  AudioMixer& mixer = engine.audio().mixer();
  EXPECT_EQ(mixer.GetFloat("Sound"), 1.0f);
  EXPECT_EQ(mixer.GetFloat("Effect"), 1.0f);
  struct Case {
    float given, kept;
  };
  // Values outside 0 to 1 are accepted and clamped, so SetFloat still returns true for them. The
  // last case must stay last: it leaves the 1 that the refused NaN is then shown not to have
  // changed.
  for (Case c : {Case{0.25f, 0.25f}, Case{-0.5f, 0}, Case{3, 1}, Case{0, 0}, Case{1, 1}}) {
    EXPECT_TRUE(mixer.SetFloat("Effect", c.given));
    EXPECT_EQ(mixer.GetFloat("Effect"), c.kept) << c.given;
  }
  EXPECT_FALSE(mixer.SetFloat("Effect", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(mixer.GetFloat("Effect"), 1.0f);
  EXPECT_FALSE(mixer.SetFloat("Music", 0.5f));
  EXPECT_FALSE(mixer.SetFloat("sound", 0.5f));  // names are exact
  EXPECT_FALSE(mixer.GetFloat("Music").has_value());
  EXPECT_EQ(mixer.GetFloat("Sound"), 1.0f);

  mixer.SetFloat("Sound", 0.5f);
  mixer.SetFloat("Effect", 0.2f);
  AudioSource& music = Source("music", Clip("Map", 1));
  music.group = "Sound";
  music.volume = 0.5f;
  AudioSource& effect = Source("effect", Clip("Dig", 1));
  effect.group = "Effect";
  AudioSource& free = Source("free", Clip("Dig", 1));
  free.volume = 2;
  // The source's volume is multiplied by that of its group: 0.5 x 0.5 gives 0.25, and an untouched
  // source volume with a group at 0.2 gives 0.2. The third source asks for 2 and comes out at 1.
  EXPECT_FLOAT_EQ(music.effectiveVolume(), 0.25f);
  EXPECT_FLOAT_EQ(effect.effectiveVolume(), 0.2f);
  EXPECT_FLOAT_EQ(free.effectiveVolume(), 1.0f);
}

TEST_F(AudioTest, DeviceOnTheDummyDriverOpensOrFailsCleanlyAndStillRecords) {
  // The final 0 keeps a driver already chosen in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  bool open = engine.audio().OpenDevice();
  EXPECT_EQ(engine.audio().deviceOpen(), open);
  EXPECT_EQ(engine.audio().OpenDevice(), open);  // asking again changes nothing

  AudioSource& music = Source("music", Clip("Map", 5), true);
  music.group = "Sound";
  AudioSource& effect = Source("effect", Clip("Dig", 5));
  music.Play();
  effect.Play();
  effect.PlayOneShot(Clip("Click", 5));
  // A clip without samples is recorded as played but is never heard as playing, so the record
  // tells what was asked for, not what sounds.
  AudioSource& silent = Source("silent", AudioClip::Make("Nothing", 44100, {}));
  silent.Play();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_FALSE(silent.isPlaying());
  engine.audio().mixer().SetFloat("Sound", 0.3f);
  engine.Step();  // applies the volume change to the playing voice
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(engine.audio().TakePlayed(),
            (Played{"music:Map", "effect:Dig", "effect:Click", "silent:Nothing"}));

  // The device belongs to one engine at a time.
  if (open) {
    Engine other;
    EXPECT_FALSE(other.audio().OpenDevice());
  }
  effect.Stop();
  music.gameObject().SetActive(false);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_FALSE(music.isPlaying());
}

TEST(AudioDeviceTest, ManyVoicesAtOnceOnTheDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Engine engine;
  // Skipped rather than failed, because without a device the test would say nothing about its
  // channels.
  if (!engine.audio().OpenDevice()) GTEST_SKIP() << "no audio device";
  // One clip is shared by all forty sources, and its five seconds outlast the single step, so no
  // voice can end by itself before the checks.
  auto clip = Clip("Dig", 5);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 40; ++i) {  // more than the channels opened at first
    auto& s = engine.Create("s").AddComponent<AudioSource>();
    s.clip = clip;
    s.Play();
    sources.push_back(&s);
  }
  engine.Step();
  for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(engine.audio().voiceCount(), 40u);
}

}  // namespace
