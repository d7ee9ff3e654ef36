// A small frame-animated effect (a blast, dust, a marker): shows a list of sprites one after
// the other through the SpriteRenderer on its object, then loops, holds the last frame, hides
// its object or destroys it. It plays from the first frame each time its object is shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {

class SpriteRenderer;

class FrameEffect : public Component {
 public:
  enum class WhenDone { Loop, Hold, Hide, Destroy };

  std::vector<std::string> frames;  // sprite names, looked up in the assets
  float framesPerSecond = 12;
  WhenDone whenDone = WhenDone::Hide;
  bool unscaledTime = false;  // counts real time, not game time
  bool playOnEnable = true;

  FrameEffect() = default;
  FrameEffect(std::vector<std::string> frameNames, float fps, WhenDone done)
      : frames(std::move(frameNames)), framesPerSecond(fps), whenDone(done) {}

  // Starts again from the first frame.
  void Play();
  // Freezes on the frame shown now.
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int currentFrame() const { return frame_; }
  // The renderer the frames are shown through (added in Awake when the object has none, in
  // the "Effect" sorting layer).
  SpriteRenderer* spriteRenderer() const { return renderer_.get(); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Resolve();
  void Show(int frame);

  Ref<SpriteRenderer> renderer_;
  std::vector<std::shared_ptr<const Sprite>> sprites_;
  std::vector<std::string> resolvedNames_;
  double elapsed_ = 0;
  int frame_ = 0;
  bool playing_ = false;
};

}  // namespace engine
