// Audio source: hands its plays to the engine's audio system.
#include "engine/AudioSource.h"

#include <cmath>

#include "engine/AudioMixer.h"
#include "engine/AudioSystem.h"
#include "engine/Engine.h"

namespace engine {

// Reaches the audio system through tracker_, which AudioSystem::Play sets and which is cleared
// once no voice of this source is left, so stopping or destroying a silent source never touches
// the engine.
AudioSource::~AudioSource() {
  if (tracker_) tracker_->Stop(*this);
}

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  Engine::Get().audio().Play(*this, clip, false);
}

void AudioSource::PlayOneShot(AudioClipRef shot) {
  if (!shot || !isActiveAndEnabled()) return;
  Engine::Get().audio().Play(*this, std::move(shot), true);
}

void AudioSource::Stop() {
  if (tracker_) tracker_->Stop(*this);
}

bool AudioSource::isPlaying() const {
  return tracker_ && tracker_->IsPlaying(*this);
}

float AudioSource::effectiveVolume() const {
  float own = std::isnan(volume) ? 0.0f : Clamp01(volume);
  // A silent source asks the running engine's mixer; without an engine its own volume stands.
  // Volume 0.5 in a group at 0.4 gives 0.2.
  AudioSystem* system = tracker_ ? tracker_ : Engine::Exists() ? &Engine::Get().audio() : nullptr;
  return system ? own * system->mixer().GroupVolume(group) : own;
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace engine
