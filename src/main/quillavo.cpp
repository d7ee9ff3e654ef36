// quillavo: the game in a 1280 x 800 window. Without a display it says so and plays a short
// automatic demo headless instead, writing screenshots into a folder that it names. With a
// display it opens a window there or says in one line why it cannot, and fails.
// Every windowed run is recorded into last-run.jsonl in the preferences folder (the run before
// it kept as last-run-1.jsonl), and into the record setting's file when one is given; with the
// replay setting the window plays a recorded run back instead.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "content/GameScenes.h"
#include "content/GameSession.h"
#include "content/RunPlayback.h"
#include "content/RunRecorder.h"
#include "content/RunStart.h"
#include "engine/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/Window.h"
#include "platform/Device.h"
#include "platform/SaveStore.h"
#include "platform/Services.h"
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

// The recording of the last run, in the preferences folder; the one before it is kept beside it.
std::string LastRunPath() {
  namespace fs = std::filesystem;
  const std::string save = platform::SaveStore::DefaultPath();
  if (save.empty()) return {};
  const fs::path folder = fs::path(save).parent_path();
  std::error_code ec;
  fs::rename(folder / "last-run.jsonl", folder / "last-run-1.jsonl", ec);
  return (folder / "last-run.jsonl").string();
}

// Plays the recorded run at `path` in the window, or headless when there is none to show it.
int PlayRecordedRun(const std::string& path, engine::Window* window) {
  std::string error;
  std::optional<quillavo::LoadedRun> run = quillavo::LoadRun(path, window == nullptr, error);
  if (!run) {
    std::cerr << "The replay cannot be played: " << error << "." << std::endl;
    return 1;
  }
  quillavo::RunPlayback& playback = *run->playback;
  engine::Engine& engine = run->session->engine();
  if (!window) {
    playback.PlayTo();
  } else {
    engine.audio().OpenDevice();
    std::cout << "Playing back " << path << " (" << playback.replay().lastFrame
              << " frames); close the window to end." << std::endl;
    bool told = false;
    window->PlayBack([&] {
      if (playback.BeforeStep()) return true;
      if (!told)
        std::cout << "The replay has ended at frame " << engine.frameCount() << "." << std::endl;
      told = true;
      return false;
    });
    const bool ran = window->Run(engine);
    engine.SignalApplicationQuit();
    if (!ran) {
      std::cerr << "The window could not be opened: " << window->error() << "." << std::endl;
      return 1;
    }
  }
  if (!playback.divergence().empty()) {
    std::cerr << "The replay went another way: " << playback.divergence() << "." << std::endl;
    return 1;
  }
  if (!window) std::cout << "The replay ended at frame " << engine.frameCount() << "." << std::endl;
  return 0;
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
  const std::string replay = options.settings.replay();
  // Without a display nothing probes for one: SDL's probing prints errors of its own.
  const engine::Window::VideoChoice video =
      engine::Window::ChooseVideo(engine::Window::VideoEnvironment::Current());
  const bool noWindow = options.settings.headless() || !video.windowed();
  if (!replay.empty() && noWindow) return PlayRecordedRun(replay, nullptr);
  if (options.settings.headless()) return PlayDemo(std::move(options), "Headless");
  if (video.drivers.empty()) return PlayDemo(std::move(options), "No display found");
  if (!video.windowed())
    return PlayDemo(std::move(options), "SDL_VIDEODRIVER=" + video.drivers + " shows no window");

  engine::Window window;
  if (!window.Open("Quillavo", 1280, 800)) {
    std::cerr << "The window could not be opened: " << window.error() << "." << std::endl;
    return 1;
  }
  if (!replay.empty()) return PlayRecordedRun(replay, &window);
  options.headless = false;
  std::optional<std::string> startScene = options.settings.scene();
  quillavo::RunStart start;
  start.deviceLanguage = platform::Device::SystemLanguage();
  if (start.deviceLanguage.empty()) start.deviceLanguage = "en";
  start.settings = quillavo::GameSettings(options.settings);
  const std::string record = options.settings.record();
  quillavo::GameSession session(std::move(options));
  start.seed = session.engine().config().seed;
  start.saveRecords = quillavo::SaveRecordsOf(session);
  session.engine().audio().OpenDevice();
  if (!session.Start()) {
    std::cerr << "The game could not start." << std::endl;
    return 1;
  }
  if (startScene) {
    if (session.Enter(*startScene, std::nullopt, std::nullopt))
      start.scene = startScene;
    else
      std::cerr << "There is no scene named " << *startScene << "." << std::endl;
  }
  quillavo::RunRecorder recorder(session, start, "window");
  for (const std::string& path : {LastRunPath(), record}) {
    std::string error;
    if (!path.empty() && !recorder.AddFile(path, error)) std::cerr << error << "." << std::endl;
  }
  const bool ran = window.Run(session.engine(), [&] {
    recorder.ReachedEvery(60);
    return true;
  });
  // The application's end reaches the game while the engine stands, however the loop ended.
  session.engine().SignalApplicationQuit();
  if (!ran) std::cerr << "The window could not be opened: " << window.error() << "." << std::endl;
  return ran ? 0 : 1;
}
