// Reading a recorded run: every event written reads back as it was, and a file that is not a
// replay of this game, or has a bad line, is refused with a reason that names the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Replay.h"

namespace engine {
namespace {

const std::string kHeader = R"({"replay":"quillavo","version":1,"seed":7,"start":{}})";

// The order is part of what the round trip test checks, since it looks events up by index: 0 is
// Down, 2 is Up, 4 is the typed text, 9 is the call and 12 is the first service outcome. Frames
// may repeat but must not fall, because ReadReplay refuses a frame lower than the one before it.
// Add new events at a point that keeps both true, or update the indices.
std::vector<ReplayEvent> OneOfEachKind() {
  std::vector<ReplayEvent> events;
  // The returned reference points into the vector, and the next emplace_back may move its
  // elements. Each reference must therefore be filled in before add is called again.
  auto add = [&](long long frame, ReplayEventKind kind) -> ReplayEvent& {
    events.emplace_back();
    events.back().frame = frame;
    events.back().kind = kind;
    return events.back();
  };
  // 640.25 and 399.5 are exact in binary, while the 0.1f and 0.2f of the Up event are not, so only
  // the latter show whether enough digits are written.
  add(1, ReplayEventKind::Pointer).pointer = {PointerAction::Down, {640.25f, 399.5f}};
  add(2, ReplayEventKind::Pointer).pointer = {PointerAction::Move, {-12.125f, 801.0f}};
  add(2, ReplayEventKind::Pointer).pointer = {PointerAction::Up, {0.1f, 0.2f}};
  add(3, ReplayEventKind::Back);
  // The quotes and the backslash have to be escaped in the JSON line and restored on reading, and
  // the Korean letters take several bytes each in UTF-8.
  add(4, ReplayEventKind::Text).text = {TextAction::Type, "고양이 \"cat\"\\", 0};
  add(4, ReplayEventKind::Text).text = {TextAction::Compose, "ねこ", 2};
  add(4, ReplayEventKind::Text).text = {TextAction::Backspace, "", 0};
  add(4, ReplayEventKind::Text).text = {TextAction::Return, "", 0};
  add(5, ReplayEventKind::Pause).paused = true;
  ReplayEvent& call = add(6, ReplayEventKind::Call);
  call.op = "GameManager.Dig";
  call.index = 2;
  // In nlohmann's list syntax a list of name and value pairs becomes an object, so the last
  // argument is {"nested":true} inside the array.
  call.args = nlohmann::json::array({"x", 1, {{"nested", true}}});
  ReplayEvent& set = add(6, ReplayEventKind::Set);
  set.field = "Player.fish";
  set.value = 40;
  // A set comes in two forms: one field with its value, as above, or several at once in fields.
  // This one leaves field and value alone so that the second form is written and read too.
  ReplayEvent& fields = add(6, ReplayEventKind::Set);
  fields.fields = {{"haveFurniture", {1, 2}}, {"fishAmount", 3}};
  ReplayEvent& http = add(9, ReplayEventKind::Service);
  http.service = {3, true, 200, R"({"neko":12})", ""};
  ReplayEvent& lost = add(9, ReplayEventKind::Service);
  lost.service = {4, false, 0, "", "Couldn't connect to server"};
  // Nothing else happens after frame 9, so this event alone accounts for the lastFrame of 120
  // expected below.
  add(120, ReplayEventKind::Frames);
  return events;
}

TEST(ReplayRead, EveryEventWrittenReadsBackAsItWas) {
  ReplayHeader header;
  // This is 2^64 - 1, which neither a signed 64-bit integer nor a double can hold exactly, so the
  // seed has to stay an unsigned integer all the way.
  header.seed = 18446744073709551615ULL;  // the largest seed survives
  header.source = "driver";
  header.start = {{"lang", "fr"}, {"settings", {{"language", "en"}}}, {"level", 3}};
  std::string text = ReplayHeaderLine(header) + "\n";
  const std::vector<ReplayEvent> written = OneOfEachKind();
  for (const ReplayEvent& e : written) text += ReplayLine(e) + "\n";

  ReplayReading reading = ReadReplay(text);
  ASSERT_TRUE(reading.replay) << reading.error;
  const Replay& replay = *reading.replay;
  EXPECT_EQ(replay.header.seed, header.seed);
  EXPECT_EQ(replay.header.source, "driver");
  EXPECT_EQ(replay.header.start, header.start);
  EXPECT_FALSE(replay.cutShort);
  EXPECT_EQ(replay.lastFrame, 120);
  // The loop indexes both lists with the same i, so a difference in size must end the test here.
  ASSERT_EQ(replay.events.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    // Written again, each event gives the very line it was read from.
    EXPECT_EQ(ReplayLine(replay.events[i]), ReplayLine(written[i])) << "event " << i;
    // Kind and frame are also compared directly, because a field that ReplayLine left out would be
    // missing from both lines and go unnoticed.
    EXPECT_EQ(replay.events[i].kind, written[i].kind);
    EXPECT_EQ(replay.events[i].frame, written[i].frame);
  }
  EXPECT_EQ(replay.events[0].pointer.position.x, 640.25f);
  EXPECT_EQ(replay.events[2].pointer.position.x, 0.1f);  // floats come back bit for bit
  EXPECT_EQ(replay.events[4].text.text, "고양이 \"cat\"\\");
  EXPECT_EQ(replay.events[9].args, written[9].args);
  EXPECT_EQ(replay.events[12].service.body, R"({"neko":12})");
}

TEST(ReplayRead, TheHeaderMustNameAKnownVersionAndASeed) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Most texts have no line end, and a complete JSON header is still judged by its content.
  // Unfinished JSON without a line end is reported as cut short, while "not json" followed by one
  // is plainly not JSON. Unlike a cut event, a cut header leaves nothing to play and is refused.
  const std::vector<Case> cases = {
      {"", "the replay is empty: it has no header line"},
      {"\n\n", "the replay is empty: it has no header line"},
      {R"({"replay":"quillavo","seed":7})", "line 1: the header has no version"},
      {R"({"replay":"quillavo","version":2,"seed":7})",
       "line 1: replay version 2 is not known (this game reads 1)"},
      {R"({"replay":"quillavo","version":"1","seed":7})",
       "line 1: the version must be a whole number"},
      {R"({"replay":"quillavo","version":1})", "line 1: the header has no seed"},
      {R"({"replay":"quillavo","version":1,"seed":-1})",
       "line 1: the seed must be a whole number from 0"},
      {R"({"replay":"quillavo","version":1,"seed":1.5})",
       "line 1: the seed must be a whole number from 0"},
      {R"({"replay":"other","version":1,"seed":7})",
       "line 1: the header is not a replay of this game"},
      {R"({"replay":"quillavo","version":1,"seed":7,"start":[]})",
       "line 1: the start must be an object"},
      {"[1,2]", "line 1: the header is not a JSON object"},
      {"not json\n", "line 1: not JSON"},
      {R"({"replay":"quillavo","vers)", "line 1: the last line is cut short"},
  };
  for (const Case& c : cases) {
    ReplayReading reading = ReadReplay(c.text);
    EXPECT_FALSE(reading.replay) << c.text;
    EXPECT_EQ(reading.error, c.error) << c.text;
  }
}

TEST(ReplayRead, ABadEventIsRefusedWithItsLineNumber) {
  struct Case {
    std::string line;
    std::string error;
  };
  // Several numbers are picked for what a careless conversion would make of them:
  // 18446744073709551615 turns into -1 as a signed 64-bit integer, 4294967297 turns into 1 in 32
  // bits, and 1e39 is beyond the largest float, about 3.4e38. The case that goes back to frame 1
  // depends on the good line before it being at frame 2.
  const std::vector<Case> cases = {
      {R"({"e":"back"})", "the event has no frame \"f\""},
      {R"({"f":0,"e":"back"})", "the frame \"f\" must be a whole number from 1"},
      {R"({"f":18446744073709551615,"e":"back"})", "the frame \"f\" must be a whole number from 1"},
      {R"({"f":4294967297.5,"e":"back"})", "the frame \"f\" must be a whole number from 1"},
      {R"({"f":3})", "the event has no name \"e\""},
      {R"({"f":3,"e":"jump"})", "unknown event \"jump\""},
      {R"({"f":3,"e":"down","x":1e39,"y":4})",
       "a pointer event needs x and y, finite numbers within a million"},
      {R"({"f":3,"e":"up","x":4})",
       "a pointer event needs x and y, finite numbers within a million"},
      {R"({"f":3,"e":"text"})", "a text event needs its \"text\""},
      {R"({"f":3,"e":"compose","text":"a","cursor":-1})",
       "the cursor must be a whole number from 0"},
      {R"({"f":3,"e":"pause"})", "a pause event needs \"paused\": true or false"},
      {R"({"f":3,"e":"call"})", "a call needs the operation's name \"op\""},
      {R"({"f":3,"e":"call","op":"A.B","index":4294967297})",
       "a call's index must be a whole number"},
      {R"({"f":3,"e":"set","value":1})", "a set needs the field's name \"field\""},
      {R"({"f":3,"e":"set","field":"Player.hp"})", "a set needs the field's \"value\""},
      {R"({"f":3,"e":"set","fields":{}})",
       "a set's \"fields\" must be an object of fields and values"},
      {R"({"f":3,"e":"http","state":"done"})",
       "an http outcome needs the request's number, a whole number from 0"},
      {R"({"f":3,"e":"http","request":0,"state":"pending"})",
       "an http outcome's state must be \"done\" or \"failed\""},
      {R"({"f":3,"e":"http","request":0,"state":"done","status":1000})",
       "an http status must be a whole number from 0 to 999"},
      {R"({"f":3,"e":"http","request":0,"state":"done","body":5})", "an http body must be a text"},
      {R"({"f":1,"e":"back"})", "the frame goes back from 2 to 1"},
      {R"("back")", "an event is a JSON object"},
      {"{\"f\":3,", "not JSON"},
  };
  for (const Case& c : cases) {
    // The bad line is the third, after a good one, and more good lines follow it.
    const std::string text =
        kHeader + "\n{\"f\":2,\"e\":\"back\"}\n" + c.line + "\n{\"f\":9,\"e\":\"frames\"}\n";
    // The unfinished last case is reported as not JSON rather than cut short because another line
    // follows it.
    ReplayReading reading = ReadReplay(text);
    EXPECT_FALSE(reading.replay) << c.line;
    EXPECT_EQ(reading.error, "line 3: " + c.error) << c.line;
  }
}

TEST(ReplayRead, ALastLineCutShortIsLeftOutAndTheRestPlays) {
  const std::string whole = kHeader + "\n{\"f\":5,\"e\":\"back\"}\n{\"f\":60,\"e\":\"frames\"}\n";
  const std::string next = R"({"f":61,"e":"down","x":640,"y":400})";
  // Killed at every point of writing the next line, the file reads as far as its whole lines.
  for (std::size_t cut = 1; cut < next.size(); ++cut) {
    // The cut runs from 1 to 34 of the 35 bytes, so the closing brace is always missing and no
    // piece is valid JSON by itself.
    ReplayReading reading = ReadReplay(whole + next.substr(0, cut));
    ASSERT_TRUE(reading.replay) << cut << ": " << reading.error;
    EXPECT_TRUE(reading.replay->cutShort);
    EXPECT_EQ(reading.replay->events.size(), 2u);
    // The partial line already shows frame 61 at most cuts, yet it must not move lastFrame past
    // the last whole line.
    EXPECT_EQ(reading.replay->lastFrame, 60);
  }
  // Killed after the line's last byte but before its line end, the line is whole.
  ReplayReading complete = ReadReplay(whole + next);
  ASSERT_TRUE(complete.replay);
  EXPECT_FALSE(complete.replay->cutShort);
  EXPECT_EQ(complete.replay->events.size(), 3u);
  EXPECT_EQ(complete.replay->lastFrame, 61);
  // A broken line with more after it was not cut by a kill: it is refused.
  ReplayReading broken = ReadReplay(whole + next.substr(0, 10) + "\n" + next + "\n");
  EXPECT_FALSE(broken.replay);
  EXPECT_EQ(broken.error, "line 4: not JSON");
  // Windows line ends and blank lines are taken as they come.
  ReplayReading crlf = ReadReplay(kHeader + "\r\n\r\n{\"f\":5,\"e\":\"back\"}\r\n");
  ASSERT_TRUE(crlf.replay) << crlf.error;
  // The blank line between header and event yields neither an event nor an error.
  EXPECT_EQ(crlf.replay->events.size(), 1u);
}

TEST(ReplayRead, DeepNestingIsRefusedBeforeTheParserRuns) {
  std::string deep = R"({"f":3,"e":"call","op":"A.B","args":)";
  // The brackets balance, so the line is valid JSON and only the depth limit can refuse it.
  deep += std::string(200000, '[') + std::string(200000, ']') + "}";
  ReplayReading reading = ReadReplay(kHeader + "\n" + deep + "\n");
  EXPECT_FALSE(reading.replay);
  EXPECT_EQ(reading.error, "line 2: the line nests deeper than 64");
  // Brackets inside texts are not nesting.
  std::string inText = R"({"f":3,"e":"text","text":")" + std::string(1000, '[') + "\\\"\"}";
  ReplayReading text = ReadReplay(kHeader + "\n" + inText + "\n");
  ASSERT_TRUE(text.replay) << text.error;
  EXPECT_EQ(text.replay->events[0].text.text, std::string(1000, '[') + "\"");
}

}  // namespace
}  // namespace engine
