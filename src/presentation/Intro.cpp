// Intro: the title cat's walk, its pauses with the speech bubble, and the fish it eats.
#include "presentation/Intro.h"

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"

namespace quillavo {

namespace {
constexpr float kWalkSeconds = 2.0f;   // walking before each pause
constexpr float kPauseSeconds = 1.5f;  // the bubble's pause
constexpr float kAfterPause = -10.0f;  // t after a pause: the next one comes 12 s later
constexpr float kWalkSpeed = 0.3f;     // world units per second, upwards
}  // namespace

void Intro::Awake() {
  if (!cam) cam = engine::Camera::main();
  // The scene may start the little walk again.
  const engine::Ref<Intro> self = this;
  engine::Engine::Get().operations().Register("Intro.ReStart", lifetime(),
                                              [self](const engine::OperationCall&) {
                                                if (Intro* intro = self.get()) intro->ReStart();
                                              });
}

void Intro::Start() {
  if (cam) camvec = cam->transform().position();
  vec = transform().position();
  ReStart();
}

void Intro::ReStart() {
  if (cam) cam->transform().SetPosition(camvec);
  transform().SetPosition(vec);
  for (const engine::Ref<engine::GameObject>& shown : {fish1, fish2, cave})
    if (shown) shown->SetActive(true);
  if (walkStarted) walkStarted();
  t = 0;
  move = true;
  ing = true;
}

void Intro::Rego() {
  if (chat) chat->SetActive(false);
  t = kAfterPause;
  move = true;
}

void Intro::Update() {
  if (!ing) return;
  if (t > kWalkSeconds) {
    move = false;
    if (chat) chat->SetActive(true);
    Invoke("Rego", kPauseSeconds, [this] { Rego(); });
  }
  if (move) {
    float dt = engine::Time::deltaTime();
    t += dt;
    transform().SetPosition(transform().position() + engine::Vector3{0, kWalkSpeed * dt, 0});
  }
}

void Intro::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& body = other.gameObject();
  if (body.CompareTag("Etc")) {
    if (fishEaten) fishEaten();
    body.SetActive(false);
  } else if (body.CompareTag("StageClear")) {
    gameObject().SetActive(false);
  }
}

}  // namespace quillavo
