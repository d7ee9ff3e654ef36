// Synth: a small chip-style synthesizer that renders sound-effect parameters and music note
// lists into AudioClips (mono, 16 bit, 44100 Hz). Everything is deterministic: the noise comes
// from the synthesizer's own fixed-seed generator, never from the game's random source.
//
// ---------------------------------------------------------------------------------------------
// Sound files (JSON)
//
// Effect, assets/sounds/<Name>.json:
//   { "volume": 0.8,            master gain before the soft clipper (default 0.8)
//     "tempo": 120,             beats per minute for layers that play notes (default 120)
//     "layers": [ <layer>, ... ] }                     1..16 layers, summed
//   A layer without "notes" sounds once: it starts at "start" seconds, rises, decays, holds its
//   sustain level for "hold" seconds and releases. The clip ends when the last layer has faded
//   (at most 10 s).
//
// Music, assets/music/<Name>.json:
//   { "tempo": 96, "beatsPerBar": 4, "volume": 0.7,
//     "bars": 16,               optional; otherwise the longest non-looping voice, rounded up
//     "voices": [ <layer with notes>, ... ] }
//   The clip is a whole number of bars long and loops seamlessly: release tails that run past
//   the end are wrapped onto the start. A voice with "loop": true repeats its notes to fill the
//   piece (a one-bar drum pattern, say).
//
// Keys not listed here make the file malformed, so that a typo is caught rather than ignored.
//
// A layer (all keys optional except "wave"):
//   "wave"      "square" | "triangle" | "saw" | "sine" | "noise" | "metal" (short-period noise)
//   "duty", "dutyEnd"           square duty 0.05..0.95, swept over the sound (default 0.5)
//   "volume"                    gain (default 1)
//   "start"                     delay in seconds (effects)
//   "attack", "decay", "sustain", "hold", "release"
//                               ADSR: seconds, seconds, level 0..1, seconds, seconds
//                               (defaults 0.005, 0.05, 0.7, 0, 0.05); for notes the sustain
//                               lasts as long as the note is held
//   "pitch"     Hz, a note name ("C4", "F#5", "Bb3"), or a list of points [[seconds, Hz|note],
//               ...] joined on a log scale (default "A4"). For noise the pitch is the rate at
//               which new random values are drawn.
//   "pitchEnd", "bend"          slide to pitchEnd (Hz or note), or by bend semitones. In a layer
//                               with notes each note sets the pitch, and the pitch curve,
//                               pitchEnd or bend shape every note relative to its first value
//   "slide"                     slide curve exponent: 1 linear, 2 slow start, 0.5 fast start
//   "slideTime"                 seconds the slide takes (default: the whole sound)
//   "vibrato"   {"depth": semitones, "rate": Hz, "delay": seconds}
//   "tremolo"   {"depth": 0..1, "rate": Hz}
//   "arpeggio"  {"steps": [semitones, ...], "step": seconds per step, "loop": true}
//   "lowpass", "lowpassEnd", "resonance"   2-pole low-pass in Hz, swept; resonance 0..1
//   "highpass"                  2-pole high-pass in Hz
//   "formants"  [{"freq": Hz | points, "freqEnd": Hz, "q": 6, "gain": 1}, ...]
//               parallel band-passes (vowel-like colour) that replace the dry sound
//   "seed"                      noise seed (default: from the layer's index)
//   "notes"     a string, or a list of strings read one after another, of tokens:
//                 C4:1   a note and its length in beats (a number or a fraction "1/3");
//                        without ":", the previous length
//                 r:2    a rest ("-" too)
//                 C4+E4+G4:2        a chord
//                 E4:1@0.6          a velocity (0..2) after "@"
//                 |                 a bar line, ignored
//                 ( ... )x3         a repeated group ("(" and ")x3" are words of their own)
//   "gate"      the part of each note's length that is held, 0..1 (default 0.9)
//   "transpose" semitones added to every note
//   "loop"      music only: repeat the notes to the end of the piece
// ---------------------------------------------------------------------------------------------
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioClip.h"

