// Reading outside JSON: the nesting scan that runs before the parser, and numbers taken only as
// checked values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"
#include "engine/JsonNumber.h"

namespace {

using nlohmann::json;

std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonDepth, CountsBracketsOutsideStringsOnly) {
  struct Case {
    std::string text;
    int limit;
    bool within;
  };
  const Case cases[] = {
      {"{}", 1, true},
      {"{\"a\":[1,{\"b\":[]}]}", 4, true},
      {"{\"a\":[1,{\"b\":[]}]}", 3, false},
      {"[[]] [[]]", 2, true},         // siblings do not add up
      {"\"[[[[[[\"", 0, true},        // brackets inside a string
      {"[\"\\\"[[[[\"]", 1, true},    // an escaped quote does not end the string
      {"[\"\\\\\",[[]]]", 2, false},  // an escaped backslash does: the rest counts
      {"]]]]][[[", 2, false},         // stray closers make no room for more
      {"[[[", 2, false},              // not JSON, still measured
  };
  for (const Case& c : cases) EXPECT_EQ(engine::NestsWithin(c.text, c.limit), c.within) << c.text;
}

TEST(JsonDepth, ADeepTextIsRefusedBeforeTheParserRuns) {
  // Far deeper than any stack would survive a recursive copy or dump of.
  const json deep = engine::ParseWithinDepth(Nested(1'000'000));
  EXPECT_TRUE(deep.is_discarded());
  EXPECT_TRUE(engine::ParseWithinDepth(Nested(engine::kMaxJsonDepth + 1)).is_discarded());
  const json atLimit = engine::ParseWithinDepth(Nested(engine::kMaxJsonDepth));
  ASSERT_FALSE(atLimit.is_discarded());
  EXPECT_EQ(atLimit.dump().size(), 2u * engine::kMaxJsonDepth);
  EXPECT_TRUE(engine::ParseWithinDepth("{\"a\": ").is_discarded());
  const auto ordered = engine::ParseWithinDepth<nlohmann::ordered_json>("{\"z\":1,\"a\":2}");
  EXPECT_EQ(ordered.begin().key(), "z");
}

TEST(JsonNumber, WholeNumbersAreRangeCheckedBeforeNarrowing) {
  struct Case {
    const char* text;
    std::optional<int> asInt;
  };
  // As an int from 0 to 15: nothing that wraps into the range is taken.
  const Case small[] = {
      {"15", 15},
      {"0", 0},
      {"16", std::nullopt},
      {"-1", std::nullopt},
      {"4294967311", std::nullopt},            // 2^32 + 15
      {"18446744073709551615", std::nullopt},  // 2^64 - 1
      {"99999999999999999999", std::nullopt},  // beyond 64 bits: read as a float
      {"3.0", std::nullopt},
      {"true", std::nullopt},
      {"\"3\"", std::nullopt},
      {"null", std::nullopt},
  };
  for (const Case& c : small) {
    EXPECT_EQ(engine::WholeNumberIn<int>(json::parse(c.text), 0, 15), c.asInt) << c.text;
  }
  EXPECT_EQ(engine::WholeNumberIn<int>(json(4294967297LL)), std::nullopt);
  EXPECT_EQ(engine::WholeNumberIn<int>(json(-2147483648LL)), -2147483648);
  EXPECT_EQ(engine::WholeNumberIn<std::uint64_t>(json::parse("18446744073709551615")), UINT64_MAX);
  EXPECT_EQ(engine::WholeNumberIn<std::uint64_t>(json(-1)), std::nullopt);
}

TEST(JsonNumber, CoordinatesMustBeFiniteAsFloats) {
  // 1e39 is a finite double but no float: taken, it would be infinity.
  EXPECT_EQ(engine::FiniteFloatWithin(json(1e39), FLT_MAX), std::nullopt);
  EXPECT_EQ(engine::FiniteFloatWithin(json(-1e39), FLT_MAX), std::nullopt);
  EXPECT_EQ(engine::FiniteFloatWithin(json(3e38), FLT_MAX), 3e38f);
  EXPECT_EQ(engine::FiniteFloatWithin(json(1000001), 1e6f), std::nullopt);
  EXPECT_EQ(engine::FiniteFloatWithin(json(-2.5), 1e6f), -2.5f);
  EXPECT_EQ(engine::FiniteFloatWithin(json(7), 1e6f), 7.0f);
  EXPECT_EQ(engine::FiniteFloatWithin(json("7"), 1e6f), std::nullopt);
  EXPECT_EQ(engine::FiniteFloatWithin(json(true), 1e6f), std::nullopt);
}

}  // namespace
