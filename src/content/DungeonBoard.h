// The dungeon's board: the board root "mm" with MapManager and its camera shake, the object
// pools (board cells, blasts, dust, held-cell markers), the item database and its pickups, the
// door and cross figures, the flag, cat-flag and timed-bomb templates, and tempObj.
#pragma once

#include <string>

#include "board/BoardGeometry.h"
#include "engine/Template.h"

namespace engine {
class Scene;
}

namespace quillavo {

struct DungeonRefs;

// Tuning values of the board: one pooled cell for every cell of the largest board (65 x 65).
inline constexpr int kRoomPoolSize = kLargestBoardWidth * kLargestBoardHeight;
inline constexpr int kEffectPoolSize = 8;  // explosions, dust, held-cell markers

// One board cell: the base picture with its collider (one cell, so touches pick it), Tile,
// and the children "Selected", "bonusStage", "shadowTile", "mineMark" and "numbers".
engine::TemplateRef MakeTileTemplate();
// A pickup: picture, trigger shape and Item; tagged "Item" ("Fish" for the fish).
engine::TemplateRef MakePickupTemplate(int itemType);
// A frame effect that plays once; pooled ones hide when done, others remove themselves.
engine::TemplateRef MakeEffectTemplate(const std::string& name, const std::string& framePrefix,
                                       int frames, bool pooled);
engine::TemplateRef MakeFlagTemplate(bool catFlag);
engine::TemplateRef MakeBombTimerTemplate();

// Makes "mm" (refs.board) with its door "stageClear", its "cross" and its templates in their
// MapManager fields, "ObjectPooler" (refs.pooler), "ItemDatabase" (refs.itemDatabase) and
// "tempObj" (refs.tempObj).
void BuildDungeonBoard(engine::Scene& scene, DungeonRefs& refs);
// Gives the board its hero and run (from refs.hero and refs.gameManager), its camera shake the
// main camera, and the enemy templates when the enemy builder has made them.
void LinkDungeonBoard(DungeonRefs& refs);

}  // namespace quillavo
