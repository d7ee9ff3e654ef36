// The overlays over every scene, made once at start-up on long-lived canvases of their own: the
// rewarded advert's clip (over everything but the alerts) and the alert panel (in front of
// everything).
#pragma once

namespace engine {
class Scene;
}

namespace quillavo {

// Sorting orders above every scene's canvases (the dungeon's cover is at 1000).
inline constexpr int kAdvertOverlayOrder = 2000;
inline constexpr int kAlertPanelOrder = 3000;

// Builds both overlays unless they live on already from the first start (a return to the first
// scene).
void BuildServiceOverlays(engine::Scene& scene);

}  // namespace quillavo
