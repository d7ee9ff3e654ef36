// Marks an object as a panel or screen of the game, so that tools can tell what is on screen.
#pragma once

#include <string>

#include "engine/Component.h"

namespace quillavo {

class Panel : public engine::Component {
 public:
  Panel() = default;
  explicit Panel(std::string name) : panelName(std::move(name)) {}
  // The name tools report while the panel is shown; the object's name when empty.
  std::string panelName;
  const std::string& shownName() const {
    return panelName.empty() ? gameObject().name : panelName;
  }
};

}  // namespace quillavo
