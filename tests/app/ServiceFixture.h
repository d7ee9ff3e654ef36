// A headless application on a save database in a fresh temporary folder. "Home", the first
// scene, carries the two service objects and plays the Room music; "MineSweeper" plays Map.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/AudioManager.h"
#include "app/LoadMusic.h"
#include "app/SaveManager.h"
#include "app/ServicesBuilder.h"
#include "engine/AudioSystem.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "platform/Services.h"
#include "platform/TempFolder.h"

namespace testing_support {

inline quillavo::ServiceClips TestClips() {
  quillavo::ServiceClips clips;
  for (const char* name : {"Room", "Map"})
    clips.soundClip.push_back(engine::AudioClip::Make(name, 8000, std::vector<std::int16_t>(8000)));
  for (int i = 0; i < 8; ++i) {
    const char* name = quillavo::AudioManager::Name(static_cast<quillavo::EffectClips>(i));
    clips.effectClip.push_back(engine::AudioClip::Make(name, 8000, std::vector<std::int16_t>(800)));
  }
  return clips;
}

class ServiceFixture : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string savePath = folder.File("save.db");
  std::unique_ptr<platform::Services> services;
  std::unique_ptr<engine::Engine> engine;
  quillavo::ServiceClips clips = TestClips();

  ~ServiceFixture() override {
    engine.reset();
    services.reset();
  }

  // Starts the application as on a device with this language, on the same save database as
  // any earlier start; `adjust` may change the options first.
  void Boot(const std::string& deviceLanguage = "fr",
            const std::function<void(platform::ServicesOptions&)>& adjust = {}) {
    engine.reset();
    services.reset();
    platform::ServicesOptions options;
    options.savePath = savePath;
    options.deviceLanguage = deviceLanguage;
    if (adjust) adjust(options);
    services = std::make_unique<platform::Services>(std::move(options));
    services->MakeCurrent();
    engine = std::make_unique<engine::Engine>();
    engine->screen() = {1, 1, true, 30, false};  // start-up must make its own requests
    engine->RegisterScene("Home", [this](engine::Scene& s) {
      quillavo::BuildServices(s, clips);
      BuildScene(s, quillavo::SoundClips::Room);
    });
    engine->RegisterScene("MineSweeper",
                          [this](engine::Scene& s) { BuildScene(s, quillavo::SoundClips::Map); });
    ASSERT_TRUE(engine->LoadSceneNow("Home"));
  }

  void BuildScene(engine::Scene& scene, quillavo::SoundClips music) {
    engine::GameObject& camera = scene.Create("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<engine::Camera>();
    scene.Create("Music starter").AddComponent<quillavo::LoadMusic>().sound = music;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Step();
  }

  quillavo::SaveManager& save() { return *quillavo::SaveManager::instance; }
  quillavo::AudioManager& audio() { return *quillavo::AudioManager::instance; }
  platform::SaveStore& store() { return services->saveStore(); }

  int CountObjects(const std::string& name) {
    int n = 0;
    engine->ForEachObject([&](engine::GameObject& o) {
      if (o.name == name && !o.destroyPending()) ++n;
    });
    return n;
  }
};

}  // namespace testing_support
