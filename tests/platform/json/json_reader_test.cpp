/*
 * Pins down how strictly single values are read from JSON and how text is parsed. One fixture
 * object holds a value of each kind; the optional readers give none for a missing or null key and
 * throw JsonTypeError for a wrong type, while the required ones throw in both situations. The
 * parser is compared with nlohmann's own, tree for tree, and parseJsonOrNone must give none for
 * what parseJson refuses.
 */
#include "platform/json/json_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace tessarel {
namespace {

// "big" is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one. "huge" fits a
// double but no 64-bit integer. "real" equals a whole number but is still stored as a real.
const Json kFixture = Json::parse(R"({
  "text": "abc", "int": 3, "negative": -7, "real": 3.0, "fraction": 7.9, "true": true, "null": null,
  "object": {"a": 1}, "array": [1, 2], "big": 18446744073709551615, "huge": 1e300
})");

TEST(JsonReaderTest, AbsentAndNullReadAsNone) {
  for (const char* key : {"missing", "null"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(readString(kFixture, key), std::nullopt);
    EXPECT_EQ(readInt(kFixture, key), std::nullopt);
    EXPECT_EQ(readDouble(kFixture, key), std::nullopt);
    EXPECT_EQ(readTruncatedInt(kFixture, key), std::nullopt);
    EXPECT_EQ(readBool(kFixture, key), std::nullopt);
    // The object and array readers return a pointer, so none is a null pointer here and not an
    // empty optional.
    EXPECT_EQ(readObject(kFixture, key), nullptr);
    EXPECT_EQ(readArray(kFixture, key), nullptr);
  }
}

TEST(JsonReaderTest, TheRightTypeGivesTheValue) {
  EXPECT_EQ(readString(kFixture, "text"), "abc");
  EXPECT_EQ(readInt(kFixture, "int"), 3);
  EXPECT_EQ(readInt(kFixture, "negative"), -7);
  // An integer is accepted where a double is wanted. The opposite direction is an error for
  // readInt, even for 3.0.
  EXPECT_EQ(readDouble(kFixture, "int"), 3.0);
  EXPECT_EQ(readDouble(kFixture, "fraction"), 7.9);
  // readTruncatedInt is the reader that takes a fraction, and it drops the part after the point:
  // 7.9 gives 7 where rounding would give 8.
  EXPECT_EQ(readTruncatedInt(kFixture, "fraction"), 7);
  EXPECT_EQ(readTruncatedInt(kFixture, "int"), 3);
  EXPECT_EQ(readBool(kFixture, "true"), true);
  EXPECT_EQ(readObject(kFixture, "object")->size(), 1u);
  EXPECT_EQ(readArray(kFixture, "array")->size(), 2u);
}

// What nlohmann's own conversions would accept silently.
TEST(JsonReaderTest, IntegersBooleansAndRealsAreNeverConvertedIntoEachOther) {
  const struct {
    const char* key;
    const char* reader;
    // Wrapped in std::function so that readers with different return types fit in one table; the
    // lambdas discard the value because only the exception matters.
    std::function<void()> read;
    const char* found;
  } cases[] = {
      {"true", "int", [] { (void)readInt(kFixture, "true"); }, "boolean"},
      {"real", "int", [] { (void)readInt(kFixture, "real"); }, "real"},
      {"fraction", "int", [] { (void)readInt(kFixture, "fraction"); }, "real"},
      {"big", "int", [] { (void)readInt(kFixture, "big"); }, "integer above 9223372036854775807"},
      {"big", "truncated int", [] { (void)readTruncatedInt(kFixture, "big"); }, "integer above 9223372036854775807"},
      {"huge", "truncated int", [] { (void)readTruncatedInt(kFixture, "huge"); }, "real outside -2^63 to 2^63"},
      {"true", "double", [] { (void)readDouble(kFixture, "true"); }, "boolean"},
      {"int", "bool", [] { (void)readBool(kFixture, "int"); }, "integer"},
      {"int", "string", [] { (void)readString(kFixture, "int"); }, "integer"},
      {"text", "double", [] { (void)readDouble(kFixture, "text"); }, "string"},
      {"array", "object", [] { (void)readObject(kFixture, "array"); }, "array"},
      {"object", "array", [] { (void)readArray(kFixture, "object"); }, "object"},
  };
  for (const auto& c : cases) {
    // Several cases use the same key with different readers, so the trace names both.
    SCOPED_TRACE(std::string(c.reader) + " of " + c.key);
    try {
      c.read();
      ADD_FAILURE() << "no type error";
    } catch (const JsonTypeError& error) {
      EXPECT_EQ(error.field(), c.key);
      EXPECT_EQ(error.found(), c.found);
    }
  }
}

// "expected integer, found integer" would not say what was wrong with 2^64 - 1.
TEST(JsonReaderTest, AnIntegerPastTheSignedRangeSaysWhichBoundItBroke) {
  try {
    (void)readInt(kFixture, "big");
    FAIL() << "no type error";
  } catch (const JsonTypeError& error) {
    EXPECT_STREQ(error.what(), R"(JSON field "big": expected integer, found integer above 9223372036854775807)");
  }
  // The largest signed value is still accepted; the refusal starts one above it.
  EXPECT_EQ(readInt(Json{{"max", 9223372036854775807LL}}, "max"), 9223372036854775807LL);
  // Parsed from text because C++ has no negative literals: the digits without their minus sign
  // would not fit a signed 64-bit integer.
  EXPECT_EQ(readInt(Json::parse(R"({"min": -9223372036854775808})"), "min"), std::numeric_limits<std::int64_t>::min());
}

TEST(JsonReaderTest, RequiredReadersTreatNoneAsATypeErrorNamingTheField) {
  try {
    (void)requireString(kFixture, "null");
    FAIL() << "no type error";
  } catch (const JsonTypeError& error) {
    EXPECT_EQ(error.field(), "null");
    // The error calls the wanted type "text", although a string found in the wrong place is
    // reported as "string".
    EXPECT_EQ(error.expected(), "text");
    EXPECT_EQ(error.found(), "null");
    EXPECT_STREQ(error.what(), R"(JSON field "null": expected text, found null)");
  }
  EXPECT_THROW((void)requireInt(kFixture, "missing"), JsonTypeError);
  // The required reader widens an integer just as the optional one does.
  EXPECT_EQ(requireDouble(kFixture, "int"), 3.0);
}

TEST(JsonReaderTest, ReadersOnANonObjectFindNothingAndExpectObjectRejectsIt) {
  const Json list = Json::array({1});
  // The key "0" is not taken as an index into the array, so the 1 stored there is not looked at
  // and no type error arises.
  EXPECT_EQ(readString(list, "0"), std::nullopt);
  EXPECT_THROW((void)expectObject(list, "Product"), JsonTypeError);
}

TEST(JsonReaderTest, JsonInsideATextReadsAsNoneWhenMalformedOrTooDeep) {
  // The closing brackets inside the quoted text must not count towards the nesting depth.
  EXPECT_EQ(parseJsonOrNone(R"({"a":["]]]]"]})"), Json::parse(R"({"a":["]]]]"]})"));
  // Exactly kMaxJsonDepth nested arrays are still accepted. The first text in the loop below wraps
  // them in one more and must be refused.
  std::string deepest(kMaxJsonDepth, '[');
  deepest += std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(parseJsonOrNone(deepest).has_value());
  // After the one that is too deep come a text that breaks off, two documents in a row and an
  // empty text.
  for (const std::string& text : {"[" + deepest + "]", std::string(R"({"a":)"), std::string("{} {}"), std::string()}) {
    EXPECT_EQ(parseJsonOrNone(text), std::nullopt) << text.substr(0, 20);
  }
}

