// MakeFurniture: the parent of every piece of furniture in the room. When the room starts it
// places the piece found in the last run, then builds every placed piece where the player
// last put it.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Template.h"

namespace quillavo {

class MakeFurniture : public engine::Component {
 public:
  // The little burst shown where a newly found piece lands.
  engine::TemplateRef childParticle;

  // Where a newly found piece is placed.
  static constexpr engine::Vector3 kArrival{0.35f, -0.5f, 0};

  void Start() override;
};

}  // namespace quillavo
