// Placed in each scene: refreshes the save service's camera and starts the scene's music.
#pragma once

#include "app/AudioManager.h"
#include "engine/Component.h"

namespace quillavo {

class LoadMusic : public engine::Component {
 public:
  SoundClips sound = SoundClips::Room;

  void Start() override;
};

}  // namespace quillavo
