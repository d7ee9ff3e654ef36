// Assets: placeholder until the subsystem is written.
#pragma once

namespace engine {

class Engine;
class Input;

class Assets {
 public:
  explicit Assets(Engine& engine) : engine_(engine) {}


 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