namespace engine {

class Synth {
 public:
  static constexpr int kSampleRate = 44100;
  // Raised whenever the same parameters would render to other samples, so that samples kept
  // from an earlier synthesizer are not taken for today's.
  static constexpr int kVersion = 1;

  enum class Wave { Square, Triangle, Saw, Sine, Noise, Metal };

  // A value over time: one value, or points (seconds, value) joined on a log scale.
  struct Curve {
    std::vector<std::pair<double, double>> points;  // never empty once parsed
    double At(double seconds) const;
    double first() const { return points.front().second; }
  };

  struct Formant {
    Curve freq;
    std::optional<double> freqEnd;
    double q = 6;
    double gain = 1;
  };

  struct Note {
    double beat = 0;   // where it starts
    double beats = 1;  // its length
    double velocity = 1;
    std::vector<double> frequencies;  // empty for a rest; several for a chord
  };

  struct Layer {
    Wave wave = Wave::Square;
    double duty = 0.5, dutyEnd = 0.5;
    double volume = 1;
    double start = 0;
    double attack = 0.005, decay = 0.05, sustain = 0.7, hold = 0, release = 0.05;
    Curve pitch{{{0.0, 440.0}}};
    std::optional<double> pitchEnd;
    double bend = 0;
    double slide = 1;
    std::optional<double> slideTime;
    double vibratoDepth = 0, vibratoRate = 0, vibratoDelay = 0;
    double tremoloDepth = 0, tremoloRate = 0;
    std::vector<double> arpeggio;
    double arpeggioStep = 0.05;
    bool arpeggioLoop = true;
    std::optional<double> lowpass, lowpassEnd;
    double resonance = 0;
    std::optional<double> highpass;
    std::vector<Formant> formants;
    std::uint32_t seed = 0;
    bool hasNotes = false;
    std::vector<Note> notes;
    double gate = 0.9;
    bool loop = false;
  };

  struct Effect {
    double volume = 0.8;
    double tempo = 120;
    std::vector<Layer> layers;
  };

  struct Music {
    double tempo = 96;
    int beatsPerBar = 4;
    std::optional<int> bars;
    double volume = 0.7;
    std::vector<Layer> voices;
  };

  // Reading the files; nothing for malformed JSON or values out of range.
  static std::optional<Effect> ParseEffect(std::string_view json);
  static std::optional<Music> ParseMusic(std::string_view json);

  // The number of samples the parameters render to, known without rendering them.
  static std::size_t SampleCount(const Effect& effect);
  static std::size_t SampleCount(const Music& music);
  // Rendering parsed parameters: the samples alone, or a clip of them. Rendering the samples
  // ends early, with nothing, once `stop` (when given) is raised.
  static std::vector<std::int16_t> Samples(const Effect& effect,
                                           const std::atomic<bool>* stop = nullptr);
  static std::vector<std::int16_t> Samples(const Music& music,
                                           const std::atomic<bool>* stop = nullptr);
  static AudioClipRef Render(const Effect& effect, const std::string& name);
  static AudioClipRef Render(const Music& music, const std::string& name);

  // Both steps at once; nullptr when the text cannot be read.
  static AudioClipRef RenderEffect(std::string_view json, const std::string& name);
  static AudioClipRef RenderMusic(std::string_view json, const std::string& name);

  // "A4" -> 440, "C4" -> 261.63, "F#5", "Bb3"; octaves -1..9. Nothing for anything else.
  static std::optional<double> NoteFrequency(std::string_view note);
  // A note list as described above, at the given transposition; nothing when malformed.
  static std::optional<std::vector<Note>> ParseNotes(std::string_view text, double transpose = 0);
  // The number of beats a music piece lasts (a whole number of bars).
  static int MusicBars(const Music& music);
};

}  // namespace engine
