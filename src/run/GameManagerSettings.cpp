// GameManager: the settings panel: showing and hiding it, and the two mirrored volume sliders.
#include "run/GameManager.h"

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Slider.h"
#include "hero/Player.h"
#include "run/GameManagerScene.h"

namespace quillavo {

using namespace run_scene;

// Opens and closes the settings panel, pausing scaled time while it is up, and keeps one volume
// value behind two sliders. Either slider's handler passes its value to SetVolume, then copies the
// stored result to the other slider.
void GameManager::DisableSettingWindow() {
  if (Player* hero = Player::instance.get()) hero->AudioPlay(Player::AudioNum::GetItem);
  engine::Time::SetTimeScale(1);
  SetShown(setting, false);
}

void GameManager::ShowSettingWindow() {
  if (Player* hero = Player::instance.get()) hero->AudioPlay(Player::AudioNum::GetItem);
  SetShown(setting, true);
  // Scale 0 holds until DisableSettingWindow, ReStage or StartTutorial sets it back to 1.
  engine::Time::SetTimeScale(0);
}

// The value is stored even without a hero; with one, it also goes to both of his audio sources.
void GameManager::SetVolume(float value) {
  volume = value;
  if (Player* hero = Player::instance.get()) {
    if (engine::AudioSource* out = hero->audio.get()) out->volume = volume;
    if (engine::AudioSource* out = hero->eataudio.get()) out->volume = volume;
  }
}

void GameManager::VolumeControl() {
  engine::Slider* from = slider.get();
  if (!from) return;
  SetVolume(from->value());
  // Without notice, so the mirror does not call back into its twin.
  if (engine::Slider* to = slider2.get()) to->SetValueWithoutNotify(volume);
}

void GameManager::VolumeControl2() {
  engine::Slider* from = slider2.get();
  if (!from) return;
  SetVolume(from->value());
  if (engine::Slider* to = slider.get()) to->SetValueWithoutNotify(volume);
}

void GameManager::AppearVolumeControl() {
  SetShown(volumeControl, true);
}

void GameManager::DisappearVolumeControl() {
  SetShown(volumeControl, false);
}

}  // namespace quillavo
