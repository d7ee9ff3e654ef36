// A run played in the window (SDL's dummy video driver) is recorded as the game took it, in
// reference pixels whatever the window's size, and played back in the window it ends where the
// recorded run ended, whatever the player does meanwhile; headless it ends there too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/GameSession.h"
#include "content/RunPlayback.h"
#include "content/RunRecorder.h"
#include "content/RunStart.h"
#include "content/StateReport.h"
#include "engine/Engine.h"
#include "engine/Replay.h"
#include "engine/Window.h"
#include "platform/FileBytes.h"
#include "platform/Services.h"

namespace {

using json = nlohmann::ordered_json;
using quillavo::GameSession;

void PushButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void PushBackKey() {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&key);
}

// The state compared: all of it but the sounds and alerts (taken by reading them) and the
// shares (paths in each session's own folder).
json Compared(GameSession& session) {
  json state = quillavo::StateReport(session);
  for (const char* key : {"sounds", "alerts", "shares"}) state.erase(key);
  return state;
}

TEST(WindowReplay, AWindowRunReplaysInTheWindowAndHeadlessToTheSameEnd) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("quillavo-window-replay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "run.jsonl").string();

  json recordedEnd;
  {
    quillavo::SessionOptions options;
    options.seed = 41;
    options.deviceLanguage = "en";
    options.temporarySave = true;
    GameSession session(std::move(options));
    quillavo::RunStart start;
    start.seed = session.engine().config().seed;
    start.deviceLanguage = "en";
    start.settings = quillavo::GameSettings(session.services().settings());
    start.saveRecords = quillavo::SaveRecordsOf(session);
    ASSERT_TRUE(session.Start());
    quillavo::RunRecorder recorder(session, start, "window");
    std::string error;
    ASSERT_TRUE(recorder.AddFile(file, error)) << error;

    engine::Window window;
    // 1600 x 800: the reference sits 160 pixels in from the left.
    ASSERT_TRUE(window.Open("test", 1600, 800)) << SDL_GetError();
    int shown = 0;
    window.Run(session.engine(), [&] {
      ++shown;
      if (shown == 20) PushButton(SDL_MOUSEBUTTONDOWN, 800, 400);
      if (shown == 24) PushButton(SDL_MOUSEBUTTONUP, 1440, 800);
      if (shown == 40) PushBackKey();
      recorder.ReachedEvery(60);
      return shown < 90;
    });
    recorder.Reached();
    recordedEnd = Compared(session);
  }

  engine::ReplayReading reading = engine::ReadReplay(testing_support::FileBytes(file));
  ASSERT_TRUE(reading.replay) << reading.error;
  int downs = 0, ups = 0, backs = 0;
  for (const engine::ReplayEvent& e : reading.replay->events) {
    if (e.kind == engine::ReplayEventKind::Back) ++backs;
    if (e.kind != engine::ReplayEventKind::Pointer) continue;
    if (e.pointer.action == engine::PointerAction::Down) {
      ++downs;
      EXPECT_FLOAT_EQ(e.pointer.position.x, 640);  // what the game saw, not the window's pixels
      EXPECT_FLOAT_EQ(e.pointer.position.y, 400);
    }
    if (e.pointer.action == engine::PointerAction::Up) {
      ++ups;
      EXPECT_FLOAT_EQ(e.pointer.position.x, 1280);
      EXPECT_FLOAT_EQ(e.pointer.position.y, 800);
    }
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(reading.replay->header.source, "window");

  {
    // In the window, with the player pressing about: only the recorded input counts.
    std::string error;
    std::optional<quillavo::LoadedRun> run = quillavo::LoadRun(file, true, error);
    ASSERT_TRUE(run) << error;
    engine::Window window;
    ASSERT_TRUE(window.Open("test", 640, 400)) << SDL_GetError();
    bool ended = false;
    window.PlayBack([&] {
      ended = ended || !run->playback->BeforeStep();
      return !ended;
    });
    int shown = 0;
    window.Run(run->session->engine(), [&] {
      ++shown;
      if (shown == 5) PushButton(SDL_MOUSEBUTTONDOWN, 320, 200);
      if (shown == 7) PushButton(SDL_MOUSEBUTTONUP, 320, 200);
      if (shown == 9) PushBackKey();
      return !ended && shown < 2000;
    });
    EXPECT_TRUE(ended);
    EXPECT_TRUE(Compared(*run->session) == recordedEnd) << "the window's replay ends elsewhere";
  }
  {
    std::string error;
    std::optional<quillavo::LoadedRun> run = quillavo::LoadRun(file, true, error);
    ASSERT_TRUE(run) << error;
    run->playback->PlayTo();
    EXPECT_TRUE(Compared(*run->session) == recordedEnd) << "the headless replay ends elsewhere";
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
