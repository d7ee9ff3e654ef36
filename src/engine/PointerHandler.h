// PointerHandler: the pointer events a component on a UI object can receive, and the data that
// comes with them. Any Component may also inherit PointerHandler; the UI system delivers the
// events to every handler on the first object, from the hit raycast target up through its
// parents, that carries one.
#pragma once

#include "engine/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  Vector2 position;       // reference pixels, origin top left, y down
  Vector2 delta;          // movement since the previous pointer event of this press
  Vector2 pressPosition;  // where the pointer went down
  bool dragging = false;
  // A handler may clear this in OnInitializePotentialDrag to get drag events at the first
  // movement instead of after the drag threshold (a slider does).
  bool useDragThreshold = true;
  GameObject* pointerPress = nullptr;  // the object that received the down (valid during the call)
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  // Called at the press, before OnPointerDown.
  virtual void OnInitializePotentialDrag(PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  // Released over the same object that received the down.
  virtual void OnPointerClick(const PointerEventData&) {}
  // Drag events go to the object that received the down, wherever the pointer is.
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
