// Exchange: the trash's hint.
#include "home/Exchange.h"

#include "app/SaveManager.h"
#include "app/Texts.h"
#include "home/RoomCanvas.h"

namespace quillavo {

// Passes the trash hint to the room's description text, and does nothing unless both the
// SaveManager and the RoomCanvas exist.
void Exchange::ShowDesc() {
  RoomCanvas* room = RoomCanvas::instance.get();
  if (!SaveManager::instance || !room) return;
  room->ShowDescText(Texts::TwoForm("home.exchange"), 6);
}

}  // namespace quillavo
