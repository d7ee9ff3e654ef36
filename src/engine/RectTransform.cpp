// Layout arithmetic for UI elements: anchors, pivots and the transform hierarchy.
#include "engine/RectTransform.h"

#include <vector>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace engine {

namespace {

// Determinants and x scales below this count as zero. A determinant is an area factor, so an
// element scaled to 0.0005 both ways (2.5e-7) already has no inverse.
constexpr float kEpsilon = 1e-6f;

Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

// The flip is its own inverse: canvas y 0 becomes the reference height and back, so ToCanvas uses
// the same formula.
Vector2 ToScreen(Vector2 canvas) {
  return {canvas.x, kReferenceHeight - canvas.y};
}
Vector2 ToCanvas(Vector2 screen) {
  return {screen.x, kReferenceHeight - screen.y};
}

}  // namespace

// ---------------------------------------------------------------- UIMatrix

std::optional<UIMatrix> UIMatrix::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < kEpsilon) return std::nullopt;
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The translation is the inverse linear part applied to -(tx, ty), so that the point (tx, ty)
  // maps back to the origin.
  return UIMatrix{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

UIMatrix UIMatrix::TRS(Vector2 t, float degrees, Vector2 s) {
  float r = degrees * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  if (degrees == 0) cs = 1, sn = 0;
  // Scale acts first, then the turn, then the move: with 90 degrees and scale (2, 1), the point
  // (1, 0) lands at t + (0, 2).
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// ---------------------------------------------------------------- UILayout

Vector2 UILayout::LocalToScreen(Vector2 local) const {
  return ToScreen(toCanvas.Apply(local));
}

std::optional<Vector2> UILayout::ScreenToLocal(Vector2 screen) const {
  auto inverse = toCanvas.Inverse();
  if (!inverse) return std::nullopt;
  return inverse->Apply(ToCanvas(screen));
}

RectF UILayout::ScreenBounds(RectF r) const {
  // All four corners are needed, since in a turned element any of them can be the extreme one.
  Vector2 corners[4] = {LocalToScreen({r.x, r.y}), LocalToScreen({r.x + r.w, r.y}),
                        LocalToScreen({r.x, r.y + r.h}), LocalToScreen({r.x + r.w, r.y + r.h})};
  const Extent e = ExtentOf(corners);
  return {e.min.x, e.min.y, e.max.x - e.min.x, e.max.y - e.min.y};
}

bool UILayout::Contains(Vector2 screen) const {
  if (rect.w <= 0 || rect.h <= 0) return false;
  auto local = ScreenToLocal(screen);
  if (!local) return false;
  // Top-left edges belong to the rect on screen (y up here: the top edge is inclusive).
  return local->x >= rect.x && local->x < rect.x + rect.w && local->y > rect.y &&
         local->y <= rect.y + rect.h;
}

// Splits the map into x scale, turn and signed y scale. Shear from a turn inside an uneven scale
// is dropped, as a UIPlacement cannot hold it. Mirroring always comes out as flipY: a = -1, d = 1
// gives angle 180 with flipY, the same picture as a flip in x.
UIPlacement UILayout::Place(RectF r) const {
  const UIMatrix& m = toCanvas;
  float sx = std::hypot(m.a, m.b);
  float det = m.a * m.d - m.b * m.c;
  float sy = sx > kEpsilon ? det / sx : std::hypot(m.c, m.d);
  float angle = sx > kEpsilon ? std::atan2(m.b, m.a) * kRad2Deg : 0;
  // Rounding residue would make the renderer treat the element as turned and skip its snapping to
  // whole pixels.
  if (std::fabs(angle) < 1e-3f) angle = 0;
  Vector2 center = LocalToScreen({r.x + r.w / 2, r.y + r.h / 2});
  float w = r.w * sx, h = r.h * std::fabs(sy);
  UIPlacement p;
  p.dst = {center.x - w / 2, center.y - h / 2, w, h};
  p.pivot = {w / 2, h / 2};
  p.angle = angle;
  p.flipY = sy < 0;
  return p;
}

// ---------------------------------------------------------------- RectTransform

Vector2 RectTransform::anchoredPosition() const {
  return transform().localPosition().xy();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  Vector3 old = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, old.z});
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  SetAnchoredPosition({0, 0});
}

