// HomeCat: a cat's spot, its idle animations and a touch on it.
#include "home/HomeCat.h"

#include <string>
#include <vector>

#include "app/AudioManager.h"
#include "app/SaveManager.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/UISystem.h"
#include "home/HomeLayers.h"
#include "home/RoomTouch.h"

namespace quillavo {

void HomeCat::Awake() {
  if (!ani) ani = gameObject().GetComponent<engine::Animator>();
}

void HomeCat::OnEnable() {
  SetPosition();
  RandomAnimation();
}

void HomeCat::OnDestroy() {
  CancelInvoke();
}

bool HomeCat::FloorSpotFree(engine::Vector2 spot) const {
  // A small box swept a little along +x: the box covering the sweep.
  constexpr float kProbe = 0.01f;
  const std::vector<engine::Collider2D*> hits = engine::Engine::Get().physics().OverlapBoxAll(
      {spot.x + kProbe / 2, spot.y}, {2 * kProbe, kProbe}, 0, kCatLayerMask);
  for (engine::Collider2D* hit : hits)
    if (&hit->gameObject() != &gameObject() && !hit->gameObject().destroyPending()) return false;
  return true;
}

void HomeCat::SetPosition() {
  engine::Engine& engine = engine::Engine::Get();
  std::vector<engine::GameObject*> spots = engine.FindGameObjectsWithTag("OnTheTable");
  const int n = static_cast<int>(spots.size());
  const int r = engine.rules().Int(0, 2 * n - 1);
  if (r < n) {
    transform().SetPosition(spots[static_cast<std::size_t>(r)]->transform().position());
    onTable_ = true;
    return;
  }
  onTable_ = false;
  for (int tries = 0; tries < kMaxFloorDraws; ++tries) {
    const float x = engine.rules().Float(-kFloorHalfWidth, kFloorHalfWidth);
    const float y = engine.rules().Float(-kFloorHalfHeight, kFloorHalfHeight);
    transform().SetPosition({x, y, -1});
    if (FloorSpotFree({x, y})) return;
  }
}

void HomeCat::RandomAnimation() {
  // Only shows: the look stream, so an idle animation never moves a rule draw.
  engine::Random& random = engine::Engine::Get().looks();
  const int k = random.Int(1, 10);
  if (engine::Animator* animator = ani.get()) animator->SetTrigger(std::to_string(k));
  // One chain of idle animations per cat, however often it is shown.
  CancelInvoke("RandomAnimation");
  Invoke("RandomAnimation", static_cast<float>(random.Int(20, 29)), [this] { RandomAnimation(); });
}

int HomeCat::GetCatNumber(engine::Vector2 screen) {
  engine::GameObject* touched = FirstTaggedUnder(screen, "Cat");
  const HomeCat* cat = touched ? touched->GetComponent<HomeCat>() : nullptr;
  return cat ? cat->num : -1;
}

void HomeCat::Update() {
  engine::Engine& engine = engine::Engine::Get();
  const engine::Input& input = engine.input();
  // Every cat judges the press by the overlay as it stood when the press came, so a panel
  // that an earlier cat opens in this frame does not hide the press from the others.
  if (!input.pointerDown() || engine.ui().pressOverUI()) return;
  const int touched = GetCatNumber(input.pointerPosition());
  if (touched < 0) return;
  AudioManager* audio = AudioManager::instance.get();
  if (audio) audio->PlayEffect(EffectClips::Yaong);
  if (SaveManager* save = SaveManager::instance.get()) save->catNumber = touched;
  if (engine::GameObject* panel = ChooseItem.get()) panel->SetActive(true);
  if (audio) audio->PlayEffect(EffectClips::Pa);
}

}  // namespace quillavo
