// ItemDatabase: the scene's pickup templates.
#include "board/ItemDatabase.h"

#include "engine/Engine.h"

namespace quillavo {

engine::Ref<ItemDatabase> ItemDatabase::instance;

void ItemDatabase::Awake() {
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
}

void ItemDatabase::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

}  // namespace quillavo
