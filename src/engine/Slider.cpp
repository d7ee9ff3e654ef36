// Slider values, pointer handling and visuals.
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/UISystem.h"

namespace engine {

// Turns presses, drags and code calls into a value held within a range, and places the fill and
// handle to match. While enabled it is registered with the UI system as a target. Pointer
// positions become a fraction of the slide area, then a value passed to Set, which stores it,
// updates the visuals and notifies.
void Slider::OnEnable() {
  Engine::Get().ui().RegisterTarget(*this);
  UpdateVisuals();
}

void Slider::OnDisable() {
  Engine::Get().ui().UnregisterTarget(*this);
}

float Slider::Clamped(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// Clamps again on reading, since the public range fields may have changed after value_ was stored.
float Slider::value() const {
  return Clamped(value_);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // A reversed range works too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::Set(float v, bool notify) {
  float before = value();
  value_ = Clamped(v);
  UpdateVisuals();
  if (!notify || value_ == before) return;
  float now = value_;
  // The callback may destroy this slider, so self is checked before any member is read again.
  Ref<Slider> self(this);
  if (onValueChanged) {
    // Calling a copy lets the handler replace onValueChanged while it is running.
    auto callback = onValueChanged;
    callback(now);
  }
  if (self && !operation.empty())
    Engine::Get().operations().Call(operation, {index, nlohmann::json(now)});
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = n;
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin.x = n;
    handle->anchorMax.x = n;
  }
}

const GameObject& Slider::SlideArea() const {
  for (RectTransform* rt : {handleRect.get(), fillRect.get()}) {
    if (!rt) continue;
    if (Transform* parent = rt->transform().parent()) return parent->gameObject();
  }
  return gameObject();
}

void Slider::SetFromPointer(Vector2 screen) {
  UILayout area = RectTransform::LayoutOf(SlideArea());
  auto local = area.ScreenToLocal(screen);
  if (!local || area.rect.w <= 0) return;
  // With the area starting at -50, 200 wide, a pointer at 60 and offset 10 give (60 - 10 + 50) /
  // 200 = 0.5. Positions past either end are clamped by SetNormalizedValue.
  SetNormalizedValue((local->x - offset_ - area.rect.x) / area.rect.w);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
  data.useDragThreshold = false;
}

void Slider::OnPointerDown(const PointerEventData& data) {
  if (!interactable) return;
  offset_ = 0;
  RectTransform* handle = handleRect.get();
  if (handle && handle->gameObject().activeInHierarchy() && handle->Contains(data.position)) {
    // Grabbing the handle keeps it under the finger instead of jumping its centre there.
    UILayout area = RectTransform::LayoutOf(SlideArea());
    UILayout h = handle->layout();
    Vector2 centreScreen = h.LocalToScreen({h.rect.x + h.rect.w / 2, h.rect.y + h.rect.h / 2});
    auto centre = area.ScreenToLocal(centreScreen);
    auto pointer = area.ScreenToLocal(data.position);
    // Only the grab distance is stored; the value stays put until a drag subtracts it.
    if (centre && pointer) offset_ = pointer->x - centre->x;
    return;
  }
  SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
  if (!interactable) return;
  SetFromPointer(data.position);
}

}  // namespace engine
