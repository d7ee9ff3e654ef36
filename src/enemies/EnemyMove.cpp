// EnemyMove: waking, the movement sequence, flags as lures, flagged mines, the walking bomb's
// explosion, and the enemy's route search (the board's path finder with the enemy's rules).
#include "enemies/EnemyMove.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/MapManager.h"
#include "board/Tile.h"
#include "board/XY.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "presentation/Fade.h"

namespace quillavo {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr const char* kMoveEnemy = "MoveEnemy";
constexpr const char* kNextBehavior = "NextBehavior";
constexpr float kWakeDistance = 15.0f;  // an enemy starts moving only this near the hero
constexpr float kArrived = 0.1f;
constexpr float kSightPause = 1.0f;

float PlanarDistance(Vector3 a, Vector3 b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

BoardHero* EnemyMove::Hero() {
  const MapManager* board = MapManager::instance.get();
  return board ? board->hero.get() : nullptr;
}

BoardRun* EnemyMove::Run() {
  const MapManager* board = MapManager::instance.get();
  return board ? board->run.get() : nullptr;
}

namespace {

bool RunStopped() {
  const BoardRun* run = EnemyMove::Run();
  return run && run->EnemiesHalted();
}

bool LevelCleared() {
  const BoardRun* run = EnemyMove::Run();
  return run && run->LevelCleared();
}

}  // namespace

FadeSubject::Entrance EnemyMove::FadeEntrance() const {
  switch (type) {
    case EnemyType::moveBomb:
      return Entrance::AtOnce;
    case EnemyType::pumpkin:
      return Entrance::Never;
    case EnemyType::ghost:
      break;
  }
  return Entrance::Gradual;
}

void EnemyMove::Awake() {
  if (!fade) fade = gameObject().GetComponent<Fade>();
  // A ghost that dissolved on the hero rides on his shoulder.
  if (Fade* fader = fade.get())
    fader->dissolved = [] {
      if (BoardHero* hero = Hero()) hero->GhostArrived();
    };
  // The walking bomb's explosion animation ends in its blast.
  if (auto* animator = gameObject().GetComponent<engine::Animator>())
    animator->SetEventHandler("MoveBombExplosion", [this] { MoveBombExplosion(); });
}

void EnemyMove::Start() {
  targetFlag = false;
  moveOn = true;
}

void EnemyMove::StartBehavior() {
  if (!moveOn) return;
  readyToMove = true;
  moveOn = false;
}

void EnemyMove::Update() {
  if (!readyToMove) return;
  const BoardHero* hero = Hero();
  if (!hero) return;
  if (PlanarDistance(transform().position(), hero->Position()) >= kWakeDistance) return;
  readyToMove = false;
  // A wake-up while a walk is under way (leaving the bonus room wakes every enemy) lets that
  // walk go on: a second copy side by side would move the enemy twice each frame.
  if (IsSequenceRunning(kMoveEnemy)) return;
  StartSequence(kMoveEnemy, MoveEnemy());
}

void EnemyMove::NextBehavior() {
  if (IsEnemyInSight()) {
    readyToMove = false;
    Invoke(kNextBehavior, kSightPause, [this] { NextBehavior(); });
  } else {
    readyToMove = true;
  }
}

bool EnemyMove::IsEnemyInSight() const {
  // The hero is in sight on the enemy's cell or one of the eight around it. His cell is asked
  // of him, not read from the cells' isPlayer: that flag stays on every cell a walk passed
  // until the next layout, and would hold an enemy still beside where he once stood.
  const BoardHero* hero = Hero();
  if (!hero) return false;
  return std::abs(hero->Row() - row) <= 1 && std::abs(hero->Col() - col) <= 1;
}

bool EnemyMove::IsVisible() const {
  if (!gameObject().activeInHierarchy()) return false;
  const auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
  return renderer && renderer->color.a > 0;
}

void EnemyMove::SetAniToExplosion() {
  if (auto* animator = gameObject().GetComponent<engine::Animator>())
    animator->SetBool("boom", true);
}

void EnemyMove::MoveBombExplosion() {
  if (gameObject().destroyPending()) return;
  BoardHero* hero = Hero();
  if (hero && hero->Row() == row && hero->Col() == col) hero->HurtByWalkingBomb();
  if (MapManager* board = MapManager::instance.get()) board->BoomABomb(row, col, false, 0);
  engine::Destroy(&gameObject());
}

// ---------------------------------------------------------------------------------------
// The movement sequence.

void EnemyMove::CopyBoard() {
  noRoute_.valid = false;
  const MapManager* board = MapManager::instance.get();
  width = board ? board->width : 0;
  height = board ? board->height : 0;
  const std::size_t cells = static_cast<std::size_t>(std::max(0, width) * std::max(0, height));
  grid_.assign(cells, nullptr);
  objects_.clear();
  if (board) {
    const TileGrid source = board->Grid();
    if (source.width == width && source.height == height && source.cells) {
      grid_.assign(source.cells, source.cells + cells);
      if (source.objects) objects_.assign(source.objects, source.objects + cells);
    }
  }
  tiles.assign(grid_.begin(), grid_.end());
}

Tile* EnemyMove::GridTile(int x, int y) const {
  if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) != grid_.size())
    return nullptr;
  return Grid().At(x, y);
}

