// Plays a recorded run into a session made by StartAgain: before each frame steps, what the run
// took before that frame goes in (input, text, pauses, a driver's calls and sets, the network's
// outcomes), so the game takes exactly what it took when the run was recorded.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Replay.h"

namespace quillavo {

class GameSession;
class RunPlayback;

// The largest replay file read.
constexpr std::size_t kMaxReplayFileBytes = std::size_t{256} << 20;

// A recorded run started again and ready to play.
struct LoadedRun {
  std::unique_ptr<GameSession> session;
  std::unique_ptr<RunPlayback> playback;
};
// Reads the replay at `path` and starts its run again (see StartAgain); nothing, with the reason
// ("line 3: ..."), when the file cannot be read, is not a replay or its start does not suit.
std::optional<LoadedRun> LoadRun(const std::string& path, bool headless, std::string& error);

class RunPlayback {
 public:
  // `session` must outlive the playback.
  RunPlayback(GameSession& session, engine::Replay replay);

  // Puts in what the next frame takes. False when the run has no further frame: then what it
  // did after its last frame is in, and the caller steps no more.
  bool BeforeStep();
  // Steps the session to frame `until`, or to the run's end when there is no `until` or it lies
  // beyond; stops early when the game asks to end, as a window or driver would. `afterStep`,
  // when given, is called after each frame.
  void PlayTo(std::optional<long long> until = std::nullopt,
              const std::function<void()>& afterStep = {});

  const engine::Replay& replay() const { return replay_; }
  // The first recorded call or set that the game refused on playing: the run went another way.
  const std::string& divergence() const { return divergence_; }

 private:
  void Apply(const engine::ReplayEvent& event);

  GameSession& session_;
  engine::Replay replay_;
  std::size_t next_ = 0;  // the first event not yet put in
  std::string divergence_;
};

}  // namespace quillavo
