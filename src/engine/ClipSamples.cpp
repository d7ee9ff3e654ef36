// Clip samples made once, by whichever thread comes first.
#include "engine/ClipSamples.h"

namespace engine {

ClipSamples::ClipSamples(std::vector<std::int16_t> ready)
    : state_(State::Ready), samples_(std::move(ready)), ready_(true) {}

ClipSamples::ClipSamples(Maker maker)
    : state_(State::Waiting), maker_(std::move(maker)), ready_(false) {}

void ClipSamples::MakeHere(std::unique_lock<std::mutex>& lock) {
  state_ = State::Making;
  Maker maker = std::move(maker_);
  lock.unlock();
  std::vector<std::int16_t> made;
  try {
    made = maker();
  } catch (...) {
    made.clear();  // a sound that cannot be made stays silent rather than hang its waiters
  }
  lock.lock();
  samples_ = std::move(made);
  state_ = State::Ready;
  ready_.store(true, std::memory_order_release);
  made_.notify_all();
}

const std::vector<std::int16_t>& ClipSamples::Get() {
  if (ready()) return samples_;
  std::unique_lock lock(mutex_);
  if (state_ == State::Waiting)
    MakeHere(lock);
  else
    made_.wait(lock, [&] { return state_ == State::Ready; });
  return samples_;
}

void ClipSamples::MakeUnlessBegun() {
  if (ready()) return;
  std::unique_lock lock(mutex_);
  if (state_ == State::Waiting) MakeHere(lock);
}

const std::vector<std::int16_t>* ClipSamples::TryGet() {
  if (ready()) return &samples_;
  wanted_.store(true, std::memory_order_relaxed);
  return nullptr;
}

}  // namespace engine
