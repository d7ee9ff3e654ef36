// Image drawing and registration.
#include "engine/Image.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/UISystem.h"

namespace engine {

namespace {
// Turns an image into at most one draw command. AppendDraw takes the layout rectangle, shrinks it
// to the sprite's aspect if asked, cuts it to the filled part and has the layout place the result,
// giving up as soon as nothing would be visible. Enabling and disabling add and remove the image
// as a UI target.
Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void Image::OnEnable() {
  Engine::Get().ui().RegisterTarget(*this);
}
void Image::OnDisable() {
  Engine::Get().ui().UnregisterTarget(*this);
}

void Image::SetNativeSize() {
  if (!sprite) return;
  if (auto* rt = gameObject().GetComponent<RectTransform>())
    rt->sizeDelta = {static_cast<float>(sprite->rect.w), static_cast<float>(sprite->rect.h)};
}

void Image::AppendDraw(std::vector<UIDrawCommand>& out, const UILayout& layout) const {
  Color tint = Multiply(color, stateTint_);
  if (tint.a <= 0) return;
  RectF r = layout.rect;
  RectI src = sprite ? sprite->rect : RectI{};
  const bool textured = sprite && sprite->texture && src.w > 0 && src.h > 0;
  if (textured && preserveAspect) {
    float aspect = static_cast<float>(src.w) / static_cast<float>(src.h);
    // Too wide for the sprite: a 200 x 100 rectangle with a square sprite becomes 100 x 100, moved
    // right by 50.
    if (r.w > r.h * aspect) {
      float w = r.h * aspect;
      r.x += (r.w - w) / 2;
      r.w = w;
    } else {
      float h = r.w / aspect;
      r.y += (r.h - h) / 2;
      r.h = h;
    }
  }
  if (type == Type::FilledHorizontal) {
    float amount = Clamp01(fillAmount);
    if (amount <= 0) return;
    float w = r.w * amount;
    if (fillOrigin == 1) r.x += r.w - w;
    r.w = w;
    if (textured) {
      // Keeps at least one source column, since 10 pixels at 0.04 would round to none.
      int srcW = std::max(1, static_cast<int>(std::lround(src.w * amount)));
      // Source and destination both drop their left part, so the visible part of the sprite stays
      // in place as the fill changes.
      if (fillOrigin == 1) src.x += src.w - srcW;
      src.w = srcW;
    }
  }
  if (r.w <= 0 || r.h <= 0) return;
  UIDrawCommand cmd;
  cmd.place = layout.Place(r);
  if (cmd.place.dst.w <= 0 || cmd.place.dst.h <= 0) return;
  cmd.color = tint;
  if (textured) {
    cmd.texture = sprite->texture;
    cmd.src = src;
  }
  out.push_back(std::move(cmd));
}

}  // namespace engine
