// eastegg: the hidden spot of the room. Every fifth press opens its panel.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace quillavo {

class eastegg : public engine::Component {
 public:
  int click = 0;
  // The panel the fifth press opens.
  engine::Ref<engine::GameObject> shop;

  void plus();
};

}  // namespace quillavo
