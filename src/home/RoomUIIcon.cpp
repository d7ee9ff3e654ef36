// RoomUIIcon: writing the room's counters.
#include "home/RoomUIIcon.h"

#include <string>

#include "app/SaveManager.h"

namespace quillavo {

// Copies the saved hearts, fish and pens into the counters on each show and on request, skipping a
// missing text.
void RoomUIIcon::OnEnable() {
  Refresh();
}

void RoomUIIcon::Refresh() {
  SaveManager* save = SaveManager::instance.get();
  if (!save) return;
  auto write = [](engine::Ref<engine::Text>& field, int value) {
    if (engine::Text* t = field.get()) t->text = std::to_string(value);
  };
  // Both heart counters take maxHP, so they read the same here.
  write(currentHp, save->maxHP);
  write(totalHP, save->maxHP);
  write(fishText, save->fishAmount);
  write(penText, save->pen);
}

}  // namespace quillavo
