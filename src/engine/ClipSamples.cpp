// Clip samples made once, by whichever thread comes first.
#include "engine/ClipSamples.h"

namespace engine {

ClipSamples::ClipSamples(std::vector<std::int16_t> ready)
    : state_(State::Ready), samples_(std::move(ready)), ready_(true) {}

ClipSamples::ClipSamples(Maker maker)
    : state_(State::Waiting), maker_(std::move(maker)), ready_(false) {}

void ClipSamples::MakeHere(std::unique_lock<std::mutex>& lock, const Stop* stop) {
  state_ = State::Making;  // from now on only this thread touches maker_
  lock.unlock();
  std::vector<std::int16_t> made;
  try {
    made = maker_(stop);
  } catch (...) {
    made.clear();  // a sound that cannot be made stays silent rather than hang its waiters
  }
  lock.lock();
  if (stop && stop->load()) {
    state_ = State::Waiting;  // given up: a waiting caller makes them itself
  } else {
    samples_ = std::move(made);
    maker_ = nullptr;
    state_ = State::Ready;
    ready_.store(true, std::memory_order_release);
  }
  made_.notify_all();
}

const std::vector<std::int16_t>& ClipSamples::Get() {
  if (ready()) return samples_;
  std::unique_lock lock(mutex_);
  while (state_ != State::Ready) {
    if (state_ == State::Waiting)
      MakeHere(lock, nullptr);
    else
      made_.wait(lock, [&] { return state_ != State::Making; });
  }
  return samples_;
}

void ClipSamples::MakeUnlessBegun(const Stop* stop) {
  if (ready()) return;
  std::unique_lock lock(mutex_);
  if (state_ == State::Waiting) MakeHere(lock, stop);
}

const std::vector<std::int16_t>* ClipSamples::TryGet() {
  if (ready()) return &samples_;
  wanted_.store(true, std::memory_order_relaxed);
  return nullptr;
}

}  // namespace engine
