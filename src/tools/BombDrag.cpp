// The bomb icon: press message, following the finger, and the drop rules.
#include "tools/BombDrag.h"

#include "app/Texts.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "hero/Player.h"
#include "run/GameManager.h"

namespace quillavo {

// Turns a drag of the icon into a bomb used on the board. Start records the home position, a press
// shows the hint, and OnDrag moves the icon while bombs remain. OnEndDrag finds the object under
// the pointer, spends a bomb, sends the icon home and then acts on a crate or floor cell.
std::string BombDrag::PressMessage(int language) {
  return Texts::TwoForm("bomb.drag", static_cast<quillavo::Language>(language));
}

void BombDrag::Start() {
  engine::Vector2 at = AnchoredPosition();
  vec = {at.x, at.y, 0};
  HomeTaken();
}

// A missing hero counts as no stock, so a drop that passes this check can use the hero directly.
bool BombDrag::OutOfStock() const {
  Player* hero = Player::instance.get();
  return !hero || hero->bomb <= 0;
}

void BombDrag::OnPointerDown(const engine::PointerEventData&) {
  GameManager* run = GameManager::instance.get();
  Player* hero = Player::instance.get();
  if (!run || !hero) return;
  hero->DescChange(PressMessage(static_cast<int>(run->language)));
}

void BombDrag::OnDrag(const engine::PointerEventData& data) {
  if (OutOfStock()) return;
  FollowPointer(data.position);
}

void BombDrag::OnEndDrag(const engine::PointerEventData& data) {
  if (OutOfStock()) return;
  tempobj = GetClickObj({data.position.x, data.position.y, 0});
  // The bomb is spent whatever lies under the point.
  Player::instance->UseBomb();
  ReturnHome();
  engine::GameObject* picked = tempobj.get();
  Tile* cell = picked ? picked->GetComponent<Tile>() : nullptr;
  MapManager* map = MapManager::instance.get();
  if (!cell || !map) return;
  if (picked->CompareTag("Box")) {
    map->CrashABox(cell->x, cell->y, picked);
    return;
  }
  // A flagged cell stays closed and gets no bomb.
  if (!picked->CompareTag("Tile") || cell->isFlagged) return;
  cell->isOpened = true;
  map->AddItem(cell->x, cell->y, 2);
}

}  // namespace quillavo
