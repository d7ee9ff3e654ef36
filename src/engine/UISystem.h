// UISystem: the UI overlay. Keeps the registries of canvases and raycast targets (filled by the
// components' OnEnable/OnDisable), turns the primary pointer into pointer events for UI
// objects (down, up, click, begin-drag, drag, end-drag), drives input focus and text entry,
// and draws every shown canvas over the world.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine {

class Engine;
class Input;
class Renderer;
class Canvas;
class Component;
class GameObject;
class InputField;
class Modal;

// How far (reference pixels) a held pointer moves before a drag begins.
constexpr float kDragThreshold = 5;

// One drawing call of the overlay, in drawing order.
struct UIDrawCommand {
  std::shared_ptr<const Texture> texture;  // nullptr: a rectangle filled with `color`
  RectI src;
  UIPlacement place;
  Color color;
};

class UISystem {
 public:
  explicit UISystem(Engine& engine);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // Runs every frame right after input sampling. While a modal element is shown, the frame's
  // pointer and back key go no further than the UI, and the back key to the newest modal.
  void ProcessInput(Input& input);
  // Draws the shown canvases in sortingOrder, each in hierarchy order (parents first).
  void Render(Renderer& renderer);
  // Draws commands collected by CollectDrawCommands.
  void Draw(Renderer& renderer, const std::vector<UIDrawCommand>& commands);
  // Any shown raycast target contains the point (reference pixels, y down).
  bool IsPointerOverUI(Vector2 screenPoint) const;
  // The pointer went down this frame over a shown raycast target, as the overlay stood when
  // the frame's input was taken (a panel opened later in the frame does not change it).
  bool pressOverUI() const { return pressOverUI_; }

  // Text typed while an input field has the focus (from the window's SDL text events).
  bool wantsTextInput() const;
  // The focused field's screen rectangle, for placing the IME candidate window; nothing when no
  // field has the focus.
  std::optional<RectF> textInputRect() const;
  void OnTextInput(const std::string& utf8);
  void OnTextEditing(const std::string& composition, int cursor);
  void OnBackspace();
  void OnReturn();
  // One of the four above, as the event says.
  void OnText(const TextEvent& event);

  // The topmost shown raycast target's object under a screen point (canvas sortingOrder first,
  // then hierarchy order: children over parents, later siblings over earlier), or nullptr.
  GameObject* Raycast(Vector2 screenPoint) const;
  // What Render draws, in order; Render issues exactly these.
  std::vector<UIDrawCommand> CollectDrawCommands();
  // The same, into `out` (cleared first).
  void CollectDrawCommands(std::vector<UIDrawCommand>& out);

  InputField* focusedField() const;
  // Moves the focus; the field losing it ends its editing. nullptr clears the focus.
  void SetFocus(InputField* field);
  // Forgets the focus if `field` has it, without ending its editing (it is being hidden).
  void DropFocus(InputField& field);
  // The object that received the current press (nullptr when none), and whether it drags.
  GameObject* pressedObject() const { return press_.target.get(); }
  bool dragging() const { return press_.active && press_.dragging; }

  // ---- registries, kept by the components ----
  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);
  // Images and texts (hit when their raycastTarget is set), buttons, sliders, input fields.
  void RegisterTarget(Component& target);
  void UnregisterTarget(Component& target);
  void RegisterModal(Modal& modal);
  void UnregisterModal(Modal& modal);
  // A modal element is shown.
  bool modalShown() const;

 private:
  struct Press {
    bool active = false;
    bool dragging = false;
    Ref<GameObject> target;
    PointerEventData data;
    Vector2 last;
  };

  void BeginPress(Vector2 position);
  void MovePress(Vector2 position);
  void EndPress(Vector2 position);
  bool IsRootCanvasShown(const GameObject& object, Canvas** canvas) const;
  std::vector<Canvas*> SortedRootCanvases() const;
  void Visit(GameObject& object, const UILayout& layout, std::vector<UIDrawCommand>& out);

  [[maybe_unused]] Engine& engine_;
  std::vector<Canvas*> canvases_;
  std::vector<Component*> targets_;
  std::vector<Modal*> modals_;  // oldest first
  Press press_;
  bool pressOverUI_ = false;
  Ref<InputField> focused_;
  std::shared_ptr<Texture> white_;
};

}  // namespace engine
