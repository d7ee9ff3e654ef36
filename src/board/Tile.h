// Tile: one cell of the dungeon board, its state flags, its grid position and count of
// neighbouring mines, the search fields of the path finder, and the touch rule (OnClick).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "board/BoardGeometry.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace quillavo {

class BoardRun;
class Numbers;
class MapManager;
class Tile;

// A cell flag that the path search reads: a change refreshes the cell's entry in the board's
// walking map, so that the search need not visit the cell itself. It finds its cell by its
// distance from the cell's start, so that it stays as small as the bool it stands for (the
// cells are many, and searches read them scattered).
class WalkFlag {
 public:
  explicit WalkFlag(Tile& owner)
      : back_(static_cast<std::uint16_t>(reinterpret_cast<const char*>(this) -
                                         reinterpret_cast<const char*>(&owner))) {}
  WalkFlag(const WalkFlag&) = delete;
  WalkFlag& operator=(const WalkFlag& other) { return *this = static_cast<bool>(other); }
  WalkFlag& operator=(bool value);
  operator bool() const { return value_; }

 private:
  Tile& owner() { return *reinterpret_cast<Tile*>(reinterpret_cast<char*>(this) - back_); }
  std::uint16_t back_;
  bool value_ = false;
};

class Tile : public engine::Component {
 public:
  static constexpr const char* kFloorTag = "Tile";
  static constexpr const char* kBoxTag = "Box";

  // ---- fields, in declaration order ----
  engine::Ref<engine::SpriteRenderer> checkTarget;   // scene reference only
  engine::Ref<engine::SpriteRenderer> bj;            // the cell's base picture
  std::shared_ptr<const engine::Sprite> normalTile;  // the floor picture bj takes on floor cells
  engine::Ref<engine::SpriteRenderer> shadow;        // scene reference only
  engine::Ref<engine::GameObject> Selected;          // touch marker, with a sprite
  engine::Ref<engine::GameObject> bonusStage;        // bonus-room marker
  engine::Ref<engine::GameObject> shadowTile;        // shading on floor cells
  std::shared_ptr<const engine::Sprite> mineFlag;    // scene reference only
  std::shared_ptr<const engine::Sprite> boxTile;     // the wall (crate) picture
  engine::Ref<engine::GameObject> boom;              // scene reference only
  engine::Ref<engine::GameObject> mineMark;          // shown on mines by a mine map
  engine::Ref<Numbers> numbers;                      // the cover / count overlay

  bool isMine = false;
  WalkFlag isFlagged{*this};
  WalkFlag isOpened{*this};
  bool flagMode = false;
  bool isItem = false;
  bool isPlayer = false;
  WalkFlag isEnemy{*this};
  bool isClearDoor = false;
  WalkFlag isCross{*this};
  bool isShop = false;
  int x = 0;
  int y = 0;
  int adjacentMine = 0;
  int temp = 0;
  bool room = false;
  bool isBonusRoom = false;
  bool dig = false;
  engine::Ref<Tile> parent;  // predecessor on the path being searched
  int hCost = 0;
  int gCost = 0;

  int fCost() const { return gCost + hCost; }

  // World position of cell (x, y)'s centre (see BoardGeometry.h).
  static engine::Vector3 CellPosition(int cx, int cy) { return quillavo::CellPosition(cx, cy); }
  engine::Vector3 WorldPosition() const { return CellPosition(x, y); }
  bool IsBox() const { return IsBoxTag(gameObject().tag); }
  static bool IsBoxTag(const std::string& tag) {
    return tag.size() == 3 && tag[0] == 'B' && tag[1] == 'o' && tag[2] == 'x';
  }

  // The walking-map bits of the cell: kHeroWalks when the hero's paths may enter it (opened,
  // no enemy, no flag, not a crate), kEnemyWalks when the enemies' may (opened, not a crate,
  // not the cross).
  static constexpr std::uint8_t kHeroWalks = 1;
  static constexpr std::uint8_t kEnemyWalks = 2;
  std::uint8_t WalkBits() const;
  // Sets the object's tag ("Tile" or "Box") and refreshes the walking map.
  void SetTag(const char* tag);
  // Called by the board when it puts the cell at `index` of its grid (a null map: taken off).
  void BindWalk(MapManager* map, int index);
  // Writes the cell's bits into the board's walking map.
  void RefreshWalk();

  // ---- operations ----
  // Runs every time the tile object is shown.
  void OnEnable() override;
  void OnDestroy() override;

  void Init();
  void LoadSprite(int index);
  void RoomSet();
  // The same with the board's run and the stage level chosen at home given, for a caller that
  // sets up every cell of a layout in one go.
  void RoomSet(BoardRun* run, int stage);
  void ItemSet();
  void SetTargetColor();
  void ShowMineMark();
  void SetStartPlace();
  void ChangeTileToNormal();
  void OnClick();

 private:
  engine::Ref<MapManager> walkMap_;
  int walkIndex_ = -1;
};

}  // namespace quillavo
