// The audio service: the music of each scene on one output and the short effects on a set of
// outputs used in turn. Lives on an object that survives scene changes; reached through
// AudioManager::instance. The player's sound switch (SaveManager::mute) silences it.
#pragma once

#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class AudioSource;
class AudioMixer;
}  // namespace engine

namespace quillavo {

// The music pieces, indexing AudioManager::soundClip.
enum class SoundClips { Room = 0, Map = 1 };

// The effects, indexing AudioManager::effectClip.
enum class EffectClips {
  Yaong = 0,
  Result = 1,
  Damage = 2,
  Dig = 3,
  Waring = 4,
  DrawMode = 5,
  Pa = 6,
  Trash = 7
};

class AudioManager : public engine::Component {
 public:
  using SoundClips = quillavo::SoundClips;
  using EffectClips = quillavo::EffectClips;

  static engine::Ref<AudioManager> instance;

  // The mixer with the exposed volumes "Sound" and "Effect"; the engine's when left empty.
  engine::AudioMixer* soundMixer = nullptr;
  // The effect outputs, each on a child object of this one.
  std::vector<engine::Ref<engine::AudioSource>> effectSources;
  // The music output.
  engine::Ref<engine::AudioSource> sound;
  std::vector<engine::AudioClipRef> effectClip;  // by EffectClips
  std::vector<engine::AudioClipRef> soundClip;   // by SoundClips
  float volume = 1;
  // The effect output that plays the next effect.
  int order = 0;
  // The number of effect outputs, counted when the scene starts.
  int totalNum = 0;

  // A second audio service removes its own object and does nothing else.
  void Awake() override;
  void Start() override;

  // Gives the music output the piece's clip and starts it unless the sound is switched off.
  void PlaySound(SoundClips clip);
  void StopSound();
  // Plays an effect on output `order` and advances `order`; skipped (order kept) while the
  // sound is switched off or that output is hidden.
  void PlayEffect(EffectClips clip);
  void StopAllEffect();
  void SetEffectObjectEnable(bool enable);
  // Hides every child object of the service when `mute`, shows them all otherwise; the music
  // output then starts its clip again unless the sound is switched off.
  void SoundMute(bool mute);
  void SetSoundVolume(float value);
  void SetEffectVolume(float value);
  // Sets the volume of the next effect output and of the music output to `volume`.
  void VolumeInit();
  void SetToEffectSourcesNull();

  static const char* Name(SoundClips clip);
  static const char* Name(EffectClips clip);

 private:
  engine::AudioMixer* Mixer() const;
  static bool SwitchedOff();
};

}  // namespace quillavo
