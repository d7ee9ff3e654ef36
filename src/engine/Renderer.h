// Renderer: placeholder until the subsystem is written.
#pragma once

namespace engine {

class Engine;
class Input;

class Renderer {
 public:
  explicit Renderer(Engine& engine) : engine_(engine) {}


 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
