// SoundLibrary: reads sound files through Assets and caches the rendered clips.
#include "engine/SoundLibrary.h"

#include "engine/Assets.h"
#include "engine/Synth.h"

namespace engine {

namespace {

// A plain file name: no folders, nothing hidden.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  return name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

AudioClipRef SoundLibrary::Effect(const std::string& name) {
  return Load(effects_, "sounds", name, false);
}

AudioClipRef SoundLibrary::Music(const std::string& name) {
  return Load(music_, "music", name, true);
}

AudioClipRef SoundLibrary::Load(std::map<std::string, AudioClipRef>& cache,
                                const std::string& folder, const std::string& name, bool music) {
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  AudioClipRef clip;
  if (SafeName(name)) {
    if (auto text = assets_.ReadText(folder + "/" + name + ".json"))
      clip = music ? Synth::RenderMusic(*text, name) : Synth::RenderEffect(*text, name);
  }
  cache[name] = clip;
  return clip;
}

}  // namespace engine
