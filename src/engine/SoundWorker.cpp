// The background thread that makes clip samples: wanted ones first, then the shortest.
#include "engine/SoundWorker.h"

#include <algorithm>

namespace engine {

// Add files jobs and starts the thread on first use, Run makes them one by one with the lock
// released, and changed_ wakes both Run and Finish. The mutex guards the queue and both flags.
// Destruction drops the queued jobs, raises stop_ for the one being made and joins.
SoundWorker::~SoundWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    stop_.store(true);
    queue_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SoundWorker::Add(std::shared_ptr<ClipSamples> samples, std::size_t sampleCount) {
  if (!samples || samples->ready()) return;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(samples), sampleCount});
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

void SoundWorker::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return (queue_.empty() && !busy_) || stopping_; });
}

SoundWorker::Job SoundWorker::TakeNext() {
  // The queue must not be empty, since the result is dereferenced.
  auto next = std::min_element(queue_.begin(), queue_.end(), [](const Job& a, const Job& b) {
    const bool aWanted = a.samples->wanted(), bWanted = b.samples->wanted();
    if (aWanted != bWanted) return aWanted;
    return a.sampleCount < b.sampleCount;
  });
  Job job = std::move(*next);
  queue_.erase(next);
  return job;
}

void SoundWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = TakeNext();
    // Set before unlocking; otherwise Finish would see an empty queue and return while the last
    // job is still being made.
    busy_ = true;
    lock.unlock();
    job.samples->MakeUnlessBegun(&stop_);  // a caller may have begun them meanwhile
    job.samples.reset();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace engine
