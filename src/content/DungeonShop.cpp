#include "content/DungeonShop.h"

#include "content/DungeonRefs.h"
#include "engine/Scene.h"

namespace quillavo {

void BuildDungeonShop(engine::Scene&, DungeonRefs&) {}

void LinkDungeonShop(DungeonRefs&) {}

}  // namespace quillavo
