// Modal registration with the UI system.
#include "engine/Modal.h"

#include "engine/Engine.h"
#include "engine/UISystem.h"

namespace engine {

void Modal::OnEnable() {
  Engine::Get().ui().RegisterModal(*this);
}
void Modal::OnDisable() {
  Engine::Get().ui().UnregisterModal(*this);
}

}  // namespace engine
