// XY: the cell of an object laid on the board that is not a cell itself (a flag, a cat flag),
// and whether an enemy has chosen it as its destination.
#pragma once

#include "engine/Component.h"

namespace quillavo {

class XY : public engine::Component {
 public:
  int x = 0;
  int y = 0;
  bool target = false;
};

}  // namespace quillavo
