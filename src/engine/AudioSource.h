// A sound output on an object: a clip, looping, a volume and a mixer group. It plays only
// while shown: Play on a hidden or disabled source does nothing, and hiding it stops it.
#pragma once

#include <string>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  bool loop = false;  // read when Play starts the clip
  float volume = 1;   // 0..1; changes apply while playing
  std::string group;  // mixer group: "Sound" for music, "Effect" for effects, empty for none
  std::string label;  // what the record of plays calls this output ("music", "effect", ...)

  ~AudioSource() override;

  // Starts `clip` from its beginning (again, if it is playing). Nothing without a clip or while
  // not shown.
  void Play();
  // Stops the clip and any one-shots of this source.
  void Stop();
  // True while the clip or a one-shot of this source is sounding.
  bool isPlaying() const;
  // Plays another clip once over whatever plays now, without touching `clip`.
  void PlayOneShot(AudioClipRef shot);
  // volume x the group's volume, as the device hears it.
  float effectiveVolume() const;

  // Subclasses that override this must call it.
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* tracker_ = nullptr;  // set while a voice of this source is alive
};

}  // namespace engine
