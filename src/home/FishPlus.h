// FishPlus: the little "+1" fish that rises and fades over the trash when a piece of furniture
// has been traded for a fish.
#pragma once

#include "engine/Component.h"

namespace quillavo {

class FishPlus : public engine::Component {
 public:
  static constexpr float kRise = 70;        // reference pixels
  static constexpr float kDuration = 1.2f;  // real seconds

  void OnEnable() override;
};

}  // namespace quillavo
