// The home screen's settings: the sound switch and the panels it opens. When its overlay is
// shown it applies the saved sound switch to the audio service.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Sprite.h"

namespace quillavo {

class SettingCanvas : public engine::Component {
 public:
  engine::Ref<engine::GameObject> rewardCanvas;
  engine::Ref<engine::GameObject> rankingCanvas;
  engine::Ref<engine::GameObject> settingCanvas;
  engine::Ref<engine::GameObject> canvas;
  std::shared_ptr<const engine::Sprite> soundOn;
  std::shared_ptr<const engine::Sprite> soundOff;
  engine::Ref<engine::Image> sound;

  void Awake() override;
  void OnEnable() override;

  // Flips the sound switch, shows its picture, mutes or unmutes, and saves.
  void Sound();
  // Ends the application.
  void Exit();

 private:
  void ApplySoundSwitch();
};

}  // namespace quillavo
