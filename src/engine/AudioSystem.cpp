// The audio system: voices, the record of plays, and the SDL_mixer device backend.
#include "engine/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>

#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/SoundLibrary.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;
constexpr std::size_t kPlayedKept = 4096;
// Far below one sample; absorbs the rounding of the summed 1/60 s steps.
constexpr double kEpsilon = 1e-7;
// How late an effect whose samples were still being made may start; later than this it would
// no longer belong to what set it off, and it is left out. Music starts however late.
constexpr double kLatestEffectStart = 0.1;

// The sound device is one per process; the engine that opened it holds it until it goes.
const AudioSystem* deviceHolder = nullptr;

int MixerVolume(float volume) {
  return static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME));
}

}  // namespace

struct AudioSystem::Impl {
  struct Voice {
    const AudioSource* key = nullptr;
    Ref<AudioSource> source;
    AudioClipRef clip;
    bool loop = false;
    bool oneShot = false;
    double start = 0;      // real time of the Play call
    int channel = -1;      // the mixer channel, or -1 when the voice only counts time
    int volume = -1;       // the mixer volume last applied
    bool waiting = false;  // for its clip's samples, to start on the device once they are made
  };
  // A clip turned into the device's format once; the chunk points into `pcm`.
  struct Converted {
    std::weak_ptr<AudioClip> clip;
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
  };

  Engine& engine;
  AudioMixer mixer;
  std::vector<Voice> voices;
  std::deque<std::string> played;

  bool device = false;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  std::vector<bool> channelOwned;
  std::map<const AudioClip*, std::unique_ptr<Converted>> cache;

  explicit Impl(Engine& e) : engine(e) {}

  double now() const { return engine.unscaledTime(); }

  // Whether a voice still sounds by the engine's clock: a loop always, a clip for its length.
  // What the game reads and when a voice ends follow this alone, so that a device that lags,
  // ends a channel early or waits for samples never changes what the game does.
  bool Sounding(const Voice& v) const {
    if (v.loop) return true;
    const AudioClip& c = *v.clip;
    double length = c.sampleRate() > 0 ? static_cast<double>(c.sampleCount()) / c.sampleRate() : 0;
    return now() - v.start + kEpsilon < length;
  }
  // Whether the device is playing the voice now.
  bool OnDevice(const Voice& v) const { return v.channel >= 0 && Mix_Playing(v.channel) != 0; }

  void Silence(Voice& v) {
    if (v.channel < 0) return;
    Mix_HaltChannel(v.channel);
    channelOwned[static_cast<std::size_t>(v.channel)] = false;
    v.channel = -1;
  }

  // After voices were removed: sources with none left forget the system.
  void Release(std::vector<AudioSource*>& touched) {
    for (AudioSource* s : touched) {
      bool left = false;
      for (const Voice& v : voices)
        if (v.key == s) left = true;
      if (!left) s->tracker_ = nullptr;
    }
  }

  Mix_Chunk* ChunkFor(const AudioClipRef& clip) {
    auto it = cache.find(clip.get());
    if (it != cache.end()) {
      if (it->second->clip.lock() == clip) return it->second->chunk;
      Free(*it->second);  // an old clip that lived at the same address
      cache.erase(it);
    }
    for (auto i = cache.begin(); i != cache.end();) {
      if (i->second->clip.expired()) {
        Free(*i->second);
        i = cache.erase(i);
      } else {
        ++i;
      }
    }
    const std::vector<std::int16_t>* made = clip->TrySamples();
    if (!made) return nullptr;
    const auto& samples = *made;
    if (samples.empty() || clip->sampleRate() <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate(), format,
                          static_cast<Uint8>(channels), frequency) < 0)
      return nullptr;
    auto converted = std::make_unique<Converted>();
    converted->clip = clip;
    std::size_t bytes = samples.size() * sizeof(std::int16_t);
    cvt.len = static_cast<int>(bytes);
    converted->pcm.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(converted->pcm.data(), samples.data(), bytes);
    cvt.buf = converted->pcm.data();
    if (cvt.needed) {
      if (SDL_ConvertAudio(&cvt) < 0) return nullptr;
      converted->pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    converted->chunk =
        Mix_QuickLoad_RAW(converted->pcm.data(), static_cast<Uint32>(converted->pcm.size()));
    if (!converted->chunk) return nullptr;
    Mix_Chunk* chunk = converted->chunk;
    cache[clip.get()] = std::move(converted);
    return chunk;
  }

  static void Free(Converted& c) {
    if (c.chunk) Mix_FreeChunk(c.chunk);
    c.chunk = nullptr;
  }

  int FreeChannel() {
    for (std::size_t i = 0; i < channelOwned.size(); ++i)
      if (!channelOwned[i]) return static_cast<int>(i);
    int have = static_cast<int>(channelOwned.size());
    if (have >= kMostChannels) return -1;
    int want = std::min(kMostChannels, have * 2);
    want = Mix_AllocateChannels(want);
    if (want <= have) return -1;
    channelOwned.resize(static_cast<std::size_t>(want), false);
    return have;
  }

