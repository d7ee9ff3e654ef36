// Tile: a board cell's reset, set-up, count display, pickups left on opening, and touch rule.
#include "board/Tile.h"

#include <cstdlib>

#include "app/SaveManager.h"
#include "board/ItemDatabase.h"
#include "board/MapManager.h"
#include "board/Numbers.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/Tweens.h"

namespace quillavo {

namespace {

// Takes a board cell through its life: cleared when shown, dressed as floor or crate, perhaps
// given a mine or a pickup, then opened by touch. Init wipes the state, so the room flag has to be
// set after the object is shown and before RoomSet reads it; ItemSet belongs after RoomSet because
// it skips mines. Changes made through SetTag and the WalkFlag members reach RefreshWalk, which
// keeps the board's walking map in step. Mine and pickup draws come from the same rules random
// source, so their order matters.
constexpr float kMineBase = 0.12f;
constexpr float kMinePerLevel = 0.01f;
constexpr float kItem0Chance = 0.1f;
// Tested only when the first chance has failed, so the real share is 0.9 x 0.025, or 2.25 percent.
constexpr float kItem1Chance = 0.025f;
constexpr float kPickupDepth = -2.0f;
constexpr float kMarkerFadeSeconds = 0.5f;

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// The hero and the run the board is played by; null when the board stands alone.
BoardHero* Hero() {
  const MapManager* map = MapManager::instance.get();
  return map ? map->hero.get() : nullptr;
}
BoardRun* Run() {
  const MapManager* map = MapManager::instance.get();
  return map ? map->run.get() : nullptr;
}

// The hero stands on (x, y) or on one of its eight neighbours.
bool HeroNextTo(int x, int y) {
  const BoardHero* hero = Hero();
  if (!hero) return false;
  return std::abs(hero->Row() - x) <= 1 && std::abs(hero->Col() - y) <= 1;
}

}  // namespace

WalkFlag& WalkFlag::operator=(bool value) {
  // Only a real change is passed on, and value_ is stored first because WalkBits reads it back
  // through the owner.
  if (value_ != value) {
    value_ = value;
    owner().RefreshWalk();
  }
  return *this;
}

std::uint8_t Tile::WalkBits() const {
  const bool box = IsBox();
  std::uint8_t bits = 0;
  // An open floor cell with an enemy or a flag on it gives 2, an open cross cell gives 1, and a
  // crate gives 0.
  if (isOpened && !isEnemy && !isFlagged && !box) bits |= kHeroWalks;
  if (!box && isOpened && !isCross) bits |= kEnemyWalks;
  return bits;
}

void Tile::SetTag(const char* tag) {
  // The tag is a plain string, so a direct write goes unnoticed; without the refresh the map would
  // keep the old crate state.
  gameObject().tag = tag;
  RefreshWalk();
}

void Tile::BindWalk(MapManager* map, int index) {
  walkMap_ = map;
  walkIndex_ = map ? index : -1;
  RefreshWalk();
}

void Tile::RefreshWalk() {
  if (MapManager* map = walkMap_.get()) map->SetWalk(walkIndex_, WalkBits());
}

void Tile::OnEnable() {
  Init();
}

void Tile::OnDestroy() {
  if (MapManager* map = MapManager::instance.get()) map->ForgetTile(this);
}

void Tile::Init() {
  isShop = false;
  isBonusRoom = false;
  dig = false;
  room = false;
  isClearDoor = false;
  isCross = false;
  isItem = false;
  isPlayer = false;
  isMine = false;
  isFlagged = false;
  isOpened = false;
  flagMode = false;
  Show(bonusStage, false);
  Show(mineMark, false);
  // Takes effect only because isMine was cleared above: LoadSprite leaves a mine's overlay alone.
  LoadSprite(Numbers::kCover);
}

void Tile::LoadSprite(int index) {
  if (isMine) return;
  if (Numbers* overlay = numbers.get()) overlay->LoadSprite(index);
}

void Tile::RoomSet() {
  RoomSet(Run(), SaveManager::instance ? SaveManager::instance->level : 0);
}

void Tile::RoomSet(BoardRun* run, int stage) {
  if (run) temp = run->Level();
  if (room) {
    if (engine::SpriteRenderer* base = bj.get()) base->sprite = normalTile;
    // One draw per room cell and none for crates; at stage 3 the chance is 0.12 + 0.03 = 0.15.
    isMine = engine::Engine::Get().rules().Float01() <
             kMineBase + kMinePerLevel * static_cast<float>(stage);
    SetTag(kFloorTag);
    Show(shadowTile, true);
  } else {
    if (engine::SpriteRenderer* base = bj.get()) base->sprite = boxTile;
    SetTag(kBoxTag);
    Show(shadowTile, false);
  }
  if (isMine && run) run->MineLaid();
}

void Tile::ItemSet() {
  if (isMine || isOpened || !room) return;
  ItemDatabase* database = ItemDatabase::instance.get();
  engine::Random& random = engine::Engine::Get().rules();
  engine::TemplateRef made;
  // Uses one draw when the first item comes up and two otherwise, whether or not a database
  // exists.
  if (random.Float01() < kItem0Chance) {
    made = database ? database->Get(0) : nullptr;
  } else if (random.Float01() < kItem1Chance) {
    made = database ? database->Get(1) : nullptr;
  }
  if (!made) return;
  engine::Vector3 at = WorldPosition();
  at.z = kPickupDepth;
  engine::Instantiate(*made, at);
}

void Tile::SetTargetColor() {
  engine::GameObject* marker = Selected.get();
  if (!marker) return;
  auto* renderer = marker->GetComponent<engine::SpriteRenderer>();
  if (!renderer) return;
  // A fade still running from an earlier touch would go on lowering the alpha that is reset below.
  engine::Engine::Get().tweens().Kill(*renderer);
  renderer->color.a = 1.0f;
  engine::Tweens::Fade(*renderer, 0.0f, kMarkerFadeSeconds).SetEase(engine::Ease::Linear);
}

void Tile::ShowMineMark() {
  if (isMine) Show(mineMark, true);
}

void Tile::SetStartPlace() {
  isOpened = true;
  isMine = false;
  if (BoardRun* run = Run()) run->CellOpened();
}

void Tile::ChangeTileToNormal() {
  if (engine::SpriteRenderer* base = bj.get()) base->sprite = normalTile;
  SetTag(kFloorTag);
}

void Tile::OnClick() {
  MapManager* map = MapManager::instance.get();
  BoardRun* run = Run();
  if (run) run->CellTouched(*this);

  if (isMine && !isFlagged) {
    if (!HeroNextTo(x, y)) return;
    isOpened = true;
    if (map) map->BoomABomb(x, y, true);
    Show(mineMark, false);
    return;
  }
  if (isOpened) {
    if (run) run->WalkHeroTo(x, y);
    return;
  }
  // Covered: a safe cell next to the hero opens; a flagged mine ignores the touch.
  if (isMine || !HeroNextTo(x, y)) return;
  LoadSprite(adjacentMine);
  isOpened = true;
  // Reported ahead of the EverySafeCellOpened question below, so that the run can take this cell
  // into account.
  if (run) run->CellOpened();
  if (isCross && map) Show(map->cross, true);
  if (isClearDoor && map) Show(map->stageClear, true);
  if (isBonusRoom) Show(bonusStage, true);
  if (run && run->EverySafeCellOpened()) {
    ItemDatabase* database = ItemDatabase::instance.get();
    // Entry 5 is the bonus heart, by the order in which BuildDungeonBoard fills the database.
    engine::TemplateRef bonus = database ? database->Get(5) : nullptr;
    if (bonus) {
      engine::Vector3 at = WorldPosition();
      at.z = kPickupDepth;
      engine::GameObject& item = engine::Instantiate(*bonus, at);
      if (map) map->AddObjToItemList(&item);
    }
  }
}

}  // namespace quillavo
