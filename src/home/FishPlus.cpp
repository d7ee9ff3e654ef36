// FishPlus: rising, fading and putting itself away.
#include "home/FishPlus.h"

#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tweens.h"

namespace quillavo {

// Each time the object is shown, its own image and text and those of its direct children turn
// opaque and fade out while the whole object rises by kRise. Everything runs in real time, so a
// paused game does not hold it, and the end of the rise switches the object off.
void FishPlus::OnEnable() {
  engine::Transform& t = transform();
  const engine::Vector3 from = t.localPosition();
  // Index -1 stands for the object itself, 0 and up for its children.
  for (int i = -1; i < t.childCount(); ++i) {
    engine::GameObject& o = i < 0 ? gameObject() : t.GetChild(i).gameObject();
    if (auto* image = o.GetComponent<engine::Image>()) {
      image->color.a = 1;
      engine::Tweens::Fade(*image, 0, kDuration)
          .SetEase(engine::Ease::InQuad)
          .SetUpdate(engine::TimeKind::Real);
    }
    if (auto* text = o.GetComponent<engine::Text>()) {
      text->color.a = 1;
      engine::Tweens::Fade(*text, 0, kDuration)
          .SetEase(engine::Ease::InQuad)
          .SetUpdate(engine::TimeKind::Real);
    }
  }
  // The callback asks the Ref again, because the object may be gone when the rise ends.
  engine::Ref<engine::GameObject> self(&gameObject());
  engine::Tweens::MoveLocal(t, {from.x, from.y + kRise, from.z}, kDuration)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(engine::TimeKind::Real)
      .OnComplete([self] {
        if (engine::GameObject* o = self.get()) o->SetActive(false);
      });
}

}  // namespace quillavo
