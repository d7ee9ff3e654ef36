// Flickering: an image that blinks between transparent and opaque black.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Image;
}

namespace quillavo {

class Flickering : public engine::Component {
 public:
  engine::Ref<engine::Image> img;
  // Seconds: the first change comes after spd, then one every 2 x spd.
  float spd = 0.5f;

  void StartFlickering();
  void OffFlickering();
  void Off();
  void On();
};

}  // namespace quillavo
