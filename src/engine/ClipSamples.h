// The samples of a clip, ready at once or made later: by a worker thread in the background,
// or by the first caller that cannot go on without them. They are made exactly once; every
// other caller waits for that making or, if it must not wait, hears that they are not there yet.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class ClipSamples {
 public:
  using Maker = std::function<std::vector<std::int16_t>()>;

  explicit ClipSamples(std::vector<std::int16_t> ready);
  explicit ClipSamples(Maker maker);
  ClipSamples(const ClipSamples&) = delete;
  ClipSamples& operator=(const ClipSamples&) = delete;

  // The samples: made on this thread if nobody has begun them, else awaited.
  const std::vector<std::int16_t>& Get();
  // Makes the samples on this thread unless they are made or being made elsewhere.
  void MakeUnlessBegun();
  // The samples when they are made; otherwise nullptr at once, and they are wanted sooner.
  const std::vector<std::int16_t>* TryGet();
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // Asked for by a caller that could not wait: a worker makes these before the others.
  bool wanted() const { return wanted_.load(std::memory_order_relaxed); }

 private:
  enum class State { Waiting, Making, Ready };
  // Makes the samples with `lock` held on entry and on return, released meanwhile.
  void MakeHere(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable made_;
  State state_;
  Maker maker_;
  std::vector<std::int16_t> samples_;
  std::atomic<bool> ready_;
  std::atomic<bool> wanted_{false};
};

}  // namespace engine
