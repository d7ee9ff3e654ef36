// SoundLibrary and the game's own sounds: every effect and piece loads, is audible, is not
// clipped, has the right length, and no two sound alike; bad files load as nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/SoundLibrary.h"
#include "engine/Synth.h"

using namespace engine;

namespace {

// Each name is both the argument given to library.Effect and the key in clips(). A name added here
// goes through all the loops over effects, including the comparison of all pairs.
const char* const kEffects[] = {"Yaong",  "Result",   "Damage", "Dig",
                                "Waring", "DrawMode", "Pa",     "Trash"};
// A piece's name is also its file name: setup reads "music/" + name + ".json" to get the score
// that the bar test parses.
const char* const kMusic[] = {"Room", "Map"};

// Samples are scaled to -1..1 first, so a square wave at half scale gives 0.5. An empty clip gives
// 0 and never reaches the division by its size.
double Rms(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (std::int16_t v : s) sum += (v / 32768.0) * (v / 32768.0);
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

// The longest run of samples pressed against the rails.
int LongestClippedRun(const std::vector<std::int16_t>& s) {
  int run = 0, longest = 0;
  for (std::int16_t v : s) {
    // Either rail counts, and anything from 32000 up counts as touching it, so 32000, -32500, 100
    // is a run of 2. One quieter sample starts the count again.
    run = std::abs(static_cast<int>(v)) >= 32000 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// Transforms in place, without scaling the result. The size must be a power of two, because each
// pass joins blocks of half the length; the caller passes 2048.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Puts the input in bit-reversed order. j counts upwards from the top bit while i counts from
  // the bottom one: with n = 8, i = 1, 2, 3 gives j = 4, 2, 6.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Swapping only when i < j moves each pair once; a second swap would put both back.
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass merges neighbouring transforms of len / 2 points into one of len points. x runs
  // through the powers of w, so the second half is rotated by the right angle before the sum and
  // difference are taken.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    std::complex<double> w = std::polar(1.0, -2 * M_PI / len);
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> x = 1;
      for (std::size_t k = 0; k < len / 2; ++k, x *= w) {
        auto u = a[i + k], v = a[i + k + len / 2] * x;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// A coarse fingerprint: the average spectrum in 24 log-spaced bands (in dB), the loudness
// over 16 slices of the clip, and the energy of the 12 pitch classes (which keys and notes
// are played), each part scaled to unit length.
std::vector<double> Fingerprint(const AudioClip& clip) {
  const auto& s = clip.samples();
  constexpr std::size_t kFrame = 2048;
  constexpr int kBands = 24, kSlices = 16;
  std::vector<double> bands(kBands, 0.0);
  std::vector<double> chroma(12, 0.0);
  // Frames overlap by half until a clip passes 1024 * 200 = 204800 samples. Beyond that the hop
  // grows with the clip, so a long piece costs about 200 transforms and not thousands.
  const std::size_t hop = std::max<std::size_t>(kFrame / 2, s.size() / 200);
  // Only whole frames are read. A clip under 2048 samples gets no spectrum at all, and its bands
  // and pitch classes stay at zero.
  for (std::size_t at = 0; at + kFrame <= s.size(); at += hop) {
    std::vector<std::complex<double>> frame(kFrame);
    // The cosine window fades both ends of the frame to zero; a hard cut there would spread each
    // tone's energy into distant bands.
    for (std::size_t i = 0; i < kFrame; ++i)
      frame[i] = s[at + i] / 32768.0 * (0.5 - 0.5 * std::cos(2 * M_PI * i / (kFrame - 1)));
    Fft(frame);
    // Bin 0 is left out because its frequency is 0 and the logarithm below needs a positive one.
    // Bins from half the frame up only mirror the lower ones for real input.
    for (std::size_t k = 1; k < kFrame / 2; ++k) {
      double hz = k * static_cast<double>(clip.sampleRate()) / kFrame;
      // Three bands to an octave, starting at 60 Hz, so 24 bands reach 60 * 2^8 = 15360 Hz. 440 Hz
      // gives log2(7.33) * 3 = 8.6, band 8. The floor keeps frequencies just under 60 Hz negative,
      // where a plain cast would put them in band 0.
      int band = static_cast<int>(std::floor(std::log2(hz / 60.0) * 3));
      if (band >= 0 && band < kBands) bands[band] += std::norm(frame[k]);
      if (hz > 100 && hz < 2500) {
        // Counts semitones from A4, so class 0 is A. Middle C is 9 semitones below, and -9 % 12
        // stays -9 in C++; adding 12 before the second remainder makes it class 3.
        int pitchClass = static_cast<int>(std::lround(12 * std::log2(hz / 440.0))) % 12;
        chroma[(pitchClass + 12) % 12] += std::norm(frame[k]);
      }
    }
  }
  std::vector<double> print;
  double norm = 0;
  for (double b : bands) {
    // The 60 dB offset moves the floor: a band with a summed energy of 1 gives 60, and one at a
    // millionth of that or less gives 0. The tiny constant keeps log10 away from zero.
    double db = std::max(0.0, 10 * std::log10(b + 1e-12) + 60);
    print.push_back(db);
    norm += db * db;
  }
  // norm holds the sum of squares until here. The small term lets an all-zero part stay zero where
  // it would otherwise divide by zero.
  for (double& v : print) v /= std::sqrt(norm) + 1e-12;
  std::vector<double> slices(kSlices, 0.0);
  // i * 16 / size maps the clip onto slices 0 to 15 whatever its length: in a clip of 1600
  // samples, sample 250 falls in slice 2. Each slice is a sum of energy, so the scaling below is
  // what removes the overall volume.
  for (std::size_t i = 0; i < s.size(); ++i)
    slices[i * kSlices / s.size()] += (s[i] / 32768.0) * (s[i] / 32768.0);
  norm = 0;
  for (double v : slices) norm += v * v;
  // The parts are joined in a fixed order: 24 bands, 16 slices, 12 pitch classes, 52 values in
  // all. Distance compares by index, so every fingerprint has to keep this layout.
  for (double v : slices) print.push_back(v / (std::sqrt(norm) + 1e-12));
  norm = 0;
  for (double v : chroma) norm += v * v;
  for (double v : chroma) print.push_back(v / (std::sqrt(norm) + 1e-12));
  return print;
}

// 0 for the same fingerprint; each part adds up to sqrt(2).
double Distance(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  // Only the size of a is looked at, so b must be at least as long.
  for (std::size_t i = 0; i < a.size(); ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(d);
}

// Writes a 44-byte header and then the samples as 16-bit mono. The integers go out in the
// machine's own byte order, and the format expects little-endian.
void WriteWav(const std::string& path, const AudioClip& clip) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
  f.write("RIFF", 4);
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
  // data chunk's header, and the samples.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  // Format 1 is plain PCM; the 1 after it is the channel count.
  u16(1);
  u16(1);
  u32(clip.sampleRate());
  // Bytes per second: one channel of two bytes, so 44100 Hz gives 88200.
  u32(clip.sampleRate() * 2);
  // Two bytes for each sample frame, then 16 bits per sample. Both have to change together with
  // the byte rate if the sample type does.
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  f.write(reinterpret_cast<const char*>(clip.samples().data()), bytes);
}

// The ten sounds are rendered once for the whole suite.
class GameSoundsTest : public ::testing::Test {
 protected:
  // The engine and the library are locals and are gone before the first test runs, so the refs in
  // the map alone must keep the clips alive.
  static void SetUpTestSuite() {
    Engine engine;
    SoundLibrary library(engine.assets());
    for (const char* name : kEffects) clips()[name] = library.Effect(name);
    for (const char* name : kMusic) {
      clips()[name] = library.Music(name);
      // A score that cannot be read is stored as empty text, so setup carries on and the other
      // sounds are still tested.
      pieces()[name] =
          engine.assets().ReadText(std::string("music/") + name + ".json").value_or("");
    }
  }
  static void TearDownTestSuite() {
    clips().clear();
    pieces().clear();
  }
  // GoogleTest builds a new fixture object for each test, so the shared map is a static, created
  // on first use.
  static std::map<std::string, AudioClipRef>& clips() {
    static std::map<std::string, AudioClipRef> all;
    return all;
  }
  static std::map<std::string, std::string>& pieces() {
    static std::map<std::string, std::string> all;
    return all;
  }
};

TEST_F(GameSoundsTest, EveryEffectIsShortAudibleAndUnclipped) {
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    // Indexing the map with an unknown name adds an empty ref, which is why the check for a clip
    // comes before anything reads it.
    AudioClipRef clip = clips()[name];
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_GT(clip->length(), 0.05f);
    EXPECT_LT(clip->length(), 1.5f);
    EXPECT_GT(Rms(clip->samples()), 0.05);
    // One or two samples at the rail may be a natural peak; three in a row count as a flat top.
    EXPECT_LT(LongestClippedRun(clip->samples()), 3);
    // Starts and ends quietly, so that playing it never clicks.
    EXPECT_LT(std::abs(clip->samples().front()), 2000);
    // 300 is under 1% of full scale. The limit on the first sample is looser, which leaves room
    // for a sharp attack.
    EXPECT_LT(std::abs(clip->samples().back()), 300);
  }
}

TEST_F(GameSoundsTest, MusicLoopsOverWholeBars) {
  for (const char* name : kMusic) {
    SCOPED_TRACE(name);
    AudioClipRef clip = clips()[name];
    ASSERT_TRUE(clip);
    auto piece = Synth::ParseMusic(pieces()[name]);
    ASSERT_TRUE(piece);
    // The length of a bar in samples: 4 beats at tempo 120 and 44100 Hz give 4 * 0.5 * 44100 =
    // 88200.
    const double bar = piece->beatsPerBar * 60.0 / piece->tempo * clip->sampleRate();
    const double bars = clip->samples().size() / bar;
    // 1 / bar is one sample measured in bars. A bar may have a fractional number of samples while
    // a clip cannot, so that much rounding is allowed.
    EXPECT_NEAR(bars, std::round(bars), 1.0 / bar);
    EXPECT_GE(std::round(bars), 16);
    EXPECT_LE(std::round(bars), 32);
    EXPECT_GT(clip->length(), 20.0f);
    EXPECT_LT(clip->length(), 45.0f);
    EXPECT_GT(Rms(clip->samples()), 0.08);
    EXPECT_LT(LongestClippedRun(clip->samples()), 3);
    // The seam is no louder a step than the music makes anyway.
    const auto& s = clip->samples();
    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // When the clip loops, the first sample follows the last. If the largest step inside is 4000,
    // the one across the seam may be 2000 at most.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep / 2);
  }
}

TEST_F(GameSoundsTest, NoTwoSoundsAreAlike) {
  // Effects come first, so entry 0 is "Yaong"; the check of a clip against itself at the end
  // relies on that order.
  std::vector<std::pair<std::string, std::vector<double>>> prints;
  for (const char* name : kEffects) prints.emplace_back(name, Fingerprint(*clips()[name]));
  for (const char* name : kMusic) prints.emplace_back(name, Fingerprint(*clips()[name]));
  // Larger than any possible distance. The values are never negative, so each of the three
  // unit-length parts adds at most 2 under the root, and sqrt(6) is about 2.45.
  double closest = 10;
  std::string pair;
  for (std::size_t i = 0; i < prints.size(); ++i) {
    // Starting at i + 1 visits each pair once and never compares a sound with itself: 45 pairs for
    // ten sounds.
    for (std::size_t j = i + 1; j < prints.size(); ++j) {
      double d = Distance(prints[i].second, prints[j].second);
      if (d < closest) {
        closest = d;
        pair = prints[i].first + " and " + prints[j].first;
      }
      EXPECT_GT(d, 0.2) << prints[i].first << " and " << prints[j].first << " sound alike";
    }
  }
  // The fingerprint itself tells a clip from a copy of it.
  EXPECT_EQ(Distance(prints[0].second, Fingerprint(*clips()["Yaong"])), 0);
  std::printf("closest pair of sounds: %s, distance %.3f\n", pair.c_str(), closest);
}

// Writes every sound to a WAV file for listening and prints its level.
TEST_F(GameSoundsTest, WritesListeningCopies) {
  // The folder has a fixed name and is left in place, so each run overwrites the copies of the
  // last one.
  const auto folder = std::filesystem::temp_directory_path() / "quillavo-sounds";
  std::filesystem::create_directories(folder);
  std::printf("%-9s %7s %6s %6s\n", "sound", "seconds", "peak", "rms");
  auto report = [&](const AudioClipRef& clip) {
    // A failed ASSERT leaves only this lambda, so one missing clip is reported and the remaining
    // sounds are still written.
    ASSERT_TRUE(clip);
    WriteWav((folder / (clip->name() + ".wav")).string(), *clip);
    int peak = 0;
    for (std::int16_t v : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
    std::printf("%-9s %7.3f %6.3f %6.3f\n", clip->name().c_str(), clip->length(), peak / 32768.0,
                Rms(clip->samples()));
    // 44 bytes is the bare header, so a larger file has samples in it. WriteWav has closed its
    // stream by now, so the size is final.
    EXPECT_TRUE(std::filesystem::file_size(folder / (clip->name() + ".wav")) > 44);
  };
  for (const char* name : kEffects) report(clips()[name]);
  for (const char* name : kMusic) report(clips()[name]);
}

// Each test gets its own folder of small good and bad files. The members are built in the order
// they are declared: the folder must be there before the engine takes its path, and the library
// needs the engine's assets.
class SoundFilesTest : public ::testing::Test {
 protected:
  SoundFilesTest() : folder(MakeFolder()), engine(EngineConfig{true, folder.string(), 1}) {}
  ~SoundFilesTest() override { std::filesystem::remove_all(folder); }

  // Static, because it runs in the initializer list before any member exists. The test's name in
  // the path keeps the tests of this fixture out of each other's folders.
  static std::filesystem::path MakeFolder() {
    auto f = std::filesystem::temp_directory_path() /
             ("quillavo-soundfiles-" +
              std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(f / "sounds");
    std::filesystem::create_directories(f / "music");
    // The stream is a temporary that closes at the end of the statement, so each file is complete
    // before the engine can read it.
    auto write = [&](const char* path, const char* text) { std::ofstream(f / path) << text; };
    write("sounds/Good.json", R"({"layers": [{"wave": "sine", "pitch": "C5", "hold": 0.1}]})");
    // Three ways to be bad: JSON cut off half-way, valid JSON with a misspelled key, and a file
    // with nothing in it.
    write("sounds/Broken.json", R"({"layers": [{"wave": "sine", )");
    write("sounds/Typo.json", R"({"layers": [{"wave": "sine", "pitchh": 440}]})");
    write("sounds/Empty.json", "");
    write("music/Tune.json", R"({"tempo": 120, "voices": [{"wave": "sine", "notes": "C4:4"}]})");
    // This JSON is well formed; the fault is in the note list, where a colon has no length after
    // it.
    write("music/Broken.json", R"({"tempo": 120, "voices": [{"wave": "sine", "notes": "C4:"}]})");
    return f;
  }

  std::filesystem::path folder;
  Engine engine;
  SoundLibrary library{engine.assets()};
};

TEST_F(SoundFilesTest, ClipsAreRenderedOnceAndShared) {
  AudioClipRef good = library.Effect("Good");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->name(), "Good");
  // Comparing the refs checks that it is the same clip; a second render with equal samples would
  // not pass.
  EXPECT_EQ(library.Effect("Good"), good);
  AudioClipRef tune = library.Music("Tune");
  ASSERT_TRUE(tune);
  EXPECT_EQ(library.Music("Tune"), tune);
}

TEST_F(SoundFilesTest, BadOrMissingFilesLoadAsNothing) {
  // "../sounds/Good" would lead back to a file that exists, so getting nothing for it shows that
  // the name itself is refused.
  for (const char* name :
       {"Broken", "Typo", "Empty", "Missing", "", "../sounds/Good", "sub/Good", ".hidden"})
    EXPECT_EQ(library.Effect(name), nullptr) << name;
  EXPECT_EQ(library.Music("Broken"), nullptr);
  EXPECT_EQ(library.Music("Good"), nullptr);  // effects and music live apart
  EXPECT_EQ(library.Effect("Tune"), nullptr);
  EXPECT_EQ(library.Music("Good"), nullptr);  // asked again: still nothing, no crash
}

}  // namespace
