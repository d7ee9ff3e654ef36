// Turns the events gathered between frames into this frame's pointer state.
#include "engine/Input.h"

namespace engine {

// Queues pointer events as they arrive and folds them into one frame's state when Sample runs,
// after showing them to the observer.
void Input::PushPointer(PointerAction action, Vector2 position) {
  pending_.push_back({action, position});
}

void Input::Sample(long long frame) {
  down_ = up_ = false;
  masked_ = false;
  if (observer_ && (!pending_.empty() || pendingBack_))
    observer_->Sampled(frame, pending_, pendingBack_);
  for (const PointerEvent& e : pending_) {
    position_ = e.position;
    switch (e.action) {
      case PointerAction::Down:
        // Only a change from up to down counts as a press. A Down and Up in one batch set both
        // flags and leave held_ false.
        if (!held_) down_ = true;
        held_ = true;
        break;
      case PointerAction::Up:
        if (held_) up_ = true;
        held_ = false;
        break;
      case PointerAction::Move:
        break;
    }
  }
  pending_.clear();
  back_ = pendingBack_;
  pendingBack_ = false;
}

}  // namespace engine
