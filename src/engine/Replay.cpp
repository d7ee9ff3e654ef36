// Reading and writing the lines of a recorded run.
#include "engine/Replay.h"

#include <cstdint>
#include <limits>

#include "engine/JsonDepth.h"
#include "engine/JsonNumber.h"

namespace engine {

namespace {

using json = nlohmann::ordered_json;

// A whole number from lo to hi, else nothing (also for one too large for any integer type).
std::optional<long long> WholeIn(const json& v, long long lo, long long hi) {
  return WholeNumberIn<long long>(v, lo, hi);
}

// The refusal text in ReadEvent words this limit as "a million", so the text and
// kMaxReplayCoordinate have to change together.
std::optional<float> Coordinate(const json& v) {
  return FiniteFloatWithin(v, kMaxReplayCoordinate);
}

// The writing half of a pair: ReadEvent turns the same three words back into the action, so a word
// changed here must change there too. The return after the switch only serves a value outside the
// enumerators.
const char* PointerName(PointerAction action) {
  switch (action) {
    case PointerAction::Down:
      return "down";
    case PointerAction::Move:
      return "move";
    case PointerAction::Up:
      return "up";
  }
  return "move";
}

// As with PointerName, these words must match the ones ReadEvent accepts. Type is written as
// "text", not "type".
const char* TextName(TextAction action) {
  switch (action) {
    case TextAction::Type:
      return "text";
    case TextAction::Compose:
      return "compose";
    case TextAction::Backspace:
      return "backspace";
    case TextAction::Return:
      return "return";
  }
  return "text";
}

// A string member, or nothing when it is absent or of another type.
std::optional<std::string> StringMember(const json& line, const char* name) {
  // Absent and wrongly typed give the same result, so callers for which a member is optional ask
  // contains() first and then treat nothing as a wrong type.
  auto it = line.find(name);
  if (it == line.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The event of one line after the header; an empty text when it reads, else why not.
std::string ReadEvent(const json& line, ReplayEvent& event) {
  // On failure the event may be left half filled; ReadReplay drops it then and keeps nothing of
  // it.
  if (!line.is_object()) return "an event is a JSON object";
  auto frame = line.find("f");
  if (frame == line.end()) return "the event has no frame \"f\"";
  // Frames count from 1. A frame above kMaxReplayFrame is refused with the same message as 0.
  std::optional<long long> f = WholeIn(*frame, 1, kMaxReplayFrame);
  if (!f) return "the frame \"f\" must be a whole number from 1";
  event.frame = *f;
  std::optional<std::string> name = StringMember(line, "e");
  if (!name) return "the event has no name \"e\"";
  const std::string& e = *name;

  // The outer test has already limited the name to three words, so the last arm of the conditional
  // below can only mean "up".
  if (e == "down" || e == "move" || e == "up") {
    event.kind = ReplayEventKind::Pointer;
    event.pointer.action = e == "down"   ? PointerAction::Down
                           : e == "move" ? PointerAction::Move
                                         : PointerAction::Up;
    // The contains() test must come first: operator[] on a const JSON object may not be used with
    // a key that is missing.
    std::optional<float> x = line.contains("x") ? Coordinate(line["x"]) : std::nullopt;
    std::optional<float> y = line.contains("y") ? Coordinate(line["y"]) : std::nullopt;
    if (!x || !y) return "a pointer event needs x and y, finite numbers within a million";
    event.pointer.position = {*x, *y};
    return {};
  }
  if (e == "back") {
    event.kind = ReplayEventKind::Back;
    return {};
  }
  if (e == "text" || e == "compose" || e == "backspace" || e == "return") {
    event.kind = ReplayEventKind::Text;
    event.text.action = e == "text"        ? TextAction::Type
                        : e == "compose"   ? TextAction::Compose
                        : e == "backspace" ? TextAction::Backspace
                                           : TextAction::Return;
    // Only these two carry text. A "text" member on a backspace or return line is ignored, not
    // refused.
    if (e == "text" || e == "compose") {
      std::optional<std::string> text = StringMember(line, "text");
      if (!text) return "a " + e + " event needs its \"text\"";
      event.text.text = *text;
    }
    // The cursor is optional and read for "compose" alone; without it the event keeps the cursor
    // it was created with. The upper bound of 1048576 makes the cast to int lossless.
    if (e == "compose" && line.contains("cursor")) {
      std::optional<long long> cursor = WholeIn(line["cursor"], 0, 1 << 20);
      if (!cursor) return "the cursor must be a whole number from 0";
      event.text.cursor = static_cast<int>(*cursor);
    }
    return {};
  }
  if (e == "pause") {
    event.kind = ReplayEventKind::Pause;
    if (!line.contains("paused") || !line["paused"].is_boolean())
      return "a pause event needs \"paused\": true or false";
    event.paused = line["paused"].get<bool>();
    return {};
  }
  if (e == "call") {
    event.kind = ReplayEventKind::Call;
    std::optional<std::string> op = StringMember(line, "op");
    if (!op || op->empty()) return "a call needs the operation's name \"op\"";
    event.op = *op;
    if (line.contains("index")) {
      // Negative indexes are allowed: the range is exactly that of int, so the cast below cannot
      // change the value.
      std::optional<long long> index =
          WholeIn(line["index"], std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      if (!index) return "a call's index must be a whole number";
      event.index = static_cast<int>(*index);
    }
    // The line is an ordered_json, a different type from plain nlohmann::json, and going through
    // text converts between them. Plain objects sort their keys, so {"b":1,"a":2} arrives as a,
    // then b.
    if (line.contains("args")) event.args = nlohmann::json::parse(line["args"].dump());
    return {};
  }
  if (e == "set") {
    event.kind = ReplayEventKind::Set;
    // A set comes in two forms: one "field" with its "value", or several under "fields". Mixing
    // them is refused, so an event never holds both, and ReplayLine can tell the form by whether
    // fields is an object.
    if (line.contains("fields")) {
      if (!line["fields"].is_object() || line["fields"].empty())
        return "a set's \"fields\" must be an object of fields and values";
      if (line.contains("field") || line.contains("value"))
        return "a set gives field and value, or fields, not both";
      event.fields = line["fields"];
      return {};
    }
    std::optional<std::string> field = StringMember(line, "field");
    if (!field || field->empty()) return "a set needs the field's name \"field\"";
    // Only presence is checked, because a value may be of any JSON type, null included.
    if (!line.contains("value")) return "a set needs the field's \"value\"";
    event.field = *field;
    event.value = line["value"];
    return {};
  }
  if (e == "http") {
    event.kind = ReplayEventKind::Service;
    // A missing request and one out of range both end as nothing and share one message.
    std::optional<long long> request =
        line.contains("request") ? WholeIn(line["request"], 0, std::numeric_limits<int>::max())
                                 : std::nullopt;
    if (!request) return "an http outcome needs the request's number, a whole number from 0";
    event.service.request = static_cast<std::uint64_t>(*request);
    std::optional<std::string> state = StringMember(line, "state");
    if (!state || (*state != "done" && *state != "failed"))
      return "an http outcome's state must be \"done\" or \"failed\"";
    event.service.done = *state == "done";
    // Status, body and error are optional whichever the state is, but one that is present with a
    // wrong type fails the whole line.
    if (line.contains("status")) {
      std::optional<long long> status = WholeIn(line["status"], 0, 999);
      if (!status) return "an http status must be a whole number from 0 to 999";
      event.service.status = static_cast<long>(*status);
    }
    if (line.contains("body")) {
      std::optional<std::string> body = StringMember(line, "body");
      if (!body) return "an http body must be a text";
      event.service.body = *body;
    }
    if (line.contains("error")) {
      std::optional<std::string> error = StringMember(line, "error");
      if (!error) return "an http error must be a text";
      event.service.error = *error;
    }
    return {};
  }
  // Carries nothing beyond its frame. ReadReplay counts it towards lastFrame, so a run can last
  // past its final input: a pointer at frame 40 and "frames" at 100 give a lastFrame of 100.
  if (e == "frames") {
    event.kind = ReplayEventKind::Frames;
    return {};
  }
  // An unknown name stops the reading instead of being skipped, whereas unknown extra members on a
  // known event pass unnoticed.
  return "unknown event \"" + e + "\"";
}

// Checks the first non-blank line and fills the header from it; returns an empty text on success,
// else the reason. Version and seed are required, while "replay", "source" and "start" may be
// missing but must be right when present.
std::string ReadHeader(const json& line, ReplayHeader& header) {
  if (!line.is_object()) return "the header is not a JSON object";
  if (line.contains("replay") && line["replay"] != "quillavo")
    return "the header is not a replay of this game";
  if (!line.contains("version")) return "the header has no version";
  std::optional<long long> version = WholeIn(line["version"], 0, std::numeric_limits<int>::max());
  if (!version) return "the version must be a whole number";
  // Exactly one version is read; older and newer ones are both refused.
  if (*version != kReplayVersion)
    return "replay version " + std::to_string(*version) + " is not known (this game reads " +
           std::to_string(kReplayVersion) + ")";
  header.version = static_cast<int>(*version);
  if (!line.contains("seed")) return "the header has no seed";
  // The parser stores a whole number without a minus sign as unsigned, so -1 and 1.5 fail here.
  // WholeIn is not used because its long long would cut off the upper half of the 64-bit seeds.
  if (!line["seed"].is_number_unsigned()) return "the seed must be a whole number from 0";
  header.seed = line["seed"].get<std::uint64_t>();
  if (line.contains("source")) {
    std::optional<std::string> source = StringMember(line, "source");
    if (!source) return "the source must be a text";
    header.source = *source;
  }
  if (line.contains("start")) {
    if (!line["start"].is_object()) return "the start must be an object";
    header.start = line["start"];
  }
  return {};
}

}  // namespace

// Reads line by line: the first non-blank line is the header, each later one an event. The replay
// is built aside and moved into the result only at the end, so a failed reading carries an error
// and no partial replay.
ReplayReading ReadReplay(std::string_view text) {
  ReplayReading reading;
  Replay replay;
  bool haveHeader = false;
  std::size_t number = 0;
  std::size_t at = 0;
  auto fail = [&](std::size_t line, const std::string& why) {
    reading.error = "line " + std::to_string(line) + ": " + why;
    return reading;
  };
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const bool whole = end != std::string_view::npos;
    std::string_view line = text.substr(at, whole ? end - at : std::string_view::npos);
    // Steps past the newline. For "a\nb" the first pass takes "a" and sets at to 2, the second
    // takes "b" and sets it to 3, the size, which ends the loop. A final newline adds no empty
    // line.
    at = whole ? end + 1 : text.size();
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are skipped after being counted, so the line numbers in errors match those of a
    // text editor.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (line.size() > kMaxReplayLineBytes) return fail(number, "the line is longer than 4 MiB");
    // Size and depth are checked on the raw text, before a JSON tree is built from it.
    if (!NestsWithin(line, kMaxReplayDepth))
      return fail(number, "the line nests deeper than " + std::to_string(kMaxReplayDepth));
    // The last argument turns exceptions off; broken JSON comes back as a discarded value instead.
    json parsed = json::parse(line.begin(), line.end(), nullptr, false);
    if (parsed.is_discarded()) {
      // Only a broken last line without its newline is forgiven, and only after a header: the
      // events before it are kept. The same broken text followed by a newline is an error.
      if (!whole && haveHeader) {
        // The recorder was stopped while writing its last line.
        replay.cutShort = true;
        break;
      }
      return fail(number, whole ? "not JSON" : "the last line is cut short");
    }
    if (!haveHeader) {
      std::string why = ReadHeader(parsed, replay.header);
      if (!why.empty()) return fail(number, why);
      haveHeader = true;
      continue;
    }
    ReplayEvent event;
    std::string why = ReadEvent(parsed, event);
    if (!why.empty()) return fail(number, why);
    // Equal frames are fine, and such events keep their order in the file. Comparing with the last
    // event alone is enough to keep the whole list in ascending frame order.
    if (!replay.events.empty() && event.frame < replay.events.back().frame)
      return fail(number, "the frame goes back from " + std::to_string(replay.events.back().frame) +
                              " to " + std::to_string(event.frame));
    // Text, pause, call, set and http events do not move lastFrame, even when they come later than
    // it.
    if (event.kind == ReplayEventKind::Frames || event.kind == ReplayEventKind::Pointer ||
        event.kind == ReplayEventKind::Back)
      replay.lastFrame = std::max(replay.lastFrame, event.frame);
    replay.events.push_back(std::move(event));
  }
  // Reached with an empty text or one of blank lines only.
  if (!haveHeader) {
    reading.error = "the replay is empty: it has no header line";
    return reading;
  }
  reading.replay = std::move(replay);
  return reading;
}

// Returns the line without a newline at its end. Members come out in the order they are set here,
// since the JSON type is the ordered one.
std::string ReplayHeaderLine(const ReplayHeader& header) {
  json line = json::object();
  line["replay"] = "quillavo";
  line["version"] = header.version;
  line["seed"] = header.seed;
  if (!header.source.empty()) line["source"] = header.source;
  line["start"] = header.start.is_object() ? header.start : json::object();
  // An indent of -1 keeps everything on one line, which ReadReplay needs because it splits at
  // newlines; those inside strings are escaped. With replace, invalid UTF-8 becomes the
  // replacement character instead of throwing.
  return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The counterpart of ReadEvent: member names and words must stay the same in both. Like the header
// line, the result has no newline at its end.
std::string ReplayLine(const ReplayEvent& event) {
  json line = json::object();
  line["f"] = event.frame;
  switch (event.kind) {
    case ReplayEventKind::Pointer:
      line["e"] = PointerName(event.pointer.action);
      line["x"] = event.pointer.position.x;
      line["y"] = event.pointer.position.y;
      break;
    case ReplayEventKind::Back:
      line["e"] = "back";
      break;
    case ReplayEventKind::Text:
      line["e"] = TextName(event.text.action);
      if (event.text.action == TextAction::Type || event.text.action == TextAction::Compose)
        line["text"] = event.text.text;
      if (event.text.action == TextAction::Compose) line["cursor"] = event.text.cursor;
      break;
    case ReplayEventKind::Pause:
      line["e"] = "pause";
      line["paused"] = event.paused;
      break;
    case ReplayEventKind::Call:
      line["e"] = "call";
      line["op"] = event.op;
      // An index of 0 and null args are left out, so ReadEvent does not touch those members when
      // it reads the line back.
      if (event.index != 0) line["index"] = event.index;
      // Converts the other way from ReadEvent, back to the ordered type of the line.
      if (!event.args.is_null()) line["args"] = json::parse(event.args.dump());
      break;
    case ReplayEventKind::Set:
      line["e"] = "set";
      if (event.fields.is_object()) {
        line["fields"] = event.fields;
      } else {
        line["field"] = event.field;
        line["value"] = event.value;
      }
      break;
    case ReplayEventKind::Service:
      line["e"] = "http";
      line["request"] = event.service.request;
      line["state"] = event.service.done ? "done" : "failed";
      // A zero status and empty texts are omitted; ReadEvent accepts their absence.
      if (event.service.status != 0) line["status"] = event.service.status;
      if (!event.service.body.empty()) line["body"] = event.service.body;
      if (!event.service.error.empty()) line["error"] = event.service.error;
      break;
    case ReplayEventKind::Frames:
      line["e"] = "frames";
      break;
  }
  return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace engine
