// Frame cost with and without drawing: an empty scene, and 5,000 sprites of which about half
// lie outside the camera's view, stepped headless and drawn with the software renderer. Then
// the drawing alone of those sprites in the three ways a frame can go: a cell changes its
// picture (only its square is drawn again), walkers move over the still cells (drawn over the
// kept layer), and the camera pans by a fraction of a pixel (everything is drawn anew).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"

using namespace engine;

namespace {

std::shared_ptr<const Sprite> MakeCellSprite() {
  std::vector<std::uint32_t> pixels(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      pixels[y * 16 + x] = ((x + y) % 2) ? 0x405060FFu : ((x == 0 || y == 0) ? 0 : 0x8090A0FFu);
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "cell";
  sprite->texture = Texture::Make(16, 16, std::move(pixels));
  sprite->rect = {0, 0, 16, 16};
  return sprite;
}

void AddCamera(Engine& engine) {
  GameObject& cam = engine.Create("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>().orthographicSize = 5;
}

// 100 x 50 cells 0.3 apart starting at the view's left edge: the view (16 x 10 units) holds
// about half of them.
void BuildSprites(Engine& engine, int count) {
  auto sprite = MakeCellSprite();
  const int columns = 100;
  for (int i = 0; i < count; ++i) {
    GameObject& o = engine.Create("cell");
    int cx = i % columns, cy = i / columns;
    float x = -8 + 0.3f * (cx % 53) + (cx >= 53 ? 20 : 0);  // columns 53.. lie to the right
    o.transform().SetPosition({x, -5 + 0.3f * (cy % 34), 0});
    o.AddComponent<SpriteRenderer>(sprite);
  }
}

void BM_StepEmptyScene(benchmark::State& state) {
  Engine engine;
  AddCamera(engine);
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_StepEmptyScene);

void BM_Step5000SpritesHeadless(benchmark::State& state) {
  Engine engine;
  AddCamera(engine);
  BuildSprites(engine, 5000);
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_Step5000SpritesHeadless);

void BM_StepAndDraw5000SpritesSoftware(benchmark::State& state) {
  Engine engine;
  AddCamera(engine);
  BuildSprites(engine, 5000);
  for (auto _ : state) {
    engine.Step();
    engine.renderer().DrawOffscreen();
  }
  state.counters["drawn"] = engine.renderer().lastDrawnSprites();
  state.counters["culled"] = engine.renderer().lastCulledSprites();
}
BENCHMARK(BM_StepAndDraw5000SpritesSoftware)->Unit(benchmark::kMillisecond);

// The 5,000 cells with the camera and, over them, `walkers` sprites in the "Enemy" layer.
struct DrawScene {
  Engine engine;
  std::shared_ptr<const Sprite> other = MakeCellSprite();
  std::vector<SpriteRenderer*> walkers;
  explicit DrawScene(int walkerCount) {
    AddCamera(engine);
    BuildSprites(engine, 5000);
    auto sprite = MakeCellSprite();
    for (int i = 0; i < walkerCount; ++i) {
      GameObject& o = engine.Create("walker");
      o.transform().SetPosition({-6 + 0.6f * static_cast<float>(i), 0, -1});
      auto& r = o.AddComponent<SpriteRenderer>(sprite);
      r.sortingLayerName = "Enemy";
      walkers.push_back(&r);
    }
    engine.renderer().DrawOffscreen();
  }
};

void BM_DrawACellChanging(benchmark::State& state) {
  DrawScene scene(0);
  auto* cell = scene.engine.Find("cell")->GetComponent<SpriteRenderer>();
  auto first = cell->sprite;
  for (auto _ : state) {
    cell->sprite = cell->sprite == first ? scene.other : first;
    scene.engine.renderer().DrawOffscreen();
  }
}
BENCHMARK(BM_DrawACellChanging)->Unit(benchmark::kMillisecond);

void BM_DrawWalkersMoving(benchmark::State& state) {
  DrawScene scene(20);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (SpriteRenderer* w : scene.walkers) {
      Transform& t = w->transform();
      t.SetPosition(t.position() + Vector3{frame % 2 ? 0.011f : -0.011f, 0.007f, 0});
    }
    scene.engine.renderer().DrawOffscreen();
  }
}
BENCHMARK(BM_DrawWalkersMoving)->Unit(benchmark::kMillisecond);

void BM_DrawCameraPanning(benchmark::State& state) {
  DrawScene scene(20);
  Transform& camera = Camera::main()->transform();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    camera.SetPosition({frame % 2 ? 0.0037f : 0.0f, 0, -10});
    scene.engine.renderer().DrawOffscreen();
  }
}
BENCHMARK(BM_DrawCameraPanning)->Unit(benchmark::kMillisecond);

void BM_DrawNothingChanged(benchmark::State& state) {
  DrawScene scene(20);
  for (auto _ : state) scene.engine.renderer().DrawOffscreen();
}
BENCHMARK(BM_DrawNothingChanged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
