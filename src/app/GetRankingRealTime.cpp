// GetRankingRealTime: opening the ranking panel.
#include "app/GetRankingRealTime.h"

#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace quillavo {

engine::Ref<GetRankingRealTime> GetRankingRealTime::instance;

void GetRankingRealTime::Awake() {
  if (!engine::ClaimInstance(instance, *this)) return;
  engine::Engine::Get().operations().Register(
      "GetRankingRealTime.ShowRankingData", lifetime(),
      [this](const engine::OperationCall&) { ShowRankingData(); });
}

void GetRankingRealTime::OnDestroy() {
  engine::ReleaseInstance(instance, *this);
}

void GetRankingRealTime::ShowRankingData() {
  if (engine::GameObject* panel = rankingCanvas.get()) panel->SetActive(true);
}

}  // namespace quillavo
