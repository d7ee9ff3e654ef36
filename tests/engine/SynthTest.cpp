// Synth: note names and note lists, the sound-file reader, and what the renderer makes of
// pitch, slides, envelopes, filters, noise seeds, soft clipping and looping music.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Synth.h"

using namespace engine;

namespace {

// Samples per second, so kRate / 10 is the index of the moment 0.1 s into a clip.
constexpr int kRate = Synth::kSampleRate;

// Measures from up to but not including to. The default end is cut down to the clip's size, and an
// empty or reversed range gives 0 before the unsigned subtraction could wrap.
double Rms(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  if (to <= from) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += (s[i] / 32768.0) * (s[i] / 32768.0);
  return std::sqrt(sum / (to - from));
}

// Upward zero crossings per second between two sample indices.
double CrossingRate(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  // 44 crossings in 0.1 s make 440 Hz. A crossing gained or lost at the edge shifts the result by
  // one over the window's length, so short windows need wider tolerances.
  return crossings * static_cast<double>(kRate) / (to - from);
}

// The RMS of the sample-to-sample difference over the RMS: grows with high frequencies.
double Brightness(const std::vector<std::int16_t>& s) {
  double d = 0, e = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    double diff = (s[i] - s[i - 1]) / 32768.0;
    d += diff * diff;
    e += (s[i] / 32768.0) * (s[i] / 32768.0);
  }
  // Dividing by the level takes the volume out of the result. The clip must have some sound in it,
  // since silence would give 0 / 0.
  return std::sqrt(d / e);
}

// Uses EXPECT because ASSERT returns without a value, which a function that returns a clip cannot
// do. The JSON is printed to show which effect failed.
AudioClipRef Effect(const std::string& json) {
  AudioClipRef clip = Synth::RenderEffect(json, "test");
  EXPECT_TRUE(clip) << json;
  return clip;
}

TEST(SynthNotesTest, NoteNamesGiveEqualTemperedFrequencies) {
  struct Case {
    const char* name;
    double hz;
  };
  // A semitone is a factor of 2^(1/12) from A4 = 440: C4 is nine below, 440 * 2^(-9/12) =
  // 261.6256, and F#5 is nine above. C-1 and B9 sit in the lowest and highest octaves that are
  // accepted.
  const Case cases[] = {{"A4", 440.0},     {"C4", 261.6256}, {"F#5", 739.9888}, {"Bb3", 233.0819},
                        {"C-1", 8.175799}, {"B9", 15804.27}, {"E2", 82.40689}};
  for (const Case& c : cases) {
    auto f = Synth::NoteFrequency(c.name);
    ASSERT_TRUE(f) << c.name;
    // The tolerance scales with the pitch: 0.0044 Hz at A4, but 0.16 Hz at B9.
    EXPECT_NEAR(*f, c.hz, c.hz * 1e-5) << c.name;
  }
  // These cover a missing octave, letters outside A to G, lower case, octaves just beyond both
  // ends, doubled accidentals and trailing characters.
  for (const char* bad : {"", "A", "H4", "a4", "C10", "C-2", "A#", "C4.5", "C#b4", "Cx4"})
    EXPECT_FALSE(Synth::NoteFrequency(bad)) << bad;
}

