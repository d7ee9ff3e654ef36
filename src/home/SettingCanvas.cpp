// The home settings' sound switch.
#include "home/SettingCanvas.h"

#include "app/AudioManager.h"
#include "app/SaveManager.h"
#include "engine/Engine.h"

namespace quillavo {

void SettingCanvas::Awake() {
  auto& ops = engine::Engine::Get().operations();
  ops.Register("SettingCanvas.Sound", lifetime(), [this](const engine::OperationCall&) { Sound(); });
  ops.Register("SettingCanvas.Exit", lifetime(), [this](const engine::OperationCall&) { Exit(); });
}

void SettingCanvas::OnEnable() { ApplySoundSwitch(); }

void SettingCanvas::ApplySoundSwitch() {
  SaveManager* save = SaveManager::instance.get();
  if (!save) return;
  if (engine::Image* image = sound.get()) image->sprite = save->mute ? soundOff : soundOn;
  if (AudioManager* audio = AudioManager::instance.get()) audio->SoundMute(save->mute);
}

void SettingCanvas::Sound() {
  SaveManager* save = SaveManager::instance.get();
  if (!save) return;
  save->mute = !save->mute;
  ApplySoundSwitch();
  save->Save();
}

void SettingCanvas::Exit() { engine::Engine::Get().Quit(); }

}  // namespace quillavo
