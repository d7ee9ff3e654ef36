// SoundLibrary: the game's sound effects and music, rendered by the synthesizer from
// assets/sounds/<name>.json and assets/music/<name>.json the first time they are asked for.
#pragma once

#include <map>
#include <string>

#include "engine/AudioClip.h"

namespace engine {

class Assets;

class SoundLibrary {
 public:
  explicit SoundLibrary(Assets& assets) : assets_(assets) {}

  // The effect or piece of that name; nullptr when its file is missing or malformed. Each is
  // rendered once and then shared (a failure is remembered too).
  AudioClipRef Effect(const std::string& name);
  AudioClipRef Music(const std::string& name);

 private:
  AudioClipRef Load(std::map<std::string, AudioClipRef>& cache, const std::string& folder,
                    const std::string& name, bool music);
  Assets& assets_;
  std::map<std::string, AudioClipRef> effects_;
  std::map<std::string, AudioClipRef> music_;
};

}  // namespace engine
