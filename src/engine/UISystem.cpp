// UISystem: placeholder until the subsystem is written.
#include "engine/UISystem.h"

namespace engine {
void UISystem::ProcessInput(Input&) {}
void UISystem::Render(Renderer&) {}
bool UISystem::IsPointerOverUI(Vector2) const { return false; }
bool UISystem::wantsTextInput() const { return false; }
void UISystem::OnTextInput(const std::string&) {}
void UISystem::OnTextEditing(const std::string&, int) {}
void UISystem::OnBackspace() {}
void UISystem::OnReturn() {}
}  // namespace engine
