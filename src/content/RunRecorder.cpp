// Recording a run as it plays.
#include "content/RunRecorder.h"

#include "content/GameSession.h"
#include "engine/Engine.h"
#include "platform/Services.h"

namespace quillavo {

// Takes the session's input observer and its network settle observer, both of which hold this
// object's address until the destructor clears them. That is why the recorder cannot be copied.
// Starting reached_ at the present frame keeps Reached from noting frames before any have stepped.
RunRecorder::RunRecorder(GameSession& session, const RunStart& start, std::string source)
    : session_(session) {
  header_.seed = start.seed;
  header_.source = std::move(source);
  header_.start = StartObject(start);
  reached_ = session_.engine().frameCount();
  session_.engine().input().SetObserver(this);
  session_.services().http().SetSettleObserver(
      [this](std::uint64_t number, const platform::HttpRequest& request) {
        engine::ReplayEvent event;
        // Settled while the frame steps: the frame that took it is the engine's own.
        event.frame = session_.engine().frameCount();
        event.kind = engine::ReplayEventKind::Service;
        // Filled by position: request number, success, status, body, error. On playing,
        // RunPlayback::Apply turns the success flag into the Done or Failed state and finds the
        // request by its number.
        event.service = {number, request.succeeded(), request.status, request.body, request.error};
        Write(event);
      });
}

// Frames stepped since reached_ are noted first, while the files are still held. Then both
// observers are cleared, since the session outlives the recorder and would otherwise call into a
// destroyed object.
RunRecorder::~RunRecorder() {
  Reached();
  session_.engine().input().SetObserver(nullptr);
  session_.services().http().SetSettleObserver({});
}

bool RunRecorder::AddFile(const std::string& path, std::string& error) {
  // A file begun after the first frames could not replay them.
  if (session_.engine().frameCount() > 0) {
    error = "a replay must begin before the run's first frame";
    return false;
  }
  // The file joins the list only once it has opened with the header, so a failed open leaves the
  // recorder as it was. Write sends each later event to every file in the list.
  auto file = std::make_unique<engine::ReplayWriter>();
  if (!file->Open(path, header_, error)) return false;
  files_.push_back(std::move(file));
  return true;
}

std::vector<std::string> RunRecorder::paths() const {
  std::vector<std::string> open;
  for (const auto& file : files_)
    if (file->isOpen()) open.push_back(file->path());
  return open;
}

// Must agree with RunPlayback::BeforeStep, which adds the same one. A call made before the first
// step, at count 0, is stamped frame 1 and goes in again just before frame 1 steps.
long long RunRecorder::NextFrame() const {
  return session_.engine().frameCount() + 1;
}

void RunRecorder::Write(const engine::ReplayEvent& event) {
  for (const auto& file : files_) file->Write(event);
}

void RunRecorder::Called(const std::string& op, int index, const nlohmann::json& args) {
  engine::ReplayEvent event;
  event.frame = NextFrame();
  event.kind = engine::ReplayEventKind::Call;
  event.op = op;
  event.index = index;
  event.args = args;
  Write(event);
}

void RunRecorder::SetOne(const std::string& field, const nlohmann::ordered_json& value) {
  engine::ReplayEvent event;
  event.frame = NextFrame();
  event.kind = engine::ReplayEventKind::Set;
  event.field = field;
  event.value = value;
  Write(event);
}

void RunRecorder::SetMany(const nlohmann::ordered_json& fields) {
  engine::ReplayEvent event;
  event.frame = NextFrame();
  event.kind = engine::ReplayEventKind::Set;
  event.fields = fields;
  Write(event);
}

void RunRecorder::Reached() {
  const long long frame = session_.engine().frameCount();
  // Writes nothing unless the run has moved on, so repeated calls between two frames add no lines.
  if (frame <= reached_) return;
  reached_ = frame;
  for (const auto& file : files_) file->Reached(frame);
}

// With `every` at 60 and frame 100 last noted, frame 159 writes nothing and frame 160 does. This
// bounds how often a run without events adds to its files.
void RunRecorder::ReachedEvery(long long every) {
  if (session_.engine().frameCount() - reached_ >= every) Reached();
}

void RunRecorder::Sampled(long long frame, const std::vector<engine::PointerEvent>& pointer,
                          bool back) {
  engine::ReplayEvent event;
  event.frame = frame;
  event.kind = engine::ReplayEventKind::Pointer;
  // For move, move, press, move, the first two moves are dropped and the press and the last move
  // are written, in their order. Presses and releases are kept wherever they stand.
  for (std::size_t i = 0; i < pointer.size(); ++i) {
    // A move that the frame's next event follows changes nothing the game sees (that event
    // places the pointer again): only a frame's last move is kept, which keeps files small.
    if (pointer[i].action == engine::PointerAction::Move && i + 1 < pointer.size()) continue;
    event.pointer = pointer[i];
    Write(event);
  }
  // Written after the frame's pointer events, so playback pushes it after them too. The event
  // object is reused and still holds the last pointer; that does no harm in playback, which reads
  // only what the kind calls for.
  if (back) {
    event.kind = engine::ReplayEventKind::Back;
    Write(event);
  }
  // Sampling is stepping: the file shows the run got this far.
  if (frame > reached_) reached_ = frame;
}

void RunRecorder::Typed(const engine::TextEvent& text) {
  engine::ReplayEvent event;
  event.frame = NextFrame();
  event.kind = engine::ReplayEventKind::Text;
  event.text = text;
  Write(event);
}

void RunRecorder::Paused(bool paused) {
  engine::ReplayEvent event;
  event.frame = NextFrame();
  event.kind = engine::ReplayEventKind::Pause;
  event.paused = paused;
  Write(event);
}

}  // namespace quillavo
