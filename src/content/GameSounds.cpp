// Loads the audio service's clips from the engine's sound library.
#include "content/GameSounds.h"

#include "app/AudioManager.h"
#include "engine/Engine.h"
#include "engine/SoundLibrary.h"

namespace quillavo::GameSounds {

// Fills the music and effect lists from the sound library, looking each clip up by the name
// AudioManager gives its number.
quillavo::ServiceClips ServiceClips() {
  engine::SoundLibrary& library = engine::Engine::Get().sounds();
  quillavo::ServiceClips clips;
  for (SoundClips music : {SoundClips::Room, SoundClips::Map})
    clips.soundClip.push_back(library.Music(AudioManager::Name(music)));
  // The effect's number is its list position; one numbered above Trash would get no clip.
  for (int i = 0; i <= static_cast<int>(EffectClips::Trash); ++i)
    clips.effectClip.push_back(library.Effect(AudioManager::Name(static_cast<EffectClips>(i))));
  return clips;
}

}  // namespace quillavo::GameSounds
