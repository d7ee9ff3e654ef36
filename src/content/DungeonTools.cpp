// The dungeon's marking tools: the three draggable icons of the status display, the draw-mode
// overlay and the one line drawer.
//
// Where the icons are: the cat flag and the bomb are the counter icons of the top bar ("catobj"
// and "bombobj", left to right after the fish and the pen); the mine flag, free and without a
// counter, sits on its own at the bottom left, across from the dig control. So the order on
// screen is: cat flag, bomb (top bar), then the mine flag (bottom left). The pen counter's icon
// is the draw-mode switch.
#include "content/DungeonTools.h"

#include <string>

#include "content/DungeonRefs.h"
#include "content/SceneKit.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "presentation/Panel.h"
#include "tools/BombDrag.h"
#include "tools/DrawLine.h"
#include "tools/Flag.h"

namespace quillavo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Text;
using engine::Vector2;
using Align = engine::Text::Alignment;
using kit::kCream;
using kit::kShadow;

// The draw-mode frame takes the warm colour of the lines it draws.
constexpr Color kDrawFrame{1.0f, 0.9f, 0.45f, 0.55f};
constexpr Color kDrawStrip{0.06f, 0.05f, 0.09f, 0.7f};
constexpr float kFrameThickness = 12;

using kit::Words;

// Images of the overlay that only show: the pointer goes through them to the board.
GameObject& Picture(Scene& scene, const std::string& name, GameObject& parent,
                    const std::string& sprite, Vector2 anchor, Vector2 offset, Vector2 size,
                    Color color = Color::White()) {
  GameObject& image = kit::MakeImage(scene, name, parent, sprite, anchor, offset, size, color);
  image.GetComponent<engine::Image>()->raycastTarget = false;
  return image;
}

void BuildMineFlagIcon(Scene& scene, DungeonRefs& refs, GameObject& ui) {
  GameObject& pad = Picture(scene, "flagPad", ui, "ui_panel_dark", {0, 0}, {104, 136}, {128, 128},
                            Color(1, 1, 1, 0.9f));
  GameObject& icon = kit::MakeImage(scene, "flagIcon", pad, "flag", {0.5f, 0.5f}, {0, 0}, {96, 96});
  icon.AddComponent<Flag>().realFlag = true;
  refs.flagIcon = &icon;
  Text& shadow = kit::MakeText(scene, "flagTextShadow", ui, "", {0, 0}, {107, 37}, {160, 48}, 32,
                               Align::MiddleCenter, kShadow);
  Words(shadow, "status.flag");
  Text& label = kit::MakeText(scene, "flagText", ui, "", {0, 0}, {104, 40}, {160, 48}, 32,
                              Align::MiddleCenter, kCream);
  Words(label, "status.flag");
}

void BuildDrawModeOverlay(Scene& scene, DungeonRefs& refs, GameObject& canvas) {
  GameObject& overlay =
      kit::MakeElement(scene, "drawModeOn", canvas, {0.5f, 0.5f}, {0, 0}, {1280, 800});
  overlay.GetComponent<engine::RectTransform>()->Stretch();
  overlay.AddComponent<Panel>();
  refs.drawModeOn = &overlay;

  const float t = kFrameThickness;
  Picture(scene, "drawFrameTop", overlay, "", {0.5f, 1}, {0, -t / 2}, {1280, t}, kDrawFrame);
  Picture(scene, "drawFrameBottom", overlay, "", {0.5f, 0}, {0, t / 2}, {1280, t}, kDrawFrame);
  Picture(scene, "drawFrameLeft", overlay, "", {0, 0.5f}, {t / 2, 0}, {t, 800 - 2 * t}, kDrawFrame);
  Picture(scene, "drawFrameRight", overlay, "", {1, 0.5f}, {-t / 2, 0}, {t, 800 - 2 * t},
          kDrawFrame);

  GameObject& strip =
      Picture(scene, "drawModeStrip", overlay, "", {0.5f, 1}, {0, -136}, {720, 56}, kDrawStrip);
  Text& caption = kit::MakeText(scene, "drawModeText", strip, "", {0.5f, 0.5f}, {0, 2}, {704, 48},
                                32, Align::MiddleCenter, kCream);
  Words(caption, "draw.caption");
  overlay.SetActive(false);
}

}  // namespace

void BuildDungeonTools(Scene& scene, DungeonRefs& refs) {
  if (GameObject* ui = refs.statusDisplay) BuildMineFlagIcon(scene, refs, *ui);
  if (GameObject* cat = refs.catobj) cat->AddComponent<Flag>().realFlag = false;
  if (GameObject* bomb = refs.bombobj) bomb->AddComponent<BombDrag>();
  if (GameObject* pen = refs.penIcon)
    pen->AddComponent<engine::Button>().operation = "GameManager.DrawMode";

  GameObject* canvas = refs.dungeonCanvas;
  if (!canvas) canvas = refs.canvas;
  if (canvas) BuildDrawModeOverlay(scene, refs, *canvas);

  scene.Create("DrawLine").AddComponent<DrawLine>();
}

void LinkDungeonTools(DungeonRefs& refs) {
  engine::Ref<GameObject> empty(refs.empty);
  for (GameObject* icon : {refs.flagIcon, refs.catobj, refs.bombobj}) {
    if (!icon) continue;
    if (auto* tool = icon->GetComponent<ToolIcon>()) tool->empty = empty;
  }
}

}  // namespace quillavo
