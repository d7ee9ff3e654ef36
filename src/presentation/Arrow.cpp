// Arrow: the guide arrow's turn towards the stage door, or a random turn.
#include "presentation/Arrow.h"

#include <cmath>

#include "engine/Engine.h"

namespace quillavo {

void Arrow::OnEnable() {
  FaceTheDoor();
}

void Arrow::FaceTheDoor() {
  const std::optional<engine::Vector3> at = door ? door() : std::nullopt;
  if (!at) return;
  const engine::Vector3 d = *at - transform().position();
  transform().SetEulerAngles({0, 0, std::atan2(d.y, d.x) * engine::kRad2Deg});
}

void Arrow::RandomAngle() {
  const int degrees = engine::Engine::Get().looks().IntExclusive(0, 360);
  transform().SetEulerAngles({0, 0, static_cast<float>(degrees)});
}

}  // namespace quillavo
