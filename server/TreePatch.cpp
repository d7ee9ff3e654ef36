// TreePatch: a SAX reader that takes exactly one flat object of integers, so a hostile body
// never builds a deep document and is turned away at its first wrong token.
#include "TreePatch.h"

#include <limits>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "Utf8.h"

namespace ranking_server {
namespace {

using json = nlohmann::json;

// Turns the parser's events into a list of names and points, stopping at the first event that does
// not fit. ReadTreePatch checks the size, then lets the parser drive this reader, which writes
// straight into the caller's patch. A key event stores its name in key_, and the number event that
// follows files its points under that name. A handler that returns false ends the parse, with the
// reason left in patch_.error.
class FlatObjectReader : public nlohmann::json_sax<json> {
 public:
  explicit FlatObjectReader(TreePatch& patch) : patch_(patch) {}

  bool null() override { return NotAnInteger(); }
  bool boolean(bool) override { return NotAnInteger(); }
  bool number_integer(number_integer_t value) override { return Value(value); }
  bool number_unsigned(number_unsigned_t value) override {
    // The parser hands non-negative integers over as unsigned, so 9223372036854775808 arrives here
    // and is refused before the cast could turn it negative.
    if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
      return Refuse("points must fit in a signed 64-bit integer");
    return Value(static_cast<std::int64_t>(value));
  }
  bool number_float(number_float_t, const string_t&) override { return NotAnInteger(); }
  bool string(string_t&) override { return NotAnInteger(); }
  bool binary(binary_t&) override { return NotAnInteger(); }
  bool start_object(std::size_t) override {
    // depth_ only grows: the outer object raises it to 1, and a second object start is then a
    // nested one.
    if (depth_ > 0) return Refuse(kTooDeep);
    ++depth_;
    return true;
  }
  bool key(string_t& name) override {
    if (!IsAcceptedName(name))
      return Refuse("a name must be 1 to 64 characters, none of them a control character");
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return Refuse(depth_ == 0 ? kNotObject : kTooDeep); }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception&) override {
    return Refuse("the body is not valid JSON (at byte " + std::to_string(position) + ")");
  }

 private:
  static constexpr const char* kValueNotInteger = "every value must be a JSON integer";
  static constexpr const char* kNotObject = "the body must be a JSON object of names and points";
  static constexpr const char* kTooDeep = "the body nests deeper than an object of integers";

  bool NotAnInteger() { return Refuse(depth_ == 0 ? kNotObject : kValueNotInteger); }
  bool Value(std::int64_t points) {
    if (depth_ == 0) return Refuse(kNotObject);
    // placeOf_ maps a name to its index in members. For {"a":1,"b":2,"a":3} the second "a" finds
    // index 0, so the result is a=3, b=2.
    auto [place, fresh] = placeOf_.try_emplace(key_, patch_.members.size());
    if (fresh)
      patch_.members.push_back({key_, points});
    else
      patch_.members[place->second].points = points;
    return true;
  }
  bool Refuse(std::string reason) {
    // The first reason wins, so a later, more general error cannot replace it.
    if (patch_.error.empty()) patch_.error = std::move(reason);
    return false;
  }

  TreePatch& patch_;
  int depth_ = 0;
  std::string key_;
  std::unordered_map<std::string, std::size_t> placeOf_;
};

}  // namespace

bool IsAcceptedName(std::string_view name) {
  auto codePoints = DecodeUtf8(name);
  // The limit counts code points, not bytes: 64 characters of three bytes each make 192 bytes and
  // still pass.
  if (!codePoints || codePoints->empty() || codePoints->size() > kMaxNameCharacters) return false;
  for (char32_t c : *codePoints)
    if (IsControlCharacter(c)) return false;
  return true;
}

TreePatch ReadTreePatch(std::string_view body) {
  TreePatch patch;
  if (body.size() > kMaxTreePatchBytes) {
    patch.error = "the body is larger than " + std::to_string(kMaxTreePatchBytes) + " bytes";
    return patch;
  }
  FlatObjectReader reader(patch);
  bool read = json::sax_parse(body.begin(), body.end(), &reader);
  if (!read && patch.ok()) patch.error = "the body is not valid JSON";
  // Members read before the error are dropped, so a refused body cannot be applied in part.
  if (!patch.ok()) patch.members.clear();
  return patch;
}

}  // namespace ranking_server