TEST(JsonReaderTest, ParsingBuildsTheTreeOfNlohmannsParserInTheSameOrder) {
  std::string manyKeys = "{";
  // Writes 60 members under 45 names, so k0 to k14 appear twice: k0 comes with 0 and again with
  // 45. This tests repeated keys in a large object, where the parser must settle them as
  // nlohmann's does.
  for (int i = 0; i < 60; ++i) manyKeys += "\"k" + std::to_string(i % 45) + "\":" + std::to_string(i) + ",";
  manyKeys += R"("last":{"a":[1,{"b":null}]}})";
  const std::string texts[] = {
      R"({"b":1,"a":{"y":[1,{"z":null},[]],"x":true},"c":[],"d":{}})",
      R"({"a":1,"b":2,"a":{"c":3}})",
      manyKeys,
      R"([{"items":[{"uid":"1","tags":["x"]},{"uid":"2"}],"total":2,"offset":0,"limit":100}])",
      R"({"\u00e9\n":"\ud83d\ude00","n":-1.5e3,"u":18446744073709551615,"i":-9223372036854775808})",
      "5",
      R"("text")",
      "null",
      " [ ] ",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const Json expected = Json::parse(text);
    const Json parsed = parseJson(text);
    EXPECT_EQ(parsed, expected);
    // The dumps also show the order of the keys and the way numbers are written, which equal
    // values alone need not reveal.
    EXPECT_EQ(parsed.dump(), expected.dump());
  }
  // The texts hold a trailing comma, a missing comma, a key without a value, a number too large
  // for a double, half of a surrogate pair, text after the end and an unclosed object.
  for (const std::string text : {R"({"a":1,})", "[1 2]", R"({"a"})", "1e400", R"("\ud800")", "{} x", "{\"a\":1"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW((void)parseJson(text), FormatError);
    EXPECT_EQ(parseJsonOrNone(text), std::nullopt);
  }
}

}  // namespace
}  // namespace tessarel
