// Playing a recorded run frame by frame.
#include "content/RunPlayback.h"

#include <fstream>

#include "content/GameSession.h"
#include "content/RunStart.h"
#include "engine/Engine.h"
#include "engine/UISystem.h"
#include "platform/Services.h"

namespace quillavo {

// Each stage needs the one before it: bytes, parsed replay, checked start, running session, then
// the playback. The first that fails leaves its reason in `error` and gives nothing, so a caller
// never gets a LoadedRun with only one of its two parts.
std::optional<LoadedRun> LoadRun(const std::string& path, bool headless, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "the replay " + path + " cannot be read";
    return std::nullopt;
  }
  std::string text;
  char buffer[1 << 16];
  // The last read usually comes up short and so tests false, yet its bytes are in the buffer;
  // gcount() lets them through. A file of 100000 bytes gives 65536, then 34464 from the failed
  // read, then 0, which ends the loop. Testing read() alone would lose the tail.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Tested after each chunk, so an oversized file is given up at most 64 KiB past the limit
    // instead of being read whole. A file of exactly the limit passes.
    if (text.size() > kMaxReplayFileBytes) {
      error = "the replay " + path + " is larger than 256 MiB";
      return std::nullopt;
    }
  }
  engine::ReplayReading reading = engine::ReadReplay(text);
  if (!reading.replay) {
    error = reading.error;
    return std::nullopt;
  }
  std::optional<RunStart> start = ReadRunStart(reading.replay->header, error);
  if (!start) return std::nullopt;
  LoadedRun run;
  run.session = StartAgain(*start, headless, error);
  if (!run.session) return std::nullopt;
  // The playback keeps a reference to the session, not a pointer it owns. The session sits on the
  // heap, so moving the LoadedRun leaves that reference good.
  run.playback = std::make_unique<RunPlayback>(*run.session, std::move(*reading.replay));
  return run;
}

RunPlayback::RunPlayback(GameSession& session, engine::Replay replay)
    : session_(session), replay_(std::move(replay)) {}

// Works on the frame about to step, one past the engine's count. With lastFrame 10 and the count
// at 9, events up to frame 10 go in and the answer is true; with the count at 10, those stamped 11
// go in and the answer is false.
bool RunPlayback::BeforeStep() {
  engine::Engine& engine = session_.engine();
  const long long frame = engine.frameCount() + 1;
  // Stops at the first event of a later frame, so the events must stand in frame order. next_ only
  // moves forward, and so no event goes in twice.
  while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame)
    Apply(replay_.events[next_++]);
  return frame <= replay_.lastFrame;
}

// BeforeStep stands last in the condition because it puts events in. When `until` is reached or
// the game asks to quit, it is not run, and the next frame's events stay waiting for a later call.
void RunPlayback::PlayTo(std::optional<long long> until, const std::function<void()>& afterStep) {
  engine::Engine& engine = session_.engine();
  while ((!until || engine.frameCount() < *until) && !engine.screen().quitRequested &&
         BeforeStep()) {
    engine.Step();
    if (afterStep) afterStep();
  }
}

void RunPlayback::Apply(const engine::ReplayEvent& event) {
  engine::Engine& engine = session_.engine();
  // Keeps the first refusal only, as later ones may merely follow from it. Playing goes on after
  // it.
  auto diverged = [&](const std::string& why) {
    if (divergence_.empty())
      divergence_ = "frame " + std::to_string(event.frame) + ": " + why +
                    " (the game went another way than when it was recorded)";
  };
  switch (event.kind) {
    case engine::ReplayEventKind::Pointer:
      engine.input().PushPointer(event.pointer.action, event.pointer.position);
      break;
    case engine::ReplayEventKind::Back:
      engine.input().PushBack();
      break;
    case engine::ReplayEventKind::Text:
      engine.ui().OnText(event.text);
      break;
    case engine::ReplayEventKind::Pause:
      engine.SignalApplicationPause(event.paused);
      break;
    case engine::ReplayEventKind::Call: {
      engine::OperationCall call;
      call.index = event.index;
      call.args = event.args;
      if (!engine.operations().Call(event.op, call)) diverged("no such operation: " + event.op);
      break;
    }
    // RunRecorder writes both kinds of set under this one event kind: SetMany fills `fields`,
    // SetOne fills `field` and `value`. An object in `fields` therefore marks the set of many.
    case engine::ReplayEventKind::Set: {
      std::string error;
      const bool set = event.fields.is_object()
                           ? session_.SetFields(event.fields, error)
                           : session_.SetField(event.field, event.value, error);
      if (!set) diverged(error);
      break;
    }
    case engine::ReplayEventKind::Service: {
      const engine::ServiceOutcome& outcome = event.service;
      session_.services().http().GiveOutcome(
          outcome.request, outcome.done ? platform::HttpState::Done : platform::HttpState::Failed,
          outcome.status, outcome.body, outcome.error);
      break;
    }
    // Nothing goes into the game for this kind; how far to play comes from the replay's lastFrame.
    case engine::ReplayEventKind::Frames:
      break;
  }
}

}  // namespace quillavo
