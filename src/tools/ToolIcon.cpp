// The shared part of the tool icons: following the finger and picking under the drop point.
#include "tools/ToolIcon.h"

#include <optional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace quillavo {

engine::GameObject* ToolIcon::GetClickObj(engine::Vector3 objPOS) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return empty.get();
  engine::Vector3 world = cam->ScreenToWorldPoint({objPOS.x, objPOS.y});
  std::vector<engine::Collider2D*> hits =
      engine::Engine::Get().physics().OverlapPointAll({world.x, world.y});
  for (engine::Collider2D* hit : hits) {
    engine::GameObject& object = hit->gameObject();
    if (object.destroyPending()) continue;
    if (object.CompareTag("Tile") || object.CompareTag("Box")) return &object;
  }
  return empty.get();
}

void ToolIcon::OnDisable() {
  if (homeTaken_) ReturnHome();
}

engine::Vector2 ToolIcon::AnchoredPosition() const {
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
    return rect->anchoredPosition();
  engine::Vector3 p = transform().localPosition();
  return {p.x, p.y};
}

void ToolIcon::MoveTo(engine::Vector2 anchored) {
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
    rect->SetAnchoredPosition(anchored);
    return;
  }
  engine::Vector3 p = transform().localPosition();
  transform().SetLocalPosition({anchored.x, anchored.y, p.z});
}

void ToolIcon::FollowPointer(engine::Vector2 screenPoint) {
  // The move is worked out in the parent's space, so a parent that is scaled (a counter that
  // pops when it changes) still leaves the icon right under the finger.
  engine::Transform* parent = transform().parent();
  engine::UILayout space = parent ? engine::RectTransform::LayoutOf(parent->gameObject())
                                  : engine::RectTransform::CanvasLayout();
  engine::Vector2 pivot = engine::RectTransform::LayoutOf(gameObject()).LocalToScreen({0, 0});
  std::optional<engine::Vector2> to = space.ScreenToLocal(screenPoint);
  std::optional<engine::Vector2> from = space.ScreenToLocal(pivot);
  if (!to || !from) return;
  engine::Vector2 at = AnchoredPosition();
  MoveTo({at.x + to->x - from->x, at.y + to->y - from->y});
}

}  // namespace quillavo
