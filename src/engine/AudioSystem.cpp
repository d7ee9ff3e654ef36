// AudioSystem: placeholder until the subsystem is written.
#include "engine/AudioSystem.h"

namespace engine {
void AudioSystem::Update() {}
}  // namespace engine
