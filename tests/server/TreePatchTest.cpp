// The reading of a PATCH body: only a flat object of integer points gets through, whatever a
// client sends.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "TreePatch.h"

namespace ranking_server {
namespace {

// Hands bodies to ReadTreePatch as text, with no server, and checks that each is taken whole or
// refused whole. ok() tells the two apart, since an empty object and a refusal both leave members
// empty. The refusals are a table of labelled bodies run through one parameterised test, and
// IsAcceptedName is called directly for the limit of 64 characters.
TEST(TreePatchTest, ObjectOfIntegersIsReadInBodyOrder) {
  TreePatch patch = ReadTreePatch(R"({"b":3,"a":-7,"c":0,"max":9223372036854775807})");
  ASSERT_TRUE(patch.ok()) << patch.error;
  std::vector<TreeMember> expected{
      {"b", 3}, {"a", -7}, {"c", 0}, {"max", std::numeric_limits<std::int64_t>::max()}};
  EXPECT_EQ(patch.members, expected);
}

// The second value of "a" replaces the first in place, so the result is a=3, b=2 and not b=2, a=3.
TEST(TreePatchTest, NameGivenTwiceKeepsFirstPlaceAndLastValue) {
  TreePatch patch = ReadTreePatch(R"({"a":1,"b":2,"a":3})");
  ASSERT_TRUE(patch.ok()) << patch.error;
  EXPECT_EQ(patch.members, (std::vector<TreeMember>{{"a", 3}, {"b", 2}}));
}

TEST(TreePatchTest, EmptyObjectMergesNothing) {
  TreePatch patch = ReadTreePatch("{}");
  EXPECT_TRUE(patch.ok());
  EXPECT_TRUE(patch.members.empty());
}

struct RefusedBody {
  const char* what;
  std::string body;
};

// googletest finds this by argument-dependent lookup and prints the label; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const RefusedBody& body, std::ostream* out) {
  *out << body.what;
}

class TreePatchRefusalTest : public ::testing::TestWithParam<RefusedBody> {};

TEST_P(TreePatchRefusalTest, IsRefusedWholeWithAReason) {
  TreePatch patch = ReadTreePatch(GetParam().body);
  EXPECT_FALSE(patch.ok());
  EXPECT_TRUE(patch.members.empty()) << "a refused body must merge nothing";
}

std::string Nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// A depth of 2 gives {"a":{"a":1}}.
std::string NestedObjects(std::size_t depth) {
  std::string body;
  for (std::size_t i = 0; i < depth; ++i) body += R"({"a":)";
  body += "1";
  return body + std::string(depth, '}');
}

std::string OversizedBody() {
  std::string body = "{";
  // Each turn adds a member and a comma until the text reaches 2097152 bytes; the last comma then
  // becomes the closing brace. The result is well-formed with short, distinct names, so its size
  // is all there is to refuse.
  for (int i = 0; body.size() < 2u << 20; ++i) body += "\"player" + std::to_string(i) + "\":1,";
  body.back() = '}';
  return body;
}

// 5.0 and 1e3 are whole numbers but are refused for being written as floats. The two int64 cases
// lie one past either end of the range. C2 85 is the UTF-8 form of U+0085, and C3 needs a
// continuation byte after it, which 28 is not.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TreePatchRefusalTest,
    ::testing::Values(
        RefusedBody{"empty", ""}, RefusedBody{"not JSON", "points: 5"},
        RefusedBody{"cut short", R"({"a":1)"}, RefusedBody{"trailing text", R"({"a":1} x)"},
        RefusedBody{"array", "[1,2]"}, RefusedBody{"null", "null"}, RefusedBody{"number", "5"},
        RefusedBody{"string", R"("a")"}, RefusedBody{"string value", R"({"a":"5"})"},
        RefusedBody{"float value", R"({"a":5.0})"}, RefusedBody{"exponent value", R"({"a":1e3})"},
        RefusedBody{"bool value", R"({"a":true})"}, RefusedBody{"null value", R"({"a":null})"},
        RefusedBody{"nested object", R"({"a":{"b":1}})"},
        RefusedBody{"array value", R"({"a":[1]})"},
        RefusedBody{"past int64", R"({"a":9223372036854775808})"},
        RefusedBody{"below int64", R"({"a":-9223372036854775809})"},
        RefusedBody{"one bad member among good", R"({"a":1,"b":1.5,"c":2})"},
        RefusedBody{"empty name", R"({"":1})"},
        RefusedBody{"control character", R"({"a\u0007b":1})"},
        RefusedBody{"C1 control", "{\"a\xC2\x85\":1}"},
        RefusedBody{"65 characters", "{\"" + std::string(65, 'x') + "\":1}"},
        RefusedBody{"invalid UTF-8", "{\"\xC3\x28\":1}"},
        RefusedBody{"lone surrogate", R"({"\ud800":1})"},
        RefusedBody{"100000 arrays deep", Nested(100000)},
        RefusedBody{"100000 objects deep", NestedObjects(100000)},
        RefusedBody{"2 MiB", OversizedBody()}),
    [](const ::testing::TestParamInfo<RefusedBody>& info) {
      // Test names may hold only letters, digits and underscores, so "65 characters" becomes
      // "65_characters". Labels must still differ after this, as googletest refuses duplicate
      // names.
      std::string name;
      for (char c : std::string(info.param.what)) name += std::isalnum(c) ? c : '_';
      return name;
    });

TEST(TreePatchTest, NamesAreCountedInCharactersNotBytes) {
  std::string korean64;
  for (int i = 0; i < 64; ++i) korean64 += "한";  // three bytes each
  // These 64 characters take 192 bytes and pass, so a limit counted in bytes would fail here; one
  // character more is refused.
  EXPECT_TRUE(IsAcceptedName(korean64));
  EXPECT_FALSE(IsAcceptedName(korean64 + "한"));
  EXPECT_TRUE(IsAcceptedName(std::string(64, 'x')));
  EXPECT_TRUE(IsAcceptedName("ねこ 🐈"));
}

}  // namespace
}  // namespace ranking_server
