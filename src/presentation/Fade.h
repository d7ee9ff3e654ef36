// Fade: changes the opacity of an enemy's sprite frame by frame: brings the enemy into view
// when it is discovered, lets it vanish slowly, or dissolves a ghost that then rides on the
// hero's shoulder.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {
class SpriteRenderer;
}

namespace quillavo {

// What a fader asks of the thing it shows, a component on the same object: how it comes into
// view. The enemies answer by their type; anything without an answer comes in gradually, as a
// ghost does.
class FadeSubject {
 public:
  enum class Entrance { Gradual, AtOnce, Never };
  virtual ~FadeSubject() = default;
  virtual Entrance FadeEntrance() const = 0;
};

class Fade : public engine::Component {
 public:
  // The sprite whose colour is changed.
  engine::Ref<engine::SpriteRenderer> render;
  // Opacity per second at which a ghost becomes visible.
  float spd = 1.0f;
  // Told when a dissolving ghost is gone: from then on it rides on the hero's shoulder.
  std::function<void()> dissolved;

  // Stops "DoFadeIn" and starts "DoFadeOut": the enemy becomes visible.
  void FadeOut();
  // Stops "DoFadeOut" and starts "DoFadeIn": the sprite slowly vanishes.
  void FadeIn();
  // FadeOut now, FadeIn 1.5 s later.
  void FadeOutAndIn();
  // Stops "DoFadeOut" and starts "DoFadeOutAndDestroy".
  void FadeOutAndDestroy();

  engine::Sequence DoFadeOut();
  engine::Sequence DoFadeIn();
  engine::Sequence DoFadeOutAndDestroy();

  void Awake() override;

 private:
  FadeSubject::Entrance Entrance() const;
};

}  // namespace quillavo
