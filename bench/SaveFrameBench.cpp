// The frame around a save: a live dungeon (stage 5, started and past its cover) stepped frame
// by frame, with the save record written every kSavePeriod frames. Cycles take turns between
// the game's save (queued to the store's worker) and the synchronous write it replaced (the
// reference), each with the store idle before the saving frame. Reported: the median step
// time of plain frames, of frames with a queued save and of frames with a synchronous write,
// their ratios to control frames (below), and the 95th percentile of both kinds of saving
// frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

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

// Frame times are read by rank, so that a frame the system took the processor from does not
// stand for the rest.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  const auto at = v.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), at, v.end());
  return *at;
}
double Median(const std::vector<double>& v) {
  return Percentile(v, 0.5);
}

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

  // Microseconds per frame. Control frames, half way through each cycle, follow the same
  // pause of the clock as saving frames do, without a save, so the pause's own cost (a thread
  // that slept, cold caches) is not counted against the save.
  std::vector<double> plain, control, queued, synchronous;
  std::vector<double> queuedCall, synchronousCall;  // the save's own call, before the step
  long long frame = 0;
  for (auto _ : state) {
    const bool saving = frame % kSavePeriod == 0;
    const bool controlling = frame % kSavePeriod == kSavePeriod / 2;
    const bool reference = (frame / kSavePeriod) % 2 == 1;
    ++frame;
    if (saving || controlling) {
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
    const Clock::time_point saved = Clock::now();
    engine.Step();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
    if (saving)
      (reference ? synchronousCall : queuedCall)
          .push_back(std::chrono::duration<double, std::micro>(saved - begin).count());
    (controlling ? control : !saving ? plain : reference ? synchronous : queued).push_back(us);
  }
  store.Flush();
  const double plainUs = Median(plain), controlUs = Median(control), queuedUs = Median(queued),
               synchronousUs = Median(synchronous);
  state.counters["plain_us"] = plainUs;
  state.counters["control_us"] = controlUs;
  state.counters["queued_save_us"] = queuedUs;
  state.counters["sync_save_us"] = synchronousUs;
  state.counters["queued_over_control"] = controlUs > 0 ? queuedUs / controlUs : 0;
  state.counters["sync_over_control"] = controlUs > 0 ? synchronousUs / controlUs : 0;
  state.counters["sync_over_queued"] = queuedUs > 0 ? synchronousUs / queuedUs : 0;
  state.counters["queued_call_us"] = Median(queuedCall);
  state.counters["sync_call_us"] = Median(synchronousCall);
  state.counters["queued_p95_us"] = Percentile(queued, 0.95);
  state.counters["sync_p95_us"] = Percentile(synchronous, 0.95);
  state.counters["save_frames"] = static_cast<double>(queued.size() + synchronous.size());
  state.counters["failed_writes"] = store.failedWrites();
}

BENCHMARK(BM_DungeonFrameAroundASave)->Unit(benchmark::kMicrosecond)->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
