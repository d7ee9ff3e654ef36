// GameManager: the hero's walk along the found path, step by step with the camera following,
// and the enemies' turn after it.
#include "run/GameManager.h"

#include <algorithm>
#include <vector>

#include "app/SaveManager.h"
#include "app/Texts.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "enemies/EnemyMove.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "hero/Player.h"
#include "run/GameManagerScene.h"

namespace quillavo {

using namespace run_scene;

// Plans the hero's route, walks it over many frames and then gives the enemies their turn.
// MovePlayer fills the map's path and sets wayCount to its length; MovePlayerToTarget takes steps
// off the front and lowers both together. EndWalk drops a walk midway and resets the shared
// direction flags. EnemyTurn wakes the enemies and hands the turn back to the player.
void GameManager::MovePlayer(int x, int y) {
  currentstate = TurnState::PlayerMove;
  if (bonusRoom) return;
  Player* hero = Player::instance.get();
  MapManager* map = MapManager::instance.get();
  if (!hero || !map) return;
  targetx = x;
  targety = y;
  if (x == hero->row && y == hero->col) {
    // With a count of 0 the walk sequence skips its loop but still runs the arrival checks for the
    // hero's own cell.
    wayCount = 0;
    return;
  }
  // The route leads to targetTile; x and y serve only the own-cell test and the stored target.
  map->FindPath(map->GetTile(hero->row, hero->col), targetTile.get());
  wayCount = static_cast<int>(map->path.size());
}

engine::Sequence GameManager::MovePlayerToTarget() {
  if (!alive) co_return;
  // The sequence sleeps between frames, and the hero or map may be destroyed meanwhile. Refs let
  // each wake-up check them again.
  engine::Ref<Player> heroRef = Player::instance;
  engine::Ref<MapManager> mapRef = MapManager::instance;
  while (wayCount >= 1) {
    Player* hero = heroRef.get();
    MapManager* map = mapRef.get();
    if (!hero || !map || map->path.empty()) break;
    engine::Ref<Tile> stepRef = map->path.front();
    Tile* step = stepRef.get();
    if (!step) {
      // A tile that is gone leaves the path and the count together, so the two stay equal.
      map->path.erase(map->path.begin());
      --wayCount;
      continue;
    }

    ing = true;
    moving = true;
    // Row runs along x and col along y: from row 3, col 2, a step to (4, 3) raises right and up.
    if (step->x > hero->row && step->y > hero->col) {
      up = right = true;
    } else if (step->x > hero->row && step->y < hero->col) {
      down = right = true;
    } else if (step->x < hero->row && step->y < hero->col) {
      down = left = true;
    } else if (step->x < hero->row && step->y > hero->col) {
      left = up = true;
    } else if (step->x < hero->row) {
      left = true;
    } else if (step->x > hero->row) {
      right = true;
    } else if (step->y > hero->col) {
      up = true;
    } else if (step->y < hero->col) {
      down = true;
    }

    using B = Player::Behavior;
    // Diagonals come first, because a straight test would also match one of their two flags.
    if (right && up)
      hero->SetAni(B::UpRight);
    else if (right && down)
      hero->SetAni(B::DownRight);
    else if (left && down)
      hero->SetAni(B::DownLeft);
    else if (left && up)
      hero->SetAni(B::UpLeft);
    else if (right)
      hero->SetAni(B::Right);
    else if (left)
      hero->SetAni(B::Left);
    else if (down)
      hero->SetAni(B::Down);
    else if (up)
      hero->SetAni(B::Up);

    while (ing) {
      hero = heroRef.get();
      step = stepRef.get();
      if (!hero || !step) co_return;
      ing = false;
      const float dt = engine::Time::deltaTime();
      const engine::Vector3 goal = step->transform().position();
      engine::Transform& body = hero->transform();
      // An axis moves until the hero is strictly past the goal, then drops its flag without
      // snapping him back. At speed 3 and 0.1 s frames, with the goal at x 2.0, he goes from 1.9
      // to 2.2 and stops on the next frame.
      auto axis = [&](bool& flag, bool passed, engine::Vector3 delta) {
        if (!flag) return;
        if (passed) {
          ing = false;
          flag = false;
        } else {
          body.SetPosition(body.position() + delta);
          ing = true;
        }
      };
      axis(right, body.position().x > goal.x, {spdUp * dt, 0, 0});
      axis(left, body.position().x < goal.x, {-spdUp * dt, 0, 0});
      axis(up, body.position().y > goal.y, {0, spdUp * dt, 0});
      axis(down, body.position().y < goal.y, {0, -spdUp * dt, 0});
      if (engine::Camera* cam = mainCam.get()) {
        const engine::Vector3 from = cam->transform().position();
        const engine::Vector3 to = body.position();
        // The camera covers a share of the remaining gap: half of it at 0.1 s. From 0.2 s on the
        // share is capped at 1, so a slow frame cannot throw it past the hero.
        const float k = std::clamp(5.0f * dt, 0.0f, 1.0f);
        cam->transform().SetPosition(
            {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, -10.0f});
      }
      co_await engine::NextFrame{};
    }

    hero = heroRef.get();
    map = mapRef.get();
    step = stepRef.get();
    if (!hero || !map || !step) co_return;
    hero->DiscoverAroundHero(step->x, step->y);
    step->isPlayer = true;
    // The step is looked up again, since the path may have changed during the frames spent
    // walking.
    auto it = std::find(map->path.begin(), map->path.end(), stepRef);
    if (it != map->path.end()) map->path.erase(it);
    --wayCount;
    if (wayCount == 0) {
      hero->SetAni(Player::Behavior::Idle);
      SaveManager* save = SaveManager::instance.get();
      if (save && !save->moveTuto) {
        save->moveTuto = true;
        SetText(tutoText, Texts::Get("tutorial.nice"));
        SetShown(moveText, false);
        SetShown(Tutorial, true);
      }
    }
    moving = false;
  }

  MapManager* map = mapRef.get();
  // A walk that ends (or is cut short on its own cell) leaves no stale route behind.
  if (map && wayCount <= 0) map->path.clear();
  Player* hero = heroRef.get();
  Tile* here = HeroCell();
  // A walk broken off with steps left triggers nothing on the cell.
  if (wayCount != 0 || !hero || !here) co_return;
  if (here->isCross) {
    hero->AudioPlay(Player::AudioNum::HolySound);
    hero->SetAni(Player::Behavior::Pray);
    if (map) {
      if (engine::GameObject* holy = map->cross.get())
        if (engine::Transform* ray = holy->transform().Find("Ray"))
          ray->gameObject().SetActive(true);
    }
    // Cleared so that the cell blesses the hero only once.
    here->isCross = false;
    hero->DescChange(Texts::Get("hero.holyZone"));
    if (hero->withGhost) {
      hero->withGhost = false;
      if (engine::GameObject* ghost = hero->ghostOnTheShoulder.get()) ghost->SetActive(false);
    }
  }
  if (here->isBonusRoom && !bonusRoom) OpenBonusRoom(*here);
}

void GameManager::NoMoveDueToDie() {
  StopSequence(kWalk);
}

void GameManager::EndWalk() {
  // Read before the stop and the reset below, which would make it false and leave the walking
  // animation on.
  const bool walking = IsSequenceRunning(kWalk) || wayCount > 0;
  StopSequence(kWalk);
  wayCount = 0;
  moving = false;
  ing = false;
  // A flag left from a half-finished step would mix with the next one: a stale up plus a new right
  // plays UpRight.
  right = left = up = down = false;
  if (MapManager* map = MapManager::instance.get()) map->path.clear();
  if (Player* hero = Player::instance.get(); hero && walking) hero->SetAni(Player::Behavior::Idle);
}

engine::Sequence GameManager::EnemyTurn() {
  // Refs are collected first because enemies can be destroyed during the waits between them.
  std::vector<engine::Ref<engine::GameObject>> enemies;
  for (engine::GameObject* o : engine::Engine::Get().FindGameObjectsWithTag("Enemy"))
    if (!o->destroyPending()) enemies.emplace_back(o);
  for (const engine::Ref<engine::GameObject>& ref : enemies) {
    engine::GameObject* o = ref.get();
    if (!o || o->destroyPending()) continue;
    if (EnemyMove* enemy = o->GetComponent<EnemyMove>(); enemy && enemy->moveOn) {
      enemy->readyToMove = true;
      enemy->moveOn = false;
    }
    // Each enemy still alive takes one frame, even one whose moveOn is off, so three enemies delay
    // the player's turn by three frames.
    co_await engine::NextFrame{};
  }
  currentstate = TurnState::PlayerMove;
}

// Unlike EnemyTurn, this readies every enemy at once and ignores moveOn.
void GameManager::ReleaseEnemies() {
  for (engine::GameObject* o : engine::Engine::Get().FindGameObjectsWithTag("Enemy"))
    if (EnemyMove* enemy = o->GetComponent<EnemyMove>()) enemy->readyToMove = true;
}

}  // namespace quillavo
