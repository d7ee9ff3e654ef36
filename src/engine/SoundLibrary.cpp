// SoundLibrary: reads sound files through Assets, hands out clips at once and has their
// samples made later, from the disk cache when it holds them.
#include "engine/SoundLibrary.h"

#include "engine/Assets.h"
#include "engine/SoundWorker.h"
#include "engine/Synth.h"

namespace engine {

namespace {

// Samples read from the cache when it has them, else synthesized and kept there.
template <typename Parameters>
ClipSamples::Maker MakerOf(SoundCache cache, std::string kind, std::string name, std::uint64_t key,
                           std::size_t sampleCount, Parameters parameters) {
  // The maker owns copies of all it uses, because it runs later, possibly on the worker's thread,
  // and must not depend on the library or on Load's locals.
  return [cache = std::move(cache), kind = std::move(kind), name = std::move(name), key,
          sampleCount, parameters = std::move(parameters)](const ClipSamples::Stop* stop) {
    if (auto kept = cache.Read(kind, name, key, Synth::kSampleRate, sampleCount))
      return std::move(*kept);
    std::vector<std::int16_t> samples = Synth::Samples(parameters, stop);
    // A stopped synthesis returns no samples, and those must not replace a good file. The result
    // of Write is ignored: a failure only means synthesizing again next time.
    if (!stop || !stop->load()) cache.Write(kind, name, key, Synth::kSampleRate, samples);
    return samples;
  };
}

}  // namespace

SoundLibrary::SoundLibrary(Assets& assets, std::string cacheFolder)
    : assets_(assets), cache_(std::move(cacheFolder)) {}

// Defined here because the header only declares SoundWorker, and destroying the unique_ptr needs
// the whole type.
SoundLibrary::~SoundLibrary() = default;

AudioClipRef SoundLibrary::Effect(const std::string& name) {
  return Load(effects_, "sounds", name, false);
}

AudioClipRef SoundLibrary::Music(const std::string& name) {
  return Load(music_, "music", name, true);
}

AudioClipRef SoundLibrary::Load(std::map<std::string, AudioClipRef>& clips,
                                const std::string& folder, const std::string& name, bool music) {
  if (auto it = clips.find(name); it != clips.end()) return it->second;
  // Puts a null clip in the map first, so that each early return below leaves the failure
  // remembered.
  AudioClipRef& clip = clips[name];
  if (!SoundCache::PlainName(name)) return clip;
  auto text = assets_.ReadText(folder + "/" + name + ".json");
  if (!text) return clip;
  const std::string kind = music ? "music" : "effect";
  // The key covers the raw text, so even a changed space in the file makes a new key.
  const std::uint64_t key = SoundCache::Key(kind, *text);
  std::size_t count = 0;
  ClipSamples::Maker maker;
  if (music) {
    auto parsed = Synth::ParseMusic(*text);
    if (!parsed) return clip;
    // Counted before the parameters are moved into the maker. The clip's length and the cache
    // check both rely on this number.
    count = Synth::SampleCount(*parsed);
    maker = MakerOf(cache_, kind, name, key, count, std::move(*parsed));
  } else {
    auto parsed = Synth::ParseEffect(*text);
    if (!parsed) return clip;
    count = Synth::SampleCount(*parsed);
    maker = MakerOf(cache_, kind, name, key, count, std::move(*parsed));
  }
  auto samples = std::make_shared<ClipSamples>(std::move(maker));
  clip = std::make_shared<AudioClip>(name, Synth::kSampleRate, count, samples);
  Queue({std::move(samples), count});
  return clip;
}

void SoundLibrary::Queue(Unmade unmade) {
  if (worker_)
    worker_->Add(std::move(unmade.samples), unmade.sampleCount);
  else
    unmade_.push_back(std::move(unmade));
}

void SoundLibrary::MakeInBackground() {
  if (worker_) return;
  worker_ = std::make_unique<SoundWorker>();
  // The pointers are moved out, so the list is cleared afterwards; from here on Queue goes
  // straight to the worker.
  for (Unmade& unmade : unmade_) worker_->Add(std::move(unmade.samples), unmade.sampleCount);
  unmade_.clear();
}

void SoundLibrary::FinishBackground() {
  if (worker_) worker_->Finish();
}

}  // namespace engine
