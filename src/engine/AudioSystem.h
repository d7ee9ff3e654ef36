// The audio system: the voices that play, the mixer, and the record of what played.
//
// Two backends behind one interface. Until OpenDevice succeeds it only records: no device,
// and a voice lasts its clip's length counted in real (unscaled) steps of 1/60 s, so pausing
// the game (time scale 0) does not hold sounds back; a looping voice lasts until stopped. With
// a device (SDL_mixer) each voice is a mixer channel and the device says when it has ended.
// Both backends keep the record of plays, "label:clip name" in the order Play was called.
// A clip whose samples are still being made is recorded and counted as any other; on the
// device it starts once they are there: music however late, an effect only if still on time.
// Opening the device has the sound library make every sample in the background.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"

namespace engine {

class Engine;
class AudioSource;
class AudioMixer;

class AudioSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The end of a step: retires voices that have ended, applies volume changes.
  void Update();

  // Opens the sound device (44100 Hz stereo 16 bit). False, and recording only, when there
  // is no device or another engine holds it. Idempotent.
  bool OpenDevice();
  bool deviceOpen() const;

  AudioMixer& mixer();

  // The plays since the last call, "label:clip name", oldest first. At most the latest 4096
  // are kept for a caller that never asks.
  std::vector<std::string> TakePlayed();

  // Voices sounding now.
  std::size_t voiceCount() const;
  // Of those, the voices the device is playing (not waiting for their samples).
  std::size_t deviceVoiceCount() const;

  // ---- used by AudioSource ----
  // Starts a voice for the source; a main play replaces the source's current main voice, a
  // one-shot plays beside it.
  void Play(AudioSource& source, AudioClipRef clip, bool oneShot);
  // Stops every voice of the source.
  void Stop(AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;

  struct Impl;

 private:
  [[maybe_unused]] Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
