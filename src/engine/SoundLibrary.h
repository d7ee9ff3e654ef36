// SoundLibrary: the game's sound effects and music, read from assets/sounds/<name>.json and
// assets/music/<name>.json the first time they are asked for. A clip is handed out at once,
// with its name and length; its samples are synthesized later: in the background once the
// game can play sounds (MakeInBackground), else only when something needs them. Made samples
// are kept in a SoundCache, so that the next start reads them instead.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/SoundCache.h"

namespace engine {

class Assets;
class SoundWorker;

class SoundLibrary {
 public:
  explicit SoundLibrary(Assets& assets, std::string cacheFolder = SoundCache::DefaultFolder());
  ~SoundLibrary();
  SoundLibrary(const SoundLibrary&) = delete;
  SoundLibrary& operator=(const SoundLibrary&) = delete;

  // The effect or piece of that name; nullptr when its file is missing or malformed. Each is
  // read once and then shared (a failure is remembered too).
  AudioClipRef Effect(const std::string& name);
  AudioClipRef Music(const std::string& name);

  // From now on samples are made on a worker thread: those of every clip handed out so far
  // and of each one handed out later. Idempotent.
  void MakeInBackground();
  // Waits until the worker has made every sample queued so far (nothing without a worker).
  void FinishBackground();

  const SoundCache& cache() const { return cache_; }

 private:
  struct Unmade {
    std::shared_ptr<ClipSamples> samples;
    std::size_t sampleCount;
  };
  AudioClipRef Load(std::map<std::string, AudioClipRef>& clips, const std::string& folder,
                    const std::string& name, bool music);
  void Queue(Unmade unmade);

  Assets& assets_;
  SoundCache cache_;
  std::map<std::string, AudioClipRef> effects_;
  std::map<std::string, AudioClipRef> music_;
  // Samples not handed to a worker yet (while there is none).
  std::vector<Unmade> unmade_;
  std::unique_ptr<SoundWorker> worker_;
};

}  // namespace engine
