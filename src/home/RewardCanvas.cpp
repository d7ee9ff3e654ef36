// RewardCanvas: refreshing the locks.
#include "home/RewardCanvas.h"

#include "app/SaveManager.h"
#include "home/GetReward.h"

namespace quillavo {

// Passes a refresh on to each listed button that still exists, and a review request to the save
// service.
void RewardCanvas::Refresh() {
  for (engine::Ref<GetReward>& reward : rewards)
    if (GetReward* r = reward.get()) r->Refresh();
}

void RewardCanvas::Review() {
  if (SaveManager* save = SaveManager::instance.get()) save->GoToReview();
}

}  // namespace quillavo
