// The audio service: music and effect outputs, the sound switch and the mixer volumes.
#include "app/AudioManager.h"

#include "app/SaveManager.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/AudioSystem.h"
#include "engine/Engine.h"

namespace quillavo {

// Plays one music output and a rotating set of effect outputs, and lets named operations control
// them. The first component to wake becomes instance and registers the operations; a later copy
// destroys itself. PlaySound and PlayEffect both ask SwitchedOff, which reads the saved mute flag,
// before they start anything. SoundMute works on the child objects instead, so the saved flag and
// the shown outputs have to be changed together by the caller.
engine::Ref<AudioManager> AudioManager::instance;

void AudioManager::Awake() {
  if (instance && instance.get() != this) {
    // Returning before the registrations leaves the operations bound to the first component.
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::Operations& ops = engine::Engine::Get().operations();
  // An argument of the wrong kind, or none, falls back to the default: 1 for a volume, true for a
  // switch.
  auto number = [](const engine::OperationCall& call, float fallback) {
    return call.args.is_number() ? call.args.get<float>() : fallback;
  };
  auto flag = [](const engine::OperationCall& call, bool fallback) {
    return call.args.is_boolean() ? call.args.get<bool>() : fallback;
  };
  // The handlers hold a bare this, so none of them may be called once the component is gone.
  ops.Register("AudioManager.SetSoundVolume", lifetime(),
               [this, number](const engine::OperationCall& c) { SetSoundVolume(number(c, 1)); });
  ops.Register("AudioManager.SetEffectVolume", lifetime(),
               [this, number](const engine::OperationCall& c) { SetEffectVolume(number(c, 1)); });
  ops.Register("AudioManager.SoundMute", lifetime(),
               [this, flag](const engine::OperationCall& c) { SoundMute(flag(c, true)); });
  ops.Register(
      "AudioManager.SetEffectObjectEnable", lifetime(),
      [this, flag](const engine::OperationCall& c) { SetEffectObjectEnable(flag(c, true)); });
  ops.Register("AudioManager.VolumeInit", lifetime(),
               [this](const engine::OperationCall&) { VolumeInit(); });
  ops.Register("AudioManager.StopAllEffect", lifetime(),
               [this](const engine::OperationCall&) { StopAllEffect(); });
  ops.Register("AudioManager.StopSound", lifetime(),
               [this](const engine::OperationCall&) { StopSound(); });
  ops.Register("AudioManager.SetToEffectSourcesNull", lifetime(),
               [this](const engine::OperationCall&) { SetToEffectSourcesNull(); });
}

void AudioManager::Start() {
  // A copy on its way out can still get here, and it must not set itself up.
  if (instance.get() != this) return;
  totalNum = static_cast<int>(effectSources.size());
}

bool AudioManager::SwitchedOff() {
  SaveManager* save = SaveManager::instance.get();
  // Without a save service the sound counts as switched on.
  return save && save->mute;
}

engine::AudioMixer* AudioManager::Mixer() const {
  // An assigned mixer takes precedence over the engine's own.
  if (soundMixer) return soundMixer;
  return &engine::Engine::Get().audio().mixer();
}

void AudioManager::PlaySound(SoundClips clip) {
  engine::AudioSource* output = sound.get();
  auto index = static_cast<std::size_t>(clip);
  if (!output || index >= soundClip.size()) return;
  output->Stop();
  // The clip is stored even when the sound is off, which is what lets SoundMute(false) start the
  // right music later.
  output->clip = soundClip[index];
  if (!SwitchedOff()) output->Play();
}

void AudioManager::StopSound() {
  if (engine::AudioSource* output = sound.get()) output->Stop();
}

void AudioManager::PlayEffect(EffectClips clip) {
  if (SwitchedOff() || effectSources.empty()) return;
  // totalNum is set in Start, so an effect played earlier counts the list itself. The clamp below
  // keeps the index valid if the list has since become shorter.
  int count = totalNum > 0 ? totalNum : static_cast<int>(effectSources.size());
  if (count > static_cast<int>(effectSources.size()))
    count = static_cast<int>(effectSources.size());
  if (order < 0 || order >= count) order = 0;
  engine::AudioSource* output = effectSources[static_cast<std::size_t>(order)].get();
  // Outputs hidden by SoundMute or SetEffectObjectEnable drop the effect here, and order stays
  // where it was.
  if (!output || !output->gameObject().activeInHierarchy()) return;
  auto index = static_cast<std::size_t>(clip);
  if (index >= effectClip.size()) return;
  output->clip = effectClip[index];
  output->Play();
  // Moves on only after a clip has started. With three outputs the turns go 0, 1, 2, 0, so effects
  // close together can overlap on separate outputs.
  order = (order + 1) % count;
}

void AudioManager::StopAllEffect() {
  for (auto& ref : effectSources)
    if (engine::AudioSource* output = ref.get()) output->Stop();
}

void AudioManager::SetEffectObjectEnable(bool enable) {
  for (auto& ref : effectSources)
    if (engine::AudioSource* output = ref.get()) output->gameObject().SetActive(enable);
}

void AudioManager::SoundMute(bool mute) {
  // Copied: showing or hiding may run hooks that change the hierarchy.
  std::vector<engine::GameObject*> children = transform().children();
  for (engine::GameObject* child : children) child->SetActive(!mute);
  // A hidden output is silent and cannot start; the music given while the service was silent
  // starts once it is shown again, as an output that plays when shown.
  engine::AudioSource* music = sound.get();
  // SwitchedOff reads the saved flag, not the argument, so that flag must be cleared before
  // SoundMute(false) or the music stays silent. The isPlaying test keeps music that already runs
  // from starting over.
  if (!mute && music && music->clip && !music->isPlaying() && !SwitchedOff()) music->Play();
}

void AudioManager::SetSoundVolume(float value) {
  Mixer()->SetFloat("Sound", value);
}

void AudioManager::SetEffectVolume(float value) {
  Mixer()->SetFloat("Effect", value);
}

void AudioManager::VolumeInit() {
  if (order >= 0 && order < static_cast<int>(effectSources.size()))
    if (engine::AudioSource* output = effectSources[static_cast<std::size_t>(order)].get())
      output->volume = volume;
  if (engine::AudioSource* output = sound.get()) output->volume = volume;
}

void AudioManager::SetToEffectSourcesNull() {
  // Lets go of the clips only; PlayEffect assigns a new one before it plays, so the outputs stay
  // usable.
  for (auto& ref : effectSources)
    if (engine::AudioSource* output = ref.get()) output->clip = nullptr;
}

const char* AudioManager::Name(SoundClips clip) {
  // With no default case the compiler can warn when a new clip lacks a name; a value outside the
  // enum gives an empty string.
  switch (clip) {
    case SoundClips::Room:
      return "Room";
    case SoundClips::Map:
      return "Map";
  }
  return "";
}

const char* AudioManager::Name(EffectClips clip) {
  // The returned names repeat the enumerators letter for letter, "Waring" included, so a renamed
  // enumerator needs its text changed as well.
  switch (clip) {
    case EffectClips::Yaong:
      return "Yaong";
    case EffectClips::Result:
      return "Result";
    case EffectClips::Damage:
      return "Damage";
    case EffectClips::Dig:
      return "Dig";
    case EffectClips::Waring:
      return "Waring";
    case EffectClips::DrawMode:
      return "DrawMode";
    case EffectClips::Pa:
      return "Pa";
    case EffectClips::Trash:
      return "Trash";
  }
  return "";
}

}  // namespace quillavo