Vector2 RectTransform::offsetMin() const {
  // With both anchors stretched, position 0, sizeDelta -20 and pivot 0.5, offsetMin is 10 and
  // offsetMax -10: an inset of 10 on each side.
  return anchoredPosition() - Mul(sizeDelta, pivot);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Mul(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
  sizeDelta = max - min;
  // Needs the new sizeDelta, so it must follow the line above.
  SetAnchoredPosition(min + Mul(sizeDelta, pivot));
}

RectF RectTransform::rect() const {
  return layout().rect;
}

Vector2 RectTransform::size() const {
  RectF r = rect();
  return {r.w, r.h};
}

UILayout RectTransform::layout() const {
  // Nothing is cached: each call walks the ancestors again, so take the layout once when several
  // values are needed, as screenRect does.
  return LayoutOf(gameObject());
}

RectF RectTransform::screenRect() const {
  UILayout l = layout();
  return l.ScreenBounds(l.rect);
}

bool RectTransform::Contains(Vector2 screenPoint) const {
  return layout().Contains(screenPoint);
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
  return layout().ScreenToLocal(screenPoint);
}

UILayout RectTransform::CanvasLayout() {
  UILayout l;
  l.toCanvas = UIMatrix::TRS({kReferenceWidth / 2, kReferenceHeight / 2}, 0, {1, 1});
  l.rect = {-kReferenceWidth / 2, -kReferenceHeight / 2, kReferenceWidth, kReferenceHeight};
  return l;
}

UILayout RectTransform::ChildLayout(const UILayout& parent, const GameObject& child) {
  Vector2 aMin{0, 0}, aMax{1, 1}, pv{0.5f, 0.5f}, delta{0, 0};
  if (const auto* rt = child.GetComponent<RectTransform>()) {
    aMin = rt->anchorMin;
    aMax = rt->anchorMax;
    pv = rt->pivot;
    delta = rt->sizeDelta;
  }
  const RectF& p = parent.rect;
  Vector2 minPos{p.x + aMin.x * p.w, p.y + aMin.y * p.h};
  Vector2 maxPos{p.x + aMax.x * p.w, p.y + aMax.y * p.h};
  // A parent 200 wide with anchors 0 to 1 and delta -20 gives 180. The result can be negative;
  // Contains then reports no hit.
  Vector2 size = delta + (maxPos - minPos);
  Vector2 reference = minPos + Mul(maxPos - minPos, pv);
  const Transform& t = child.transform();
  Vector2 position = reference + t.localPosition().xy();
  Vector3 scale = t.localScale();
  UILayout l;
  // Puts the pivot at the origin, which is what makes the scale and turn below act about it.
  l.rect = {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
  l.toCanvas =
      parent.toCanvas * UIMatrix::TRS(position, t.localEulerAngles().z, {scale.x, scale.y});
  return l;
}

UILayout RectTransform::LayoutOf(const GameObject& object) {
  // The chain from the object up to the scene root; the outermost canvas on it (or the root)
  // is laid out as the whole screen.
  std::vector<const GameObject*> chain;
  std::optional<std::size_t> canvas;
  for (const GameObject* o = &object; o;) {
    // Later matches overwrite earlier ones, so the outermost canvas wins.
    if (o->GetComponent<Canvas>()) canvas = chain.size();
    chain.push_back(o);
    const Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  std::size_t root = canvas ? *canvas : chain.size() - 1;
  UILayout l = CanvasLayout();
  // Goes from the root's child down to the object: with the canvas at index 2, i is 1, then 0. The
  // root's own transform is never applied, and a root object gets the plain canvas layout.
  for (std::size_t i = root; i-- > 0;) l = ChildLayout(l, *chain[i]);
  return l;
}

}  // namespace engine
