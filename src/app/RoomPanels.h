// RoomPanels: the panels that lie over the home room and make way while a picture of the room
// is taken. The home room's settings component holds them; the services that photograph the
// room reach them through this.
#pragma once

#include "engine/Component.h"

namespace quillavo {

class RoomPanels : public engine::Component {
 public:
  // Hides the reward, ranking and settings panels and the main overlay, so that the screen
  // shows the room alone.
  virtual void HideForPicture() = 0;
  // Shows all four again, whichever of them were shown before.
  virtual void ShowAllPanels() = 0;
};

}  // namespace quillavo
