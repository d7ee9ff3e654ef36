// TweenManager: placeholder until the subsystem is written.
#include "engine/TweenManager.h"

namespace engine {
void TweenManager::Update() {}
}  // namespace engine
