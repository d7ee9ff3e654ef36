// The chip-style synthesizer: reading sound files, note lists, and rendering them to samples.
#include "engine/Synth.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMaxEffectSeconds = 10.0;
constexpr double kMaxMusicSeconds = 180.0;
constexpr std::size_t kMaxLayers = 16;
// Nested repeats multiply: three levels of x1000 around one note would ask for a thousand million
// tokens. ExpandRepeats gives up beyond this count.
constexpr std::size_t kMaxNoteTokens = 100000;
constexpr double kEffectTail = 0.02;  // lets filters ring out after the last envelope

// ---- reading JSON without exceptions ----

class Reader {
 public:
  // Turns false at the first bad value and stays so. The reading methods still return something,
  // which lets a parser read on and test this once before it trusts the result.
  bool ok = true;

  // The pointer leads into `o`, so it is good only as long as that object is.
  const Json* Find(const Json& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
  }

  // Only a missing key gives the default. A value of the wrong type or out of range is an error
  // and is not clamped.
  double Num(const Json& o, const char* key, double def, double lo, double hi) {
    const Json* v = Find(o, key);
    if (!v) return def;
    return NumValue(*v, lo, hi);
  }
  double NumValue(const Json& v, double lo, double hi) {
    if (!v.is_number()) return Fail();
    double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) return Fail();
    return d;
  }
  std::optional<double> OptNum(const Json& o, const char* key, double lo, double hi) {
    const Json* v = Find(o, key);
    if (!v) return std::nullopt;
    return NumValue(*v, lo, hi);
  }
  bool Bool(const Json& o, const char* key, bool def) {
    const Json* v = Find(o, key);
    if (!v) return def;
    if (!v->is_boolean()) {
      ok = false;
      return def;
    }
    return v->get<bool>();
  }
  // A frequency given as Hz or as a note name.
  double Frequency(const Json& v) {
    if (v.is_string()) {
      auto f = Synth::NoteFrequency(v.get<std::string>());
      if (!f) return Fail(440);
      return *f;
    }
    // The lower bound of 1 Hz keeps zero out of the ratios that Curve::At and RenderEvent form
    // from frequencies.
    return NumValue(v, 1.0, 200000.0);
  }
  std::optional<double> OptFrequency(const Json& o, const char* key) {
    const Json* v = Find(o, key);
    if (!v) return std::nullopt;
    return Frequency(*v);
  }
  Synth::Curve FrequencyCurve(const Json& v) {
    Synth::Curve c;
    if (v.is_array()) {
      if (v.empty() || v.size() > 256) {
        ok = false;
        c.points = {{0.0, 440.0}};
        return c;
      }
      double last = -1;
      for (const Json& p : v) {
        if (!p.is_array() || p.size() != 2) {
          ok = false;
          break;
        }
        double t = NumValue(p[0], 0.0, kMaxEffectSeconds);
        // Times may repeat but not go back. Two points at the same time make a jump: 440 and then
        // 880, both at 0.1, switches there at once.
        if (t < last) ok = false;
        last = t;
        c.points.emplace_back(t, Frequency(p[1]));
      }
      if (c.points.empty()) c.points = {{0.0, 440.0}};
      return c;
    }
    c.points = {{0.0, Frequency(v)}};
    return c;
  }

 private:
  double Fail(double value = 0) {
    ok = false;
    return value;
  }
};

// A typo in a sound file is an error, not a silently ignored setting.
bool OnlyKeys(const Json& o, std::initializer_list<std::string_view> keys) {
  for (auto it = o.begin(); it != o.end(); ++it)
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) return false;
  return true;
}

std::optional<Synth::Wave> WaveNamed(const std::string& name) {
  if (name == "square") return Synth::Wave::Square;
  if (name == "triangle") return Synth::Wave::Triangle;
  if (name == "saw") return Synth::Wave::Saw;
  if (name == "sine") return Synth::Wave::Sine;
  if (name == "noise") return Synth::Wave::Noise;
  if (name == "metal") return Synth::Wave::Metal;
  return std::nullopt;
}

// The notes of a layer: one string or a list of strings, read as one text.
std::optional<std::string> NotesText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (!v.is_array()) return std::nullopt;
  std::string text;
  for (const Json& part : v) {
    if (!part.is_string()) return std::nullopt;
    text += part.get<std::string>();
    // Keeps the parts apart; "C4" and "D4" would otherwise join into one unreadable word.
    text += ' ';
  }
  return text;
}

