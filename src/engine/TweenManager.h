// TweenManager: placeholder until the subsystem is written.
#pragma once

namespace engine {

class Engine;
class Input;

class TweenManager {
 public:
  explicit TweenManager(Engine& engine) : engine_(engine) {}
  void Update();

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
