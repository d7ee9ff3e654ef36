// SettingCanvas: on the room's main overlay. It applies the saved sound switch whenever the
// overlay or the settings panel is shown, flips it, opens the settings with the back key (which
// closes the ranking and reward panels), shares a picture of the room and ends the game.
#pragma once

#include <memory>

#include "app/RoomPanels.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

namespace quillavo {

class RoomUIIcon;

class SettingCanvas : public RoomPanels {
 public:
  engine::Ref<engine::GameObject> rewardCanvas;
  engine::Ref<engine::GameObject> rankingCanvas;
  engine::Ref<engine::GameObject> settingCanvas;
  // The home screen's main overlay.
  engine::Ref<engine::GameObject> canvas;
  std::shared_ptr<const engine::Sprite> soundOn;
  std::shared_ptr<const engine::Sprite> soundOff;
  engine::Ref<engine::Image> sound;
  engine::Ref<RoomUIIcon> roomUIIcon;

  // The picture shared and where it is offered.
  static constexpr const char* kShareFile = "quillavo.png";
  static constexpr const char* kShareSubject = "Quillavo";

  void OnEnable() override;
  void Update() override;

  // Shows the picture of the saved sound switch and mutes or unmutes the audio to match.
  void ApplySoundSwitch();
  // Flips the sound switch, shows its picture, mutes or unmutes, and saves.
  void Sound();
  // Hides the panels and the overlay, takes a picture of the room at the end of the frame,
  // offers it for sharing and shows the overlay again.
  void ShareRoom();
  // Saves the record and ends the application.
  void Exit();

  // The panels and the overlay make way for a picture of the room, and come back after it.
  void HideForPicture() override;
  void ShowAllPanels() override;

 private:
  // Shows or hides the three panels and the overlay together.
  void ShowPanels(bool shown);
  engine::Sequence ShareRoomSequence();
};

}  // namespace quillavo
