// What a touch in the room lands on.
#include "home/RoomTouch.h"

#include "app/SaveManager.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"

namespace quillavo {

engine::Camera* RoomCamera() {
  SaveManager* save = SaveManager::instance.get();
  if (save && save->mainCam) return save->mainCam.get();
  return engine::Camera::main();
}

engine::GameObject* FirstTaggedUnder(engine::Vector2 screen, const char* tag) {
  engine::Camera* cam = RoomCamera();
  if (!cam) return nullptr;
  // The camera looks straight at the room: the ray meets what lies under the point.
  const engine::Ray ray = cam->ScreenPointToRay(screen);
  for (engine::Collider2D* hit :
       engine::Engine::Get().physics().OverlapPointAll({ray.origin.x, ray.origin.y})) {
    engine::GameObject& object = hit->gameObject();
    if (!object.destroyPending() && object.CompareTag(tag)) return &object;
  }
  return nullptr;
}

}  // namespace quillavo
