// Exchange: the trash's hint.
#include "home/Exchange.h"

#include "app/SaveManager.h"
#include "home/RoomCanvas.h"

namespace quillavo {

void Exchange::ShowDesc() {
  SaveManager* save = SaveManager::instance.get();
  RoomCanvas* room = RoomCanvas::instance.get();
  if (!save || !room) return;
  room->ShowDescText(
      save->language == SaveManager::Language::Korea
          ? "가구를 물고기로 교환합니다.\n교환을 원하는 가구를 드랍해 주세요~"
          : "You can exchange a furniture to a fish.\nDrag and drop the item to here.",
      6);
}

}  // namespace quillavo
