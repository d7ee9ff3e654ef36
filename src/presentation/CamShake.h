// CamShake: shakes a camera for 0.2 s (blasts near the hero, a bomb found by digging).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
}

namespace quillavo {

class CamShake : public engine::Component {
 public:
  // The camera to shake.
  engine::Ref<engine::Camera> cam;
  // The camera's rest position.
  engine::Vector3 vec;
  bool shake = false;

  void Start() override;
  void Update() override;

  void ShakeCam();
  void StopShake();
};

}  // namespace quillavo
