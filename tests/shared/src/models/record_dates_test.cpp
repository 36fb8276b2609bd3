/*
 * Checks how readDateField treats a missing, null, empty, malformed or non-text value under four
 * DateReading settings, and how its error describes a bad text. The checks go through read, which
 * puts the value under the key "at" of a one-key object; the missing-key check calls readDateField
 * directly, since read would add the key.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/src/models/record_fields.h"

namespace tessarel::record_dates_test {
namespace {

// With the defaults in force an empty text is none, while a bad text and a number are errors, as
// the table of cases shows.
constexpr DateReading kStrict{};
constexpr DateReading kNonEmpty{.emptyIsNone = false};
constexpr DateReading kLenientText{.badTextIsNone = true};
constexpr DateReading kLenientAny{.badTextIsNone = true, .otherTypesAreNone = true};

std::optional<DateTime> read(const Json& value, DateReading reading) {
  return readDateField(Json{{"at", value}}, "at", reading);
}

TEST(RecordDatesTest, EveryReadingGivesTheDateOfAnIsoTextAndNoneForNull) {
  const DateTime expected = DateTime::utc(2024, 5, 1, 10);
  for (const DateReading reading : {kStrict, kNonEmpty, kLenientText, kLenientAny}) {
    EXPECT_EQ(read("2024-05-01T10:00:00Z", reading), expected);
    EXPECT_EQ(read(nullptr, reading), std::nullopt);
    EXPECT_EQ(readDateField(Json::object(), "at", reading), std::nullopt);
  }
}

TEST(RecordDatesTest, EachReadingSaysWhatAnEmptyTextABadTextAndAnotherTypeMean) {
  const struct {
    const char* name;
    DateReading reading;
    Json value;
    const char* outcome;  // "none", or the kind of error
  } cases[] = {
      {"strict, empty", kStrict, "", "none"},
      {"strict, bad text", kStrict, "soon", "DateFormatError"},
      {"strict, number", kStrict, 5, "JsonTypeError"},
      {"non-empty, empty", kNonEmpty, "", "DateFormatError"},
      {"non-empty, bad text", kNonEmpty, "soon", "DateFormatError"},
      {"lenient text, empty", kLenientText, "", "none"},
      {"lenient text, bad text", kLenientText, "soon", "none"},
      {"lenient text, number", kLenientText, 5, "JsonTypeError"},
      {"lenient any, bad text", kLenientAny, "soon", "none"},
      {"lenient any, number", kLenientAny, 5, "none"},
      {"lenient any, object", kLenientAny, Json::object(), "none"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    // Turns the ways a read can end into one word, so that a value and an exception are compared
    // by the same check.
    std::string outcome;
    try {
      outcome = read(each.value, each.reading) ? "date" : "none";
    } catch (const DateFormatError&) {
      outcome = "DateFormatError";
    } catch (const JsonTypeError&) {
      outcome = "JsonTypeError";
    }
    EXPECT_EQ(outcome, each.outcome);
  }
}

TEST(RecordDatesTest, ABadDateQuotesOnlyTheStartOfTheTextAndNamesTheKey) {
  const std::string text(500, '9');
  try {
    (void)read(text, kNonEmpty);
    // Reached only if the read did not throw; without it the test would pass with none of the
    // checks below run.
    ADD_FAILURE() << "read";
  } catch (const DateFormatError& error) {
    EXPECT_EQ(error.field(), "at");
    EXPECT_EQ(error.text(), excerptOf(text));
    // The 500-character text would break this limit if what() quoted it whole.
    EXPECT_LT(std::string(error.what()).size(), 120u);
  }
}

}  // namespace
}  // namespace tessarel::record_dates_test
