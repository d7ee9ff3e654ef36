// Sequences: C++20 coroutines that advance over frames. A body awaits NextFrame{}, Seconds{s},
// RealSeconds{s}, EndOfFrame{}, Until{pred} or another Sequence (which runs to its end first).
// A Sequence is owned by the component that started it and dies with it.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct SequenceWait {
  enum class Kind { None, NextFrame, GameTime, RealTime, EndOfFrame, Until, Child };
  Kind kind = Kind::None;
  double until = 0;  // for GameTime / RealTime: the clock value to reach
  long long frame = 0;  // for NextFrame: the frame the wait began in
  std::function<bool()> predicate;
};

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    SequenceWait wait;
    Handle child;  // a nested sequence this one awaits; owned here
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    ~promise_type() {
      if (child) child.destroy();
    }
  };

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence runs it as a child: the parent resumes once the child has finished.
  bool await_ready() const noexcept { return false; }
  void await_suspend(Handle parent) noexcept {
    parent.promise().wait = SequenceWait{SequenceWait::Kind::Child, 0, 0, {}};
    parent.promise().child = Release();
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The clocks a wait reads; provided by the engine.
double SequenceGameTime();
double SequenceRealTime();
long long SequenceFrame();

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = SequenceWait{SequenceWait::Kind::NextFrame, 0, SequenceFrame(), {}};
  }
  void await_resume() const noexcept {}
};

struct Seconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait =
        SequenceWait{SequenceWait::Kind::GameTime, SequenceGameTime() + seconds, SequenceFrame(), {}};
  }
  void await_resume() const noexcept {}
};

struct RealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait =
        SequenceWait{SequenceWait::Kind::RealTime, SequenceRealTime() + seconds, SequenceFrame(), {}};
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = SequenceWait{SequenceWait::Kind::EndOfFrame, 0, SequenceFrame(), {}};
  }
  void await_resume() const noexcept {}
};

struct Until {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Sequence::Handle h) noexcept {
    h.promise().wait =
        SequenceWait{SequenceWait::Kind::Until, 0, SequenceFrame(), std::move(predicate)};
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
