// The primary pointer (touch or mouse, never both for one tap) and the device back key, as
// sampled at the start of each frame. Positions are screen pixels of the 1280 x 800 reference,
// origin at the top left, y growing downwards.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

constexpr float kReferenceWidth = 1280;
constexpr float kReferenceHeight = 800;

enum class PointerAction { Down, Move, Up };

class Input {
 public:
  // Raw events from a backend or the headless driver, applied at the next frame's sampling.
  void PushPointer(PointerAction action, Vector2 position);
  void PushBack() { pendingBack_ = true; }

  // Called by the engine at the start of a frame.
  void Sample();

  bool pointerDown() const { return down_ && !masked_; }  // went down this frame
  bool pointerHeld() const { return held_ && !masked_; }  // is down now
  bool pointerUp() const { return up_ && !masked_; }      // went up this frame
  Vector2 pointerPosition() const { return position_; }
  bool backPressed() const { return back_ && !masked_; }  // the back key this frame

  // Hides this frame's pointer and back key from everything that reads them later in the
  // frame (the UI system does so while a modal element is shown, after it has taken them).
  void Mask() { masked_ = true; }

 private:
  struct Event {
    PointerAction action;
    Vector2 position;
  };
  std::vector<Event> pending_;
  bool pendingBack_ = false;
  bool down_ = false, held_ = false, up_ = false, back_ = false, masked_ = false;
  Vector2 position_{};
};

}  // namespace engine
