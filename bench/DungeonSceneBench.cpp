// The dungeon scene as the game builds it: a session started as on a device, the dungeon
// entered at stage 15 (a 65 x 65 board), the game started and past its cover, every safe road
// cell opened, 12 enemies (6 ghosts, 6 walking bombs) chasing the hero, a drawn line on the
// board and a blast every half second. Four cases: the step alone; the step right after a drawn
// frame (the renderer draws the scene between steps; only the step is timed); a 1280 x 800
// frame drawn with the software renderer after each step (only the draw is timed); and the same
// frame drawn again with nothing changed in between.
// The hero moves on every 1.5 s and caught enemies are replaced, off the clock, so the same
// number keep chasing; he is kept alive.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "ChasingEnemy.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "content/GameScenes.h"
#include "content/GameSession.h"
#include "enemies/EnemyMove.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "hero/Player.h"
#include "presentation/ObjectPooler.h"
#include "tools/DrawLine.h"

namespace {

using quillavo::EnemyMove;
using quillavo::MapManager;
using quillavo::Player;
using quillavo::Tile;

constexpr int kStage = 15;
constexpr int kGhosts = 6;
constexpr int kMoveBombs = 6;
constexpr int kRelocateFrames = 90;  // 1.5 s
constexpr int kBlastFrames = 30;     // 0.5 s
constexpr int kNearCentre = 12;      // the hero stays within this many cells of the centre

class DungeonScene {
 public:
  DungeonScene() : session_(Options()) {
    if (!session_.Start() || !session_.Enter(quillavo::kDungeonScene, kStage, kStage)) return;
    engine::Engine& e = engine();
    for (int i = 0; i < 10; ++i) e.Step();
    e.operations().Call("GameManager.GameStart");
    for (int i = 0; i < 120; ++i) e.Step();  // the pools, the board and the cover fading out
    board_ = MapManager::instance.get();
    hero_ = Player::instance.get();
    if (!board_ || !hero_ || board_->width != 20 + 3 * kStage) return;
    OpenSafeRoads();
    side_ = board_->width;
    MoveHero(NearCentre());
    DrawALine();
    TopUpEnemies();
    for (int i = 0; i < 30; ++i) e.Step();  // every enemy is on its way
    ready_ = true;
  }

  bool ready() const { return ready_; }
  engine::Engine& engine() { return session_.engine(); }

  // Off the clock, every kBlastFrames steps: a blast, the hero healed, and every kRelocateFrames
  // the hero's move and the enemies topped up.
  void Tend(long long frame) {
    hero_->hp = hero_->maxhp;
    Blast();
    if (frame % kRelocateFrames != 0) return;
    enemySum_ += EnemyCount();
    ++samples_;
    MoveHero(NearCentre());
    TopUpEnemies();
  }

  double averageEnemies() const {
    return samples_ ? static_cast<double>(enemySum_) / static_cast<double>(samples_) : 0.0;
  }

 private:
  static quillavo::SessionOptions Options() {
    quillavo::SessionOptions o;
    o.temporarySave = true;
    return o;
  }

  // The stage's own enemies count too: the board ends with 6 of each kind.
  void TopUpEnemies() {
    int ghosts = 0, bombs = 0;
    for (engine::GameObject* o : engine().FindGameObjectsWithTag("Enemy")) {
      auto* m = o->GetComponent<EnemyMove>();
      if (!m || o->destroyPending()) continue;
      (m->type == EnemyMove::EnemyType::ghost ? ghosts : bombs)++;
    }
    for (; ghosts < kGhosts; ++ghosts) Place(board_->ghost);
    for (; bombs < kMoveBombs; ++bombs) Place(board_->MoveBomb);
  }

  int EnemyCount() {
    int n = 0;
    for (engine::GameObject* o : engine().FindGameObjectsWithTag("Enemy"))
      if (!o->destroyPending()) ++n;
    return n;
  }

  void OpenSafeRoads() {
    for (int x = 0; x < board_->width; ++x)
      for (int y = 0; y < board_->height; ++y) {
        Tile* t = board_->GetTile(x, y);
        if (t && t->room && !t->IsBox() && !t->isMine) t->isOpened = true;
      }
  }

  Tile* NearCentre() {
    const int n = static_cast<int>(board_->rooms.size());
    for (int tries = 0; tries < 1000; ++tries) {
      Tile* t = board_->rooms[static_cast<std::size_t>(engine().rules().Int(0, n - 1))].get();
      if (!t || !t->isOpened || t->IsBox() || t->isMine) continue;
      if (std::abs(t->x - side_ / 2) > kNearCentre || std::abs(t->y - side_ / 2) > kNearCentre)
        continue;
      return t;
    }
    return board_->GetTile(side_ / 2, side_ / 2);
  }

