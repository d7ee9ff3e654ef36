#include "content/DungeonTutorial.h"

#include "content/DungeonRefs.h"
#include "engine/Scene.h"

namespace quillavo {

void BuildDungeonTutorial(engine::Scene&, DungeonRefs&) {}

void LinkDungeonTutorial(DungeonRefs&) {}

}  // namespace quillavo
