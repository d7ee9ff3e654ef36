// Player: what the hero picks up on contact (items, pens, fish).
#include "hero/Player.h"

#include <string>

#include "app/SaveManager.h"
#include "app/Texts.h"
#include "board/Item.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "hero/PlayerScene.h"

namespace quillavo {

using namespace player_scene;

namespace {

// Handles the hero's contacts by the tag of the touched object: Item, Pen or Fish, with any other
// tag ignored. An Item is further split by its itemType. A pickup that is taken plays its sound,
// changes its count or effect, updates the display and destroys the touched object. Counts change
// before their labels are refreshed, since the refresh methods read the current values.
constexpr float kIconReturnSeconds = 0.18f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// pickups

void Player::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& body = other.gameObject();
  if (body.CompareTag("Item")) {
    Item* item = body.GetComponent<Item>();
    // The collider may sit on a child of the object that carries the Item component.
    if (!item) item = body.GetComponentInParent<Item>();
    if (item) {
      switch (item->itemType) {
        case ItemType::FakeFlag:
          AudioPlay(AudioNum::MaxHP);
          fakeflag += 1;
          // The cat icon grows from now until ReturnScaleCat runs 0.18 s later.
          Grow(catobj.get(), kReturnScaleCatCall, &Player::ReturnScaleCat, kIconReturnSeconds);
          ChangeFakeFlagText();
          engine::Destroy(&body);
          break;
        case ItemType::MaxHpUp:
          AudioPlay(AudioNum::MaxHP);
          DescChange(Texts::TwoForm("hero.maxHp", Run().RunLanguage()));
          // Raises the ceiling alone; the current hp is not touched here. The total label takes
          // finished text, so the new value must be passed after the increment: 3 becomes "4".
          maxhp += 1;
          ChangeTotalHPText(std::to_string(maxhp));
          engine::Destroy(&body);
          break;
        case ItemType::GoldFish:
          AudioPlay(AudioNum::MaxHP);
          goldfish += 1;
          UpdateGoldFish();
          engine::Destroy(&body);
          break;
        case ItemType::Bomb:
          AudioPlay(AudioNum::MaxHP);
          if (bombobj) {
            engine::Transform* parent = bombobj->transform().parent();
            Pop(parent ? &parent->gameObject() : nullptr, 1.25f, 1.0f);
          }
          // The delay of 0.18 s is slightly longer than the 0.15 s pop above, so the icon's own
          // scale is restored after the pop has peaked. Pop works on the parent, ReturnScaleBomb
          // on the icon itself.
          Invoke(kReturnScaleBombCall, kIconReturnSeconds, [this] { ReturnScaleBomb(); });
          bomb += 1;
          ChangeBombText();
          engine::Destroy(&body);
          break;
        case ItemType::MineMap:
          AudioPlay(AudioNum::MaxHP);
          // The mark is shown for the whole board at once; empty entries in rooms are skipped.
          if (MapManager::instance)
            for (const auto& cell : MapManager::instance->rooms)
              if (cell) cell->ShowMineMark();
          DescChange(Texts::TwoForm("hero.mines", Run().RunLanguage()));
          engine::Destroy(&body);
          break;
        case ItemType::BonusHeart:
          AudioPlay(AudioNum::MaxHP);
          HPtoMax(2);
          DescChange(Texts::TwoForm("hero.heart", Run().RunLanguage()));
          engine::Destroy(&body);
          break;
        default:  // Fish, and any kind without a rule, stays where it lies
          break;
      }
    }
    // Reached for each contact tagged Item, including kinds that stay where they lie and objects
    // on which no Item component was found.
    if (MapManager::instance) MapManager::instance->RemoveFromTempItemList(&body);
    return;
  }
  if (body.CompareTag("Pen")) {
    pen += 1;
    AudioPlay(AudioNum::GetItem);
    RefreshPenText();
    engine::Destroy(&body);
    return;
  }
  if (body.CompareTag("Fish")) {
    AudioPlay(AudioNum::GetItem);
    // Must come before UpdateFish below, which shows the SaveManager's total.
    if (SaveManager::instance) SaveManager::instance->AddFish(1);
    Run().CountFishThisMap();
    if (fishobj) {
      engine::Transform* parent = fishobj->transform().parent();
      // This parent rests at a scale of 0.25, so the usual 1.25 and 1 would leave it four times
      // too large.
      Pop(parent ? &parent->gameObject() : nullptr, 0.4f, 0.25f);
    }
    UpdateFish();
    engine::Destroy(&body);
  }
}

}  // namespace quillavo