// Reads one effect layer or music voice. Faults of structure return at once, while bad numbers
// only clear r.ok, which is tested at the end, so L must not be used before that.
std::optional<Synth::Layer> ParseLayer(const Json& o, std::size_t index, bool music) {
  if (!o.is_object() ||
      !OnlyKeys(
          o, {"wave",      "duty",     "dutyEnd", "volume",   "start",    "attack",     "decay",
              "sustain",   "hold",     "release", "pitch",    "pitchEnd", "bend",       "slide",
              "slideTime", "vibrato",  "tremolo", "arpeggio", "lowpass",  "lowpassEnd", "resonance",
              "highpass",  "formants", "seed",    "notes",    "gate",     "transpose",  "loop"}))
    return std::nullopt;
  Reader r;
  Synth::Layer L;
  const Json* wave = r.Find(o, "wave");
  if (!wave || !wave->is_string()) return std::nullopt;
  auto w = WaveNamed(wave->get<std::string>());
  if (!w) return std::nullopt;
  L.wave = *w;
  L.duty = r.Num(o, "duty", 0.5, 0.05, 0.95);
  // The default is the duty just read, so without this key the pulse width stays constant.
  L.dutyEnd = r.Num(o, "dutyEnd", L.duty, 0.05, 0.95);
  L.volume = r.Num(o, "volume", 1, 0, 4);
  L.start = r.Num(o, "start", 0, 0, kMaxEffectSeconds);
  L.attack = r.Num(o, "attack", 0.005, 0, kMaxEffectSeconds);
  L.decay = r.Num(o, "decay", 0.05, 0, kMaxEffectSeconds);
  L.sustain = r.Num(o, "sustain", 0.7, 0, 1);
  L.hold = r.Num(o, "hold", 0, 0, kMaxEffectSeconds);
  L.release = r.Num(o, "release", 0.05, 0, kMaxEffectSeconds);
  if (const Json* p = r.Find(o, "pitch")) L.pitch = r.FrequencyCurve(*p);
  L.pitchEnd = r.OptFrequency(o, "pitchEnd");
  L.bend = r.Num(o, "bend", 0, -96, 96);
  L.slide = r.Num(o, "slide", 1, 0.05, 20);
  L.slideTime = r.OptNum(o, "slideTime", 0.001, kMaxMusicSeconds);
  if (const Json* v = r.Find(o, "vibrato")) {
    if (!v->is_object() || !OnlyKeys(*v, {"depth", "rate", "delay"})) return std::nullopt;
    L.vibratoDepth = r.Num(*v, "depth", 0.2, 0, 24);
    L.vibratoRate = r.Num(*v, "rate", 5, 0, 100);
    L.vibratoDelay = r.Num(*v, "delay", 0, 0, kMaxMusicSeconds);
  }
  if (const Json* v = r.Find(o, "tremolo")) {
    if (!v->is_object() || !OnlyKeys(*v, {"depth", "rate"})) return std::nullopt;
    L.tremoloDepth = r.Num(*v, "depth", 0.5, 0, 1);
    L.tremoloRate = r.Num(*v, "rate", 8, 0, 200);
  }
  if (const Json* v = r.Find(o, "arpeggio")) {
    if (!v->is_object() || !OnlyKeys(*v, {"steps", "step", "loop"})) return std::nullopt;
    const Json* steps = r.Find(*v, "steps");
    if (!steps || !steps->is_array() || steps->empty() || steps->size() > 64) return std::nullopt;
    for (const Json& s : *steps) L.arpeggio.push_back(r.NumValue(s, -48, 48));
    L.arpeggioStep = r.Num(*v, "step", 0.05, 0.001, 10);
    L.arpeggioLoop = r.Bool(*v, "loop", true);
  }
  L.lowpass = r.OptNum(o, "lowpass", 20, 22050);
  L.lowpassEnd = r.OptNum(o, "lowpassEnd", 20, 22050);
  // The sweep is a ratio from `lowpass` to `lowpassEnd`, so an end without a beginning has no
  // meaning.
  if (L.lowpassEnd && !L.lowpass) return std::nullopt;
  L.resonance = r.Num(o, "resonance", 0, 0, 1);
  L.highpass = r.OptNum(o, "highpass", 10, 22050);
  if (const Json* f = r.Find(o, "formants")) {
    if (!f->is_array() || f->size() > 8) return std::nullopt;
    for (const Json& fo : *f) {
      if (!fo.is_object() || !OnlyKeys(fo, {"freq", "freqEnd", "q", "gain"})) return std::nullopt;
      Synth::Formant formant;
      const Json* freq = r.Find(fo, "freq");
      if (!freq) return std::nullopt;
      formant.freq = r.FrequencyCurve(*freq);
      formant.freqEnd = r.OptFrequency(fo, "freqEnd");
      formant.q = r.Num(fo, "q", 6, 0.5, 50);
      formant.gain = r.Num(fo, "gain", 1, 0, 8);
      L.formants.push_back(std::move(formant));
    }
  }
  // The default depends on the layer's index, so that two noise layers without a seed do not play
  // the same noise.
  L.seed = static_cast<std::uint32_t>(
      r.Num(o, "seed", 0x9E3779B9u * (index + 1) % 4294967291u, 0, 4294967295.0));
  if (const Json* n = r.Find(o, "notes")) {
    auto text = NotesText(*n);
    if (!text) return std::nullopt;
    auto notes = Synth::ParseNotes(*text, r.Num(o, "transpose", 0, -48, 48));
    if (!notes) return std::nullopt;
    L.hasNotes = true;
    L.notes = std::move(*notes);
  } else if (music) {
    return std::nullopt;  // a voice is its notes
  }
  L.gate = r.Num(o, "gate", 0.9, 0.01, 1);
  L.loop = r.Bool(o, "loop", false);
  if (!r.ok) return std::nullopt;
  return L;
}

