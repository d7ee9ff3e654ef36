// Samples made later: made once whoever asks, made by the worker in the order that helps the
// player most, and clips that play before their samples exist: recorded and counted as ever,
// heard once the samples are there (music always, an effect only while it is still on time).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/AudioSystem.h"
#include "engine/ClipSamples.h"
#include "engine/Engine.h"
#include "engine/SoundWorker.h"

using namespace engine;

namespace {

using Played = std::vector<std::string>;

// Samples that are made only once the test lets them.
class GatedSamples {
 public:
  explicit GatedSamples(std::size_t count)
      : samples(std::make_shared<ClipSamples>([this, count](const ClipSamples::Stop*) {
          ++makings;
          opened.wait();
          return std::vector<std::int16_t>(count, 1000);
        })),
        opened(gate.get_future().share()) {}
  void Open() { gate.set_value(); }

  std::atomic<int> makings{0};
  std::shared_ptr<ClipSamples> samples;

 private:
  std::promise<void> gate;
  std::shared_future<void> opened;
};

TEST(ClipSamplesTest, MadeOnceForEveryoneWhoAsksAtOnce) {
  std::atomic<int> makings{0};
  ClipSamples samples([&](const ClipSamples::Stop*) {
    ++makings;
    return std::vector<std::int16_t>(5000, 3);
  });
  EXPECT_FALSE(samples.ready());
  EXPECT_EQ(samples.TryGet(), nullptr);  // never waits, never makes them
  EXPECT_TRUE(samples.wanted());
  EXPECT_EQ(makings, 0);
  std::vector<std::thread> askers;
  std::vector<const std::vector<std::int16_t>*> seen(8);
  for (int i = 0; i < 8; ++i) askers.emplace_back([&, i] { seen[i] = &samples.Get(); });
  for (auto& t : askers) t.join();
  EXPECT_EQ(makings, 1);
  for (auto* s : seen) EXPECT_EQ(s, seen.front());
  EXPECT_EQ(seen.front()->size(), 5000u);
  EXPECT_EQ(samples.TryGet(), seen.front());
  samples.MakeUnlessBegun();  // already made: nothing happens
  EXPECT_EQ(makings, 1);
}

TEST(ClipSamplesTest, SamplesThatCannotBeMadeAreSilentRatherThanAHang) {
  ClipSamples samples(
      [](const ClipSamples::Stop*) -> std::vector<std::int16_t> { throw std::bad_alloc(); });
  EXPECT_TRUE(samples.Get().empty());
  EXPECT_TRUE(samples.ready());
}

// One worker thread: what a caller is waiting for first, then the shortest.
TEST(SoundWorkerTest, WantedSamplesFirstThenTheShortest) {
  std::mutex mutex;
  std::vector<std::string> order;
  auto job = [&](const std::string& name) {
    return std::make_shared<ClipSamples>([&, name](const ClipSamples::Stop*) {
      std::lock_guard lock(mutex);
      order.push_back(name);
      return std::vector<std::int16_t>(10);
    });
  };
  GatedSamples first(10);
  auto longMusic = job("long music"), shortEffect = job("short effect"),
       wanted = job("wanted music");
  SoundWorker worker;
  worker.Add(first.samples, 1);
  while (first.makings == 0) std::this_thread::yield();  // the worker is busy with it
  worker.Add(longMusic, 2'000'000);
  worker.Add(wanted, 3'000'000);
  worker.Add(shortEffect, 20'000);
  EXPECT_EQ(wanted->TryGet(), nullptr);
  first.Open();
  worker.Finish();
  EXPECT_EQ(order, (std::vector<std::string>{"wanted music", "short effect", "long music"}));
  EXPECT_TRUE(longMusic->ready() && shortEffect->ready() && wanted->ready());
}

TEST(SoundWorkerTest, SamplesACallerIsMakingAreLeftToIt) {
  GatedSamples busy(10);
  std::thread caller([&] { busy.samples->Get(); });
  while (busy.makings == 0) std::this_thread::yield();
  SoundWorker worker;
  worker.Add(busy.samples, 10);
  busy.Open();
  worker.Finish();
  caller.join();
  EXPECT_EQ(busy.makings, 1);
}

// Quitting does not wait for a long sound: the worker gives it up, and it is made later by
// whoever needs it.
TEST(SoundWorkerTest, AWorkerLeftMidSoundGivesItUpForTheNextCaller) {
  std::atomic<int> begun{0}, givenUp{0};
  auto endless = std::make_shared<ClipSamples>([&](const ClipSamples::Stop* stop) {
    ++begun;
    if (!stop) return std::vector<std::int16_t>(3, 5);  // a caller: made at once
    while (!stop->load()) std::this_thread::yield();    // the worker: until told to stop
    ++givenUp;
    return std::vector<std::int16_t>();
  });
  auto queued = std::make_shared<ClipSamples>(
      [](const ClipSamples::Stop*) { return std::vector<std::int16_t>(7); });
  {
    SoundWorker worker;
    worker.Add(endless, 1);
    worker.Add(queued, 2);
    while (begun == 0) std::this_thread::yield();
  }
  EXPECT_EQ(givenUp, 1);
  EXPECT_FALSE(endless->ready());
  EXPECT_FALSE(queued->ready());
  EXPECT_EQ(endless->Get(), std::vector<std::int16_t>(3, 5));
  EXPECT_EQ(queued->Get().size(), 7u);
}

// A caller waiting for the worker's making makes the samples itself when the worker gives up.
TEST(SoundWorkerTest, ACallerWaitingForAGivenUpSoundMakesItItself) {
  std::atomic<int> begun{0};
  auto samples = std::make_shared<ClipSamples>([&](const ClipSamples::Stop* stop) {
    ++begun;
    if (!stop) return std::vector<std::int16_t>(4, 9);
    while (!stop->load()) std::this_thread::yield();
    return std::vector<std::int16_t>();
  });
  auto worker = std::make_unique<SoundWorker>();
  worker->Add(samples, 1);
  while (begun == 0) std::this_thread::yield();
  std::thread caller([&] { EXPECT_EQ(samples->Get(), std::vector<std::int16_t>(4, 9)); });
  worker.reset();
  caller.join();
  EXPECT_EQ(begun, 2);
}

// Clips whose samples are not made yet, played with and without a device.
class LateSamplesTest : public ::testing::Test {
 protected:
  AudioSource& Source(const std::string& label, AudioClipRef clip, bool loop) {
    auto& s = engine.Create(label).AddComponent<AudioSource>();
    s.label = label;
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
  }
  static AudioClipRef LateClip(const std::string& name, GatedSamples& gated, float seconds) {
    return std::make_shared<AudioClip>(name, 44100, static_cast<std::size_t>(seconds * 44100),
                                       gated.samples);
  }
  // Made on another thread, as the worker would, and waited for.
  static void MakeElsewhere(GatedSamples& gated) {
    std::thread maker([&] { gated.samples->Get(); });
    gated.Open();
    maker.join();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  Engine engine;
};

TEST_F(LateSamplesTest, WithoutADevicePlaysAreRecordedAndTimedAndNothingIsMade) {
  GatedSamples music(44100), effect(4410);
  AudioSource& m = Source("music", LateClip("Map", music, 1.0f), true);
  AudioSource& e = Source("effect", LateClip("Dig", effect, 0.1f), false);
  m.Play();
  e.Play();
  EXPECT_EQ(engine.audio().TakePlayed(), (Played{"music:Map", "effect:Dig"}));
  Steps(5);
  EXPECT_TRUE(e.isPlaying());  // a tenth of a second: six steps
  Steps(1);
  EXPECT_FALSE(e.isPlaying());
  Steps(120);
  EXPECT_TRUE(m.isPlaying());  // looping until stopped
  EXPECT_EQ(music.makings + effect.makings, 0);
  music.Open();
  effect.Open();
}

TEST_F(LateSamplesTest, OnTheDeviceMusicStartsWhenItsSamplesAreMadeHoweverLate) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!engine.audio().OpenDevice()) GTEST_SKIP() << "no audio device";
  GatedSamples music(44100 * 2);
  AudioSource& m = Source("music", LateClip("Map", music, 2.0f), true);
  m.Play();
  EXPECT_EQ(engine.audio().TakePlayed(), Played{"music:Map"});
  Steps(30);
  EXPECT_TRUE(m.isPlaying());
  EXPECT_EQ(engine.audio().voiceCount(), 1u);
  EXPECT_EQ(engine.audio().deviceVoiceCount(), 0u);  // nothing to play yet
  MakeElsewhere(music);
  engine.Step();
  EXPECT_EQ(engine.audio().deviceVoiceCount(), 1u);
  EXPECT_TRUE(m.isPlaying());
  EXPECT_TRUE(engine.audio().TakePlayed().empty());  // one play, recorded once
}

TEST_F(LateSamplesTest, OnTheDeviceALateEffectPlaysOnlyWhileStillOnTime) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!engine.audio().OpenDevice()) GTEST_SKIP() << "no audio device";
  GatedSamples soon(44100), late(44100);
  AudioSource& onTime = Source("soon", LateClip("Dig", soon, 1.0f), false);
  AudioSource& tooLate = Source("late", LateClip("Pa", late, 1.0f), false);
  onTime.Play();
  tooLate.Play();
  engine.Step();  // a sixtieth of a second late: still heard
  MakeElsewhere(soon);
  engine.Step();
  EXPECT_EQ(engine.audio().deviceVoiceCount(), 1u);
  Steps(10);  // the other one's moment has passed: left out, though it counts its time
  MakeElsewhere(late);
  Steps(2);
  EXPECT_EQ(engine.audio().deviceVoiceCount(), 1u);
  EXPECT_TRUE(tooLate.isPlaying());
  EXPECT_EQ(engine.audio().TakePlayed(), (Played{"soon:Dig", "late:Pa"}));
}

}  // namespace
