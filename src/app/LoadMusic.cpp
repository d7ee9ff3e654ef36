// LoadMusic: the scene's music starter.
#include "app/LoadMusic.h"

#include "app/SaveManager.h"

namespace quillavo {

void LoadMusic::Start() {
  if (SaveManager* save = SaveManager::instance.get()) save->RefreshCamera();
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySound(sound);
}

}  // namespace quillavo
