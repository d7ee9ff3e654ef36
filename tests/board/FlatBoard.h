// Test support: turns a generated board into a plain field for scripted play. Crates ring
// the border, every other cell is covered safe floor, and no enemy, pickup, flag, arrow, cross or
// path is left.
#pragma once

#include <gtest/gtest.h>

#include "board/MapManager.h"
#include "board/Tile.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace testing_support {

inline void FlattenBoard(quillavo::MapManager& map, engine::Engine& engine) {
  map.DestroyAllEnemies();
  map.DestroyAllItems();
  for (const char* tag : {"Item", "Fish", "Pen", "Arrow", "Enemy"})
    for (engine::GameObject* o : engine.FindGameObjectsWithTag(tag)) engine.Destroy(o);
  for (int x = 0; x < map.width; ++x) {
    for (int y = 0; y < map.height; ++y) {
      quillavo::Tile* t = map.GetTile(x, y);
      ASSERT_NE(t, nullptr);
      const bool border = x == 0 || y == 0 || x == map.width - 1 || y == map.height - 1;
      t->room = !border;
      t->SetTag(border ? "Box" : "Tile");
      t->isMine = t->isOpened = t->isFlagged = t->isClearDoor = t->isCross = false;
      t->isBonusRoom = t->isPlayer = t->dig = t->isEnemy = false;
      t->adjacentMine = 0;
    }
  }
  if (map.cross) map.cross->SetActive(false);
  map.path.clear();
}

}  // namespace testing_support
