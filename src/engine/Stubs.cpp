// Placeholder subsystem steps.
#include "engine/AudioSystem.h"
#include "engine/Physics2D.h"
#include "engine/TweenManager.h"
#include "engine/UISystem.h"

namespace engine {
// Gives the physics, tween, interface and audio steps empty bodies, so calling them does nothing.
void Physics2D::Step() {}
void TweenManager::Update() {}
void UISystem::ProcessInput(Input&) {}
void AudioSystem::Update() {}
}  // namespace engine
