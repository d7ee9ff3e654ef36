// AskRewardText: what the advert pays, "Get N Fishs."
#include "home/AskRewardText.h"

#include <string>

#include "app/Texts.h"
#include "engine/Text.h"
#include "run/GameManager.h"

namespace quillavo {

void AskRewardText::OnEnable() {
  if (written_) return;
  engine::Text* text = gameObject().GetComponent<engine::Text>();
  GameManager* gm = GameManager::instance.get();
  if (!text || !gm) return;
  text->text = Texts::Format("offer.rewardFish", {std::to_string(gm->getFishThisMap)});
  written_ = true;
}

}  // namespace quillavo
