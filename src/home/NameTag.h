// NameTag: on the root of every piece of furniture in the room. Its index is the piece's entry
// in the two saved furniture lists, kept equal to that entry while the room is shown.
#pragma once

#include <string>

#include "engine/Component.h"

namespace quillavo {

class NameTag : public engine::Component {
 public:
  int indexNumber = 0;
  std::string korName;
  std::string engName;
};

}  // namespace quillavo
