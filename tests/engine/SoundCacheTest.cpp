// The disk cache of rendered sounds: what it gives back, what it refuses to trust, where it
// lives, and the sound library reading from it and writing to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/SoundCache.h"
#include "engine/SoundLibrary.h"
#include "engine/Synth.h"
#include "platform/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = Synth::kSampleRate;
constexpr std::uint64_t kKey = 0x1234'5678'9ABC'DEF0ull;

std::vector<std::int16_t> Ramp(std::size_t count, int step = 7) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(i * step);
  return samples;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

class SoundCacheTest : public ::testing::Test {
 protected:
  testing_support::TempFolder temp;
  SoundCache cache{temp.File("cache")};
  std::vector<std::int16_t> samples = Ramp(1000);
};

TEST_F(SoundCacheTest, GivesBackWhatItKept) {
  EXPECT_FALSE(cache.Read("effect", "Dig", kKey, kRate, samples.size()));  // nothing kept yet
  ASSERT_TRUE(cache.Write("effect", "Dig", kKey, kRate, samples));
  EXPECT_EQ(cache.Read("effect", "Dig", kKey, kRate, samples.size()), samples);
  // Effects and music of one name are kept apart.
  EXPECT_FALSE(cache.Read("music", "Dig", kKey, kRate, samples.size()));
  // Written whole under another name and renamed: no temporary file is left behind.
  EXPECT_EQ(FilesIn(cache.folder()), std::vector<std::string>{"effect-Dig.pcm"});
  // A second write replaces the first.
  auto louder = Ramp(1000, 11);
  ASSERT_TRUE(cache.Write("effect", "Dig", kKey + 1, kRate, louder));
  EXPECT_EQ(cache.Read("effect", "Dig", kKey + 1, kRate, louder.size()), louder);
  EXPECT_FALSE(cache.Read("effect", "Dig", kKey, kRate, samples.size()));
}

// Every way a kept file can disagree with what is asked for, or be damaged.
TEST_F(SoundCacheTest, AnythingButTheWholeFileOfThisSoundIsIgnored) {
  ASSERT_TRUE(cache.Write("effect", "Dig", kKey, kRate, samples));
  const std::string path = cache.PathOf("effect", "Dig");
  const std::string good = ReadBytes(path);
  ASSERT_EQ(good.size(), 40 + 2 * samples.size());

  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"cut short by a byte", [](std::string& b) { b.pop_back(); }},
      {"cut inside the header", [](std::string& b) { b.resize(20); }},
      {"empty", [](std::string& b) { b.clear(); }},
      {"longer than it says", [](std::string& b) { b += "xx"; }},
      {"a sample changed", [](std::string& b) { b[40 + 501] ^= 0x10; }},
      {"the checksum changed", [](std::string& b) { b[32] ^= 0x01; }},
      {"another format", [](std::string& b) { b[0] = 'X'; }},
      {"another synthesizer version", [](std::string& b) { b[8] ^= 0x7F; }},
      {"another sample rate", [](std::string& b) { b[12] ^= 0x01; }},
      {"another key", [](std::string& b) { b[16] ^= 0x01; }},
      {"a sample count that matches the size but not the sound",
       [](std::string& b) {
         b[24] ^= 0x01;  // 1001 samples claimed...
         b += "ab";      // ...and there
       }},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    WriteBytes(path, bytes);
    EXPECT_FALSE(cache.Read("effect", "Dig", kKey, kRate, samples.size())) << c.what;
  }
  WriteBytes(path, good);
  EXPECT_EQ(cache.Read("effect", "Dig", kKey, kRate, samples.size()), samples);
  // The caller's expectations count as much as the file's own word.
  EXPECT_FALSE(cache.Read("effect", "Dig", kKey + 1, kRate, samples.size()));
  EXPECT_FALSE(cache.Read("effect", "Dig", kKey, 22050, samples.size()));
  EXPECT_FALSE(cache.Read("effect", "Dig", kKey, kRate, samples.size() + 1));
}

TEST_F(SoundCacheTest, NamesThatAreNotPlainAreNeitherWrittenNorRead) {
  for (const char* name : {"", "../Dig", "sub/Dig", "..", ".hidden", "a\\b"}) {
    EXPECT_FALSE(cache.Write("effect", name, kKey, kRate, samples)) << name;
    EXPECT_FALSE(cache.Read("effect", name, kKey, kRate, samples.size())) << name;
  }
  EXPECT_FALSE(cache.Write("../effect", "Dig", kKey, kRate, samples));
  EXPECT_FALSE(fs::exists(temp.path() / "effect-Dig.pcm"));
  EXPECT_FALSE(fs::exists(cache.folder()) && !fs::is_empty(cache.folder()));
}

