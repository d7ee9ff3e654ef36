// Drawing a line in draw mode, and the collision box that lies along it.
#include "tools/DrawLine.h"

#include <cmath>
#include <numbers>

#include "engine/BoxCollider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "run/GameManager.h"

namespace quillavo {

std::optional<float> DrawLine::BoxAngle(engine::Vector3 start, engine::Vector3 end) {
  float s = std::fabs(start.y - end.y) / std::fabs(start.x - end.x);
  // A line that falls from left to right turns the other way.
  if ((start.x > end.x && start.y < end.y) || (start.x < end.x && end.y < start.y)) s = -s;
  if (std::isnan(s)) return std::nullopt;
  // atan of an infinite slope is a quarter turn: a vertical line.
  return static_cast<float>(std::atan(s) * 180.0 / std::numbers::pi);
}

void DrawLine::Start() {
  mainCam = engine::Camera::main();
}

engine::Vector3 DrawLine::PointerToWorld() {
  engine::Vector2 screen = engine::Engine::Get().input().pointerPosition();
  engine::Camera* cam = mainCam.get();
  if (!cam) cam = engine::Camera::main();
  engine::Vector3 p = cam ? cam->ScreenToWorldPoint(screen) : engine::Vector3{};
  p.z = 0;
  mousePos = p;
  return p;
}

void DrawLine::Update() {
  GameManager* run = GameManager::instance.get();
  engine::GameObject* overlay = run ? run->drawModeOn.get() : nullptr;
  if (!overlay || !overlay->activeInHierarchy()) return;
  engine::Input& input = engine::Engine::Get().input();

  if (input.pointerDown()) {
    if (!line) createLine();
    engine::Vector3 p = PointerToWorld();
    if (engine::LineRenderer* l = line.get()) {
      l->SetPosition(0, p);
      l->SetPosition(1, p);
    }
    startPos = p;
  } else if (input.pointerUp() && line) {
    engine::Vector3 p = PointerToWorld();
    line->SetPosition(1, p);
    endPos = p;
    addColliderToLine();
    line.Reset();
    overlay->SetActive(false);
  } else if (input.pointerHeld() && line) {
    line->SetPosition(1, PointerToWorld());
  }
}

void DrawLine::createLine() {
  GameManager* run = GameManager::instance.get();
  engine::GameObject* parent = run ? run->tempObj.get() : nullptr;
  engine::GameObject& made = engine::Engine::Get().Create("Line", parent);
  auto& renderer = made.AddComponent<engine::LineRenderer>();
  renderer.SetPositionCount(2);
  renderer.SetWidth(kWidth);
  renderer.SetColor(run ? run->glowMaterial : engine::Color::White());
  renderer.additive = true;  // the glow: it brightens what lies under it
  renderer.haloPixels = kHaloPixels;
  renderer.sortingLayerName = "Effect";
  renderer.useWorldSpace = true;
  line = &renderer;
}

void DrawLine::addColliderToLine() {
  engine::LineRenderer* l = line.get();
  if (!l) return;
  engine::GameObject& lineObject = l->gameObject();
  engine::GameObject& box = engine::Engine::Get().Create("Collider", &lineObject);
  const engine::Vector3 d = endPos - startPos;
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  auto& collider = box.AddComponent<engine::BoxCollider2D>(engine::Vector2{length, kBoxThickness});
  // Nothing on the board reacts to a line; the box only marks where it lies.
  collider.isTrigger = true;
  box.transform().SetPosition((startPos + endPos) * 0.5f);
  std::optional<float> angle = BoxAngle(startPos, endPos);
  if (!angle) {
    // A tap without movement leaves nothing behind; the pen stays spent.
    engine::Destroy(&lineObject);
    return;
  }
  box.transform().SetLocalEulerAngles({0, 0, *angle});
}

}  // namespace quillavo
