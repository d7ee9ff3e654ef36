// The UI overlay: registries, pointer event delivery, input focus and drawing.
#include "engine/UISystem.h"

#include <algorithm>
#include <tuple>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Modal.h"
#include "engine/Renderer.h"
#include "engine/Slider.h"
#include "engine/Text.h"

namespace engine {

namespace {

GameObject* ParentOf(const GameObject& o) {
  Transform* p = o.transform().parent();
  return p ? &p->gameObject() : nullptr;
}

// The outermost Canvas on the way from the object to its scene root.
Canvas* RootCanvasOf(const GameObject& object) {
  // The walk does not stop at the first canvas. Each one found higher up replaces the last, so an
  // object in a nested canvas yields the outer one, and null means no canvas at all.
  Canvas* found = nullptr;
  for (const GameObject* o = &object; o; o = ParentOf(*o))
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

// Images and texts can opt out through raycastTarget; other registered kinds, such as buttons and
// sliders, are hit whenever they are active.
bool Hittable(Component* c) {
  if (!c->isActiveAndEnabled() || c->gameObject().destroyPending()) return false;
  if (auto* image = dynamic_cast<Image*>(c)) return image->raycastTarget;
  if (auto* text = dynamic_cast<Text*>(c)) return text->raycastTarget;
  return true;
}

// Sibling indices from below the canvas down to the object: later means drawn later.
std::vector<int> PathFrom(const GameObject& canvasObject, const GameObject& object) {
  // The first child of the canvas's third child gets {2, 0}. Vectors compare element by element
  // and a prefix is smaller, so {2} < {2, 0} < {3}: a child beats its parent, and a later sibling
  // beats both. The canvas object itself gets an empty path.
  std::vector<int> path;
  for (const GameObject* o = &object; o && o != &canvasObject; o = ParentOf(*o))
    path.push_back(o->transform().GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// Looks only at the component's own enabled flag; ForEachHandler checks the full active state when
// it delivers.
bool HasHandler(const GameObject& o) {
  for (auto& c : o.components())
    if (c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
  return false;
}

// Events go to the first object, from the hit one up to its canvas, that carries a handler.
GameObject* HandlerObjectOf(GameObject* hit) {
  if (!hit) return nullptr;
  Canvas* canvas = RootCanvasOf(*hit);
  for (GameObject* o = hit; o; o = ParentOf(*o)) {
    if (HasHandler(*o)) return o;
    // Tested after HasHandler, so a handler on the canvas object itself still receives events, but
    // nothing above it does.
    if (canvas && o == &canvas->gameObject()) break;
  }
  return nullptr;
}

template <class Fn>
void ForEachHandler(GameObject* object, Fn fn) {
  // Callers may pass null, or an object that an earlier handler has just hidden or marked for
  // destruction; then no event is delivered.
  if (!object || !object->activeInHierarchy() || object->destroyPending()) return;
  // Handlers may add or destroy components: walk guarded handles.
  std::vector<Ref<Component>> handlers;
  for (auto& c : object->components())
    if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
  for (auto& ref : handlers) {
    Component* c = ref.get();
    // Checked again right before each call, because a handler called earlier in this loop may have
    // destroyed or disabled this one.
    if (!c || !c->isActiveAndEnabled()) continue;
    fn(*dynamic_cast<PointerHandler*>(c));
  }
}

}  // namespace

// The single white pixel lets Draw fill turned rectangles through the texture path.
UISystem::UISystem(Engine& engine) : engine_(engine), white_(Texture::Make(1, 1, {0xFFFFFFFFu})) {}

UISystem::~UISystem() = default;

// ---------------------------------------------------------------- registries

void UISystem::RegisterCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

void UISystem::UnregisterCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

void UISystem::RegisterModal(Modal& modal) {
  // Removed before being added, so a modal registered again moves to the end and counts as the
  // newest, which decides who gets the back key.
  std::erase(modals_, &modal);
  modals_.push_back(&modal);
}

void UISystem::UnregisterModal(Modal& modal) {
  std::erase(modals_, &modal);
}

bool UISystem::modalShown() const {
  return std::any_of(modals_.begin(), modals_.end(), [](const Modal* m) {
    return m->enabled() && m->gameObject().activeInHierarchy();
  });
}

void UISystem::RegisterTarget(Component& target) {
  if (std::find(targets_.begin(), targets_.end(), &target) == targets_.end())
    targets_.push_back(&target);
}

void UISystem::UnregisterTarget(Component& target) {
  std::erase(targets_, &target);
}

bool UISystem::IsRootCanvasShown(const GameObject& object, Canvas** canvas) const {
  Canvas* root = RootCanvasOf(object);
  // A root canvas counts as shown while it is in the registry. The out parameter is written only
  // when the result is true.
  if (!root || std::find(canvases_.begin(), canvases_.end(), root) == canvases_.end()) return false;
  if (canvas) *canvas = root;
  return true;
}

std::vector<Canvas*> UISystem::SortedRootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_) {
    if (!c->isActiveAndEnabled() || c->gameObject().destroyPending()) continue;
    // A nested canvas is drawn while its root is visited; listing it here too would draw it twice.
    if (RootCanvasOf(c->gameObject()) != c) continue;
    roots.push_back(c);
  }
  // Order and tie-break match the first two parts of the key in Raycast, so what is drawn on top
  // is also what is hit first.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return std::make_tuple(a->sortingOrder, a->instanceId()) <
           std::make_tuple(b->sortingOrder, b->instanceId());
  });
  return roots;
}

// ---------------------------------------------------------------- hit testing

GameObject* UISystem::Raycast(Vector2 point) const {
  GameObject* best = nullptr;
  std::tuple<int, std::uint64_t, std::vector<int>> bestKey;
  for (Component* c : targets_) {
    if (!Hittable(c)) continue;
    GameObject& o = c->gameObject();
    Canvas* canvas = nullptr;
    if (!IsRootCanvasShown(o, &canvas)) continue;
    if (!RectTransform::LayoutOf(o).Contains(point)) continue;
    auto key = std::make_tuple(canvas->sortingOrder, canvas->instanceId(),
                               PathFrom(canvas->gameObject(), o));
    // The test for no best yet is needed because the initial key is not a minimum: a canvas with
    // sortingOrder -1 would lose against its zero.
    if (!best || bestKey < key) {
      best = &o;
      bestKey = std::move(key);
    }
  }
  return best;
}

bool UISystem::IsPointerOverUI(Vector2 point) const {
  return Raycast(point) != nullptr;
}

// ---------------------------------------------------------------- pointer events

void UISystem::ProcessInput(Input& input) {
  Vector2 position = input.pointerPosition();
  // Taken before BeginPress, whose handlers may open or close panels and so change the answer.
  pressOverUI_ = input.pointerDown() && IsPointerOverUI(position);
  if (input.pointerDown()) BeginPress(position);
  // Not an else branch: a press and release within one frame run begin, move and end in turn. The
  // move comes before the end so that the release position still counts towards a drag.
  if (press_.active) {
    if (input.pointerHeld() || input.pointerUp()) MovePress(position);
    if (input.pointerUp()) EndPress(position);
  }
  // Checked after the pointer events went out, so a modal opened by this very press already masks
  // the frame for the game.
  if (!modalShown()) return;
  // Read before Mask, which takes the back key away from the rest of the frame.
  const bool back = input.backPressed();
  input.Mask();
  if (!back) return;
  for (auto it = modals_.rbegin(); it != modals_.rend(); ++it) {
    Modal* modal = *it;
    if (!modal->enabled() || !modal->gameObject().activeInHierarchy()) continue;
    if (modal->onBack) {
      std::function<void()> onBack = modal->onBack;  // it may close the modal
      onBack();
    }
    // The newest shown modal consumes the key even when it has no onBack; older ones don't get it.
    // Leaving at once also matters because the callback may have changed modals_, which would
    // invalidate the iterator.
    break;
  }
}

void UISystem::BeginPress(Vector2 position) {
  GameObject* handler = HandlerObjectOf(Raycast(position));
  // A press anywhere but on the focused field's own object, empty space included, ends its editing
  // before the new press is delivered.
  if (InputField* field = focusedField(); field && &field->gameObject() != handler)
    SetFocus(nullptr);
  // The press is filled in completely before handlers run, so they see it through pressedObject().
  // It becomes active even without a handler; the target is then null and later moves deliver
  // nothing.
  press_ = Press{};
  press_.active = true;
  press_.target = handler;
  press_.last = position;
  press_.data.position = position;
  press_.data.pressPosition = position;
  press_.data.pointerPress = handler;
  // Sent ahead of OnPointerDown and with the press's own data, from which MovePress later reads
  // useDragThreshold.
  ForEachHandler(handler, [&](PointerHandler& h) { h.OnInitializePotentialDrag(press_.data); });
  ForEachHandler(handler, [&](PointerHandler& h) { h.OnPointerDown(press_.data); });
}

void UISystem::MovePress(Vector2 position) {
  Vector2 delta = position - press_.last;
  press_.last = position;
  // Null when the press hit no handler or its object has since been destroyed. The last position
  // is updated above regardless.
  GameObject* target = press_.target.get();
  if (!target) return;
  PointerEventData& data = press_.data;
  data.position = position;
  data.delta = delta;
  data.pointerPress = target;
  bool moved = delta.x != 0 || delta.y != 0;
  if (!press_.dragging) {
    float distance = (position - data.pressPosition).Length();
    // Distance is measured from the press point, not from the last frame, so slow movement adds
    // up. With a threshold of 5, going from (100, 100) to (103, 104) is exactly 5 and begins a
    // drag, while (103, 103) is about 4.2 and does not.
    bool begin = data.useDragThreshold ? distance >= kDragThreshold : distance > 0;
    if (!begin) return;
    press_.dragging = true;
    data.dragging = true;
    ForEachHandler(target, [&](PointerHandler& h) { h.OnBeginDrag(data); });
    // Makes OnDrag follow OnBeginDrag in the same frame, even if the pointer did not move in this
    // one.
    moved = true;
  }
  if (moved) ForEachHandler(target, [&](PointerHandler& h) { h.OnDrag(data); });
}

void UISystem::EndPress(Vector2 position) {
  GameObject* target = press_.target.get();
  PointerEventData data = press_.data;
  data.position = position;
  data.delta = {};
  data.pointerPress = target;
  bool wasDragging = press_.dragging;
  // Cleared before the handlers run, working from the copy above, so during these events
  // pressedObject() is null and dragging() is false.
  press_ = Press{};
  if (!target) return;
  if (wasDragging) ForEachHandler(target, [&](PointerHandler& h) { h.OnEndDrag(data); });
  // OnEndDrag still sees the dragging flag; OnPointerUp and OnPointerClick get it cleared.
  data.dragging = false;
  ForEachHandler(target, [&](PointerHandler& h) { h.OnPointerUp(data); });
  // Compares handler objects, not the objects hit: pressing a button's label and releasing on its
  // image is a click. The ray is cast after OnPointerUp, so changes made there count, and a drag
  // does not rule out the click.
  if (HandlerObjectOf(Raycast(position)) == target)
    ForEachHandler(target, [&](PointerHandler& h) { h.OnPointerClick(data); });
}

// ---------------------------------------------------------------- focus and text entry

InputField* UISystem::focusedField() const {
  InputField* field = focused_.get();
  // A disabled field reports no focus, yet focused_ keeps it, so it has the focus again if it is
  // re-enabled without DropFocus or SetFocus in between.
  return field && field->isActiveAndEnabled() ? field : nullptr;
}

void UISystem::SetFocus(InputField* field) {
  // Read from focused_ directly, so a field that is currently disabled also ends its editing when
  // it loses the focus.
  InputField* old = focused_.get();
  if (old == field) return;
  // Switched before EndEditing, so code that runs from there already sees the new focus.
  focused_ = field;
  if (old) old->EndEditing();
}

void UISystem::DropFocus(InputField& field) {
  if (focused_.get() == &field) focused_.Reset();
}

bool UISystem::wantsTextInput() const {
  return focusedField() != nullptr;
}

std::optional<RectF> UISystem::textInputRect() const {
  InputField* field = focusedField();
  if (!field) return std::nullopt;
  UILayout layout = RectTransform::LayoutOf(field->gameObject());
  return layout.ScreenBounds(layout.rect);
}

void UISystem::OnTextInput(const std::string& utf8) {
  if (InputField* field = focusedField()) field->AppendText(utf8);
}

void UISystem::OnTextEditing(const std::string& composition, int) {
  if (InputField* field = focusedField()) field->SetComposition(composition);
}

void UISystem::OnBackspace() {
  if (InputField* field = focusedField()) field->Backspace();
}

void UISystem::OnReturn() {
  if (InputField* field = focusedField()) field->Submit();
}

void UISystem::OnText(const TextEvent& event) {
  switch (event.action) {
    case TextAction::Type:
      OnTextInput(event.text);
      break;
    case TextAction::Compose:
      OnTextEditing(event.text, event.cursor);
      break;
    case TextAction::Backspace:
      OnBackspace();
      break;
    case TextAction::Return:
      OnReturn();
      break;
  }
}

// ---------------------------------------------------------------- drawing

std::vector<UIDrawCommand> UISystem::CollectDrawCommands() {
  std::vector<UIDrawCommand> out;
  CollectDrawCommands(out);
  return out;
}

void UISystem::CollectDrawCommands(std::vector<UIDrawCommand>& out) {
  // Clearing a vector keeps its capacity, so a caller that passes the same one each frame avoids
  // reallocating.
  out.clear();
  for (Canvas* canvas : SortedRootCanvases())
    Visit(canvas->gameObject(), RectTransform::CanvasLayout(), out);
}

void UISystem::Visit(GameObject& object, const UILayout& layout, std::vector<UIDrawCommand>& out) {
  // Returning here leaves out the whole subtree, not just this object.
  if (!object.activeInHierarchy() || object.destroyPending()) return;
  // Controls bring their visuals up to date before anything of theirs is drawn.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* button = dynamic_cast<Button*>(c)) button->RefreshTint();
    if (auto* slider = dynamic_cast<Slider*>(c)) slider->UpdateVisuals();
    if (auto* field = dynamic_cast<InputField*>(c)) field->Refresh();
  }
  // A second pass, because the order of components is free: an image listed before its button must
  // still be drawn with the tint refreshed above.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* image = dynamic_cast<Image*>(c)) image->AppendDraw(out, layout);
    if (auto* text = dynamic_cast<Text*>(c)) text->AppendDraw(out, layout);
  }
  // Walks a copy of the list, so reordering or adding children during the visit does not break the
  // loop.
  std::vector<GameObject*> children = object.transform().children();
  // Children come after their parent's own commands and in sibling order, so they cover it; this
  // is the order PathFrom encodes for hits.
  for (GameObject* child : children) Visit(*child, RectTransform::ChildLayout(layout, *child), out);
}

void UISystem::Render(Renderer& renderer) {
  Draw(renderer, CollectDrawCommands());
}

void UISystem::Draw(Renderer& renderer, const std::vector<UIDrawCommand>& commands) {
  for (const UIDrawCommand& cmd : commands) {
    const UIPlacement& p = cmd.place;
    if (cmd.texture) {
      renderer.DrawTexture(*cmd.texture, cmd.src, p.dst, cmd.color, p.angle, p.pivot, p.flipX,
                           p.flipY);
    } else if (p.turned()) {
      // FillRect takes no angle, so a turned fill stretches the white pixel instead. Flips are
      // left out because a single colour looks the same mirrored.
      renderer.DrawTexture(*white_, {0, 0, 1, 1}, p.dst, cmd.color, p.angle, p.pivot);
    } else {
      renderer.FillRect(p.dst, cmd.color);
    }
  }
}

}  // namespace engine
