// The board's costs on the largest board (65 x 65, the stage 15 board): the hero's path search
// beside a plain breadth-first flood fill of the same walkable cells and beside the plain list
// search, on a generated dungeon and on a fully opened field, with a walkable target that no
// route reaches (every reachable cell is searched) and with a far reachable one; the road
// walks; and generating a whole level on the pooled grid. Prints the search / flood fill ratios
// (of the two benchmarks, and of the two taken in turns) and the list / search ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/MapManager.h"
#include "board/PathFinder.h"
#include "board/RoadWalker.h"
#include "board/Tile.h"
#include "board/TileGrid.h"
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

// The reference: a plain breadth-first flood fill over the cells the hero may walk, from the
// start through the same eight neighbours, reading the same walking map as the search. Its
// scratch is kept from run to run, as the search keeps its own.
class FloodFill {
 public:
  // The number of cells reached from (sx, sy), the start included.
  int Fill(const quillavo::TileGrid& grid, int sx, int sy) {
    const std::size_t cells = static_cast<std::size_t>(grid.size());
    if (seen_.size() != cells) {
      seen_.assign(cells, 0);
      stamp_ = 0;
      queue_.reserve(cells);
    }
    ++stamp_;
    queue_.clear();
    const int w = grid.width;
    const int first = sx + sy * w;
    seen_[static_cast<std::size_t>(first)] = stamp_;
    queue_.push_back(first);
    for (std::size_t head = 0; head < queue_.size(); ++head) {
      const int c = queue_[head];
      const int x = c % w, y = c / w;
      for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
          if (i == 0 && j == 0) continue;
          const int nx = x + i, ny = y + j;
          if (!grid.Contains(nx, ny)) continue;
          const std::size_t n = static_cast<std::size_t>(nx + ny * w);
          if (seen_[n] == stamp_ || (grid.walk[n] & Tile::kHeroWalks) == 0) continue;
          seen_[n] = stamp_;
          queue_.push_back(static_cast<int>(n));
        }
    }
    return static_cast<int>(queue_.size());
  }
  bool Reached(const quillavo::TileGrid& grid, const Tile& cell) const {
    return seen_[static_cast<std::size_t>(cell.x + cell.y * grid.width)] == stamp_;
  }

 private:
  std::vector<std::uint32_t> seen_;
  std::uint32_t stamp_ = 0;
  std::vector<int> queue_;
};

// Makes `cell` walking floor for the hero.
void MakeFloor(Tile& cell) {
  cell.SetTag(Tile::kFloorTag);
  cell.isOpened = true;
  cell.isMine = false;
  cell.isFlagged = cell.isEnemy = false;
}

// The first crate whose eight neighbours the hero cannot walk, turned into floor: a walkable
// target that no route reaches, so the search must take every cell it can reach.
Tile* IsolatedFloor(MapManager& map) {
  const quillavo::TileGrid grid = map.Grid();
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      Tile* cell = map.GetTile(x, y);
      if (!cell->IsBox()) continue;
      bool enclosed = true;
      for (int i = -1; i <= 1 && enclosed; ++i)
        for (int j = -1; j <= 1 && enclosed; ++j) {
          if (i == 0 && j == 0) continue;
          const Tile* n = grid.At(x + i, y + j);
          enclosed = !n || !PathFinder::Walkable(n, PathFinder::Walker::Hero) || n->IsBox();
        }
      if (!enclosed) continue;
      MakeFloor(*cell);
      return cell;
    }
  return nullptr;
}

