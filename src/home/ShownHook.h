// ShownHook: calls back each time its object is shown (a panel that refreshes what it shows).
#pragma once

#include <functional>

#include "engine/Component.h"

namespace quillavo {

class ShownHook : public engine::Component {
 public:
  std::function<void()> onShown;
  void OnEnable() override {
    if (onShown) onShown();
  }
};

}  // namespace quillavo