  void StartOnDevice(Voice& v, float volume) {
    v.waiting = !v.clip->TrySamples();
    if (v.waiting) return;  // counts time meanwhile, as a voice without a device does
    Mix_Chunk* chunk = ChunkFor(v.clip);
    if (!chunk) return;
    int channel = FreeChannel();
    if (channel < 0) return;
    v.volume = MixerVolume(volume);
    Mix_Volume(channel, v.volume);
    if (Mix_PlayChannel(channel, chunk, v.loop ? -1 : 0) < 0) return;
    channelOwned[static_cast<std::size_t>(channel)] = true;
    v.channel = channel;
  }

  void CloseDevice() {
    if (!device) return;
    for (Voice& v : voices) Silence(v);
    Mix_HaltChannel(-1);
    for (auto& [key, c] : cache) Free(*c);
    cache.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = false;
    channelOwned.clear();
  }
};

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(engine)) {}

AudioSystem::~AudioSystem() {
  for (auto& v : impl_->voices)
    if (AudioSource* s = v.source.get()) s->tracker_ = nullptr;
  impl_->CloseDevice();
  if (deviceHolder == this) deviceHolder = nullptr;
}

AudioMixer& AudioSystem::mixer() {
  return impl_->mixer;
}

bool AudioSystem::deviceOpen() const {
  return impl_->device;
}

bool AudioSystem::OpenDevice() {
  Impl& m = *impl_;
  if (m.device) return true;
  if (deviceHolder && deviceHolder != this) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  if (Mix_QuerySpec(&m.frequency, &m.format, &m.channels) == 0 || m.channels <= 0) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int allocated = Mix_AllocateChannels(kFirstChannels);
  m.channelOwned.assign(static_cast<std::size_t>(std::max(0, allocated)), false);
  m.device = true;
  deviceHolder = this;
  // Sounds that can be heard are worth making before they are asked to play.
  engine_.sounds().MakeInBackground();
  return true;
}

std::vector<std::string> AudioSystem::TakePlayed() {
  std::vector<std::string> out(impl_->played.begin(), impl_->played.end());
  impl_->played.clear();
  return out;
}

std::size_t AudioSystem::voiceCount() const {
  std::size_t n = 0;
  for (const auto& v : impl_->voices)
    if (impl_->Sounding(v)) ++n;
  return n;
}

std::size_t AudioSystem::deviceVoiceCount() const {
  std::size_t n = 0;
  for (const auto& v : impl_->voices)
    if (impl_->Sounding(v) && impl_->OnDevice(v)) ++n;
  return n;
}

void AudioSystem::Play(AudioSource& source, AudioClipRef clip, bool oneShot) {
  Impl& m = *impl_;
  if (!clip) return;
  m.played.push_back(source.label + ":" + clip->name());
  while (m.played.size() > kPlayedKept) m.played.pop_front();
  if (!oneShot) {
    for (auto& v : m.voices)
      if (v.key == &source && !v.oneShot) m.Silence(v);
    std::erase_if(m.voices, [&](const Impl::Voice& v) { return v.key == &source && !v.oneShot; });
  }
  Impl::Voice v;
  v.key = &source;
  v.source = Ref<AudioSource>(&source);
  v.clip = std::move(clip);
  v.loop = oneShot ? false : source.loop;
  v.oneShot = oneShot;
  v.start = m.now();
  if (m.device) m.StartOnDevice(v, source.effectiveVolume());
  m.voices.push_back(std::move(v));
  source.tracker_ = this;
}

void AudioSystem::Stop(AudioSource& source) {
  Impl& m = *impl_;
  for (auto& v : m.voices)
    if (v.key == &source) m.Silence(v);
  std::erase_if(m.voices, [&](const Impl::Voice& v) { return v.key == &source; });
  source.tracker_ = nullptr;
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  for (const auto& v : impl_->voices)
    if (v.key == &source && impl_->Sounding(v)) return true;
  return false;
}

void AudioSystem::Update() {
  Impl& m = *impl_;
  std::vector<AudioSource*> touched;
  for (auto& v : m.voices) {
    AudioSource* s = v.source.get();
    if (!s || !m.Sounding(v)) {
      m.Silence(v);
      if (s) touched.push_back(s);
      v.key = nullptr;  // marks the voice for removal
      continue;
    }
    if (v.waiting && v.clip->ready()) {
      if (v.loop || m.now() - v.start <= kLatestEffectStart)
        m.StartOnDevice(v, s->effectiveVolume());
      else
        v.waiting = false;
    }
    if (v.channel >= 0) {
      int volume = MixerVolume(s->effectiveVolume());
      if (volume != v.volume) {
        Mix_Volume(v.channel, volume);
        v.volume = volume;
      }
    }
  }
  std::erase_if(m.voices, [](const Impl::Voice& v) { return v.key == nullptr; });
  m.Release(touched);
}

}  // namespace engine
