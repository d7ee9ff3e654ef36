// The samples of a clip, ready at once or made later: by a worker thread in the background,
// or by the first caller that cannot go on without them. They are made exactly once; every
// other caller waits for that making or, if it must not wait, hears that they are not there yet.
// A worker that is told to stop gives its making up, and the samples wait for the next caller.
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
  using Stop = std::atomic<bool>;
  // Makes the samples; may return early when `stop` (when given) is raised on the way.
  using Maker = std::function<std::vector<std::int16_t>(const Stop* stop)>;

  explicit ClipSamples(std::vector<std::int16_t> ready);
  explicit ClipSamples(Maker maker);
  ClipSamples(const ClipSamples&) = delete;
  ClipSamples& operator=(const ClipSamples&) = delete;

  // The samples: made on this thread if nobody has begun them, else awaited.
  const std::vector<std::int16_t>& Get();
  // Makes the samples on this thread unless they are made or being made elsewhere; gives up,
  // leaving them to be made later, when `stop` is raised meanwhile.
  void MakeUnlessBegun(const Stop* stop = nullptr);
  // The samples when they are made; otherwise nullptr at once, and they are wanted sooner.
  const std::vector<std::int16_t>* TryGet();
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // Asked for by a caller that could not wait: a worker makes these before the others.
  bool wanted() const { return wanted_.load(std::memory_order_relaxed); }

 private:
  enum class State { Waiting, Making, Ready };
  // Makes the samples with `lock` held on entry and on return, released meanwhile.
  void MakeHere(std::unique_lock<std::mutex>& lock, const Stop* stop);

  std::mutex mutex_;
  std::condition_variable made_;
  State state_;
  Maker maker_;
  std::vector<std::int16_t> samples_;
  std::atomic<bool> ready_;
  std::atomic<bool> wanted_{false};
};

}  // namespace engine
