#include "content/DungeonTools.h"

#include "content/DungeonRefs.h"
#include "engine/Scene.h"

namespace quillavo {

void BuildDungeonTools(engine::Scene&, DungeonRefs&) {}

void LinkDungeonTools(DungeonRefs&) {}

}  // namespace quillavo
