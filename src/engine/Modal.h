// Modal: marks a UI element that, while it is shown, owns the player's input. Its own buttons
// still take presses, but nothing outside the UI sees the pointer or the back key that frame:
// the back key goes to the newest modal shown (onBack), so a dialog closes instead of the
// game under it reacting.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace engine {

class Modal : public Component {
 public:
  // The back key while this is the newest modal shown.
  std::function<void()> onBack;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
