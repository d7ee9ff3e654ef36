// ItemDatabase: the scene's pickup templates.
#include "board/ItemDatabase.h"

#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace quillavo {

engine::Ref<ItemDatabase> ItemDatabase::instance;

void ItemDatabase::Awake() {
  // The claim is the whole set-up here: whatever it answers, nothing more is done and `items` is
  // not touched.
  if (!engine::ClaimInstance(instance, *this)) return;
}

void ItemDatabase::OnDestroy() {
  engine::ReleaseInstance(instance, *this);
}

}  // namespace quillavo
