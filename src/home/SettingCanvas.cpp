// SettingCanvas: the sound switch, the back key, sharing and leaving.
#include "home/SettingCanvas.h"

#include <string>

#include "app/AudioManager.h"
#include "app/SaveManager.h"
#include "app/Texts.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "home/RoomCanvas.h"
#include "platform/Services.h"

namespace quillavo {

// Handles the room's settings: the saved mute flag drives both the switch's picture and the audio,
// and the back key moves between panels. Sharing runs as a sequence that hides the panels, waits
// for the frame to end, takes and offers the picture, then brings the overlay back and reports the
// result in the hint line.
void SettingCanvas::OnEnable() {
  ApplySoundSwitch();
}

void SettingCanvas::ApplySoundSwitch() {
  SaveManager* save = SaveManager::instance.get();
  if (!save) return;
  if (engine::Image* image = sound.get()) image->sprite = save->mute ? soundOff : soundOn;
  if (AudioManager* audio = AudioManager::instance.get()) audio->SoundMute(save->mute);
}

void SettingCanvas::Sound() {
  SaveManager* save = SaveManager::instance.get();
  if (!save) return;
  // Flipped first, because ApplySoundSwitch reads the flag from the record.
  save->mute = !save->mute;
  ApplySoundSwitch();
  save->Save();
}

void SettingCanvas::Update() {
  if (!engine::Engine::Get().input().backPressed()) return;
  // Opens the settings only when they are hidden; a press while they are open leaves them open.
  if (engine::GameObject* settings = settingCanvas.get(); settings && !settings->activeSelf()) {
    settings->SetActive(true);
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(EffectClips::Pa);
  }
  if (engine::GameObject* ranking = rankingCanvas.get(); ranking && ranking->activeSelf())
    ranking->SetActive(false);
  if (engine::GameObject* rewards = rewardCanvas.get(); rewards && rewards->activeSelf())
    rewards->SetActive(false);
}

void SettingCanvas::ShareRoom() {
  StartSequence("ShareRoom", ShareRoomSequence());
}

void SettingCanvas::HideForPicture() {
  ShowPanels(false);
}
void SettingCanvas::ShowAllPanels() {
  ShowPanels(true);
}

void SettingCanvas::ShowPanels(bool shown) {
  // A panel that is not set is skipped.
  for (engine::Ref<engine::GameObject>* panel :
       {&rewardCanvas, &rankingCanvas, &settingCanvas, &canvas})
    if (engine::GameObject* o = panel->get()) o->SetActive(shown);
}

engine::Sequence SettingCanvas::ShareRoomSequence() {
  HideForPicture();
  // The picture must wait for a frame drawn without the panels hidden above.
  co_await engine::EndOfFrame{};

  platform::Services* services = platform::Services::Current();
  // Stays empty unless the path, the screenshot and the share sheet all succeed, and so also picks
  // the message below.
  std::string shared;
  if (services) {
    platform::ShareSheet& sheet = services->shareSheet();
    const std::string file = sheet.PicturePath(kShareFile);
    if (!file.empty() && engine::Engine::Get().renderer().SaveScreenshot(file) &&
        sheet.Share(file, services->settings().storeLink(), kShareSubject))
      shared = file;
  }
  // Only the overlay returns; the reward, ranking and settings panels stay closed, unlike after
  // ShowAllPanels.
  if (engine::GameObject* o = canvas.get()) o->SetActive(true);

  // Tell the player where the picture went, or that it could not be made.
  SaveManager* save = SaveManager::instance.get();
  RoomCanvas* room = RoomCanvas::instance.get();
  if (save && room) {
    const Language language = KoreanOrEnglish(Texts::Current());
    if (!shared.empty())
      room->ShowDescText(Texts::Format("home.pictureSaved", language, {shared}), 6);
    else
      room->ShowDescText(Texts::Get("home.pictureNotSaved", language), 6);
  }
}

void SettingCanvas::Exit() {
  // The record is saved before the engine is told to quit.
  if (SaveManager* save = SaveManager::instance.get()) save->Save();
  engine::Engine::Get().Quit();
}

}  // namespace quillavo
