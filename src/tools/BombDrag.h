// BombDrag: the bomb icon of the status display. Dragged onto a crate it breaks the crate at
// once; onto a floor cell it leaves a timed bomb. Every drop spends one of the hero's bombs.
#pragma once

#include <string>

#include "engine/Math.h"
#include "tools/ToolIcon.h"

namespace quillavo {

class BombDrag : public ToolIcon {
 public:
  // The press message in a run language.
  static std::string PressMessage(int language);

  // ---- fields, after ToolIcon's tempobj and empty ----
  engine::Vector3 vec;  // the icon's home (anchored position, z 0)

  void Start() override;
  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
  void OnEndDrag(const engine::PointerEventData& data) override;

 protected:
  engine::Vector2 Home() const override { return {vec.x, vec.y}; }

 private:
  bool OutOfStock() const;
};

}  // namespace quillavo
