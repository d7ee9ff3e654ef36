// Frame cost with and without drawing: an empty scene, and 5,000 sprites of which about half
// lie outside the camera's view, stepped headless and drawn with the software renderer.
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

}  // namespace

BENCHMARK_MAIN();