TEST_F(SoundCacheTest, AFolderThatCannotBeMadeOrNoFolderKeepsNothing) {
  WriteBytes(temp.File("file"), "x");
  SoundCache blocked(temp.File("file") + "/cache");  // a file stands where a folder should be
  EXPECT_FALSE(blocked.Write("effect", "Dig", kKey, kRate, samples));
  EXPECT_FALSE(blocked.Read("effect", "Dig", kKey, kRate, samples.size()));
  SoundCache none("");
  EXPECT_FALSE(none.Write("effect", "Dig", kKey, kRate, samples));
  EXPECT_FALSE(none.Read("effect", "Dig", kKey, kRate, samples.size()));
}

// Several copies of the game writing the same sound at once: each reader sees a whole file.
TEST_F(SoundCacheTest, WritersAtOnceLeaveOneWholeFile) {
  const auto a = Ramp(20000, 3), b = Ramp(20000, 5);
  std::vector<std::thread> writers;
  for (int i = 0; i < 8; ++i)
    writers.emplace_back([&, i] {
      for (int round = 0; round < 10; ++round) {
        cache.Write("music", "Map", kKey, kRate, i % 2 ? a : b);
        auto seen = cache.Read("music", "Map", kKey, kRate, a.size());
        EXPECT_TRUE(seen && (*seen == a || *seen == b));
      }
    });
  for (auto& w : writers) w.join();
  EXPECT_EQ(FilesIn(cache.folder()), std::vector<std::string>{"music-Map.pcm"});
}

TEST(SoundCacheKeyTest, KeyFollowsKindAndEveryByteOfTheParameters) {
  const std::string text = R"({"layers": [{"wave": "sine"}]})";
  EXPECT_EQ(SoundCache::Key("effect", text), SoundCache::Key("effect", text));
  EXPECT_NE(SoundCache::Key("effect", text), SoundCache::Key("music", text));
  std::string other = text;
  other[other.find("sine")] = 'S';
  EXPECT_NE(SoundCache::Key("effect", text), SoundCache::Key("effect", other));
  EXPECT_NE(SoundCache::Key("effect", text), SoundCache::Key("effect", text + " "));
}

