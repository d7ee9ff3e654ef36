// What a stage costs for the size of its board: entering the dungeon at stage 1 (a 23 x 23
// board) and at stage 15 (65 x 65) up to the game started and its board built twice (the
// scene's own start, then the start control), and then one logic step of that game as it
// runs, the hero idle and kept alive. Each case reports the objects, components and colliders
// the scene keeps, and how many of the colliders have a body in the physics engine; stage 1 is
// the reference for stage 15 in the same run.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <optional>

#include "content/GameScenes.h"
#include "content/GameSession.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Operations.h"
#include "engine/Physics2D.h"
#include "hero/Player.h"

namespace {

constexpr int kStartFrames = 10;  // the scene's first frames before the start control

quillavo::SessionOptions Options() {
  quillavo::SessionOptions o;
  o.temporarySave = true;
  return o;
}

void EnterAndStart(quillavo::GameSession& session, int stage) {
  engine::Engine& e = session.engine();
  session.Enter(quillavo::kDungeonScene, stage, stage);
  for (int i = 0; i < kStartFrames; ++i) e.Step();
  e.operations().Call("GameManager.GameStart");
  e.Step();
}

void Count(benchmark::State& state, engine::Engine& e) {
  std::size_t objects = 0, components = 0;
  e.ForEachObject([&](engine::GameObject& o) {
    ++objects;
    components += o.components().size();
  });
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["components"] = static_cast<double>(components);
  state.counters["colliders"] = static_cast<double>(e.physics().colliderCount());
  state.counters["bodies"] = static_cast<double>(e.physics().bodyCount());
}

// Entering the stage and building its board; leaving it again (back home) is off the clock.
void BM_StageEnter(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  quillavo::GameSession session(Options());
  if (!session.Start()) return state.SkipWithError("the session did not start");
  for (auto _ : state) {
    state.PauseTiming();
    session.Enter(quillavo::kHomeScene, std::nullopt, std::nullopt);
    session.engine().Step();
    state.ResumeTiming();
    EnterAndStart(session, stage);
  }
  Count(state, session.engine());
}

void BM_StageStep(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  quillavo::GameSession session(Options());
  if (!session.Start()) return state.SkipWithError("the session did not start");
  EnterAndStart(session, stage);
  engine::Engine& e = session.engine();
  for (int i = 0; i < 120; ++i) e.Step();  // past the cover
  long long frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) {
      state.PauseTiming();
      if (quillavo::Player* hero = quillavo::Player::instance.get()) hero->hp = hero->maxhp;
      state.ResumeTiming();
    }
    e.Step();
  }
  Count(state, e);
}

BENCHMARK(BM_StageEnter)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StageStep)->Arg(1)->Arg(15)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
