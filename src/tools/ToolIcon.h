// ToolIcon: what the draggable tool icons of the status display share. The icon follows the
// finger across the overlay, jumps back to its place, and finds the board object under the
// point where it was let go.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

namespace quillavo {

class ToolIcon : public engine::Component, public engine::PointerHandler {
 public:
  engine::Ref<engine::GameObject> tempobj;  // the object picked by the last drop
  engine::Ref<engine::GameObject> empty;    // returned when nothing suitable lies under a point

  // The first board object tagged "Tile" or "Box" under the screen point objPOS (z unused),
  // else `empty`.
  engine::GameObject* GetClickObj(engine::Vector3 objPOS);

  // A drag cut short by the status display being hidden must not leave the icon astray.
  void OnDisable() override;

 protected:
  // The icon's anchored position on the overlay.
  engine::Vector2 AnchoredPosition() const;
  void MoveTo(engine::Vector2 anchored);
  // Puts the icon's pivot under a screen point (reference pixels, y down).
  void FollowPointer(engine::Vector2 screenPoint);
  void ReturnHome() { MoveTo(Home()); }
  // Where the icon returns to: its place when the scene started.
  virtual engine::Vector2 Home() const = 0;
  // Called by the icons' Start once their home is taken.
  void HomeTaken() { homeTaken_ = true; }

 private:
  bool homeTaken_ = false;
};

}  // namespace quillavo
