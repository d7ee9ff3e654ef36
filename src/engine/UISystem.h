// UISystem: placeholder until the subsystem is written.
#pragma once

namespace engine {

class Engine;
class Input;

class UISystem {
 public:
  explicit UISystem(Engine& engine) : engine_(engine) {}
  void ProcessInput(Input& input);

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