std::optional<Json> ParseObject(std::string_view text) {
  // With exceptions turned off, malformed text comes back as a discarded value.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

// ---- note lists ----

std::optional<double> ParseNumber(std::string_view s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up, so "4x" is refused. from_chars also reads "inf" and "nan",
  // hence the test for finite.
  if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "1", "0.5" or "1/3".
std::optional<double> ParseBeats(std::string_view s) {
  auto slash = s.find('/');
  if (slash == std::string_view::npos) return ParseNumber(s);
  auto a = ParseNumber(s.substr(0, slash));
  auto b = ParseNumber(s.substr(slash + 1));
  if (!a || !b || *b == 0) return std::nullopt;
  return *a / *b;
}

// The words are views into `text`, which must outlive them and the tokens ExpandRepeats makes of
// them.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// Expands "( ... )xN" groups; false when they do not match or grow too large.
bool ExpandRepeats(const std::vector<std::string_view>& words, std::size_t& i, int depth,
                   std::vector<std::string_view>& out) {
  // Bounds the recursion: eight groups may nest, a ninth fails.
  if (depth > 8) return false;
  while (i < words.size()) {
    std::string_view w = words[i++];
    if (w == "(") {
      std::vector<std::string_view> group;
      if (!ExpandRepeats(words, i, depth + 1, group)) return false;
      // The inner call returns true only right after taking a closing word, so that word lies just
      // before `i`. "( C4 D4 )x2" becomes C4 D4 C4 D4, and a bare ")" plays the group once.
      std::string_view close = words[i - 1];
      int times = 1;
      if (close.size() > 1) {
        if (close[1] != 'x' && close[1] != '*') return false;
        auto n = ParseNumber(close.substr(2));
        if (!n || *n < 1 || *n > 1000 || *n != std::floor(*n)) return false;
        times = static_cast<int>(*n);
      }
      for (int t = 0; t < times; ++t) {
        out.insert(out.end(), group.begin(), group.end());
        // Tested after each copy, so a large repeat stops early instead of filling memory first.
        if (out.size() > kMaxNoteTokens) return false;
      }
    } else if (w.front() == ')') {
      // A closing word is right only inside a group.
      return depth > 0;
    } else {
      out.push_back(w);
      if (out.size() > kMaxNoteTokens) return false;
    }
  }
  // Running out of words is right only at the outermost level; deeper down a group was left open.
  return depth == 0;
}

// ---- rendering ----

struct Xorshift {
  std::uint32_t state;
  // Xorshift never leaves zero, so a zero seed is replaced.
  explicit Xorshift(std::uint32_t seed) : state(seed ? seed : 0x6D2B79F5u) {}
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Spreads the 32-bit range over -1 to 1.
  double Signed() { return static_cast<double>(Next()) / 2147483647.5 - 1.0; }
};

// A zero-delay-feedback state-variable filter (stable at every cutoff).
class Svf {
 public:
  void Set(double cutoff, double q) {
    // The tangent is costly and this runs for each sample, so a steady cutoff is worked out once.
    // The initial -1 makes the first call go through.
    if (cutoff == cutoff_ && q == q_) return;
    cutoff_ = cutoff;
    q_ = q;
    // The tangent grows without bound at half the sample rate, so the cutoff stays just below it.
    double c = std::clamp(cutoff, 10.0, 0.49 * Synth::kSampleRate);
    g_ = std::tan(kTwoPi / 2 * c / Synth::kSampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
  }
  // Takes exactly one sample and carries the state in ic1_ and ic2_, so each sounding needs its
  // own filters and must feed them in order.
  void Process(double v0) {
    double v3 = v0 - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    low = v2;
    band = v1;
    high = v0 - k_ * v1 - v2;
  }
  double k() const { return k_; }
  double low = 0, band = 0, high = 0;

 private:
  double cutoff_ = -1, q_ = -1;
  double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

// The correction that rounds off a jump at phase 0, over one sample step `dt` on either side, to
// reduce aliasing. At t = 0 it is -1, which brings a square's new value of 1 to 0, halfway through
// its jump from -1 to 1.
double PolyBlep(double t, double dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}

// The loudness `t` seconds into a sounding held for `gate` seconds. The smallest attack and
// release avoid a division by zero and soften clicks.
double Envelope(const Synth::Layer& L, double t, double gate) {
  double attack = std::max(L.attack, 0.001);
  double release = std::max(L.release, 0.002);
  auto held = [&](double u) {
    if (u < attack) return u / attack;
    if (u < attack + L.decay) {
      // A decay of zero never gets here, because the range tested above is then empty.
      double d = 1.0 - (u - attack) / L.decay;
      return L.sustain + (1.0 - L.sustain) * d * d;
    }
    return L.sustain;
  };
  if (t <= gate) return held(t);
  double u = (t - gate) / release;
  if (u >= 1) return 0;
  // Release starts from the level reached at the gate, so a note let go early does not jump: with
  // an attack of 0.1 and a gate of 0.05 it fades from 0.5.
  return held(gate) * (1 - u) * (1 - u);
}

// EffectEvents and Samples fill this by position, so the order of the fields matters.
struct Event {
  double time = 0;  // seconds from the start of the clip
  double frequency = 440;
  double gate = 0;  // seconds the sound is held
  double velocity = 1;
  std::uint32_t seed = 1;
};

double EventLength(const Synth::Layer& L, double gate) {
  // Must use the same smallest release as Envelope, or the sound would be cut before it reaches
  // zero.
  return gate + std::max(L.release, 0.002);
}

// Adds one sounding of a layer into `out`. With `wrap` the samples past the end are wrapped to
// the start (a looping piece); otherwise `out` must be long enough.
void RenderEvent(const Synth::Layer& L, const Event& e, std::vector<double>& out, bool wrap) {
  const double fs = Synth::kSampleRate;
  const double length = EventLength(L, e.gate);
  const long count = static_cast<long>(std::ceil(length * fs));
  const long offset = std::lround(e.time * fs);
  const long n = static_cast<long>(out.size());
  if (n == 0) return;

  const double pitchBase = L.pitch.first();
  // An end pitch takes precedence over a bend in semitones; a bend of 12 gives a ratio of 2.
  const double slideRatio = L.pitchEnd ? *L.pitchEnd / pitchBase : std::exp2(L.bend / 12.0);
  const double slideTime = L.slideTime ? *L.slideTime : length;
  const bool multiPoint = L.pitch.points.size() > 1;

  std::vector<Svf> formants(L.formants.size());
  Svf lowpass, highpass;
  // 0.7071 gives a filter without a peak; full resonance raises it to 7.7071.
  const double lowQ = 0.7071 + L.resonance * 7.0;
  Xorshift rng(e.seed);
  // Starts at 1, because a register of all zeros would stay zero.
  std::uint32_t lfsr = 1;
  double noiseValue = rng.Signed();
  double phase = 0;

  for (long i = 0; i < count; ++i) {
    const double t = i / fs;
    const double env = Envelope(L, t, e.gate);
    // The curve acts relative to its first point, so one from 440 to 880 takes a note of 220 up to
    // 440.
    double ratio = multiPoint ? L.pitch.At(t) / pitchBase : 1.0;
    if (slideRatio != 1.0) {
      double p = std::clamp(t / slideTime, 0.0, 1.0);
      // The exponent bends the path: with `slide` 2, half the time covers a quarter of the way,
      // and a ratio of 2 stands at about 1.19.
      ratio *= std::pow(slideRatio, std::pow(p, L.slide));
    }
    double semis = 0;
    if (!L.arpeggio.empty()) {
      auto step = static_cast<std::size_t>(t / L.arpeggioStep);
      // With steps of 0.05 s, t = 0.17 is step 3. In a list of three, a loop is back at the first
      // entry, while without a loop the last one holds.
      step = L.arpeggioLoop ? step % L.arpeggio.size() : std::min(step, L.arpeggio.size() - 1);
      semis += L.arpeggio[step];
    }
    if (L.vibratoDepth > 0 && t > L.vibratoDelay) {
      double since = t - L.vibratoDelay;
      semis +=
          L.vibratoDepth * std::min(1.0, since / 0.08) * std::sin(kTwoPi * L.vibratoRate * since);
    }
    double f = e.frequency * ratio;
    if (semis != 0) f *= std::exp2(semis / 12.0);
    // Keeps the phase moving forward and limits it to four cycles a sample.
    f = std::clamp(f, 1.0, 4.0 * fs);
    const double dt = f / fs;

    double s = 0;
    switch (L.wave) {
      case Synth::Wave::Square: {
        double duty = L.duty + (L.dutyEnd - L.duty) * std::min(1.0, t / length);
        s = phase < duty ? 1.0 : -1.0;
        s += PolyBlep(phase, dt);
        // The second edge lies at `duty`; shifting the phase puts it at 0, and the sign is turned
        // because this edge falls.
        s -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        // Takes out the pulse's average: at a duty of 0.25 that is -0.5, so the levels become 1.5
        // and -0.5.
        s -= 2 * duty - 1;
        break;
      }
      case Synth::Wave::Triangle:
        // This shape has no jumps, so it needs no PolyBlep.
        s = 4.0 * std::abs(phase - 0.5) - 1.0;
        break;
      case Synth::Wave::Saw:
        s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
      case Synth::Wave::Sine:
        s = std::sin(kTwoPi * phase);
        break;
      case Synth::Wave::Noise:
        // One random value is held for a whole cycle, so the note's frequency sets how coarse the
        // noise sounds.
        s = noiseValue;
        break;
      case Synth::Wave::Metal:
        s = (lfsr & 1u) ? 0.8 : -0.8;
        break;
    }
    phase += dt;
    if (phase >= 1.0) {
      // A high pitch may pass several cycles in one sample, so all whole cycles are taken off, not
      // just one.
      phase -= std::floor(phase);
      noiseValue = rng.Signed();
      // Bits 0 and 6 feed bit 14 of a 15-bit shift register, which moves one step per wrap of the
      // phase.
      std::uint32_t bit = (lfsr ^ (lfsr >> 6)) & 1u;
      lfsr = (lfsr >> 1) | (bit << 14);
    }

    if (!formants.empty()) {
      double sum = 0;
      for (std::size_t k = 0; k < formants.size(); ++k) {
        const Synth::Formant& F = L.formants[k];
        double fc = F.freq.At(t);
        if (F.freqEnd) fc *= std::pow(*F.freqEnd / F.freq.first(), std::min(1.0, t / length));
        formants[k].Set(fc, F.q);
        formants[k].Process(s);
        // The formants filter the same input side by side and are added up. Multiplying by k
        // brings each peak to 1 whatever its q, so `gain` alone sets its strength.
        sum += formants[k].band * formants[k].k() * F.gain;
      }
      s = sum;
    }
    if (L.lowpass) {
      double fc = *L.lowpass;
      // Sweeps by ratio, as the ear hears pitch: from 4000 to 1000 the halfway point is 2000.
      if (L.lowpassEnd) fc *= std::pow(*L.lowpassEnd / *L.lowpass, std::min(1.0, t / length));
      lowpass.Set(fc, lowQ);
      lowpass.Process(s);
      s = lowpass.low;
    }
    if (L.highpass) {
      highpass.Set(*L.highpass, 0.7071);
      highpass.Process(s);
      s = highpass.high;
    }
    double amp = env * L.volume * e.velocity;
    if (L.tremoloDepth > 0)
      amp *= 1.0 - L.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * L.tremoloRate * t));

    long at = offset + i;
    if (wrap) {
      // The tail of a late note lands on the beginning: ten samples past the end is index 10.
      at %= n;
    } else if (at >= n) {
      // EffectEvents caps the length of an effect, so a long sounding may be cut off here.
      break;
    }
    out[static_cast<std::size_t>(at)] += s * amp;
  }
}

// Gives each sounding of a layer its own noise, yet the same on each run, since it depends only on
// the seed and the counter.
std::uint32_t MixSeed(std::uint32_t seed, std::uint32_t k) {
  std::uint32_t x = seed ^ (k * 0x85EBCA6Bu + 0x27D4EB2Fu);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  return x;
}

// Master stage: DC blocker, soft clipper, 16-bit samples. A looping piece runs the blocker over
// the loop once first, so that its state at the seam is the steady one.
std::vector<std::int16_t> Finish(const std::vector<double>& mix, double volume, bool loop) {
  std::vector<std::int16_t> samples(mix.size());
  double x1 = 0, y1 = 0;
  const double r = 0.998;
  for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
    for (std::size_t i = 0; i < mix.size(); ++i) {
      double x = mix[i] * volume;
      // Each sample's change plus most of the last output, so a constant level fades to zero.
      double y = x - x1 + r * y1;
      x1 = x;
      y1 = y;
      // tanh stays within -1 and 1, so the product fits 16 bits however loud the mix is; a level
      // of 1 becomes 24955.
      if (pass == 1) samples[i] = static_cast<std::int16_t>(std::lround(std::tanh(y) * 32767.0));
    }
  }
  return samples;
}

// The seconds one note of a layer is held.
double NoteGate(const Synth::Layer& L, const Synth::Note& note, double secondsPerBeat) {
  // One beat at 120 beats a minute with a gate of 0.9 is held for 0.45 s.
  return std::max(0.001, note.beats * secondsPerBeat * L.gate);
}

// Rests count too, so a rest at the end lengthens a looping voice. An empty list gives 0.
double NotesBeats(const std::vector<Synth::Note>& notes) {
  double end = 0;
  for (const auto& n : notes) end = std::max(end, n.beat + n.beats);
  return end;
}

}  // namespace

