// RoomTutorial: the hint at the start of a visit.
#include "home/RoomTutorial.h"

#include "app/SaveManager.h"
#include "app/Texts.h"
#include "engine/Engine.h"
#include "home/RoomCanvas.h"

namespace quillavo {

void RoomTutorial::Start() {
  SaveManager* save = SaveManager::instance.get();
  RoomCanvas* canvas = RoomCanvas::instance.get();
  if (!save || !canvas) return;
  const std::string& touchACat = Texts::TwoForm("home.touchCat");
  if (!save->roomTutorial) {
    save->roomTutorial = true;
    canvas->ShowDescText(touchACat, 10);
    return;
  }
  if (engine::Engine::Get().looks().Float(0, 1) < 0.5f) {
    canvas->ShowDescText(Texts::TwoForm("home.dragFurniture"), 6);
    if (engine::GameObject* extra = nyannyanText.get()) {
      extra->SetActive(true);
      // It goes with the tip, once the line has shut.
      engine::Ref<engine::GameObject> held(extra);
      Invoke(
          "HideNyannyan", 7,
          [held] {
            if (engine::GameObject* o = held.get()) o->SetActive(false);
          },
          engine::TimeKind::Real);
    }
  } else {
    canvas->ShowDescText(touchACat, 6);
  }
}

}  // namespace quillavo