TEST(SynthNotesTest, NoteListsReadLengthsRestsChordsVelocitiesAndRepeats) {
  // The second argument transposes by semitones, so 12 doubles each frequency: A4 comes out as
  // 880.
  auto notes = Synth::ParseNotes("C4:1/2 E4 | r:2 G4+C5:1@0.5 ( A4:1 - )x2 B4:1.5", 12);
  ASSERT_TRUE(notes);
  // Two notes, a rest, a chord, two passes of a two-entry group and a last note make nine. The bar
  // line adds no entry, and a chord is a single one.
  ASSERT_EQ(notes->size(), 9u);
  const auto& n = *notes;
  EXPECT_DOUBLE_EQ(n[0].beats, 0.5);
  EXPECT_DOUBLE_EQ(n[1].beats, 0.5);  // the last length carries on
  EXPECT_DOUBLE_EQ(n[1].beat, 0.5);
  EXPECT_TRUE(n[2].frequencies.empty());
  EXPECT_DOUBLE_EQ(n[2].beats, 2);
  ASSERT_EQ(n[3].frequencies.size(), 2u);
  EXPECT_NEAR(n[3].frequencies[0], 2 * 391.9954, 1e-3);  // transposed an octave up
  EXPECT_DOUBLE_EQ(n[3].velocity, 0.5);
  // 0.5 + 0.5 + 2 beats come before the chord; the rest moves time on just as a note does.
  EXPECT_DOUBLE_EQ(n[3].beat, 3);
  // The repeated group: A4, rest, A4, rest.
  EXPECT_NEAR(n[4].frequencies.at(0), 880, 1e-6);
  EXPECT_TRUE(n[5].frequencies.empty());
  EXPECT_NEAR(n[6].frequencies.at(0), 880, 1e-6);
  // The group starts at beat 4. Its rest has no length of its own and takes the 1 from A4, so the
  // four entries fall on beats 4, 5, 6 and 7, and B4 follows on 8.
  EXPECT_DOUBLE_EQ(n[7].beat, 7);
  EXPECT_DOUBLE_EQ(n[8].beat, 8);
  EXPECT_DOUBLE_EQ(n[8].beats, 1.5);

  // Lengths must be positive and readable, the velocity within range, brackets paired, and a
  // repeat count at least 1. A chord needs a note after its plus, and a length needs a note before
  // its colon.
  for (const char* bad : {"C4:0", "C4:-1", "C4:x", "C4:1/0", "X4", "C4@3", "( C4", "C4 )",
                          "( C4 )y2", "( C4 )x0", "C4+:1", ":1"})
    EXPECT_FALSE(Synth::ParseNotes(bad)) << bad;
  // An empty text is a valid list with no notes in it, which is not the same as a refusal.
  EXPECT_TRUE(Synth::ParseNotes("")->empty());
}

TEST(SynthFileTest, MalformedEffectsAreRefused) {
  // Some rules are easy to miss here: pitch points must go forward in time, lowpassEnd needs a
  // lowpass to start from, and an unknown key is refused at the top level, in a layer and inside
  // vibrato alike.
  const char* bad[] = {
      "",
      "{ not json",
      "[]",
      "{}",
      R"({"layers": []})",
      R"({"layers": [{}]})",
      R"({"layers": [{"wave": "kazoo"}]})",
      R"({"layers": [{"wave": "sine", "pitchh": 440}]})",
      R"({"layers": [{"wave": "sine"}], "colume": 1})",
      R"({"layers": [{"wave": "sine", "sustain": 2}]})",
      R"({"layers": [{"wave": "sine", "pitch": "Z9"}]})",
      R"({"layers": [{"wave": "sine", "pitch": [[0.2, 440], [0.1, 220]]}]})",
      R"({"layers": [{"wave": "sine", "pitch": "440"}]})",
      R"({"layers": [{"wave": "sine", "lowpassEnd": 300}]})",
      R"({"layers": [{"wave": "sine", "vibrato": 3}]})",
      R"({"layers": [{"wave": "sine", "vibrato": {"depht": 1}}]})",
      R"({"layers": [{"wave": "sine", "arpeggio": {"steps": []}}]})",
      R"({"layers": [{"wave": "sine", "notes": "C4:1 Q2"}]})",
      R"({"layers": [{"wave": "sine", "notes": 5}]})",
      R"({"layers": [{"wave": "sine", "loop": "yes"}]})",
      R"({"layers": [{"wave": "sine", "formants": [{"q": 3}]}]})",
  };
  for (const char* json : bad) EXPECT_FALSE(Synth::ParseEffect(json)) << json;
  // Parsing reports a refusal with an empty result, rendering with a null clip.
  EXPECT_EQ(Synth::RenderEffect("{", "x"), nullptr);
}