// The curve needs at least one point. Before the first and after the last the end values hold;
// between points it moves by ratio, so halfway from 220 to 880 is 440.
double Synth::Curve::At(double seconds) const {
  if (points.size() == 1 || seconds <= points.front().first) return points.front().second;
  if (seconds >= points.back().first) return points.back().second;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (seconds > points[i].first) continue;
    auto [t0, v0] = points[i - 1];
    auto [t1, v1] = points[i];
    // Guards against dividing by zero when two points share a time.
    double u = t1 > t0 ? (seconds - t0) / (t1 - t0) : 1.0;
    return v0 * std::pow(v1 / v0, u);
  }
  return points.back().second;
}

std::optional<double> Synth::NoteFrequency(std::string_view note) {
  if (note.size() < 2) return std::nullopt;
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = note[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  std::size_t i = 1;
  if (note[i] == '#') {
    ++semitone;
    ++i;
  } else if (note[i] == 'b') {
    --semitone;
    ++i;
  }
  auto octave = ParseNumber(note.substr(i));
  if (!octave || *octave != std::floor(*octave) || *octave < -1 || *octave > 9) return std::nullopt;
  // A4 gives 12 * 5 + 9 = 69, which is 440 Hz. An accidental may cross the octave: B#3 gives 12 *
  // 4 + 12 = 60, the same as C4.
  int midi = 12 * (static_cast<int>(*octave) + 1) + semitone;
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

std::optional<std::vector<Synth::Note>> Synth::ParseNotes(std::string_view text, double transpose) {
  std::vector<std::string_view> words = SplitWords(text);
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  if (!ExpandRepeats(words, i, 0, tokens)) return std::nullopt;

  std::vector<Note> notes;
  // A length carries over to the notes after it: in "C4:1/2 D4" both last half a beat.
  double beat = 0, lastBeats = 1;
  const double shift = std::exp2(transpose / 12.0);
  for (std::string_view token : tokens) {
    if (token == "|") continue;
    Note note;
    if (auto at = token.find('@'); at != std::string_view::npos) {
      auto v = ParseNumber(token.substr(at + 1));
      if (!v || *v < 0 || *v > 2) return std::nullopt;
      note.velocity = *v;
      token = token.substr(0, at);
    }
    if (auto colon = token.find(':'); colon != std::string_view::npos) {
      auto b = ParseBeats(token.substr(colon + 1));
      if (!b || *b <= 0 || *b > 1024) return std::nullopt;
      lastBeats = *b;
      token = token.substr(0, colon);
    }
    if (token.empty()) return std::nullopt;
    // A rest becomes a note without frequencies: it sounds nothing but still moves the beat on.
    if (token != "r" && token != "-") {
      std::size_t start = 0;
      for (;;) {
        std::size_t plus = token.find('+', start);
        // For the last note of a chord `plus` is npos, and substr then stops at the end of the
        // token.
        auto f = NoteFrequency(token.substr(start, plus - start));
        if (!f) return std::nullopt;
        note.frequencies.push_back(*f * shift);
        if (plus == std::string_view::npos) break;
        start = plus + 1;
      }
    }
    note.beat = beat;
    note.beats = lastBeats;
    beat += lastBeats;
    notes.push_back(std::move(note));
  }
  return notes;
}

std::optional<Synth::Effect> Synth::ParseEffect(std::string_view json) {
  auto j = ParseObject(json);
  if (!j || !OnlyKeys(*j, {"volume", "tempo", "layers"})) return std::nullopt;
  Reader r;
  Effect e;
  e.volume = r.Num(*j, "volume", 0.8, 0, 4);
  e.tempo = r.Num(*j, "tempo", 120, 20, 2000);
  const Json* layers = r.Find(*j, "layers");
  if (!r.ok || !layers || !layers->is_array() || layers->empty() || layers->size() > kMaxLayers)
    return std::nullopt;
  for (std::size_t i = 0; i < layers->size(); ++i) {
    auto layer = ParseLayer((*layers)[i], i, false);
    if (!layer) return std::nullopt;
    e.layers.push_back(std::move(*layer));
  }
  return e;
}

std::optional<Synth::Music> Synth::ParseMusic(std::string_view json) {
  auto j = ParseObject(json);
  if (!j || !OnlyKeys(*j, {"tempo", "beatsPerBar", "bars", "volume", "voices"}))
    return std::nullopt;
  Reader r;
  Music m;
  m.tempo = r.Num(*j, "tempo", 96, 20, 400);
  const double beatsPerBar = r.Num(*j, "beatsPerBar", 4, 1, 16);
  if (beatsPerBar != std::floor(beatsPerBar)) return std::nullopt;
  m.beatsPerBar = static_cast<int>(beatsPerBar);
  if (auto bars = r.OptNum(*j, "bars", 1, 256)) {
    if (*bars != std::floor(*bars)) return std::nullopt;
    m.bars = static_cast<int>(*bars);
  }
  m.volume = r.Num(*j, "volume", 0.7, 0, 4);
  const Json* voices = r.Find(*j, "voices");
  if (!r.ok || !voices || !voices->is_array() || voices->empty() || voices->size() > kMaxLayers)
    return std::nullopt;
  for (std::size_t i = 0; i < voices->size(); ++i) {
    auto voice = ParseLayer((*voices)[i], i, true);
    if (!voice) return std::nullopt;
    m.voices.push_back(std::move(*voice));
  }
  // Tested after the voices are read, since the number of bars may come from them. At tempo 96
  // with 4 beats a bar, 72 bars last exactly 180 s and pass, while 73 fail.
  if (MusicBars(m) * m.beatsPerBar * 60.0 / m.tempo > kMaxMusicSeconds) return std::nullopt;
  return m;
}

int Synth::MusicBars(const Music& music) {
  if (music.bars) return std::max(1, *music.bars);
  double beats = 0, loopBeats = 0;
  for (const Layer& v : music.voices) {
    // Looping voices are measured apart, because they fill whatever length the others set; they
    // decide it only when no other voice has any beats.
    double& longest = v.loop ? loopBeats : beats;
    longest = std::max(longest, NotesBeats(v.notes));
  }
  if (beats <= 0) beats = loopBeats;
  // Rounds up to whole bars, so 17 beats of 4 make 5. The small margin keeps rounding errors in
  // summed thirds from adding a bar.
  return std::max(1, static_cast<int>(std::ceil(beats / music.beatsPerBar - 1e-9)));
}

namespace {

using LayerEvents = std::vector<std::pair<const Synth::Layer*, Event>>;

// Every sounding of an effect's layers, and the seconds the effect lasts.
LayerEvents EffectEvents(const Synth::Effect& effect, double& seconds) {
  const double secondsPerBeat = 60.0 / effect.tempo;
  LayerEvents events;
  double end = 0;
  for (std::size_t k = 0; k < effect.layers.size(); ++k) {
    const Synth::Layer& L = effect.layers[k];
    if (!L.hasNotes) {
      // A layer without notes sounds once, at the first pitch of its curve, held through attack,
      // decay and hold.
      Event e{L.start, L.pitch.first(), L.attack + L.decay + L.hold, 1.0, L.seed};
      events.emplace_back(&L, e);
      end = std::max(end, e.time + EventLength(L, e.gate));
      continue;
    }
    std::uint32_t n = 0;
    for (const Synth::Note& note : L.notes) {
      for (double f : note.frequencies) {
        Event e{L.start + note.beat * secondsPerBeat, f, NoteGate(L, note, secondsPerBeat),
                note.velocity, MixSeed(L.seed, n++)};
        // Keeps a pointer into the effect, which must outlive the list.
        events.emplace_back(&L, e);
        end = std::max(end, e.time + EventLength(L, e.gate));
      }
    }
  }
  seconds = std::min(end + kEffectTail, kMaxEffectSeconds);
  return events;
}

bool Stopped(const std::atomic<bool>* stop) {
  // Relaxed order is enough, because the flag announces no other data.
  return stop && stop->load(std::memory_order_relaxed);
}

std::size_t SecondsToSamples(double seconds) {
  return static_cast<std::size_t>(std::ceil(seconds * Synth::kSampleRate));
}

}  // namespace

// Builds the events but renders nothing. Samples takes its length from the same EffectEvents and
// SecondsToSamples, and the two must agree, because SoundLibrary gives the clip and the cache this
// count before any samples exist.
std::size_t Synth::SampleCount(const Effect& effect) {
  double seconds = 0;
  EffectEvents(effect, seconds);
  return SecondsToSamples(seconds);
}

std::size_t Synth::SampleCount(const Music& music) {
  const double totalBeats = static_cast<double>(MusicBars(music)) * music.beatsPerBar;
  return static_cast<std::size_t>(std::lround(totalBeats * 60.0 / music.tempo * kSampleRate));
}

std::vector<std::int16_t> Synth::Samples(const Effect& effect, const std::atomic<bool>* stop) {
  double seconds = 0;
  const LayerEvents events = EffectEvents(effect, seconds);
  std::vector<double> mix(SecondsToSamples(seconds), 0.0);
  for (const auto& [layer, e] : events) {
    // Looked at between soundings, so stopping waits for at most one of them.
    if (Stopped(stop)) break;
    RenderEvent(*layer, e, mix, false);
  }
  // A half-made mix is never returned; the caller gets no samples instead.
  if (Stopped(stop)) return {};
  return Finish(mix, effect.volume, false);
}

std::vector<std::int16_t> Synth::Samples(const Music& music, const std::atomic<bool>* stop) {
  const double secondsPerBeat = 60.0 / music.tempo;
  const double totalBeats = static_cast<double>(MusicBars(music)) * music.beatsPerBar;
  std::vector<double> mix(SampleCount(music), 0.0);
  for (const Layer& L : music.voices) {
    const double period = NotesBeats(L.notes);
    // A period of zero would never move `base` on, and the loop below would not end.
    if (period <= 0) continue;
    std::uint32_t n = 0;
    // A looping voice of 4 beats in a piece of 16 starts at 0, 4, 8 and 12. The margin keeps a
    // rounding error from starting another pass at the very end.
    for (double base = 0; base < totalBeats - 1e-9; base += period) {
      for (const Note& note : L.notes) {
        double beat = base + note.beat;
        // Notes lie in order of time, so the rest of the list starts too late as well.
        if (beat >= totalBeats - 1e-9) break;
        if (Stopped(stop)) break;
        for (double f : note.frequencies) {
          Event e{beat * secondsPerBeat, f, NoteGate(L, note, secondsPerBeat), note.velocity,
                  MixSeed(L.seed, n++)};
          // Wrapping lets notes still sounding at the end ring on over the start, which hides the
          // seam of the loop.
          RenderEvent(L, e, mix, true);
        }
      }
      if (!L.loop) break;
    }
  }
  if (Stopped(stop)) return {};
  return Finish(mix, music.volume, true);
}

AudioClipRef Synth::Render(const Effect& effect, const std::string& name) {
  return AudioClip::Make(name, kSampleRate, Samples(effect));
}

AudioClipRef Synth::Render(const Music& music, const std::string& name) {
  return AudioClip::Make(name, kSampleRate, Samples(music));
}

// Parses and renders at once on the calling thread, without the cache; nullptr when the text is
// refused.
AudioClipRef Synth::RenderEffect(std::string_view json, const std::string& name) {
  auto effect = ParseEffect(json);
  return effect ? Render(*effect, name) : nullptr;
}

AudioClipRef Synth::RenderMusic(std::string_view json, const std::string& name) {
  auto music = ParseMusic(json);
  return music ? Render(*music, name) : nullptr;
}

}  // namespace engine
