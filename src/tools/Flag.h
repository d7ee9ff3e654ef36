// Flag: the mine-flag and cat-flag icons of the status display. A press tells what the flag
// does; a drag carries it over the board; letting go over a suitable cell plants the flag
// there. Cat flags come from the hero's stock; mine flags are free.
#pragma once

#include <string>

#include "engine/Math.h"
#include "run/GameManager.h"
#include "tools/ToolIcon.h"

namespace quillavo {

class Flag : public ToolIcon {
 public:
  // The run language the press message follows.
  using Language = GameManager::Language;

  // ---- fields, after ToolIcon's tempobj and empty ----
  bool realFlag = true;  // true: the mine flag; false: the cat flag
  engine::Vector2 vec;   // the icon's home (anchored position)

  // The press message for a flag kind in a run language; empty when there is none.
  static std::string PressMessage(bool realFlag, int language);

  void Start() override;
  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
  void OnEndDrag(const engine::PointerEventData& data) override;

 protected:
  engine::Vector2 Home() const override { return vec; }

 private:
  // A cat flag with nothing in stock neither moves nor drops.
  bool OutOfStock() const;
};

}  // namespace quillavo
