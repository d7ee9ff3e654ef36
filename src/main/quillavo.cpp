// quillavo: the game in a 1280 x 800 window. Without a display it says so and plays a short
// automatic demo headless instead, writing screenshots into a folder that it names. With a
// display it opens a window there or says in one line why it cannot, and fails.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "content/GameScenes.h"
#include "content/GameSession.h"
#include "engine/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/Window.h"
#include "platform/Settings.h"

namespace {

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// A short look at both scenes, as pictures.
int PlayDemo(quillavo::SessionOptions options, const std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path folder = fs::absolute("quillavo-demo", ec);
  fs::create_directories(folder, ec);
  std::cout << why << ": playing a short demo headless, screenshots in " << folder.string()
            << std::endl;
  options.headless = true;
  options.temporarySave = options.savePath.empty() && options.settings.savePath().empty();
  quillavo::GameSession session(std::move(options));
  if (!session.Start()) {
    std::cerr << "The game could not start." << std::endl;
    return 1;
  }
  engine::Engine& engine = session.engine();
  int failures = 0;
  auto shoot = [&](const std::string& name, int frames) {
    for (int i = 0; i < frames; ++i) engine.Step();
    std::string path = (folder / name).string();
    if (engine.renderer().SaveScreenshot(path))
      std::cout << "  " << path << std::endl;
    else
      ++failures;
  };
  shoot("1-home.png", 60);
  shoot("2-home-later.png", 180);
  session.Enter(quillavo::kDungeonScene, 1, 0);
  // A first visit: the tutorial opens over the title; its pages are turned as a player would.
  shoot("3-dungeon-tutorial.png", 60);
  for (const char* page :
       {"GameManager.HideTutorialShadow", "GameManager.GoToMakeVisible",
        "GameManager.GoToMineNextTo", "GameManager.GoToFlagAppear", "GameManager.GoToIconDesc"})
    engine.operations().Call(page);
  shoot("4-dungeon-tutorial-icons.png", 10);
  engine.operations().Call("TutorialPanel.Finish");
  shoot("5-dungeon-title.png", 150);
  engine.operations().Call("GameManager.GameStart");
  shoot("6-dungeon-board.png", 120);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  quillavo::SessionOptions options;
  for (const std::string& problem : options.settings.ReadAll(argc, argv))
    std::cerr << problem << std::endl;
  if (options.settings.helpRequested()) {
    std::cout << platform::Settings::HelpText();
    return 0;
  }
  options.seed = options.settings.seed().value_or(ClockSeed());
  if (options.settings.headless()) return PlayDemo(std::move(options), "Headless");
  // Without a display nothing probes for one: SDL's probing prints errors of its own.
  const engine::Window::VideoChoice video =
      engine::Window::ChooseVideo(engine::Window::VideoEnvironment::Current());
  if (video.drivers.empty()) return PlayDemo(std::move(options), "No display found");
  if (!video.windowed())
    return PlayDemo(std::move(options), "SDL_VIDEODRIVER=" + video.drivers + " shows no window");

  engine::Window window;
  if (!window.Open("Quillavo", 1280, 800)) {
    std::cerr << "The window could not be opened: " << window.error() << "." << std::endl;
    return 1;
  }
  options.headless = false;
  std::optional<std::string> startScene = options.settings.scene();
  quillavo::GameSession session(std::move(options));
  session.engine().audio().OpenDevice();
  if (!session.Start()) {
    std::cerr << "The game could not start." << std::endl;
    return 1;
  }
  if (startScene) {
    if (!session.Enter(*startScene, std::nullopt, std::nullopt))
      std::cerr << "There is no scene named " << *startScene << "." << std::endl;
  }
  const bool ran = window.Run(session.engine());
  // The application's end reaches the game while the engine stands, however the loop ended.
  session.engine().SignalApplicationQuit();
  if (!ran) std::cerr << "The window could not be opened: " << window.error() << "." << std::endl;
  return ran ? 0 : 1;
}
