// The primary pointer (touch or mouse, never both for one tap) and the device back key, as
// sampled at the start of each frame. Positions are screen pixels of the 1280 x 800 reference,
// origin at the top left, y growing downwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

constexpr float kReferenceWidth = 1280;
constexpr float kReferenceHeight = 800;

enum class PointerAction { Down, Move, Up };

struct PointerEvent {
  PointerAction action;
  Vector2 position;
};

// What the keyboard gives a focused text field: typed text, a composition in progress (with its
// cursor), the backspace key and the return key.
enum class TextAction { Type, Compose, Backspace, Return };
struct TextEvent {
  TextAction action = TextAction::Type;
  std::string text;  // Type and Compose
  int cursor = 0;    // Compose
};

// Told what the game takes, as it takes it: every frame's sampled pointer events and back key,
// and each text event as it reaches the UI. A run is recorded through it.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  // `frame` is the frame that samples them; called only when there is something to tell.
  virtual void Sampled(long long frame, const std::vector<PointerEvent>& pointer, bool back) = 0;
  virtual void Typed(const TextEvent& event) = 0;
  // The application was sent to the background (true) or brought back (false).
  virtual void Paused(bool paused) = 0;
};

class Input {
 public:
  // Raw events from a backend or the headless driver, applied at the next frame's sampling.
  void PushPointer(PointerAction action, Vector2 position);
  void PushBack() { pendingBack_ = true; }

  // Called by the engine at the start of frame `frame`.
  void Sample(long long frame = 0);

  // Tells the observer of a text event on its way to the UI (the UI takes it at once).
  void NoteText(const TextEvent& event) {
    if (observer_) observer_->Typed(event);
  }
  void NotePause(bool paused) {
    if (observer_) observer_->Paused(paused);
  }
  // The observer told of what is taken from now on; null for none. Not owned.
  void SetObserver(InputObserver* observer) { observer_ = observer; }

  bool pointerDown() const { return down_ && !masked_; }  // went down this frame
  bool pointerHeld() const { return held_ && !masked_; }  // is down now
  bool pointerUp() const { return up_ && !masked_; }      // went up this frame
  Vector2 pointerPosition() const { return position_; }
  bool backPressed() const { return back_ && !masked_; }  // the back key this frame

  // Hides this frame's pointer and back key from everything that reads them later in the
  // frame (the UI system does so while a modal element is shown, after it has taken them).
  void Mask() { masked_ = true; }

 private:
  std::vector<PointerEvent> pending_;
  InputObserver* observer_ = nullptr;
  bool pendingBack_ = false;
  bool down_ = false, held_ = false, up_ = false, back_ = false, masked_ = false;
  Vector2 position_{};
};

}  // namespace engine