  void MoveHero(Tile* t) {
    if (!t) return;
    if (Tile* old = board_->GetTile(hero_->row, hero_->col)) old->isPlayer = false;
    hero_->row = t->x;
    hero_->col = t->y;
    const engine::Vector3 p = t->WorldPosition();
    hero_->transform().SetPosition({p.x, p.y, hero_->transform().position().z});
    t->isPlayer = true;
    t->isOpened = true;
  }

  void Place(const engine::TemplateRef& kind) {
    bench::PlaceChasingEnemy(*board_, hero_->transform(), kind, engine().rules());
  }

  // A line across the middle of the board, as draw mode leaves it.
  void DrawALine() {
    engine::GameObject* holder = engine().Find("DrawLine");
    auto* pen = holder ? holder->GetComponent<quillavo::DrawLine>() : nullptr;
    if (!pen) return;
    const engine::Vector3 a = board_->GetTile(side_ / 2 - 5, side_ / 2 - 3)->WorldPosition();
    const engine::Vector3 b = board_->GetTile(side_ / 2 + 5, side_ / 2 + 4)->WorldPosition();
    pen->createLine();
    pen->startPos = {a.x, a.y, 0};
    pen->endPos = {b.x, b.y, 0};
    pen->line->SetPosition(0, pen->startPos);
    pen->line->SetPosition(1, pen->endPos);
    pen->addColliderToLine();
    pen->line.Reset();
  }

  // A blast's effect on an open cell near the hero.
  void Blast() {
    quillavo::ObjectPooler* pool = quillavo::ObjectPooler::instance.get();
    Tile* t = NearCentre();
    if (!pool || !t) return;
    const engine::Vector3 p = t->WorldPosition();
    pool->SpawnFromPool("explosion", {p.x, p.y, 0});
  }

  quillavo::GameSession session_;
  MapManager* board_ = nullptr;
  Player* hero_ = nullptr;
  int side_ = 0;
  bool ready_ = false;
  long long enemySum_ = 0, samples_ = 0;
};

void RunSteps(benchmark::State& state, bool drawBetween) {
  DungeonScene scene;
  if (!scene.ready()) {
    state.SkipWithError("the dungeon did not start at stage 15");
    return;
  }
  engine::Engine& engine = scene.engine();
  long long frame = 0;
  for (auto _ : state) {
    const bool tending = ++frame % kBlastFrames == 0;
    if (tending || drawBetween) {
      state.PauseTiming();
      if (tending) scene.Tend(frame);
      if (drawBetween) engine.renderer().DrawOffscreen();
      state.ResumeTiming();
    }
    engine.Step();
  }
  state.counters["enemies"] = scene.averageEnemies();
}

void BM_DungeonStep(benchmark::State& state) {
  RunSteps(state, false);
}
void BM_DungeonStepAfterADraw(benchmark::State& state) {
  RunSteps(state, true);
}

void Report(benchmark::State& state, engine::Engine& engine) {
  state.counters["drawn"] = engine.renderer().lastDrawnSprites();
  state.counters["culled"] = engine.renderer().lastCulledSprites();
  state.counters["lines"] = engine.renderer().lastDrawnLines();
}

void BM_DungeonDrawAfterAStep(benchmark::State& state) {
  DungeonScene scene;
  if (!scene.ready()) return state.SkipWithError("the dungeon did not start at stage 15");
  engine::Engine& engine = scene.engine();
  long long frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (++frame % kBlastFrames == 0) scene.Tend(frame);
    engine.Step();
    state.ResumeTiming();
    engine.renderer().DrawOffscreen();
  }
  Report(state, engine);
}

void BM_DungeonDrawNothingChanged(benchmark::State& state) {
  DungeonScene scene;
  if (!scene.ready()) return state.SkipWithError("the dungeon did not start at stage 15");
  engine::Engine& engine = scene.engine();
  engine.renderer().DrawOffscreen();
  for (auto _ : state) engine.renderer().DrawOffscreen();
  Report(state, engine);
}

BENCHMARK(BM_DungeonStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Repetitions(5);
// Each step follows a whole drawn frame, off the clock: a fixed count keeps the run short.
BENCHMARK(BM_DungeonStepAfterADraw)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(400)
    ->Repetitions(5);
BENCHMARK(BM_DungeonDrawAfterAStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DungeonDrawNothingChanged)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
