// A headless home room built by the scene's own builders on a fresh save database, with
// helpers to press points of the room and of the screen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ServiceFixture.h"
#include "content/HomeRefs.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "home/NameTag.h"

namespace home_test {

class HomeFixture : public testing_support::ServiceFixture {
 protected:
  quillavo::HomeRefs refs;
  std::string device = "fr";

  // The save record as the room finds it.
  virtual void BeforeScene() {}

  void SetUp() override {
    Boot(device);
    BeforeScene();
    EnterHome();
  }

  // Builds the room afresh, as a return from the dungeon does.
  void EnterHome() {
    RegisterHome();
    ASSERT_TRUE(engine->LoadSceneNow("Home"));
    Steps(2);
    engine->audio().TakePlayed();
  }

  void RegisterHome() {
    engine->RegisterScene("Home", [this](engine::Scene& s) {
      refs = {};
      quillavo::BuildHomeScene(s, clips, refs);
    });
  }

  // Starts the application with the room as its very first scene, as a device does.
  void StartIntoHome() {
    engine.reset();
    services.reset();
    platform::ServicesOptions options;
    options.savePath = savePath;
    options.deviceLanguage = device;
    services = std::make_unique<platform::Services>(std::move(options));
    services->MakeCurrent();
    engine = std::make_unique<engine::Engine>();
    RegisterHome();
    ASSERT_TRUE(engine->LoadSceneNow("Home"));
    Steps(2);
  }

  // Ends the application as a kill would and starts it again on the same database.
  void Restart() {
    Boot(device);
    EnterHome();
  }

  void Seconds(double s) { Steps(static_cast<int>(std::lround(s * 60))); }
  engine::Camera& Cam() { return *refs.mainCamera->GetComponent<engine::Camera>(); }
  engine::Vector2 ScreenOf(engine::Vector3 world) { return Cam().WorldToScreenPoint(world); }
  // The middle of a UI element, in screen pixels.
  engine::Vector2 ScreenOf(engine::GameObject& element) {
    engine::RectF r = element.GetComponent<engine::RectTransform>()->screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void Press(engine::Vector2 at) {
    engine->input().PushPointer(engine::PointerAction::Down, at);
    engine->Step();
  }
  void MoveTo(engine::Vector2 at) {
    engine->input().PushPointer(engine::PointerAction::Move, at);
    engine->Step();
  }
  void Release(engine::Vector2 at) {
    engine->input().PushPointer(engine::PointerAction::Up, at);
    engine->Step();
  }
  // Presses a world point, drags to another over a few frames and lets go there.
  void DragWorld(engine::Vector3 from, engine::Vector3 to) {
    Press(ScreenOf(from));
    for (int i = 1; i <= 6; ++i) MoveTo(ScreenOf(from + (to - from) * (i / 6.0f)));
    Release(ScreenOf(to));
  }
  bool Call(const std::string& op, int index = 0) {
    engine::OperationCall call;
    call.index = index;
    return engine->operations().Call(op, call);
  }

  // The pieces standing in the room, by their entry.
  std::vector<engine::GameObject*> Pieces() {
    std::vector<engine::GameObject*> pieces;
    engine->ForEachObject([&](engine::GameObject& o) {
      if (!o.destroyPending() && o.GetComponent<quillavo::NameTag>()) pieces.push_back(&o);
    });
    std::sort(pieces.begin(), pieces.end(), [](engine::GameObject* a, engine::GameObject* b) {
      return a->GetComponent<quillavo::NameTag>()->indexNumber <
             b->GetComponent<quillavo::NameTag>()->indexNumber;
    });
    return pieces;
  }
  std::vector<std::string> Played() { return engine->audio().TakePlayed(); }
  static int Count(const std::vector<std::string>& sounds, const std::string& name) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
  }
};

}  // namespace home_test
