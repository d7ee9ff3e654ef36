// One logic step of a live dungeon on the largest board (65 x 65) with the most enemies the
// placement rule makes (6 ghosts and 6 walking bombs), all chasing the hero over a board whose
// every safe road cell is open. The reference is the same dungeon stepping without enemies;
// a third case encloses the hero, so that every enemy searches its whole region every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ChasingEnemy.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "content/DungeonBoard.h"
#include "content/DungeonEnemies.h"
#include "content/DungeonHero.h"
#include "content/DungeonRefs.h"
#include "content/SceneKit.h"
#include "enemies/EnemyMove.h"
#include "engine/Engine.h"
#include "hero/Player.h"
#include "run/GameManager.h"

namespace {

using quillavo::EnemyMove;
using quillavo::MapManager;
using quillavo::Player;
using quillavo::Tile;

constexpr int kSide = 65;   // stage level 15: 20 + 3 x 15
constexpr int kGhosts = 6;  // the placement rule's most, from run level 51
constexpr int kMoveBombs = 6;
constexpr int kRelocateFrames = 90;  // the hero moves on every 1.5 s, so nobody catches him

class LiveDungeon {
 public:
  explicit LiveDungeon(bool enemies, bool enclosed = false) : engine_(engine::EngineConfig{}) {
    engine_.RegisterScene("Bench", [this](engine::Scene& s) { Build(s); });
    engine_.LoadSceneNow("Bench");
    for (int i = 0; i < 3; ++i) engine_.Step();  // the pools and the first board
    board_ = MapManager::instance.get();
    hero_ = Player::instance.get();
    OpenSafeRoads();
    centre_ = board_->GetTile(kSide / 2, kSide / 2);
    MoveHero(centre_);
    if (enclosed) Enclose(centre_);
    if (enemies) PlaceEnemies();
    for (int i = 0; i < 30; ++i) engine_.Step();  // every enemy is on its way
  }

  void Step() { engine_.Step(); }
  engine::Engine& engine() { return engine_; }
  int EnemyCount() const {
    return static_cast<int>(engine_.FindGameObjectsWithTag("Enemy").size());
  }

  // Off the clock: the hero goes to another open road cell near the centre, and enemies that
  // reached him are replaced, so that the same number keep chasing.
  void Refresh(bool enemies) {
    const int n = static_cast<int>(board_->rooms.size());
    for (int tries = 0; tries < 1000; ++tries) {
      Tile* t = board_->rooms[static_cast<std::size_t>(engine_.rules().Int(0, n - 1))].get();
      if (!t || !t->isOpened || t->IsBox() || t->isMine) continue;
      if (std::abs(t->x - kSide / 2) > 12 || std::abs(t->y - kSide / 2) > 12) continue;
      MoveHero(t);
      break;
    }
    if (!enemies) return;
    std::vector<engine::GameObject*> alive = engine_.FindGameObjectsWithTag("Enemy");
    int ghosts = 0, bombs = 0;
    for (engine::GameObject* o : alive) {
      if (o->destroyPending()) continue;
      auto* e = o->GetComponent<EnemyMove>();
      (e->type == EnemyMove::EnemyType::ghost ? ghosts : bombs)++;
    }
    for (; ghosts < kGhosts; ++ghosts) Place(board_->ghost);
    for (; bombs < kMoveBombs; ++bombs) Place(board_->MoveBomb);
  }

 private:
  void Build(engine::Scene& s) {
    refs_.mainCamera = &quillavo::kit::MakeCamera(s, {0, 0}, 1.875f, engine::Color::Black());
    refs_.canvas = &quillavo::kit::MakeCanvas(s, "Canvas");
    s.Create("GameManager").AddComponent<quillavo::GameManager>();
    quillavo::BuildDungeonBoard(s, refs_);
    auto* map = refs_.board->GetComponent<MapManager>();
    map->width = kSide;
    map->height = kSide;
    quillavo::BuildDungeonHero(s, refs_);
    quillavo::BuildDungeonEnemies(s, refs_);
    quillavo::LinkDungeonBoard(refs_);
    quillavo::LinkDungeonHero(refs_);
    quillavo::LinkDungeonEnemies(refs_);
  }

  void OpenSafeRoads() {
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) {
        Tile* t = board_->GetTile(x, y);
        if (t && t->room && !t->IsBox() && !t->isMine) t->isOpened = true;
      }
  }

  void MoveHero(Tile* t) {
    if (Tile* old = board_->GetTile(hero_->row, hero_->col)) old->isPlayer = false;
    hero_->row = t->x;
    hero_->col = t->y;
    const engine::Vector3 p = t->WorldPosition();
    hero_->transform().SetPosition({p.x, p.y, -5});
    t->isPlayer = true;
    t->isMine = false;  // the board's centre is always road, but may have held a mine
    t->isOpened = true;
  }

  void Enclose(Tile* t) {
    for (int i = -1; i <= 1; ++i)
      for (int j = -1; j <= 1; ++j)
        if (i || j)
          if (Tile* n = board_->GetTile(t->x + i, t->y + j)) n->isOpened = false;
  }

  void Place(const engine::TemplateRef& kind) {
    bench::PlaceChasingEnemy(*board_, hero_->transform(), kind, engine_.rules());
  }

  void PlaceEnemies() {
    for (int i = 0; i < kGhosts; ++i) Place(board_->ghost);
    for (int i = 0; i < kMoveBombs; ++i) Place(board_->MoveBomb);
  }

  engine::Engine engine_;
  quillavo::DungeonRefs refs_;
  MapManager* board_ = nullptr;
  Player* hero_ = nullptr;
  Tile* centre_ = nullptr;
};

void RunSteps(benchmark::State& state, bool enemies, bool enclosed) {
  LiveDungeon dungeon(enemies, enclosed);
  long long frames = 0, enemySum = 0;
  for (auto _ : state) {
    dungeon.Step();
    if (++frames % kRelocateFrames == 0) {
      state.PauseTiming();
      enemySum += dungeon.EnemyCount();
      if (!enclosed) dungeon.Refresh(enemies);
      state.ResumeTiming();
    }
  }
  const long long samples = frames / kRelocateFrames;
  state.counters["enemies"] =
      samples ? static_cast<double>(enemySum) / static_cast<double>(samples) : 0.0;
}

void BM_DungeonStepWithoutEnemies(benchmark::State& state) {
  RunSteps(state, false, false);
}
void BM_DungeonStepTwelveChasing(benchmark::State& state) {
  RunSteps(state, true, false);
}
void BM_DungeonStepTwelveWithoutARoute(benchmark::State& state) {
  RunSteps(state, true, true);
}

BENCHMARK(BM_DungeonStepWithoutEnemies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_DungeonStepTwelveChasing)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_DungeonStepTwelveWithoutARoute)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
