// Canvas registration with the UI system.
#include "engine/Canvas.h"

#include "engine/Engine.h"
#include "engine/UISystem.h"

namespace engine {

void Canvas::OnEnable() {
  Engine::Get().ui().RegisterCanvas(*this);
}
void Canvas::OnDisable() {
  Engine::Get().ui().UnregisterCanvas(*this);
}

}  // namespace engine
