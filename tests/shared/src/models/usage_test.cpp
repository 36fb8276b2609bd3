/*
 * Checks that Usage reads its counts, amounts and dates by strict types, writes only what is set
 * and keeps a fixed field order. The two orders differ: reasoning comes last in the JSON, but
 * ahead of updatedAt in the field map.
 */
#include "shared/src/models/usage.h"

#include <gtest/gtest.h>

namespace tessarel::usage_test {
namespace {

TEST(UsageTest, AUsageWithOnlyAnIdWritesBackOnlyTheId) {
  // The deletedAt given here is a well-formed date, so its absence afterwards is not due to a
  // failed parse.
  const Usage usage = Usage::fromJson(Json::parse(R"({"id": "u", "deletedAt": "2024-05-01T00:00:00Z"})"));
  EXPECT_EQ(usage.toJson().dump(), R"({"id":"u"})");
  EXPECT_EQ(usage.createdAt, std::nullopt);
  EXPECT_EQ(usage.deletedAt, std::nullopt);
}

TEST(UsageTest, EveryFieldIsWrittenWithReasoningAfterTheDates) {
  const char* wire =
      R"({"id":"u","cacheCreationInputTokens":1,"cacheReadInputTokens":2,"inputTokens":0,"outputTokens":4,)"
      R"("maxTokens":5,"thinkingBudget":6,"duration":1.5,"cost":0.25,"temperature":0.7,"taskType":"t",)"
      R"("modelName":"m","createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-05-02T10:00:00.000Z",)"
      R"("reasoning":"because"})";
  const Usage usage = Usage::fromJson(Json::parse(wire));
  // Zero is a value and not an absence, so it is kept and written.
  EXPECT_EQ(usage.inputTokens, 0);
  EXPECT_EQ(usage.toJson().dump(), wire);
}

TEST(UsageTest, DecodingFailsOnAMistypedValue) {
  // The error has to name the key at fault. A missing id is reported as a type error as well,
  // which is the first row.
  const struct {
    const char* wire;
    const char* field;
  } cases[] = {
      {R"({"inputTokens": 1})", "id"},
      {R"({"id": "u", "inputTokens": 12.5})", "inputTokens"},
      {R"({"id": "u", "maxTokens": "12"})", "maxTokens"},
      {R"({"id": "u", "cost": "0.1"})", "cost"},
      {R"({"id": "u", "modelName": false})", "modelName"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    try {
      (void)Usage::fromJson(Json::parse(c.wire));
      ADD_FAILURE() << "no type error";
    } catch (const JsonTypeError& error) {
      EXPECT_EQ(error.field(), c.field);
    }
  }
  // An unreadable date has its own error type and therefore stands outside the table.
  EXPECT_THROW((void)Usage::fromJson(Json::parse(R"({"id": "u", "createdAt": "now"})")), DateFormatError);
}

TEST(UsageTest, WholeNumbersAreAcceptedAsReals) {
  const Usage usage = Usage::fromJson(Json::parse(R"({"id": "u", "duration": 15, "cost": 0})"));
  EXPECT_EQ(usage.duration, 15.0);
  // These fields hold reals, so 15 and 0 are written as 15.0 and 0.0, and the output differs from
  // the received text.
  EXPECT_EQ(usage.toJson().dump(), R"({"id":"u","duration":15.0,"cost":0.0})");
}

TEST(UsageTest, TheFieldMapHasFifteenKeysAndNoDeletedAt) {
  // Built from an id alone, so the fifteen entries include fields without a value.
  const FieldMap map = Usage("u").toMap();
  ASSERT_EQ(map.size(), 15u);
  EXPECT_EQ(map[6].first, "cost");
  EXPECT_EQ(map[12].first, "reasoning");
  EXPECT_EQ(map.back().first, "updatedAt");
  for (const auto& [key, value] : map) EXPECT_NE(key, "deletedAt");
}

}  // namespace
}  // namespace tessarel::usage_test
