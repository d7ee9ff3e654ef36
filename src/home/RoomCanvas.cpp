// RoomCanvas: the hint line and the review link.
#include "home/RoomCanvas.h"

#include "app/SaveManager.h"
#include "engine/Engine.h"
#include "engine/Singleton.h"
#include "engine/Tweens.h"

namespace quillavo {

// Keeps the one shared room overlay, through which other classes show a hint. A hint unfolds by
// growing its line's height scale from 0 to 1, stays until the timer runs out, then folds back and
// is switched off.
engine::Ref<RoomCanvas> RoomCanvas::instance;

void RoomCanvas::Awake() {
  if (!engine::ClaimInstance(instance, *this)) return;
}

void RoomCanvas::OnDestroy() {
  engine::ReleaseInstance(instance, *this);
}

engine::GameObject* RoomCanvas::Line() const {
  engine::Text* text = descText.get();
  // Null without a text, and ShowDescText then does nothing.
  return text ? &text->gameObject() : nullptr;
}

void RoomCanvas::ShowDescText(const std::string& text, float timer) {
  engine::GameObject* line = Line();
  if (!line) return;
  descText->text = text;
  engine::Transform& t = line->transform();
  const engine::Vector3 scale = t.localScale();
  // Flattened before it is shown, so that each hint unfolds from nothing.
  t.SetLocalScale({scale.x, 0, scale.z});
  line->SetActive(true);
  // Real time throughout: a paused game still opens and shuts the line.
  engine::Tweens::Scale(t, {scale.x, 1, scale.z}, 1.0f).SetUpdate(engine::TimeKind::Real);
  engine::Ref<engine::GameObject> held(line);
  // The timer counts from the call and includes the second of opening: with 5, the line starts to
  // fold at 5 seconds and is gone at about 6.
  Invoke(
      "CloseDescText", timer,
      [held] {
        engine::GameObject* o = held.get();
        if (!o) return;
        const engine::Vector3 s = o->transform().localScale();
        engine::Tweens::Scale(o->transform(), {s.x, 0, s.z}, 1.0f)
            .SetUpdate(engine::TimeKind::Real)
            .OnComplete([held] {
              if (engine::GameObject* shut = held.get()) shut->SetActive(false);
            });
      },
      engine::TimeKind::Real);
}

void RoomCanvas::Review() {
  if (SaveManager* save = SaveManager::instance.get()) save->GoToReview();
}

}  // namespace quillavo