Tile* EnemyMove::HeroTile() const {
  const BoardHero* hero = Hero();
  return hero ? GridTile(hero->Row(), hero->Col()) : nullptr;
}

void EnemyMove::RemoveFlagsOn(const Tile& c) {
  MapManager* board = MapManager::instance.get();
  if (!board) return;
  auto& flags = board->flags;
  // The walk goes on with the next index after a removal, as a flag lies alone on its cell.
  for (std::size_t i = 0; i < flags.size(); ++i) {
    GameObject* entry = flags[i].get();
    XY* xy = entry ? entry->GetComponent<XY>() : nullptr;
    if (!xy || xy->x != c.x || xy->y != c.y) continue;
    if (Tile* cell = board->GetTile(c.x, c.y)) cell->isFlagged = false;
    if (targetobj)
      if (XY* chosen = targetobj->GetComponent<XY>()) chosen->target = false;
    engine::Destroy(entry);
    flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

Tile* EnemyMove::ChooseGoal(bool anyNearest) {
  const MapManager* board = MapManager::instance.get();
  Tile* goal = HeroTile();
  if (!board || board->flags.empty()) return goal;
  const Vector3 here = transform().position();
  const BoardHero* hero = Hero();
  float best = hero ? std::fabs(PlanarDistance(here, hero->Position())) : 1e30f;
  for (const auto& flagRef : board->flags) {
    GameObject* entry = flagRef.get();
    XY* xy = entry ? entry->GetComponent<XY>() : nullptr;
    if (!xy) continue;
    const float distance = std::fabs(PlanarDistance(entry->transform().position(), here));
    if (distance >= best) continue;
    if (anyNearest) {
      best = distance;
      goal = GridTile(xy->x, xy->y);
    } else if (entry->CompareTag("Flag") && !xy->target && !targetFlag && !targetobj) {
      xy->target = true;
      targetobj = entry;
      targetFlag = true;
      goal = GridTile(xy->x, xy->y);
    }
  }
  return goal;
}

engine::Sequence EnemyMove::MoveEnemy() {
  if (RunStopped()) co_return;
  CopyBoard();

  while (path.empty()) {
    FindPath(GridTile(row, col), HeroTile());
    co_await engine::NextFrame{};
    if (gameObject().destroyPending()) co_return;
  }

  for (;;) {
    if (path.empty() || LevelCleared()) break;
    Tile* next = path.front().get();
    if (!next) break;
    if (next->isOpened && !appear) {
      if (fade) fade->FadeOut();
      appear = true;
    }

    const Vector3 target = next->WorldPosition();
    const float step = spd * engine::Time::deltaTime();
    engine::Transform& self = transform();
    Vector3 at = self.position();
    if (at.x > target.x) {
      self.SetLocalEulerAngles({0, 180, 0});
      if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>()) r->flipX = true;
      self.SetPosition(at + Vector3{-step, 0, 0});
      at = self.position();
    }
    if (at.x < target.x) {
      self.SetLocalEulerAngles({0, 0, 0});
      if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>()) r->flipX = false;
      self.SetPosition(at + Vector3{step, 0, 0});
      at = self.position();
    }
    if (at.y < target.y) {
      self.SetPosition(at + Vector3{0, step, 0});
      at = self.position();
    }
    if (at.y > target.y) {
      self.SetPosition(at + Vector3{0, -step, 0});
      at = self.position();
    }

    if (PlanarDistance(at, target) >= kArrived) {
      co_await engine::NextFrame{};
      if (gameObject().destroyPending()) co_return;
      continue;
    }

    // Arrival at c.
    Tile& c = *next;
    row = c.x;
    col = c.y;
    if (c.isMine) {
      RemoveFlagsOn(c);
      if (MapManager* board = MapManager::instance.get()) board->BoomABomb(row, col, false);
      engine::Destroy(&gameObject());
      co_await engine::NextFrame{};
      co_return;
    }
    if (c.isFlagged) {
      RemoveFlagsOn(c);
      targetobj.Reset();
      co_await engine::NextFrame{};
      if (gameObject().destroyPending()) co_return;
      continue;
    }
    const bool hasTarget = targetFlag || static_cast<bool>(targetobj);
    path.erase(path.begin());
    FindPath(GridTile(row, col), ChooseGoal(hasTarget));
    co_await engine::NextFrame{};
    if (gameObject().destroyPending()) co_return;
  }

  // The walk has ended: at the hero, or with no way on.
  if (RunStopped() || gameObject().destroyPending()) co_return;
  const BoardHero* hero = Hero();
  const bool onHero = hero && hero->Row() == row && hero->Col() == col;
  if (onHero && type == EnemyType::ghost && fade) {
    fade->FadeOutAndDestroy();  // it dissolves and rides on the hero's shoulder
  } else if (onHero && type == EnemyType::moveBomb) {
    const auto* animator = gameObject().GetComponent<engine::Animator>();
    if (animator && animator->controller())
      SetAniToExplosion();  // the "boom" animation ends in MoveBombExplosion
    else
      MoveBombExplosion();
  } else {
    NextBehavior();
  }
}

