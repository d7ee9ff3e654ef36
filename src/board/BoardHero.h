// BoardHero: what the board, and what moves on it, ask of the hero: his cell and position, his
// start on a new layout, and what blasts and enemies do to him. The scene's builder gives the
// board a BoardHero that speaks for its hero; the board knows him only through it.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace quillavo {

class BoardHero : public engine::Component {
 public:
  // The hero's cell: row = x, col = y.
  virtual int Row() const = 0;
  virtual int Col() const = 0;
  // Where he stands in the world.
  virtual engine::Vector3 Position() const = 0;
  // Puts him on cell (row, col), standing at `world`.
  virtual void StandOn(int row, int col, engine::Vector3 world) = 0;
  // Opens the cells around his cell, as after every step.
  virtual void DiscoverAround() = 0;
  // A new level begins: he stands idle.
  virtual void Rest() = 0;
  // He set off a mine: he flinches, is hurt, and a ghost riding on him leaves.
  virtual void HurtByMine() = 0;
  // A walking bomb exploded on his cell.
  virtual void HurtByWalkingBomb() = 0;
  // The sound of a bomb's blast, from his voice.
  virtual void HearBombBlast() = 0;
  // A ghost that reached him has dissolved and now rides on his shoulder.
  virtual void GhostArrived() = 0;
};

}  // namespace quillavo
