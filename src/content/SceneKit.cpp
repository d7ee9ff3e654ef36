// Scene layout builders.
#include "content/SceneKit.h"

#include "app/Texts.h"
#include "board/BoardGeometry.h"
#include "engine/Assets.h"
#include "engine/BoxCollider2D.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "presentation/MultiLanguage.h"

namespace quillavo::kit {

using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;

// The tag set here is the one thing besides the name that marks this object as the scene's camera.
// The position takes only x and y, so every camera built here keeps the same depth whatever the
// caller passes.
GameObject& MakeCamera(Scene& scene, Vector2 position, float size, engine::Color background) {
  GameObject& cam = scene.Create("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition({position.x, position.y, -10});
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.orthographicSize = size;
  camera.backgroundColor = background;
  return cam;
}

GameObject& MakeSprite(Scene& scene, const std::string& name, const std::string& sprite,
                       Vector3 position, GameObject* parent, const std::string& sortingLayer,
                       int order) {
  GameObject& o = scene.Create(name, parent);
  o.transform().SetPosition(position);
  auto& r =
      o.AddComponent<engine::SpriteRenderer>(engine::Engine::Get().assets().GetSprite(sprite));
  r.sortingLayerName = sortingLayer;
  r.sortingOrder = order;
  return o;
}

// Each tile is its own object named after its sprite, so the tiles of one area share a name and
// cannot be told apart by it. A column or row count of zero or less creates nothing.
void TileArea(Scene& scene, GameObject& parent, const std::string& sprite, int columns, int rows,
              Vector2 bottomLeft, int order) {
  constexpr float cell = kCellSize;
  // bottomLeft is the outer corner of the area, and half a cell more gives the centre of a tile.
  // From (0, 0), three columns have their centres at 0.5, 1.5 and 2.5 cells.
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      MakeSprite(scene, sprite, sprite,
                 {bottomLeft.x + cell * x + cell / 2, bottomLeft.y + cell * y + cell / 2, 0},
                 &parent, "Background", order);
}

engine::BoxCollider2D& ColliderOverSprite(GameObject& o, const std::string& sprite) {
  auto picture = engine::Engine::Get().assets().GetSprite(sprite);
  // The picture's size in pixels is scaled to world units. Without a picture each side falls back
  // to one cell, and the pivot below to the centre, so the offset comes out as zero.
  const float w = picture ? picture->rect.w * kWorldPerPixel : kCellSize;
  const float h = picture ? picture->rect.h * kWorldPerPixel : kCellSize;
  const Vector2 pivot = picture ? picture->pivot : Vector2{0.5f, 0.5f};
  auto& box = o.AddComponent<engine::BoxCollider2D>(Vector2{w, h});
  // Moves the box from the object's origin to the middle of the drawn picture. With a pivot of
  // (0.5, 0) and a height of 2 the offset is (0, 1), so the box stands on the origin.
  box.offset = {(0.5f - pivot.x) * w, (0.5f - pivot.y) * h};
  box.isTrigger = true;
  return box;
}

GameObject& MakeCanvas(Scene& scene, const std::string& name, int sortingOrder) {
  GameObject& o = scene.Create(name);
  o.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  return o;
}

GameObject& MakeElement(Scene& scene, const std::string& name, GameObject& parent, Vector2 anchor,
                        Vector2 offset, Vector2 size) {
  GameObject& o = scene.Create(name, &parent);
  auto& rt = o.AddComponent<engine::RectTransform>();
  // Both anchors are the same point, so the element hangs from a single spot of its parent. A
  // caller that wants it to fill the parent has to stretch it afterwards, as the overlays'
  // backdrop does.
  rt.SetAnchors(anchor, anchor);
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(offset);
  return o;
}

// Returns the text component and not its object, so that callers can keep it or pass it to Words;
// the object is reached through gameObject().
engine::Text& MakeText(Scene& scene, const std::string& name, GameObject& parent,
                       const std::string& text, Vector2 anchor, Vector2 offset, Vector2 size,
                       int fontSize, engine::Text::Alignment alignment, engine::Color color) {
  GameObject& o = MakeElement(scene, name, parent, anchor, offset, size);
  auto& t = o.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = alignment;
  t.color = color;
  return t;
}

GameObject& MakeImage(Scene& scene, const std::string& name, GameObject& parent,
                      const std::string& sprite, Vector2 anchor, Vector2 offset, Vector2 size,
                      engine::Color color) {
  GameObject& o = MakeElement(scene, name, parent, anchor, offset, size);
  auto& image = o.AddComponent<engine::Image>();
  // An empty name leaves the image without a sprite and skips the lookup, which is how plain
  // coloured areas such as backdrops are made.
  if (!sprite.empty()) image.sprite = engine::Engine::Get().assets().GetSprite(sprite);
  image.color = color;
  return o;
}

GameObject& MakeButton(Scene& scene, const std::string& name, GameObject& parent,
                       const std::string& operation, const std::string& sprite, Vector2 anchor,
                       Vector2 offset, Vector2 size) {
  GameObject& o = MakeImage(scene, name, parent, sprite, anchor, offset, size);
  o.AddComponent<engine::Button>().operation = operation;
  return o;
}

// Overwrites whatever the text held, so callers create the text with an empty string first.
void Words(engine::Text& text, const std::string& key) {
  text.gameObject().AddComponent<MultiLanguage>().key = key;
  text.text = Texts::Get(key, Language::Korean);
}

GameObject& LabelledButton(Scene& scene, const std::string& name, GameObject& parent,
                           const std::string& operation, Vector2 anchor, Vector2 offset,
                           Vector2 size, const std::string& key) {
  GameObject& button =
      MakeButton(scene, name, parent, operation, "ui_button", anchor, offset, size);
  // The label is a child of the button and so moves and hides with it. It is 16 narrower and 8
  // lower than the button: a 256 by 80 button gets a 240 by 72 label.
  engine::Text& label =
      MakeText(scene, name + "Text", button, "", {0.5f, 0.5f}, {0, 2}, {size.x - 16, size.y - 8},
               32, engine::Text::Alignment::MiddleCenter, kCardText);
  Words(label, key);
  return button;
}

engine::TemplateRef MakeTemplate(const std::string& name, const std::string& sprite,
                                 std::function<GameObject&(Scene&)> build) {
  auto t = std::make_shared<engine::Template>();
  t->name = name;
  t->sprite = sprite;
  // The builder is only stored, and no object is created until it is called with a scene. Anything
  // it captures by reference must therefore live as long as the template.
  t->build = std::move(build);
  return t;
}

}  // namespace quillavo::kit
