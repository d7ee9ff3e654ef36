// The flag icons: press message, following the finger, and the drop rules.
#include "tools/Flag.h"

#include "app/Texts.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "hero/Player.h"

namespace quillavo {

std::string Flag::PressMessage(bool realFlag, int language) {
  // A run language the game does not speak says nothing.
  if (language < static_cast<int>(Language::Korean) ||
      language > static_cast<int>(Language::Japanese))
    return {};
  // The mine flag says what it is for; the lure is the cat flag's.
  return Texts::Get(realFlag ? "flag.mine" : "flag.lure",
                    static_cast<quillavo::Language>(language));
}

void Flag::Start() {
  vec = AnchoredPosition();
  HomeTaken();
}

bool Flag::OutOfStock() const {
  if (realFlag) return false;
  Player* hero = Player::instance.get();
  return !hero || hero->fakeflag <= 0;
}

void Flag::OnPointerDown(const engine::PointerEventData&) {
  GameManager* run = GameManager::instance.get();
  Player* hero = Player::instance.get();
  if (!run || !hero) return;
  std::string message = PressMessage(realFlag, static_cast<int>(run->language));
  if (!message.empty()) hero->DescChange(message);
}

void Flag::OnDrag(const engine::PointerEventData& data) {
  if (OutOfStock()) return;
  FollowPointer(data.position);
}

void Flag::OnEndDrag(const engine::PointerEventData& data) {
  if (OutOfStock()) return;
  tempobj = GetClickObj({data.position.x, data.position.y, 0});
  ReturnHome();
  engine::GameObject* picked = tempobj.get();
  Tile* cell = picked ? picked->GetComponent<Tile>() : nullptr;
  if (!cell || !picked->CompareTag("Tile") || cell->isFlagged || cell->isBonusRoom) return;
  cell->isFlagged = true;
  cell->isOpened = true;
  MapManager* map = MapManager::instance.get();
  if (!map) return;
  if (realFlag) {
    map->AddItem(cell->x, cell->y, 0);
  } else {
    map->AddItem(cell->x, cell->y, 1);
    if (Player* hero = Player::instance.get()) hero->UseFakeFlag();
  }
}

}  // namespace quillavo
