// TreePatch: reads the body of a PATCH of the ranking tree. The body must be one JSON object
// whose members are all integer points (name -> points); anything else is refused whole, with
// a reason that can be shown to the client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ranking_server {

struct TreeMember {
  std::string name;
  std::int64_t points = 0;
  bool operator==(const TreeMember&) const = default;
};

struct TreePatch {
  // In the order of the body; a name given twice keeps its first place and its last value.
  std::vector<TreeMember> members;
  std::string error;  // empty when the body was accepted
  bool ok() const { return error.empty(); }
};

inline constexpr std::size_t kMaxTreePatchBytes = 1 << 20;
inline constexpr std::size_t kMaxNameCharacters = 64;

// A member name the board takes: valid UTF-8 (the reader checks it), 1 to 64 characters, no
// control characters.
bool IsAcceptedName(std::string_view name);

TreePatch ReadTreePatch(std::string_view body);

}  // namespace ranking_server
