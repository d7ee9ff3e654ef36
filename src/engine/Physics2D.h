// Physics2D: placeholder until the subsystem is written.
#pragma once

namespace engine {

class Engine;
class Input;

class Physics2D {
 public:
  explicit Physics2D(Engine& engine) : engine_(engine) {}
  void Step();

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
