// The frame around a save: a live dungeon (stage 5, started and past its cover) stepped frame
// by frame, with the save record written every kSavePeriod frames. Cycles take turns between
// the game's save (queued to the store's worker) and the synchronous write it replaced (the
// reference), each with the store idle before the saving frame. Reported, per frame: plain
// frames, frames with a queued save, frames with a synchronous write, and their ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/SaveManager.h"
#include "content/GameScenes.h"
#include "content/GameSession.h"
#include "engine/Engine.h"
#include "platform/SaveStore.h"
#include "platform/Services.h"

namespace {

using Clock = std::chrono::steady_clock;
using quillavo::SaveManager;

constexpr int kSavePeriod = 30;  // twice a second of game time
constexpr int kStage = 5;

// A save database on the same disk as the working folder (a temporary folder may be memory),
// removed afterwards.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::current_path() / "bench-save-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The write every save made before the store had its queue.
void SynchronousSave(SaveManager& save, platform::SaveStore& store) {
  store.Store(SaveManager::kRecordKey,
              save.Record().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void BM_DungeonFrameAroundASave(benchmark::State& state) {
  BenchFolder folder;
  quillavo::SessionOptions options;
  options.savePath = folder.File("save.db");
  quillavo::GameSession session(options);
  if (!session.Start() || !session.Enter(quillavo::kDungeonScene, kStage, kStage)) {
    state.SkipWithError("the dungeon did not start");
    return;
  }
  engine::Engine& engine = session.engine();
  platform::SaveStore& store = session.services().saveStore();
  SaveManager* save = SaveManager::instance.get();
  if (!save || !store.isOpen()) {
    state.SkipWithError("no save service");
    return;
  }
  for (int i = 0; i < 10; ++i) engine.Step();
  engine.operations().Call("GameManager.GameStart");
  for (int i = 0; i < 120; ++i) engine.Step();  // the cover fades out
  store.Flush();

  double plain = 0, queued = 0, synchronous = 0;
  long long plainFrames = 0, queuedFrames = 0, synchronousFrames = 0;
  long long frame = 0;
  for (auto _ : state) {
    const long long inCycle = frame % kSavePeriod;
    const bool saving = inCycle == 0;
    const bool reference = (frame / kSavePeriod) % 2 == 1;
    ++frame;
    if (saving) {
      // Both kinds start from an idle store, as a save every half second would find it.
      state.PauseTiming();
      store.Flush();
      state.ResumeTiming();
    }
    const Clock::time_point begin = Clock::now();
    if (saving && reference)
      SynchronousSave(*save, store);
    else if (saving)
      save->Save();
    engine.Step();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
    if (!saving) {
      plain += us;
      ++plainFrames;
    } else if (reference) {
      synchronous += us;
      ++synchronousFrames;
    } else {
      queued += us;
      ++queuedFrames;
    }
  }
  store.Flush();
  auto mean = [](double sum, long long n) { return n ? sum / static_cast<double>(n) : 0.0; };
  const double plainUs = mean(plain, plainFrames);
  const double queuedUs = mean(queued, queuedFrames);
  const double synchronousUs = mean(synchronous, synchronousFrames);
  state.counters["plain_us"] = plainUs;
  state.counters["queued_save_us"] = queuedUs;
  state.counters["sync_save_us"] = synchronousUs;
  state.counters["queued_over_plain"] = plainUs > 0 ? queuedUs / plainUs : 0;
  state.counters["sync_over_plain"] = plainUs > 0 ? synchronousUs / plainUs : 0;
  state.counters["sync_over_queued"] = queuedUs > 0 ? synchronousUs / queuedUs : 0;
  state.counters["save_frames"] = static_cast<double>(queuedFrames + synchronousFrames);
  state.counters["failed_writes"] = store.failedWrites();
}

BENCHMARK(BM_DungeonFrameAroundASave)->Unit(benchmark::kMicrosecond)->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
