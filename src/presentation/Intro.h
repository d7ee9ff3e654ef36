// Intro: the title's cat, walking up towards the cave, eating the fish on its way and pausing
// now and then with its speech bubble, until the game starts.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace quillavo {

class Intro : public engine::Component {
 public:
  // The title's camera.
  engine::Ref<engine::Camera> cam;
  // The cat's and the camera's starting positions, taken when the scene starts.
  engine::Vector3 vec;
  engine::Vector3 camvec;
  // The speech bubble.
  engine::Ref<engine::GameObject> chat;
  // The two fish on the way (tagged "Etc") and the cave.
  engine::Ref<engine::GameObject> fish1;
  engine::Ref<engine::GameObject> fish2;
  engine::Ref<engine::GameObject> cave;
  // Walking.
  bool move = false;
  // Playing.
  bool ing = false;
  // Walking time in seconds since the last start or pause.
  float t = 0;
  // What the walk tells the scene, set by its builder: it (re)starts (the hero's voice plays the
  // intro's loop), and the cat eats a fish on its way (the hero's pickup sound).
  std::function<void()> walkStarted;
  std::function<void()> fishEaten;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void ReStart();
  void Rego();
};

}  // namespace quillavo
