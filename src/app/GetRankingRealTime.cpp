// GetRankingRealTime: opening the ranking panel.
#include "app/GetRankingRealTime.h"

#include "engine/Engine.h"

namespace quillavo {

engine::Ref<GetRankingRealTime> GetRankingRealTime::instance;

void GetRankingRealTime::Awake() {
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::Engine::Get().operations().Register(
      "GetRankingRealTime.ShowRankingData", lifetime(),
      [this](const engine::OperationCall&) { ShowRankingData(); });
}

void GetRankingRealTime::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

void GetRankingRealTime::ShowRankingData() {
  if (engine::GameObject* panel = rankingCanvas.get()) panel->SetActive(true);
}

}  // namespace quillavo
