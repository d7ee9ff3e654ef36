// UISystem: placeholder until the subsystem is written.
#include "engine/UISystem.h"

namespace engine {
void UISystem::ProcessInput(Input&) {}
}  // namespace engine
