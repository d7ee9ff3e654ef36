// SoundWorker: one background thread that makes clip samples in turn, so that synthesizing
// never holds up a frame. Samples someone is waiting for (see ClipSamples::wanted) go first,
// then the shortest. A clip that a caller has begun making itself is skipped. The thread
// starts with the first sound given and ends with the worker, giving up the sound it is
// making (which is then made by whoever needs it), so that quitting never waits for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/ClipSamples.h"

namespace engine {

class SoundWorker {
 public:
  SoundWorker() = default;
  ~SoundWorker();
  SoundWorker(const SoundWorker&) = delete;
  SoundWorker& operator=(const SoundWorker&) = delete;

  // Queues samples to be made; `sampleCount` orders them, shortest first.
  void Add(std::shared_ptr<ClipSamples> samples, std::size_t sampleCount);
  // Blocks until everything queued so far is made (for tests and tools).
  void Finish();

 private:
  struct Job {
    std::shared_ptr<ClipSamples> samples;
    std::size_t sampleCount;
  };
  void Run();
  // The next job to make, taken from the queue; the lock is held.
  Job TakeNext();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  ClipSamples::Stop stop_{false};  // stopping_, read without the lock while making
  std::thread thread_;
};

}  // namespace engine
