// The replay reader on any text: a replay it takes has frames that never go back, and written
// out again line by line it reads back to the same lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ReplayReading reading = engine::ReadReplay(text);
  if (!reading.replay) {
    FUZZ_CHECK(!reading.error.empty());
    return 0;
  }
  const engine::Replay& replay = *reading.replay;
  long long frame = 0;
  for (const engine::ReplayEvent& event : replay.events) {
    FUZZ_CHECK(event.frame >= frame && event.frame <= engine::kMaxReplayFrame);
    frame = event.frame;
  }
  FUZZ_CHECK(replay.lastFrame >= 0 && replay.lastFrame <= engine::kMaxReplayFrame);

  std::string written = engine::ReplayHeaderLine(replay.header) + "\n";
  for (const engine::ReplayEvent& event : replay.events) written += engine::ReplayLine(event) + "\n";
  engine::ReplayReading again = engine::ReadReplay(written);
  if (!again.replay) std::fprintf(stderr, "written again, refused: %s\n", again.error.c_str());
  FUZZ_CHECK(again.replay.has_value());
  FUZZ_CHECK(again.replay->events.size() == replay.events.size());
  FUZZ_CHECK(engine::ReplayHeaderLine(again.replay->header) ==
             engine::ReplayHeaderLine(replay.header));
  for (std::size_t i = 0; i < replay.events.size(); ++i)
    FUZZ_CHECK(engine::ReplayLine(again.replay->events[i]) == engine::ReplayLine(replay.events[i]));
  FUZZ_CHECK(!again.replay->cutShort);
  return 0;
}
