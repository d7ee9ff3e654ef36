// CamShake: random offsets that add up frame by frame for 0.2 s, then the camera goes back.
#include "presentation/CamShake.h"

#include "engine/Camera.h"
#include "engine/Engine.h"

namespace quillavo {

namespace {
constexpr float kShakeSeconds = 0.2f;
constexpr float kShakeStep = 0.1f;
}  // namespace

void CamShake::Start() {
  shake = false;
  if (!cam) cam = engine::Camera::main();
}

void CamShake::Update() {
  if (!shake || !cam) return;
  engine::Random& random = engine::Engine::Get().looks();
  float a = random.Float(-kShakeStep, kShakeStep);
  float b = random.Float(-kShakeStep, kShakeStep);
  engine::Transform& t = cam->transform();
  t.SetPosition(t.position() + engine::Vector3{a, b, 0});
}

void CamShake::ShakeCam() {
  if (!cam) cam = engine::Camera::main();
  if (!cam) return;
  vec = cam->transform().position();
  shake = true;
  Invoke("StopShake", kShakeSeconds, [this] { StopShake(); });
}

void CamShake::StopShake() {
  if (cam) cam->transform().SetPosition(vec);
  shake = false;
}

}  // namespace quillavo
