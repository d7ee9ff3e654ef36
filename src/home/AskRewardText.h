// AskRewardText: the caption of the advert offer after a run: the fish the advert pays. It is
// written the first time it shows in a scene.
#pragma once

#include "engine/Component.h"

namespace quillavo {

class AskRewardText : public engine::Component {
 public:
  void OnEnable() override;

 private:
  bool written_ = false;
};

}  // namespace quillavo
