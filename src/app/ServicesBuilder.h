// Builds the two long-lived service objects of the first scene: the audio service (with its
// music output and effect outputs) and the save service with the rewarded adverts and the
// frame's poll of the device services, both marked to survive scene changes.
#pragma once

#include <vector>

#include "engine/AudioClip.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quillavo {

struct ServiceClips {
  std::vector<engine::AudioClipRef> soundClip;   // by SoundClips
  std::vector<engine::AudioClipRef> effectClip;  // by EffectClips
};

struct ServiceObjects {
  engine::GameObject* audio = nullptr;  // "AudioManager": AudioManager + DDOL
  // "SaveManager": SaveManager + DDOL + AdManager + ServicesPoll
  engine::GameObject* save = nullptr;
};

// Creates the audio object first (so it is the instance the save service silences), then the
// save object. The music output is the child "Music" (group "Sound", label "music", looping);
// the effect outputs are the children "Effect0".. (group "Effect", label "effect").
// Called from a scene builder (which the engine runs as one batch), the caller may still set
// the scene's initial values on the SaveManager (fishAmount, korFont, findItems, ...) after
// this returns: Awake, and with it the load of the record, runs once the builder is done.
ServiceObjects BuildServices(engine::Scene& scene, const ServiceClips& clips,
                             int effectOutputs = 3);

}  // namespace quillavo
