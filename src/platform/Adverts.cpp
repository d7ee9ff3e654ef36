// Adverts: the built-in rewarded clip's clock and its events.
#include "platform/Adverts.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Adverts::Load() {
  if (mode_ == AdvertMode::Off || loading_ || ready_ || showing_) return;
  loading_ = true;
  loadLeft_ = kLoadSeconds;
}

bool Adverts::IsReady() const {
  return mode_ != AdvertMode::Off && ready_;
}

bool Adverts::Show() {
  if (!IsReady() || showing_) return false;
  ready_ = false;
  showing_ = true;
  clipLeft_ = kClipSeconds;
  return true;
}

int Adverts::secondsLeft() const {
  // Taking off 1e-9 keeps rounding residue from lifting the count: 3.0000000001 gives 3, while 2.4
  // also gives 3 and 5.0 gives 5.
  return showing_ ? static_cast<int>(std::ceil(clipLeft_ - 1e-9)) : 0;
}

void Adverts::Close() {
  if (!showing_) return;
  showing_ = false;
  clipLeft_ = 0;
  Deliver(false);
}

void Adverts::Tick(double seconds) {
  if (seconds < 0) seconds = 0;
  if (loading_) {
    loadLeft_ -= seconds;
    // Subtracting frame times can leave a tiny remainder, so a rest of up to 1e-9 counts as run
    // out.
    if (loadLeft_ <= 1e-9) {
      loading_ = false;
      ready_ = true;
    }
  }
  if (showing_) {
    clipLeft_ -= seconds;
    if (clipLeft_ <= 1e-9) {
      // The state is settled before the handlers run, so one that calls Load() from here is not
      // turned away as still showing.
      showing_ = false;
      clipLeft_ = 0;
      Deliver(true);
    }
  }
}

Adverts::SubscriptionId Adverts::SubscribeCompleted(Handler handler) {
  // Both kinds of subscription draw their ids from one counter, so Unsubscribe() needs no kind.
  subscriptions_.push_back({nextId_, true, std::move(handler)});
  return nextId_++;
}

Adverts::SubscriptionId Adverts::SubscribeSkipped(Handler handler) {
  subscriptions_.push_back({nextId_, false, std::move(handler)});
  return nextId_++;
}

void Adverts::Unsubscribe(SubscriptionId id) {
  std::erase_if(subscriptions_, [id](const Subscription& s) { return s.id == id; });
}

void Adverts::Deliver(bool completed) {
  // A handler may subscribe or unsubscribe: call a copy of the list.
  std::vector<Subscription> now = subscriptions_;
  // A handler removed during this loop is still called this time; one added waits for the next
  // event.
  for (const Subscription& s : now)
    if (s.completed == completed && s.handler) s.handler("builtin", "rewardedVideo");
}

}  // namespace platform
