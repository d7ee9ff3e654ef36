// Exchange: the hint button beside the trash, which says that furniture dropped there is
// traded for a fish.
#pragma once

#include "engine/Component.h"

namespace quillavo {

class Exchange : public engine::Component {
 public:
  void ShowDesc();
};

}  // namespace quillavo
