// ClickToDisable: a tap whose ray from the main camera hits one of this object's shapes
// removes the object.
#include "presentation/ClickToDisable.h"

#include "app/SaveManager.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/UISystem.h"

namespace quillavo {

void ClickToDisable::Update() {
  engine::Engine& e = engine::Engine::Get();
  if (!e.input().pointerDown()) return;
  engine::Vector2 pointer = e.input().pointerPosition();
  if (e.ui().IsPointerOverUI(pointer)) return;
  engine::Camera* cam = SaveManager::instance ? SaveManager::instance->mainCam.get() : nullptr;
  if (!cam) cam = engine::Camera::main();
  if (!cam) return;
  engine::Ray ray = cam->ScreenPointToRay(pointer);
  for (engine::Collider2D* hit : e.physics().OverlapPointAll(ray.origin.xy())) {
    if (&hit->gameObject() == &gameObject()) {
      engine::Destroy(&gameObject());
      return;
    }
  }
}

}  // namespace quillavo
