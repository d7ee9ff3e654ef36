// Canvas: the screen-space root of a UI tree, sized to the 1280 x 800 reference (the window
// letterboxes it). Every UI object is a descendant of a Canvas object; the canvas's own
// RectTransform, if any, is ignored. A Canvas inside another canvas's tree is laid out and
// drawn as part of the outer one.
#pragma once

#include "engine/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  // Higher draws on top and is hit first; equal orders go by creation.
  int sortingOrder = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