// ---------------------------------------------------------------------------------------
// The search.

PathFinder::Rules EnemyMove::SearchRules() const {
  switch (type) {
    case EnemyType::moveBomb:
      return PathFinder::MoveBombRules();
    case EnemyType::pumpkin:
      return PathFinder::PumpkinRules();
    case EnemyType::ghost:
      break;
  }
  return PathFinder::GhostRules();
}

int EnemyMove::GetDistance(const Tile& nodeA, const Tile& nodeB) {
  return PathFinder::GetDistance(nodeA, nodeB);
}

std::vector<Tile*> EnemyMove::GetNeighbours(Tile* node) const {
  std::vector<Tile*> out;
  if (node) PathFinder::GetNeighbours(Grid(), *node, SearchRules(), out);
  return out;
}

void EnemyMove::FindPath(Tile* start, Tile* target) {
  if (!start || !target) return;
  if (StillNoRoute(start, target)) return;
  noRoute_.valid = false;
  if (!finder_.FindPath(Grid(), start, target, SearchRules(), path)) RememberNoRoute(start, target);
}

bool EnemyMove::StillNoRoute(const Tile* start, const Tile* target) const {
  if (!noRoute_.valid || noRoute_.start != start || noRoute_.target != target) return false;
  for (const Tile* cell : noRoute_.edge)
    if (PathFinder::Walkable(cell, PathFinder::Walker::Enemy)) return false;
  return true;
}

void EnemyMove::RememberNoRoute(Tile* start, Tile* target) {
  // The region the search could reach, and the cells around it that it could not enter. A
  // route can only appear through one of those cells: cells of the region that close only
  // shrink it, and every other cell lies beyond the edge.
  const TileGrid grid = Grid();
  const PathFinder::Rules rules = SearchRules();
  marks_.assign(static_cast<std::size_t>(grid.size()), 0);  // 1 reached, 2 edge
  noRoute_.edge.clear();
  std::vector<Tile*> todo{start};
  marks_[static_cast<std::size_t>(start->x + start->y * width)] = 1;
  while (!todo.empty()) {
    Tile* node = todo.back();
    todo.pop_back();
    scratch_.clear();
    PathFinder::GetNeighbours(grid, *node, rules, scratch_);
    for (Tile* n : scratch_) {
      if (!n) continue;
      unsigned char& mark = marks_[static_cast<std::size_t>(n->x + n->y * width)];
      if (mark) continue;
      if (PathFinder::Walkable(n, PathFinder::Walker::Enemy)) {
        mark = 1;
        todo.push_back(n);
      } else {
        mark = 2;
        noRoute_.edge.push_back(n);
      }
    }
  }
  noRoute_.start = start;
  noRoute_.target = target;
  noRoute_.valid = true;
}

void EnemyMove::RetracePath(Tile* start, Tile* end) {
  PathFinder::RetracePath(start, end, path);
}

}  // namespace quillavo
