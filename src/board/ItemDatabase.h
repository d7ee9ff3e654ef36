// ItemDatabase: the scene's pickup templates, by index (0 and 1 left by discovery, 5 the
// reward for opening every safe cell). One per dungeon scene.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Template.h"

namespace quillavo {

class ItemDatabase : public engine::Component {
 public:
  static engine::Ref<ItemDatabase> instance;

  std::vector<engine::TemplateRef> items;

  // The template at `index`, or null when there is none.
  engine::TemplateRef Get(int index) const {
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : nullptr;
  }

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace quillavo