Search Prepare(Scenario scenario) {
  Board& b = TheBoard();
  MapManager& map = *b.map;
  engine::Engine::Get().rules().Seed(77);
  map.NewMap();
  if (scenario == Scenario::FieldUnreachable || scenario == Scenario::FieldFar) {
    b.OpenField();
    Tile* corner = map.GetTile(0, 0);
    // The corner stays open floor, its three neighbours covered: never entered, so every
    // other cell is searched.
    if (scenario == Scenario::FieldUnreachable)
      for (const auto& [x, y] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
        map.GetTile(x, y)->isOpened = false;
    return {map.GetTile(kSide - 1, kSide - 1), corner};
  }
  b.OpenRooms();
  Tile* start = map.rooms[1].get();
  if (scenario == Scenario::DungeonUnreachable) return {start, IsolatedFloor(map)};
  // The opened dungeon cell farthest from the start.
  Tile* far = start;
  for (const auto& t : map.rooms)
    if (!t->IsBox() && PathFinder::GetDistance(*start, *t) > PathFinder::GetDistance(*start, *far))
      far = t.get();
  return {start, far};
}

// Checks the scenario's promise: the target is walkable floor, and unreached exactly when the
// scenario says so.
bool Check(const Search& s, Scenario scenario, benchmark::State& state) {
  const quillavo::TileGrid grid = TheBoard().map->Grid();
  FloodFill fill;
  fill.Fill(grid, s.start->x, s.start->y);
  const bool unreachable =
      scenario == Scenario::DungeonUnreachable || scenario == Scenario::FieldUnreachable;
  if (!s.target || !PathFinder::Walkable(s.target, PathFinder::Walker::Hero) ||
      s.target->IsBox() || fill.Reached(grid, *s.target) == unreachable) {
    state.SkipWithError("the scenario's target is not what it should be");
    return false;
  }
  return true;
}

void BM_FloodFill(benchmark::State& state) {
  const Scenario scenario = static_cast<Scenario>(state.range(0));
  const Search s = Prepare(scenario);
  if (!Check(s, scenario, state)) return;
  const quillavo::TileGrid grid = TheBoard().map->Grid();
  FloodFill fill;
  int reached = 0;
  for (auto _ : state) {
    reached = fill.Fill(grid, s.start->x, s.start->y);
    benchmark::DoNotOptimize(reached);
  }
  state.counters["reached"] = reached;
}

void BM_PathHeap(benchmark::State& state) {
  const Scenario scenario = static_cast<Scenario>(state.range(0));
  const Search s = Prepare(scenario);
  if (!Check(s, scenario, state)) return;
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
  const Scenario scenario = static_cast<Scenario>(state.range(0));
  const Search s = Prepare(scenario);
  if (!Check(s, scenario, state)) return;
  MapManager& map = *TheBoard().map;
  std::vector<engine::Ref<Tile>> path;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PathFinder::FindPathLinear(map.Grid(), s.start, s.target, PathFinder::HeroRules(), path));
  }
}

// The search and the flood fill taken in turns, one of each an iteration, each timed on its
// own: both meet the same machine at the same moments, so their ratio ("over_fill", the summed
// search times over the summed fill times) holds steadier on a shared machine than the ratio of
// two benchmarks run one after the other.
void BM_SearchBesideFloodFill(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Scenario scenario = static_cast<Scenario>(state.range(0));
  const Search s = Prepare(scenario);
  if (!Check(s, scenario, state)) return;
  MapManager& map = *TheBoard().map;
  const quillavo::TileGrid grid = map.Grid();
  PathFinder finder;
  FloodFill fill;
  std::vector<engine::Ref<Tile>> path;
  Clock::duration searching{}, filling{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(
        finder.FindPath(map.Grid(), s.start, s.target, PathFinder::HeroRules(), path));
    const Clock::time_point searched = Clock::now();
    benchmark::DoNotOptimize(fill.Fill(grid, s.start->x, s.start->y));
    const Clock::time_point filled = Clock::now();
    searching += searched - start;
    filling += filled - searched;
    state.SetIterationTime(std::chrono::duration<double>(filled - start).count());
  }
  state.counters["over_fill"] =
      filling.count() > 0 ? static_cast<double>(searching.count()) / filling.count() : 0.0;
}

void Scenarios(benchmark::internal::Benchmark* b) {
  b->ArgName("scenario");
  for (int s = 0; s < 4; ++s) b->Arg(s);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_FloodFill)->Apply(Scenarios);
BENCHMARK(BM_PathHeap)->Apply(Scenarios);
BENCHMARK(BM_PathList)->Apply(Scenarios);
BENCHMARK(BM_SearchBesideFloodFill)->Apply(Scenarios)->UseManualTime();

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

// Records each benchmark's CPU time per iteration (the median when repeated) so that the
// ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perIteration;
  std::map<std::string, double> overFill;  // the search / fill ratio of the runs in turns
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations <= 0) continue;
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!single && !median) continue;
      const std::string name = single ? run.benchmark_name() : run.run_name.str();
      perIteration[name] = run.GetAdjustedCPUTime();
      if (auto ratio = run.counters.find("over_fill"); ratio != run.counters.end())
        overFill[name] = ratio->second;
    }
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
    auto fill = reporter.perIteration.find("BM_FloodFill" + arg);
    const auto end = reporter.perIteration.end();
    if (heap != end && fill != end)
      std::printf("path search, %s: search / flood fill = %.2fx\n", names[s],
                  heap->second / fill->second);
    if (heap != end && list != end)
      std::printf("path search, %s: list / search = %.1fx\n", names[s],
                  list->second / heap->second);
    auto turns = reporter.overFill.find("BM_SearchBesideFloodFill" + arg + "/manual_time");
    if (turns != reporter.overFill.end())
      std::printf("path search, %s: search / flood fill, taken in turns = %.2fx\n", names[s],
                  turns->second);
  }
  benchmark::Shutdown();
  return 0;
}