TEST(SynthFileTest, MalformedMusicIsRefused) {
  // Tempo, beats per bar and bars are checked as well as the voices. At four beats a bar, 256 bars
  // at tempo 20 would last 256 * 4 * 3 = 3072 seconds. "layers" belongs to effects, so a piece
  // that has it is refused.
  const char* bad[] = {
      R"({"voices": []})",
      R"({"voices": [{"wave": "sine"}]})",  // a voice is its notes
      R"({"tempo": 0, "voices": [{"wave": "sine", "notes": "C4"}]})",
      R"({"beatsPerBar": 0, "voices": [{"wave": "sine", "notes": "C4"}]})",
      R"({"beatsPerBar": 3.5, "voices": [{"wave": "sine", "notes": "C4"}]})",
      R"({"bars": 2.5, "voices": [{"wave": "sine", "notes": "C4"}]})",
      R"({"tempo": 20, "bars": 256, "voices": [{"wave": "sine", "notes": "C4"}]})",  // too long
      R"({"tempo": 96, "voices": [{"wave": "sine", "notes": "C4"}], "layers": []})",
  };
  for (const char* json : bad) EXPECT_FALSE(Synth::ParseMusic(json)) << json;
  EXPECT_EQ(Synth::RenderMusic("[1]", "x"), nullptr);
}

TEST(SynthRenderTest, PitchAndSlidesReachTheWaveform) {
  auto steady = Effect(R"({"layers": [{"wave": "sine", "pitch": "A4", "hold": 0.5}]})");
  const auto& s = steady->samples();
  EXPECT_EQ(steady->sampleRate(), kRate);
  // The window runs from 0.1 s to 0.5 s. One crossing more or less in 0.4 s is worth 2.5 Hz, so
  // the tolerance allows two.
  EXPECT_NEAR(CrossingRate(s, kRate / 10, kRate / 2), 440, 5);

  auto glide = Effect(
      R"({"layers": [{"wave": "triangle", "pitch": 200, "pitchEnd": 800, "slideTime": 0.8,
          "hold": 1, "release": 0.01}]})");
  const auto& g = glide->samples();
  // The first window, 0.05 to 0.2 s, lies early in the slide, when the pitch is still near 200.
  // The second starts at 0.8 s, when the slide is over, and ends while the note is still held, so
  // it should find about 800.
  double early = CrossingRate(g, kRate / 20, kRate / 5);
  double late = CrossingRate(g, kRate * 8 / 10, kRate);
  EXPECT_LT(early, 300);
  EXPECT_GT(late, 760);

  // Points: up and back down again.
  auto arch = Effect(
      R"({"layers": [{"wave": "sine", "pitch": [[0, 300], [0.5, 900], [1, 300]], "hold": 1}]})");
  const auto& a = arch->samples();
  // The pitch peaks at 0.5 s, in the middle of this window. Comparing it with windows near both
  // ends shows the rise and the fall without fixing the shape of the curve between the points.
  double middle = CrossingRate(a, kRate * 45 / 100, kRate * 55 / 100);
  EXPECT_GT(middle, 2 * CrossingRate(a, kRate * 2 / 100, kRate * 10 / 100));
  EXPECT_GT(middle, 2 * CrossingRate(a, kRate * 90 / 100, kRate * 98 / 100));
}

TEST(SynthRenderTest, EnvelopeAndStartShapeTheClip) {
  auto clip = Effect(
      R"({"layers": [{"wave": "square", "pitch": 330, "start": 0.2, "attack": 0.05,
          "decay": 0.1, "sustain": 0.5, "hold": 0.3, "release": 0.2}]})");
  const auto& s = clip->samples();
  // start + attack + decay + hold + release, plus a short tail for the filters.
  EXPECT_NEAR(clip->length(), 0.2 + 0.05 + 0.1 + 0.3 + 0.2 + 0.02, 0.002);
  // Exactly zero: nothing may sound before the layer's start at 0.2 s. Ten samples are left out as
  // a margin.
  EXPECT_EQ(Rms(s, 0, kRate / 5 - 10), 0);
  // The attack ends at 0.2 + 0.05 = 0.25 s, the centre of this window. The hold runs from 0.35 to
  // 0.65 s, so the window from 0.4 to 0.6 s below sees only the sustain level.
  double peak = Rms(s, kRate * 245 / 1000, kRate * 255 / 1000);
  double sustain = Rms(s, kRate * 40 / 100, kRate * 60 / 100);
  // A square wave's RMS equals its height, so the ratio of the two windows follows the envelope.
  EXPECT_NEAR(sustain / peak, 0.5, 0.1);
  EXPECT_LT(std::abs(s.back()), 100);  // released to silence: no click at the end
}

