// BoardRun: what the board, and what moves on it, ask of the run they are played in: its level,
// its camera, its counters of mines and opened cells, the walk a touch asks for, the shop
// prices that drift with each layout, and whether the enemies must stand still. The scene's
// builder gives the board a BoardRun that speaks for its run controller.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace engine {
class Camera;
}

namespace quillavo {

class Tile;

class BoardRun : public engine::Component {
 public:
  // The run's level (1 on the first map).
  virtual int Level() const = 0;
  // The camera that follows the hero; null for the scene's main camera.
  virtual engine::Camera* Camera() const = 0;
  // A built board: touches are taken from now on.
  virtual void BoardReady() = 0;
  // A new level's layout is in place (the run shows it).
  virtual void LevelReady() = 0;
  // A layout's floor cells, counted once it is generated (the live objects tagged "Tile" but
  // two).
  virtual void FloorCounted(int floorCells) = 0;
  // The counters a touch or a layout moves: a mine laid, a cell opened.
  virtual void MineLaid() = 0;
  virtual void CellOpened() = 0;
  // Every safe cell of the layout has been opened.
  virtual bool EverySafeCellOpened() const = 0;
  // A touched cell becomes the run's target; an opened one asks for a walk there.
  virtual void CellTouched(Tile& cell) = 0;
  virtual void WalkHeroTo(int x, int y) = 0;
  // Each shop price with its base value, in the order gold fish, cat flag, bomb.
  virtual void ForEachPrice(const std::function<void(int& price, int base)>& visit) = 0;
  // The enemies stand still: the hero is dead, the level is cleared or he is in the bonus room.
  virtual bool EnemiesHalted() const = 0;
  // The level is cleared (a walking enemy stops at once).
  virtual bool LevelCleared() const = 0;
};

}  // namespace quillavo
