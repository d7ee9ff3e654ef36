// Button presses and looks.
#include "engine/Button.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/UISystem.h"

namespace engine {

// Pointer down and up drive the pressed look through held_ and lingering_, while a click
// separately runs the operation and callback. RefreshTint and RefreshScale derive the look from
// those flags and interactable, so a changed flag shows only after a refresh.
void Button::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Image>();
}

void Button::OnEnable() {
  Engine::Get().ui().RegisterTarget(*this);
}

void Button::OnDisable() {
  Engine::Get().ui().UnregisterTarget(*this);
  CancelInvoke("Button.Linger");
  held_ = lingering_ = false;
  // Must follow the clearing of the flags, or the button would stay sunk.
  RefreshScale();
  if (Image* image = Target()) image->SetStateTint(Color::White());
}

void Button::RefreshScale() {
  Transform& t = transform();
  const bool sink = pressed() && interactable;
  // Acts only on a change: a second call while sunk would save the shrunken scale as the resting
  // one, and 0.9 would become 0.81.
  if (sink == sunk_) return;
  if (sink) {
    restScale_ = t.localScale();
    t.SetLocalScale(restScale_ * pressedScale);
  } else {
    t.SetLocalScale(restScale_);
  }
  sunk_ = sink;
}

Image* Button::Target() const {
  if (Image* image = targetGraphic.get()) return image;
  return gameObject().GetComponent<Image>();
}

void Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return;
  Ref<Button> self(this);
  if (!operation.empty()) Engine::Get().operations().Call(operation, {index, {}});
  // The operation may have hidden or destroyed the button.
  if (self && onClick) {
    auto callback = onClick;  // the callback may replace onClick
    callback();
  }
}

void Button::RefreshTint() {
  RefreshScale();
  Image* image = Target();
  if (!image) return;
  if (!interactable)
    image->SetStateTint(disabledColor);
  else if (pressed())
    image->SetStateTint(pressedColor);
  else
    image->SetStateTint(Color::White());
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable) return;
  // Otherwise the timer of an earlier release could cut short the linger of this press.
  CancelInvoke("Button.Linger");
  lingering_ = false;
  held_ = true;
  RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
  // OnDisable also clears held_, so a release after hiding starts no linger.
  if (!held_) return;
  held_ = false;
  lingering_ = true;
  RefreshTint();
  Invoke(
      "Button.Linger", pressedLinger,
      [this] {
        lingering_ = false;
        RefreshTint();
      },
      TimeKind::Real);
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

}  // namespace engine
