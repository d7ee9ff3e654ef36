// RectTransform: where a UI element sits inside its parent's rectangle (anchors, pivot, size),
// and the layout arithmetic that turns a hierarchy of them into screen rectangles.
//
// Layout space is the canvas's 1280 x 800 reference with the origin at the bottom left and
// y up (as the anchors are); screen space is the same reference with the origin at the top left
// and y down (as input and drawing are). The object's Transform localPosition is its anchored
// position, and its localScale and local z rotation scale and turn it about its pivot, so
// transform tweens work on UI objects unchanged.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct UIMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // (*this * o)(p) == Apply(o.Apply(p)).
  UIMatrix operator*(const UIMatrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  std::optional<UIMatrix> Inverse() const;
  // Translate * rotate (degrees, counter-clockwise) * scale.
  static UIMatrix TRS(Vector2 translation, float degrees, Vector2 scale);
};

// Where to draw a rectangle: the arguments Renderer::DrawTexture takes.
struct UIPlacement {
  RectF dst;        // screen space, before turning
  float angle = 0;  // degrees, counter-clockwise as seen on screen
  Vector2 pivot;    // the point of dst it turns about, from dst's top left
  bool flipX = false, flipY = false;
  bool turned() const { return angle != 0 || flipX || flipY; }
};

// The computed layout of one element: its rectangle in its own space (relative to its pivot,
// y up) and the map from that space to layout space.
struct UILayout {
  UIMatrix toCanvas;
  RectF rect;

  Vector2 LocalToScreen(Vector2 local) const;
  std::optional<Vector2> ScreenToLocal(Vector2 screen) const;
  // The screen bounding box of a rectangle of the element's space.
  RectF ScreenBounds(RectF local) const;
  bool Contains(Vector2 screen) const;
  UIPlacement Place(RectF local) const;
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent rect, (0, 0) at its bottom left
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};    // 0..1 of this rect, the point it is placed, scaled and turned by
  Vector2 sizeDelta{100, 100};  // size beyond the distance between the anchors

  // The anchored position is the Transform's local position.
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent rect exactly: anchors 0..1, no size delta, no offset.
  void Stretch();
  // Edges relative to the anchor corners, as a familiar editor shows them for stretched
  // elements; setting them moves the anchored position and changes sizeDelta.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsets(Vector2 min, Vector2 max);

  // This element's rectangle in its own space (relative to its pivot, y up).
  RectF rect() const;
  Vector2 size() const;
  UILayout layout() const;
  // The screen bounding box of the element (reference pixels, y down).
  RectF screenRect() const;
  bool Contains(Vector2 screenPoint) const;
  // A screen point in this element's own space, or nothing when the element has no area.
  std::optional<Vector2> ScreenToLocalPoint(Vector2 screenPoint) const;

  // ---- layout of any object on a canvas ----
  // The layout of a canvas: the whole reference screen.
  static UILayout CanvasLayout();
  // The layout of `child` inside a parent laid out as `parent`. An object without a
  // RectTransform fills its parent's rect (moved, scaled and turned by its Transform).
  static UILayout ChildLayout(const UILayout& parent, const GameObject& child);
  // Walks up to the outermost Canvas (or the root object, laid out as a canvas).
  static UILayout LayoutOf(const GameObject& object);
};

}  // namespace engine