// The folder: chosen by QUILLAVO_SOUND_CACHE, else the XDG cache folder, else ~/.cache.
class SoundCacheFolderTest : public ::testing::Test {
 protected:
  ~SoundCacheFolderTest() override {
    for (auto& [name, value] : saved)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
  void Set(const char* name, const char* value) {
    if (!saved.count(name)) {
      const char* old = std::getenv(name);
      saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(SoundCacheFolderTest, ChosenFolderThenXdgThenHome) {
  Set("QUILLAVO_SOUND_CACHE", nullptr);
  Set("XDG_CACHE_HOME", nullptr);
  Set("HOME", "/home/player");
  EXPECT_EQ(SoundCache::DefaultFolder(), "/home/player/.cache/quillavo/sounds");
  Set("XDG_CACHE_HOME", "");  // empty counts as unset
  EXPECT_EQ(SoundCache::DefaultFolder(), "/home/player/.cache/quillavo/sounds");
  Set("XDG_CACHE_HOME", "/var/cache/player");
  EXPECT_EQ(SoundCache::DefaultFolder(), "/var/cache/player/quillavo/sounds");
  Set("QUILLAVO_SOUND_CACHE", "/tmp/elsewhere");
  EXPECT_EQ(SoundCache::DefaultFolder(), "/tmp/elsewhere");
  Set("QUILLAVO_SOUND_CACHE", "");  // set but empty: no cache at all
  EXPECT_EQ(SoundCache::DefaultFolder(), "");
}

// The library with a cache of its own: a game's assets in a temporary folder.
class CachedLibraryTest : public ::testing::Test {
 protected:
  CachedLibraryTest() {
    fs::create_directories(temp.path() / "assets" / "sounds");
    fs::create_directories(temp.path() / "assets" / "music");
    WriteSound("sounds/Beep.json", kBeep);
    WriteSound("music/Tune.json",
               R"({"tempo": 240, "voices": [{"wave": "sine", "notes": "C4:4"}]})");
  }
  void WriteSound(const std::string& file, const std::string& text) {
    WriteBytes((temp.path() / "assets" / file).string(), text);
  }
  std::string CacheFolder() const { return temp.File("cache"); }

  static constexpr const char* kBeep =
      R"({"layers": [{"wave": "square", "pitch": "A5", "hold": 0.05}]})";
  testing_support::TempFolder temp;
  Engine engine{EngineConfig{true, temp.File("assets"), 1}};
};

TEST_F(CachedLibraryTest, MadeSamplesAreKeptAndTheNextStartReadsThem) {
  std::vector<std::int16_t> beep, tune;
  {
    SoundLibrary library(engine.assets(), CacheFolder());
    beep = library.Effect("Beep")->samples();
    tune = library.Music("Tune")->samples();
  }
  EXPECT_EQ(beep, Synth::RenderEffect(kBeep, "Beep")->samples());
  SoundCache cache(CacheFolder());
  const std::string text = *engine.assets().ReadText("sounds/Beep.json");
  EXPECT_EQ(cache.Read("effect", "Beep", SoundCache::Key("effect", text), kRate, beep.size()),
            beep);

  // Proof that a start with a kept sound does not synthesize it: what is kept is what plays.
  const auto planted = Ramp(beep.size());
  ASSERT_TRUE(cache.Write("effect", "Beep", SoundCache::Key("effect", text), kRate, planted));
  SoundLibrary next(engine.assets(), CacheFolder());
  EXPECT_EQ(next.Effect("Beep")->samples(), planted);
  EXPECT_EQ(next.Music("Tune")->samples(), tune);
}

TEST_F(CachedLibraryTest, AChangedSoundOrADamagedFileIsMadeAgainAndRewritten) {
  SoundCache cache(CacheFolder());
  const std::string path = cache.PathOf("effect", "Beep");
  { SoundLibrary(engine.assets(), CacheFolder()).Effect("Beep")->samples(); }
  const std::string keptBefore = ReadBytes(path);

  // Damaged: ignored, made again, and written whole once more.
  WriteBytes(path, keptBefore.substr(0, keptBefore.size() / 2));
  {
    SoundLibrary library(engine.assets(), CacheFolder());
    EXPECT_EQ(library.Effect("Beep")->samples(), Synth::RenderEffect(kBeep, "B")->samples());
  }
  EXPECT_EQ(ReadBytes(path), keptBefore);

  // Changed: the old samples no longer answer for the new parameters.
  const std::string lower = R"({"layers": [{"wave": "square", "pitch": "A3", "hold": 0.05}]})";
  WriteSound("sounds/Beep.json", lower);
  Engine again{EngineConfig{true, temp.File("assets"), 1}};
  SoundLibrary library(again.assets(), CacheFolder());
  EXPECT_EQ(library.Effect("Beep")->samples(), Synth::RenderEffect(lower, "B")->samples());
  EXPECT_NE(ReadBytes(path), keptBefore);
}

// Without a device nothing is synthesized until asked for; the clip's length is known at once.
TEST_F(CachedLibraryTest, ClipsAreHandedOutBeforeTheirSamplesAreMade) {
  SoundLibrary library(engine.assets(), CacheFolder());
  AudioClipRef beep = library.Effect("Beep");
  AudioClipRef tune = library.Music("Tune");
  ASSERT_TRUE(beep && tune);
  EXPECT_FALSE(beep->ready());
  EXPECT_FALSE(tune->ready());
  EXPECT_FLOAT_EQ(tune->length(), 1.0f);  // four beats at 240 per minute
  EXPECT_FALSE(fs::exists(CacheFolder()));
  EXPECT_EQ(beep->sampleCount(), beep->samples().size());
  EXPECT_EQ(tune->sampleCount(), tune->samples().size());
  EXPECT_TRUE(beep->ready());
  // A renamed copy shares the samples, made or not.
  AudioClipRef renamed = tune->Renamed("Other");
  EXPECT_EQ(renamed->name(), "Other");
  EXPECT_EQ(&renamed->samples(), &tune->samples());
}

TEST_F(CachedLibraryTest, InTheBackgroundEverySoundIsMadeAndKept) {
  SoundLibrary library(engine.assets(), CacheFolder());
  AudioClipRef beep = library.Effect("Beep");  // asked for before the worker starts
  library.MakeInBackground();
  AudioClipRef tune = library.Music("Tune");  // and after
  library.FinishBackground();
  EXPECT_TRUE(beep->ready());
  EXPECT_TRUE(tune->ready());
  auto files = FilesIn(CacheFolder());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"effect-Beep.pcm", "music-Tune.pcm"}));
}

}  // namespace
