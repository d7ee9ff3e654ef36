// Flickering: transparent after spd, then opaque and transparent in turn every 2 x spd.
#include "presentation/Flickering.h"

#include "engine/Image.h"

namespace quillavo {

namespace {
constexpr const char* kOffCall = "Off";
constexpr const char* kOnCall = "On";
}  // namespace

void Flickering::StartFlickering() {
  Invoke(kOffCall, spd, [this] { Off(); });
}

void Flickering::OffFlickering() {
  CancelInvoke(kOffCall);
  CancelInvoke(kOnCall);
}

void Flickering::Off() {
  if (img) img->color = engine::Color::Clear();
  Invoke(kOnCall, 2 * spd, [this] { On(); });
}

void Flickering::On() {
  if (img) img->color = engine::Color::Black();
  Invoke(kOffCall, 2 * spd, [this] { Off(); });
}

}  // namespace quillavo
