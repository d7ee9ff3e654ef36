// Adverts: the platform's rewarded-advert service. No advertising network is reachable from a
// desktop, so the service plays a built-in rewarded clip: a load makes it ready a few seconds
// later, Show() plays it as a full-screen overlay for a few seconds with a countdown and a close
// control, and it ends as completed when the countdown runs out, or as skipped when it is closed
// early. The game draws the overlay from this state. With the "off" mode no advert is ever ready.
//
// Everything runs on the main thread: Tick() moves the clock on once a frame and delivers the
// events to the subscribers there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class AdvertMode { Builtin, Off };

class Adverts {
 public:
  // The event handlers get the advert network and the placement.
  using Handler = std::function<void(const std::string& network, const std::string& placement)>;
  using SubscriptionId = std::uint64_t;

  static constexpr double kLoadSeconds = 2.0;  // from a load to ready
  static constexpr double kClipSeconds = 5.0;  // the clip's length

  explicit Adverts(AdvertMode mode = AdvertMode::Builtin) : mode_(mode) {}

  AdvertMode mode() const { return mode_; }
  void Initialise() { initialised_ = true; }
  bool initialised() const { return initialised_; }

  // Asks for a rewarded advert to be loaded; nothing when one is loading, ready or showing.
  void Load();
  bool IsReady() const;
  // Plays the ready advert; false (and nothing happens) when none is ready.
  bool Show();
  bool showing() const { return showing_; }
  // The seconds of the clip still to play, rounded up; 0 when none is showing.
  int secondsLeft() const;
  // The overlay's close control: a clip still playing is skipped.
  void Close();

  // Moves the service's clock on by `seconds` (unscaled) and delivers the events that fall due.
  void Tick(double seconds);

  SubscriptionId SubscribeCompleted(Handler handler);
  SubscriptionId SubscribeSkipped(Handler handler);
  void Unsubscribe(SubscriptionId id);

 private:
  struct Subscription {
    SubscriptionId id;
    bool completed;
    Handler handler;
  };
  void Deliver(bool completed);

  AdvertMode mode_;
  bool initialised_ = false;
  bool loading_ = false;
  double loadLeft_ = 0;
  bool ready_ = false;
  bool showing_ = false;
  double clipLeft_ = 0;
  SubscriptionId nextId_ = 1;
  std::vector<Subscription> subscriptions_;
};

}  // namespace platform
