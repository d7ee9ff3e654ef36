// Marks its object to survive scene changes.
#pragma once

#include "engine/Component.h"

namespace quillavo {

class DDOL : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace quillavo