TEST(SynthRenderTest, LowPassDarkensAndFormantsColour) {
  const char* dry = R"({"layers": [{"wave": "saw", "pitch": 220, "hold": 0.4}]})";
  const char* dark = R"({"layers": [{"wave": "saw", "pitch": 220, "hold": 0.4, "lowpass": 500}]})";
  const char* swept =
      R"({"layers": [{"wave": "saw", "pitch": 220, "hold": 0.4, "lowpass": 8000, "lowpassEnd": 300}]})";
  double b = Brightness(Effect(dry)->samples());
  EXPECT_LT(Brightness(Effect(dark)->samples()), 0.5 * b);
  // The clip is held in a variable because samples() is bound by reference below and the clip has
  // to outlive that use.
  AudioClipRef sweptClip = Effect(swept);
  const auto& sw = sweptClip->samples();
  // Compares the first 0.1 s with a stretch of the same length that stops 0.1 s before the end,
  // away from the last fade. The cutoff falls from 8000 to 300 in between, so the tail must be
  // much duller.
  std::vector<std::int16_t> head(sw.begin(), sw.begin() + kRate / 10);
  std::vector<std::int16_t> tail(sw.end() - kRate / 5, sw.end() - kRate / 10);
  EXPECT_GT(Brightness(head), 2 * Brightness(tail));

  const char* vowel =
      R"({"layers": [{"wave": "saw", "pitch": 220, "hold": 0.4,
          "formants": [{"freq": 2400, "q": 8}]}]})";
  // A resonance at 2400 Hz picks out the saw's harmonics around it, such as the 11th at 2420 Hz,
  // while the low pass at 500 removes them.
  EXPECT_GT(Brightness(Effect(vowel)->samples()), 1.5 * Brightness(Effect(dark)->samples()));
}

TEST(SynthRenderTest, NoiseIsDeterministicAndSeeded) {
  const char* a = R"({"layers": [{"wave": "noise", "pitch": 20000, "hold": 0.2, "seed": 7}]})";
  const char* b = R"({"layers": [{"wave": "noise", "pitch": 20000, "hold": 0.2, "seed": 8}]})";
  // The same text rendered twice must match sample for sample; only the seed differs between the
  // two texts.
  EXPECT_EQ(Effect(a)->samples(), Effect(a)->samples());
  EXPECT_NE(Effect(a)->samples(), Effect(b)->samples());
  EXPECT_GT(Rms(Effect(a)->samples()), 0.1);
  // Metal noise repeats with a short period, so it has a pitch; white noise has none.
  const char* metal = R"({"layers": [{"wave": "metal", "pitch": 20000, "hold": 0.2}]})";
  EXPECT_GT(Rms(Effect(metal)->samples()), 0.1);
}

