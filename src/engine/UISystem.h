// UISystem: placeholder until the subsystem is written.
#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {

class Engine;
class Input;
class Renderer;

class UISystem {
 public:
  explicit UISystem(Engine& engine) : engine_(engine) {}
  void ProcessInput(Input& input);
  void Render(Renderer& renderer);
  bool IsPointerOverUI(Vector2 screenPoint) const;
  // Text typed while an input field has the focus (from the window's SDL text events).
  bool wantsTextInput() const;
  void OnTextInput(const std::string& utf8);
  void OnTextEditing(const std::string& composition, int cursor);
  void OnBackspace();
  void OnReturn();

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
