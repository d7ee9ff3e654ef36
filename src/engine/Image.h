// Image: draws a sprite (or, with no sprite, a rectangle of its colour) in its RectTransform's
// rectangle; simple or filled horizontally by fillAmount. A raycast target unless told not.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

struct UIDrawCommand;
struct UILayout;

class Image : public Component {
 public:
  enum class Type { Simple, FilledHorizontal };

  std::shared_ptr<const Sprite> sprite;
  Color color = Color::White();
  bool raycastTarget = true;
  bool preserveAspect = false;
  Type type = Type::Simple;
  float fillAmount = 1;  // 0..1, for FilledHorizontal
  int fillOrigin = 0;    // FilledHorizontal grows from the left (0) or the right (1)

  // Multiplies the colour when drawing; a Button sets it for its pressed and disabled looks,
  // so tweens of `color` and the button never fight.
  void SetStateTint(Color tint) { stateTint_ = tint; }
  Color stateTint() const { return stateTint_; }
  // Sizes the RectTransform (if any) to the sprite's pixels.
  void SetNativeSize();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  void AppendDraw(std::vector<UIDrawCommand>& out, const UILayout& layout) const;
  Color stateTint_ = Color::White();
};

}  // namespace engine