TEST(SynthRenderTest, LoudMixesAreSoftClipped) {
  auto loud = Effect(R"({"volume": 2, "layers": [{"wave": "square", "pitch": 110, "hold": 0.3}]})");
  int peak = 0;
  for (std::int16_t v : loud->samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
  // tanh(2) is 0.964, so the flat of the square should lie near 0.964 * 32767 = 31588, between
  // these two limits.
  EXPECT_GT(peak, 30000);
  EXPECT_LT(peak, 32300);  // tanh(2): rounded off, never flat against the rail
}

TEST(SynthRenderTest, ArpeggioStepsThroughItsIntervals) {
  auto clip = Effect(
      R"({"layers": [{"wave": "sine", "pitch": 440, "hold": 0.4,
          "arpeggio": {"steps": [0, 12], "step": 0.1}}]})");
  const auto& s = clip->samples();
  // Each window keeps 0.01 s away from the step changes at 0.1 and 0.2 s. That leaves 0.08 s,
  // where one crossing is worth 12.5 Hz, hence the wide tolerances.
  EXPECT_NEAR(CrossingRate(s, kRate / 100, kRate * 9 / 100), 440, 15);
  EXPECT_NEAR(CrossingRate(s, kRate * 11 / 100, kRate * 19 / 100), 880, 20);
  // The two steps take 0.2 s together, so the base pitch here shows that the pattern starts over.
  EXPECT_NEAR(CrossingRate(s, kRate * 21 / 100, kRate * 29 / 100), 440, 15);
}

TEST(SynthMusicTest, PiecesLastWholeBarsAndLoopSeamlessly) {
  // Eight beats in 4/4 make two bars; the last note's long release wraps onto the start.
  auto music = Synth::ParseMusic(
      R"({"tempo": 120, "beatsPerBar": 4, "voices": [
          {"wave": "triangle", "release": 0.8, "notes": "r:7 C4:1"}]})");
  ASSERT_TRUE(music);
  EXPECT_EQ(Synth::MusicBars(*music), 2);
  auto clip = Synth::Render(*music, "piece");
  EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(4 * kRate));  // 8 beats at 0.5 s
  // The voice rests for its first seven beats, so sound in the first tenth of a second can only be
  // the release that wrapped round from the end.
  EXPECT_GT(Rms(clip->samples(), 0, kRate / 10), 0.01);
  const auto& s = clip->samples();
  EXPECT_LT(std::abs(s.front() - s.back()), 1500);

  // A looping one-bar pattern fills a piece whose length the other voices set.
  auto looped = Synth::ParseMusic(
      R"({"tempo": 120, "voices": [
          {"wave": "sine", "notes": "C4:4 | C4:4 | C4:4"},
          {"wave": "noise", "loop": true, "pitch": 20000, "decay": 0.05, "sustain": 0,
           "notes": "r:3 C4:1"}]})");
  ASSERT_TRUE(looped);
  // The sine voice has 12 beats, which make three bars. The looping voice's 4-beat pattern is
  // repeated to fill them and does not set the length.
  EXPECT_EQ(Synth::MusicBars(*looped), 3);
  // Works on a copy with the sine voice removed, so that only the noise is measured. The bar count
  // is then set by hand, because the voice that gave the length is gone.
  Synth::Music drumsOnly = *looped;
  drumsOnly.voices.erase(drumsOnly.voices.begin());
  drumsOnly.bars = 3;
  auto drums = Synth::Render(drumsOnly, "drums");
  for (int bar = 0; bar < 3; ++bar) {
    // A bar of four beats at 0.5 s lasts 2 s, and the hit comes after three beats of rest, 1.5 s
    // in: bar 1 has it at 3.5 s. The 25 ms measured fall inside the 50 ms decay.
    std::size_t hit = static_cast<std::size_t>((bar * 2.0 + 1.5) * kRate);
    EXPECT_GT(Rms(drums->samples(), hit, hit + kRate / 40), 0.02) << bar;
  }

  // An explicit bar count wins.
  auto fixed = Synth::ParseMusic(R"({"bars": 5, "beatsPerBar": 3, "tempo": 90,
      "voices": [{"wave": "sine", "notes": "C4"}]})");
  ASSERT_TRUE(fixed);
  // 5 bars of 3 beats at tempo 90 last 15 * 60 / 90 = 10 s, although the only voice has a single
  // note.
  EXPECT_EQ(Synth::Render(*fixed, "x")->samples().size(),
            static_cast<std::size_t>(std::lround(15 * 60.0 / 90 * kRate)));
}

}  // namespace
