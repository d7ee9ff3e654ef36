// Button: a press (pointer down, then up over the same button) calls the bound operation by
// name with the button's index, then onClick. While pressed and a moment after, its Image is
// darkened and the button sinks a little (its own scale); it is dimmed while not interactable.
// Buttons register no operation themselves: game code registers operations by name.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

namespace engine {

class Image;

class Button : public Component, public PointerHandler {
 public:
  std::string operation;  // "GameManager.Dig"; empty: none
  int index = 0;          // the n-th control bound to the same operation
  std::function<void()> onClick;
  bool interactable = true;

  // The image tinted for the pressed and disabled looks; the Image on this object when unset.
  Ref<Image> targetGraphic;
  Color pressedColor{0.55f, 0.55f, 0.62f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // The button's scale while pressed, relative to its scale at rest; 1 keeps it still.
  float pressedScale = 0.9f;
  // How long (real seconds) the pressed look stays after the release.
  float pressedLinger = 0.15f;

  // Does what a finger's press does (when interactable).
  void Press();
  bool pressed() const { return held_ || lingering_; }
  // Applies the current look to the target image (the UI system calls it before drawing).
  void RefreshTint();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

 private:
  Image* Target() const;
  // Sinks the button while pressed and brings it back to its resting scale after.
  void RefreshScale();
  bool held_ = false;
  bool lingering_ = false;
  bool sunk_ = false;
  Vector3 restScale_{1, 1, 1};
};

}  // namespace engine
