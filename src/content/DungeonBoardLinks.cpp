// The hero and the run as the board sees them, spoken for by Player and GameManager.
#include "content/DungeonBoardLinks.h"

#include <functional>

#include "board/BoardHero.h"
#include "board/BoardRun.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "engine/GameObject.h"
#include "hero/Player.h"
#include "run/GameManager.h"

namespace quillavo {

namespace {

// Lives on the hero's object, so the Player it speaks for lives exactly as long.
class PlayerOnBoard final : public BoardHero {
 public:
  explicit PlayerOnBoard(Player& player) : player_(player) {}

  int Row() const override { return player_.row; }
  int Col() const override { return player_.col; }
  engine::Vector3 Position() const override { return player_.transform().position(); }
  // Writes the cell and the world position together, without checking that they agree, so the
  // caller must pass the position that belongs to that cell.
  void StandOn(int row, int col, engine::Vector3 world) override {
    player_.row = row;
    player_.col = col;
    player_.transform().SetPosition(world);
  }
  // Works from the row and column stored on Player, so StandOn has to come first when the hero
  // changes cells.
  void DiscoverAround() override { player_.DiscoverAroundHero(player_.row, player_.col); }
  void Rest() override { player_.SetAni(Player::Behavior::Idle); }
  // withGhost is read only after BombDamage has run, so the ghost is sent off according to the
  // state that call leaves behind.
  void HurtByMine() override {
    player_.SetAni(Player::Behavior::Damage);
    player_.BombDamage();
    if (player_.withGhost) player_.ByeGhost();
  }
  void HurtByWalkingBomb() override { player_.BombDamageFromEnemy(); }
  void HearBombBlast() override { player_.AudioPlay(Player::AudioNum::Explosion); }
  void GhostArrived() override { player_.GhostAppear(); }

 private:
  Player& player_;
};

// Lives on the run controller's object, as long as the GameManager it speaks for.
class GameManagerOnBoard final : public BoardRun {
 public:
  explicit GameManagerOnBoard(GameManager& run) : run_(run) {}

  int Level() const override { return run_.level; }
  engine::Camera* Camera() const override { return run_.mainCam.get(); }
  void BoardReady() override { run_.canclick = true; }
  void LevelReady() override { run_.ShowNextLevel(); }
  // Sets the floor total and restarts the flag count. allMine and openTile are left alone here;
  // this class only counts them up.
  void FloorCounted(int floorCells) override {
    run_.allTile = floorCells;
    run_.collectflag = 0;
  }
  void MineLaid() override { ++run_.allMine; }
  void CellOpened() override { ++run_.openTile; }
  // With 100 floor cells and 15 mines this holds when exactly 85 cells are open. The test is
  // equality, so CellOpened must be called once for each safe cell: a repeated call would shift
  // the count.
  bool EverySafeCellOpened() const override {
    return run_.allTile == run_.openTile + run_.allMine;
  }
  void CellTouched(Tile& cell) override { run_.targetTile = &cell; }
  void WalkHeroTo(int x, int y) override { run_.MovePlayer(x, y); }
  // Each current price is passed by reference, so the visitor can rewrite it in place; the base
  // price is a copy.
  void ForEachPrice(const std::function<void(int& price, int base)>& visit) override {
    visit(run_.goldfishValue, run_.basedgoldfishvalue);
    visit(run_.catFlagValue, run_.basedcatflagvalue);
    visit(run_.bombValue, run_.basedbombvalue);
  }
  bool EnemiesHalted() const override { return !run_.alive || run_.stageClear || run_.bonusRoom; }
  bool LevelCleared() const override { return run_.stageClear; }

 private:
  GameManager& run_;
};

}  // namespace

// A null object, or one without the expected component, leaves that field of the map as it was. A
// link already on the object is reused, so linking twice adds no second one.
void LinkBoardToHeroAndRun(MapManager& map, engine::GameObject* hero,
                           engine::GameObject* runController) {
  if (Player* player = hero ? hero->GetComponent<Player>() : nullptr) {
    BoardHero* link = hero->GetComponent<BoardHero>();
    map.hero = link ? link : &hero->AddComponent<PlayerOnBoard>(*player);
  }
  if (GameManager* run = runController ? runController->GetComponent<GameManager>() : nullptr) {
    BoardRun* link = runController->GetComponent<BoardRun>();
    map.run = link ? link : &runController->AddComponent<GameManagerOnBoard>(*run);
  }
}

}  // namespace quillavo
