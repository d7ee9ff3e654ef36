// The board's costs on the largest board (65 x 65): the hero's path search, heap against the
// plain list search, on a generated dungeon and on a fully opened field, with a target that
// cannot be reached (every reachable cell is searched) and with a far reachable one; the road
// walks; and generating a whole level on the pooled grid. Prints the list/heap ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/MapManager.h"
#include "board/PathFinder.h"
#include "board/RoadWalker.h"
#include "board/Tile.h"
#include "content/DungeonBoard.h"
#include "content/DungeonRefs.h"
#include "engine/Camera.h"
#include "engine/Engine.h"

namespace {

using quillavo::MapManager;
using quillavo::PathFinder;
using quillavo::Tile;

constexpr int kSide = 65;

// One engine with the board as the scene builds it, 65 x 65 cells, generated once.
struct Board {
  std::unique_ptr<engine::Engine> engine;
  MapManager* map = nullptr;

  Board() {
    engine = std::make_unique<engine::Engine>(engine::EngineConfig{true, "", 2024});
    engine::Scene& scene = engine->activeScene();
    engine->BeginBatch();
    engine::GameObject& cam = scene.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<engine::Camera>();
    quillavo::DungeonRefs refs;
    quillavo::BuildDungeonBoard(scene, refs);
    map = refs.board->GetComponent<MapManager>();
    map->width = kSide;
    map->height = kSide;
    engine->EndBatch();
    engine->Step();  // the board builds its grid and first layout
  }
  // Every cell of the dungeon opened.
  void OpenRooms() {
    for (const auto& t : map->rooms) t->isOpened = true;
  }
  // Every cell of the board opened floor.
  void OpenField() {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        Tile* t = map->GetTile(x, y);
        t->SetTag("Tile");
        t->isOpened = true;
        t->isMine = t->isFlagged = t->isEnemy = false;
      }
  }
};

Board& TheBoard() {
  static Board board;
  return board;
}

enum class Scenario { DungeonUnreachable, DungeonFar, FieldUnreachable, FieldFar };

struct Search {
  Tile* start;
  Tile* target;
};

Search Prepare(Scenario scenario) {
  Board& b = TheBoard();
  MapManager& map = *b.map;
  engine::Engine::Get().random().Seed(77);
  map.NewMap();
  if (scenario == Scenario::FieldUnreachable || scenario == Scenario::FieldFar) {
    b.OpenField();
    Tile* corner = map.GetTile(0, 0);
    // Covered, the corner is never entered, so every other cell is searched.
    if (scenario == Scenario::FieldUnreachable) corner->isOpened = false;
    return {map.GetTile(kSide - 1, kSide - 1), corner};
  }
  b.OpenRooms();
  Tile* start = map.rooms[1].get();
  if (scenario == Scenario::DungeonUnreachable) return {start, map.GetTile(0, 0)};
  // The opened dungeon cell farthest from the start.
  Tile* far = start;
  for (const auto& t : map.rooms)
    if (!t->IsBox() && PathFinder::GetDistance(*start, *t) > PathFinder::GetDistance(*start, *far))
      far = t.get();
  return {start, far};
}

void BM_PathHeap(benchmark::State& state) {
  const Search s = Prepare(static_cast<Scenario>(state.range(0)));
  MapManager& map = *TheBoard().map;
  PathFinder finder;
  std::vector<engine::Ref<Tile>> path;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        finder.FindPath(map.Grid(), s.start, s.target, PathFinder::HeroRules(), path));
  }
  state.counters["expanded"] = finder.expanded();
}

void BM_PathList(benchmark::State& state) {
  const Search s = Prepare(static_cast<Scenario>(state.range(0)));
  MapManager& map = *TheBoard().map;
  std::vector<engine::Ref<Tile>> path;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PathFinder::FindPathLinear(map.Grid(), s.start, s.target, PathFinder::HeroRules(), path));
  }
}

void Scenarios(benchmark::internal::Benchmark* b) {
  b->ArgName("scenario");
  for (int s = 0; s < 4; ++s) b->Arg(s);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_PathHeap)->Apply(Scenarios);
BENCHMARK(BM_PathList)->Apply(Scenarios);

void BM_RoadWalks(benchmark::State& state) {
  std::vector<std::uint8_t> room(kSide * kSide);
  engine::Random random(5);
  std::vector<int> marked;
  marked.reserve(room.size());
  for (auto _ : state) {
    std::fill(room.begin(), room.end(), 0);
    marked.clear();
    quillavo::RoadWalker walker(room, kSide, kSide, random);
    walker.marked = &marked;
    for (auto d : {quillavo::RoadWalker::Direction::Right, quillavo::RoadWalker::Direction::Left,
                   quillavo::RoadWalker::Direction::Up, quillavo::RoadWalker::Direction::Down})
      walker.Walk(d, kSide / 2, kSide / 2);
    benchmark::DoNotOptimize(marked.data());
  }
  state.counters["cells"] = static_cast<double>(marked.size());
}
BENCHMARK(BM_RoadWalks)->Unit(benchmark::kMicrosecond);

// A whole new level on the 65 x 65 grid: cells reset, roads, set-up, crates, start, counts,
// door, cross, prices.
void BM_NewMapLargest(benchmark::State& state) {
  MapManager& map = *TheBoard().map;
  for (auto _ : state) map.NewMap();
  state.counters["rooms"] = static_cast<double>(map.rooms.size());
}
BENCHMARK(BM_NewMapLargest)->Unit(benchmark::kMicrosecond);

// Records each run's time per iteration so that the list/heap ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perIteration;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.iterations > 0) perIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const char* names[] = {"dungeon, unreachable target", "dungeon, far target",
                         "open field, unreachable target", "open field, far target"};
  for (int s = 0; s < 4; ++s) {
    const std::string arg = "/scenario:" + std::to_string(s);
    auto heap = reporter.perIteration.find("BM_PathHeap" + arg);
    auto list = reporter.perIteration.find("BM_PathList" + arg);
    if (heap == reporter.perIteration.end() || list == reporter.perIteration.end()) continue;
    std::printf("path search, %s: list / heap = %.1fx\n", names[s], list->second / heap->second);
  }
  benchmark::Shutdown();
  return 0;
}
