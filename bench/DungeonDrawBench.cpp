// Drawing the dungeon as the game builds it (the session's scenes at stage 15, a 65 x 65
// board with every safe road cell open, 6 ghosts and 6 walking bombs chasing the hero, blasts
// and a drawn line) into a 1280 x 800 picture with the software renderer: a frame after a
// step, and a frame in which nothing changed. The step itself is timed beside them as the
// reference.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>

#include "app/SaveManager.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "content/GameSession.h"
#include "enemies/EnemyMove.h"
#include "engine/Engine.h"
#include "engine/LineRenderer.h"
#include "engine/Renderer.h"
#include "hero/Player.h"
#include "run/GameManager.h"

namespace {

using quillavo::MapManager;
using quillavo::Tile;

constexpr int kEnemiesOfEachKind = 6;

class DungeonScene {
 public:
  DungeonScene() {
    quillavo::SessionOptions options;
    options.temporarySave = true;
    session_ = std::make_unique<quillavo::GameSession>(options);
    if (!session_->Start()) return;
    quillavo::SaveManager* save = quillavo::SaveManager::instance.get();
    save->tutorial = save->tutoArrow = save->moveTuto = true;
    if (!session_->Enter("MineSweeper", 15, std::nullopt)) return;
    Steps(2);
    quillavo::GameManager* gm = quillavo::GameManager::instance.get();
    gm->bonusRoomChance = 0;
    gm->GameStart();
    Steps(120);
    board_ = MapManager::instance.get();
    for (int x = 0; x < board_->width; ++x)
      for (int y = 0; y < board_->height; ++y) {
        Tile* t = board_->GetTile(x, y);
        if (t && t->room && !t->IsBox() && !t->isMine) t->isOpened = true;
      }
    PlaceEnemiesAndBlasts();
    DrawALine();
    Steps(20);
    ready_ = true;
  }

  bool ready() const { return ready_; }
  engine::Engine& engine() { return session_->engine(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine().Step();
  }

 private:
  void PlaceEnemiesAndBlasts() {
    const engine::Vector3 at = quillavo::Player::instance->transform().position();
    int placed = 0;
    for (const engine::Ref<Tile>& ref : board_->rooms) {
      Tile* t = ref.get();
      if (!t || t->isMine || t->isPlayer || !t->isOpened) continue;
      if (placed >= 2 * kEnemiesOfEachKind) break;
      const engine::Vector3 p = t->WorldPosition();
      const float d = std::hypot(p.x - at.x, p.y - at.y);
      if (d <= 0.8f || d >= 3.0f) continue;
      const engine::TemplateRef& kind = placed % 2 ? board_->ghost : board_->MoveBomb;
      engine::GameObject& o = engine::Instantiate(*kind, {p.x, p.y, -1});
      auto* e = o.GetComponent<quillavo::EnemyMove>();
      e->row = t->x;
      e->col = t->y;
      e->readyToMove = true;
      e->moveOn = false;
      if (placed < 4) engine::Instantiate(*board_->explosion, {p.x, p.y + 0.3f, -2});
      ++placed;
    }
  }

  void DrawALine() {
    const engine::Vector3 at = quillavo::Player::instance->transform().position();
    auto& line = engine().Create("Line").AddComponent<engine::LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(0, {at.x - 1.2f, at.y - 0.4f, 0});
    line.SetPosition(1, {at.x + 1.1f, at.y + 0.7f, 0});
    line.SetWidth(0.01f);
    line.additive = true;
    line.haloPixels = 6;
    line.sortingLayerName = "Effect";
  }

  std::unique_ptr<quillavo::GameSession> session_;
  MapManager* board_ = nullptr;
  bool ready_ = false;
};

void Report(benchmark::State& state, engine::Engine& engine) {
  state.counters["drawn"] = engine.renderer().lastDrawnSprites();
  state.counters["culled"] = engine.renderer().lastCulledSprites();
  state.counters["lines"] = engine.renderer().lastDrawnLines();
}

// The reference: one logic step of the same scene, no drawing.
void BM_DungeonStep(benchmark::State& state) {
  DungeonScene scene;
  if (!scene.ready()) return state.SkipWithError("the dungeon did not start");
  for (auto _ : state) scene.engine().Step();
}

// A frame drawn after each step (the step itself off the clock).
void BM_DungeonDrawAfterStep(benchmark::State& state) {
  DungeonScene scene;
  if (!scene.ready()) return state.SkipWithError("the dungeon did not start");
  for (auto _ : state) {
    state.PauseTiming();
    scene.engine().Step();
    state.ResumeTiming();
    scene.engine().renderer().DrawOffscreen();
  }
  Report(state, scene.engine());
}

// The same frame drawn again and again: nothing on the board changes in between.
void BM_DungeonDrawNothingChanged(benchmark::State& state) {
  DungeonScene scene;
  if (!scene.ready()) return state.SkipWithError("the dungeon did not start");
  scene.engine().renderer().DrawOffscreen();
  for (auto _ : state) scene.engine().renderer().DrawOffscreen();
  Report(state, scene.engine());
}

BENCHMARK(BM_DungeonStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DungeonDrawAfterStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DungeonDrawNothingChanged)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
