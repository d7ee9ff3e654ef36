// GameManager: the bonus room: where a new board hides it, the panel it opens, its answers and
// the hero's glide onto its middle.
#include "run/GameManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/MapManager.h"
#include "board/Tile.h"
#include "engine/Engine.h"
#include "hero/Player.h"
#include "run/GameManagerScene.h"

namespace quillavo {

using namespace run_scene;

namespace {

// Gives a new board at most one hidden bonus cell and runs what follows when the hero stops on it.
// PlaceBonusRoom marks the tile, and the end of a walk calls OpenBonusRoom, which raises bonusRoom
// and starts the glide sequence. While bonusRoom is up, MovePlayer plans no route. GetFish and
// NoWatchVideoForBonusRoom both lower it and release the enemies.
constexpr int kBonusRoomTries = 10000;

}  // namespace

void GameManager::PlaceBonusRoom() {
  MapManager* map = MapManager::instance.get();
  if (!map || map->rooms.empty()) return;
  engine::Random& random = engine::Engine::Get().rules();
  // With a chance of 0.2, a draw of 0.35 leaves this board without a bonus room.
  if (random.Float01() >= bonusRoomChance) return;
  auto fits = [](const Tile* t) {
    return t && t->room && t->gameObject().CompareTag("Tile") && !t->isMine && !t->isOpened &&
           !t->isPlayer && !t->isClearDoor && !t->isCross && !t->isBonusRoom;
  };
  const int n = static_cast<int>(map->rooms.size());
  Tile* chosen = nullptr;
  for (int tries = 0; tries < kBonusRoomTries && !chosen; ++tries) {
    Tile* t = map->rooms[static_cast<std::size_t>(random.IntExclusive(0, n))].get();
    if (fits(t)) chosen = t;
  }
  // The random draws can miss a fitting cell by bad luck, so one full scan settles whether any
  // exists. An empty list means the board has none.
  if (!chosen) {
    std::vector<Tile*> candidates;
    for (const engine::Ref<Tile>& ref : map->rooms)
      if (fits(ref.get())) candidates.push_back(ref.get());
    if (candidates.empty()) return;
    chosen = candidates[static_cast<std::size_t>(
        random.IntExclusive(0, static_cast<int>(candidates.size())))];
  }
  chosen->isBonusRoom = true;
}

void GameManager::OpenBonusRoom(Tile& cell) {
  bonusRoom = true;
  SetShown(cell.bonusStage, true);
  SetShown(BonusStagePanel, true);
  if (Player* hero = Player::instance.get()) hero->AudioPlay(Player::AudioNum::BonusStage);
  if (engine::GameObject* target = targetinbonusroom.get()) {
    engine::Vector3 at = cell.transform().position();
    if (Player* hero = Player::instance.get()) at.z = hero->transform().position().z;
    target->transform().SetPosition(at);
    // An earlier glide must end first, or two sequences would move the hero in the same frame.
    StopSequence(kMoveBonusRoom);
    StartSequence(kMoveBonusRoom, MoveBonusRoom());
  }
}

void GameManager::GetFish() {
  bonusRoom = false;
  SetShown(BonusStagePanel, false);
  if (Tile* here = HeroCell()) {
    // The mark goes with the reward, so this cell cannot open the room again.
    // NoWatchVideoForBonusRoom leaves it set.
    here->isBonusRoom = false;
    SetShown(here->bonusStage, false);
  }
  ReleaseEnemies();
  if (Player* hero = Player::instance.get()) hero->Reward(rewardSwitch ? 3 : 1);
}

void GameManager::NoWatchVideoForBonusRoom() {
  SetShown(BonusStagePanel, false);
  bonusRoom = false;
  ReleaseEnemies();
}

engine::Sequence GameManager::MoveBonusRoom() {
  engine::Ref<Player> heroRef = Player::instance;
  while (true) {
    Player* hero = heroRef.get();
    engine::GameObject* target = targetinbonusroom.get();
    if (!hero || !target) co_return;
    const engine::Vector3 from = hero->transform().position();
    const engine::Vector3 to = target->transform().position();
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= 0.01f) co_return;
    // The speed is one unit per second, capped at the distance left so the hero cannot overshoot.
    // For an offset of (0.3, 0.4) the distance is 0.5, and a 0.02 s frame moves him by (0.012,
    // 0.016).
    const float stepLength = std::min(distance, engine::Time::deltaTime());
    hero->transform().SetPosition(
        {from.x + dx / distance * stepLength, from.y + dy / distance * stepLength, from.z});
    co_await engine::NextFrame{};
  }
}

}  // namespace quillavo
