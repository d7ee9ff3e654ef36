// FadeInAfterMinutes: after a delay, fades a user-interface image in to 0.8 opacity, unless
// it is stopped first (the title's logo and captions).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {
class Image;
}

namespace quillavo {

class FadeInAfterMinutes : public engine::Component {
 public:
  engine::Ref<engine::Image> image;
  // Seconds before the fade starts.
  float minutes = 1.0f;
  // Opacity per second.
  float spd = 0.5f;
  // The fade is wanted; cleared by StopFadeIn.
  bool ing = false;
  // The image's colour when StartFade was called.
  engine::Color vec;

  void Start() override;

  void StartFade();
  void FadeIn();
  void StopFadeIn();
  engine::Sequence DoFadeIn();
};

}  // namespace quillavo
