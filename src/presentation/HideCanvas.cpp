// HideCanvas: the cover's fades, frame by frame in game time, and what each leads to.
#include "presentation/HideCanvas.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "presentation/ObjectPooler.h"

namespace quillavo {

namespace {
constexpr const char* kRoomScene = "Home";
}  // namespace

engine::Ref<HideCanvas> HideCanvas::instance;

void HideCanvas::Awake() {
  // A second cover destroys itself and returns before binding anything, so the named operations
  // stay with the first.
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  if (!render) render = gameObject().GetComponent<engine::Image>();
  engine::Operations& ops = engine::Engine::Get().operations();
  // Each handler holds this Ref and tests it when called, so a call that finds no cover does
  // nothing.
  const engine::Ref<HideCanvas> self = this;
  auto bind = [&](const char* name, void (HideCanvas::*op)()) {
    ops.Register(name, lifetime(), [self, op](const engine::OperationCall&) {
      if (HideCanvas* cover = self.get()) (cover->*op)();
    });
  };
  bind("HideCanvas.StartHide", &HideCanvas::StartHide);
  bind("HideCanvas.StartShow", &HideCanvas::StartShow);
  bind("HideCanvas.HideWhenDie", &HideCanvas::HideWhenDie);
  bind("HideCanvas.ShowWhenDie", &HideCanvas::ShowWhenDie);
  bind("HideCanvas.StartFirstGame", &HideCanvas::StartFirstGame);
  bind("HideCanvas.NewMap", &HideCanvas::NewMap);
}

void HideCanvas::OnDestroy() {
  // The test matters for a duplicate destroyed by Awake: it must not clear the reference to the
  // cover still in use.
  if (instance.get() == this) instance.Reset();
}

// A hidden cover cannot fade; the transitions that cover the board show it first, so that
// giving up a stage (which does not show it) still leads home.
void HideCanvas::StartHide() {
  gameObject().SetActive(true);
  StartSequence("Hide", Hide());
}

// The hint panel is switched on at once, while the cover is still fading, not after the fade ends.
void HideCanvas::StartShow() {
  StartSequence("Show", Show());
  ShowLevelHint();
}

void HideCanvas::HideWhenDie() {
  gameObject().SetActive(true);
  StartSequence("hideoutWhendie", hideoutWhendie());
}

void HideCanvas::ShowWhenDie() {
  StartSequence("showWhenDie", showWhenDie());
}

void HideCanvas::StartFirstGame() {
  NewMap();
}

// The cover hides the board while it is rebuilt; the new map's StartShow then fades it out.
void HideCanvas::NewMap() {
  gameObject().SetActive(true);
  if (render) render->color.a = 1;
  if (newMap) newMap();
}

HideCanvas::LevelHint HideCanvas::HintForLevel(int level) {
  switch (level) {
    case 3:
    case 4:
      return LevelHint::Die;
    case 5:
    case 6:
      return LevelHint::FindAllFlag;
    case 10:
    case 11:
      return LevelHint::Ghost;
    case 20:
    case 21:
      return LevelHint::BombMan;
    default:
      return LevelHint::None;
  }
}

// At run level 5, for example, the hint is FindAllFlag and hintPanel is asked for that panel; at
// level 7 the hint is None and no panel is asked for. A null panel is skipped.
void HideCanvas::ShowLevelHint() {
  if (!runLevel || !hintPanel) return;
  const LevelHint hint = HintForLevel(runLevel());
  if (hint == LevelHint::None) return;
  if (engine::GameObject* panel = hintPanel(hint)) panel->SetActive(true);
}

engine::Sequence HideCanvas::Hide() {
  while (render && render->color.a < 1) {
    render->color.a += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  engine::Engine::Get().LoadScene(kRoomScene);
}

engine::Sequence HideCanvas::hideoutWhendie() {
  while (render && render->color.a < 1) {
    render->color.a += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // Waits for the loop to end, so that the pooled objects disappear behind an opaque cover and
  // before the room is loaded.
  if (ObjectPooler::instance) ObjectPooler::instance->DisableAll();
  engine::Engine::Get().LoadScene(kRoomScene);
}

engine::Sequence HideCanvas::Show() {
  while (render && render->color.a > 0) {
    render->color.a -= engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // Must come after the loop, since a hidden cover cannot fade.
  gameObject().SetActive(false);
}

engine::Sequence HideCanvas::showWhenDie() {
  // Switched on before the fade, so the title is already there as the cover clears.
  if (introUI) introUI->SetActive(true);
  while (render && render->color.a > 0) {
    render->color.a -= engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  gameObject().SetActive(false);
  // Follows the hiding with no wait between them, so it is still reached although the cover is now
  // inactive.
  if (titleShown) titleShown();
}

}  // namespace quillavo
