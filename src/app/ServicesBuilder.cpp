// The service objects of the first scene.
#include "app/ServicesBuilder.h"

#include <string>

#include "app/AdManager.h"
#include "app/AudioManager.h"
#include "app/DDOL.h"
#include "app/SaveManager.h"
#include "app/ServicesPoll.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"

namespace quillavo {

// Both objects are built inside one batch and wired by hand: the clip lists, the music source and
// the effect sources are all on the AudioManager before it wakes. The pointers handed back are
// plain addresses of objects created in the scene.
ServiceObjects BuildServices(engine::Scene& scene, const ServiceClips& clips, int effectOutputs) {
  engine::Engine& engine = engine::Engine::Get();
  // Fields are set before any Awake runs.
  engine.BeginBatch();
  ServiceObjects objects;

  engine::GameObject& audioObject = scene.Create("AudioManager");
  auto& audio = audioObject.AddComponent<AudioManager>();
  audioObject.AddComponent<DDOL>();
  audio.soundClip = clips.soundClip;
  audio.effectClip = clips.effectClip;
  engine::GameObject& music = scene.Create("Music", &audioObject);
  auto& musicSource = music.AddComponent<engine::AudioSource>();
  musicSource.group = "Sound";
  musicSource.label = "music";
  musicSource.loop = true;
  audio.sound = &musicSource;
  // With effectOutputs 3 the children are Effect0, Effect1 and Effect2, added to effectSources in
  // that order; with zero or less the loop adds none.
  for (int i = 0; i < effectOutputs; ++i) {
    engine::GameObject& output = scene.Create("Effect" + std::to_string(i), &audioObject);
    auto& source = output.AddComponent<engine::AudioSource>();
    source.group = "Effect";
    source.label = "effect";
    source.loop = false;
    audio.effectSources.emplace_back(&source);
  }
  objects.audio = &audioObject;

  engine::GameObject& saveObject = scene.Create("SaveManager");
  saveObject.AddComponent<SaveManager>();
  saveObject.AddComponent<DDOL>();
  // Beside the save service, which finds it when it wakes.
  saveObject.AddComponent<AdManager>();
  saveObject.AddComponent<ServicesPoll>();
  objects.save = &saveObject;

  // Under a scene builder's own batch this closes only the inner one, so the Awakes still wait for
  // the builder to finish. Each BeginBatch needs its EndBatch, so an early return added above
  // would have to close it too.
  engine.EndBatch();
  return objects;
}

}  // namespace quillavo
