// FadeInAfterMinutes: the delayed fade-in of a title image, and its stopping.
#include "presentation/FadeInAfterMinutes.h"

#include "engine/Engine.h"
#include "engine/Image.h"

namespace quillavo {

namespace {
constexpr const char* kFadeInCall = "FadeIn";
constexpr const char* kDoFadeIn = "DoFadeIn";
constexpr float kTargetOpacity = 0.8f;
}  // namespace

// The fade runs in stages: StartFade notes the colour and sets the delay, FadeIn starts the
// sequence, and DoFadeIn raises the opacity each frame.
void FadeInAfterMinutes::Start() {
  if (!image) image = gameObject().GetComponent<engine::Image>();
  StartFade();
}

void FadeInAfterMinutes::StartFade() {
  ing = true;
  if (image) vec = image->color;
  Invoke(kFadeInCall, minutes, [this] { FadeIn(); });
}

void FadeInAfterMinutes::FadeIn() {
  if (image) image->color = vec;
  StartSequence(kDoFadeIn, DoFadeIn());
}

// Covers both stages, the pending call and the running sequence. The opacity stays as reached, and
// a later StartFade takes it as its starting colour.
void FadeInAfterMinutes::StopFadeIn() {
  ing = false;
  StopSequence(kDoFadeIn);
  CancelInvoke(kFadeInCall);
}

// From opacity 0 at the default spd of 0.5, 0.8 is reached in about 1.6 s.
engine::Sequence FadeInAfterMinutes::DoFadeIn() {
  while (image && image->color.a < kTargetOpacity) {
    if (!ing) co_return;
    image->color.a += engine::Time::deltaTime() * spd;
    co_await engine::NextFrame{};
  }
}

}  // namespace quillavo
