/*
 * Checks the lenient readers that turn loosely typed JSON into booleans, integers, texts and
 * dates, and the parser that limits nesting. The readers take a pointer, and values they cannot
 * use give a default or nothing instead of an error. The parser is the strict part: it throws one
 * error type for text that is broken or nested too deeply. Tables of literals drive the tests,
 * with a trace that names the failing one.
 */
#include "shared/src/models/chat/agent_json_coercion.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/json/format_error.h"

namespace tessarel {
namespace {

Json parsed(const char* text) { return Json::parse(text); }

// Numbers are true unless zero, so 0.5 and -3 count, but among texts the number rule does not
// apply: "1" is true and "2" is false.
TEST(AgentJsonCoercionTest, BooleansComeFromBooleansNumbersAndAFewTexts) {
  const struct {
    const char* json;
    bool value;
  } cases[] = {{"true", true},      {"false", false}, {"0.5", true},      {"0.0", false},   {"-3", true},
               {"\" Yes \"", true}, {"\"1\"", true},  {"\"TRUE\"", true}, {"\"2\"", false}, {"\"no\"", false},
               {"null", false},     {"[]", false},    {"{}", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const Json value = parsed(c.json);
    EXPECT_EQ(boolFromJson(&value), c.value);
  }
  // A null pointer is accepted and reads as false.
  EXPECT_FALSE(boolFromJson(nullptr));
}

TEST(AgentJsonCoercionTest, IntegersAreTruncatedOrParsedAndOtherwiseZeroOrNone) {
  // Fractions are cut toward zero, so -3.9 gives -3. 1e300 does not fit in 64 bits and is treated
  // like unreadable text: zero from one reader, nothing from the other.
  const struct {
    const char* json;
    std::int64_t value;
    std::optional<std::int64_t> nullable;
  } cases[] = {
      {"42", 42, 42},
      {"3.9", 3, 3},
      {"-3.9", -3, -3},
      {"\"12\"", 12, 12},
      {"\" 12 \"", 12, 12},
      {"\"abc\"", 0, std::nullopt},
      {"true", 0, std::nullopt},
      {"null", 0, std::nullopt},
      {"1e300", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const Json value = parsed(c.json);
    EXPECT_EQ(intFromJson(&value), c.value);
    EXPECT_EQ(nullableIntFromJson(&value), c.nullable);
  }
}

TEST(AgentJsonCoercionTest, TextsAreTheTrimmedTextFormAndEmptyIsNone) {
  const struct {
    const char* json;
    const char* text;
  } cases[] = {{"\"  a b  \"", "a b"}, {"7", "7"}, {"7.5", "7.5"}, {"true", "true"}, {"null", ""}, {"\"   \"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const Json value = parsed(c.json);
    EXPECT_EQ(stringFromJson(&value), c.text);
    // The marker lets one column serve both readers: where the plain text is empty, the nullable
    // reader must return nothing.
    EXPECT_EQ(nullableStringFromJson(&value).value_or("(none)"), *c.text ? c.text : "(none)");
  }
}

TEST(AgentJsonCoercionTest, NumbersUpToATrillionAreSecondsAndLargerOnesMilliseconds) {
  // 1700000000 is taken as seconds, while 1700000000000 lies above the limit and is taken as
  // milliseconds, so both give the same moment. The limit itself, 1000000000000, still counts as
  // seconds, and fractions of a second are dropped.
  const struct {
    const char* json;
    std::optional<std::int64_t> micros;
  } cases[] = {
      {"1700000000", 1700000000000000},
      {"1700000000000", 1700000000000000},
      {"1000000000000", 1000000000000000000},
      {"1700000000.9", 1700000000000000},
      {"0", std::nullopt},
      {"-5", std::nullopt},
      {"\"2024-05-01T10:00:00Z\"", 1714557600000000},
      {"\"  2024-05-01T10:00:00Z  \"", 1714557600000000},
      {"\"not a date\"", std::nullopt},
      {"\"  \"", std::nullopt},
      {"true", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const Json value = parsed(c.json);
    const std::optional<DateTime> date = dateTimeFromJson(&value);
    // Stops the test if only one side has a value, so the expected value is safe to dereference
    // below.
    ASSERT_EQ(date.has_value(), c.micros.has_value());
    if (date) {
      EXPECT_EQ(date->microsecondsSinceEpoch(), *c.micros);
    }
  }
  const Json seconds = parsed("1700000000");
  // Dates made from numbers are local, although the moment they name is independent of the zone.
  EXPECT_FALSE(dateTimeFromJson(&seconds)->isUtc());
}

TEST(AgentJsonCoercionTest, OutsideJsonIsBoundInItsNesting) {
  // Brackets inside a string are plain text and must not disturb the nesting count.
  EXPECT_EQ(parseJson(R"({"a":[1,{"b":"]]]]"}]})")["a"][1]["b"], "]]]]");
  // Opens and closes exactly the permitted number of arrays, which must pass; wrapping this text
  // in one more pair below must fail.
  std::string deep(kMaxJsonDepth, '[');
  deep += std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(parseJson(deep).is_array());
  for (const std::string& text : {"[" + deep + "]", std::string("{\"a\":"), std::string("")}) {
    EXPECT_THROW((void)parseJson(text), FormatError) << text.substr(0, 20);
  }
}

}  // namespace
}  // namespace tessarel
