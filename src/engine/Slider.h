// Slider: a value between minValue and maxValue set by pressing on the track or dragging the
// handle, left to right. The fill's right anchor and the handle's anchors follow the value.
// Any change of the value (from the pointer or from code) calls onValueChanged and the bound
// operation, if set, with args = the value.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

namespace engine {

class RectTransform;

class Slider : public Component, public PointerHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  std::function<void(float)> onValueChanged;
  std::string operation;  // empty: none
  int index = 0;
  // The fill stretches from its parent's left edge to the value; the handle sits at the value
  // inside its parent (the slide area pressing and dragging map onto).
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float value() const;
  // Clamps (and rounds, for wholeNumbers); notifies when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, Clamp01(n))); }
  // Places the fill and the handle (the UI system calls it before drawing).
  void UpdateVisuals();

  void OnEnable() override;
  void OnDisable() override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(Vector2 screen);
  const GameObject& SlideArea() const;
  float value_ = 0;
  float offset_ = 0;  // where on the handle it was grabbed, in the slide area's space
};

}  // namespace engine
