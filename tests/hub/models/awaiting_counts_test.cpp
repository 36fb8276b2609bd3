/*
 * Pins how a reply becomes section counts and a total, with numbers cut toward zero and a missing
 * total made from the kept sections. A reply that is absent or no object gives one shared fallback
 * marked unavailable.
 */
#include "hub/models/awaiting_counts.h"

#include <gtest/gtest.h>

#include <optional>

namespace cadix {
namespace {

using tessarel::Json;

TEST(AwaitingCountsTest, CountsNumbersTruncatedAndSumsThemWithoutATotal) {
  // The text "3" is dropped and 1.9 is cut before the sum, so the total is 2 + 1 = 3.
  const AwaitingCounts counts =
      AwaitingCounts::fromReply(Json::parse(R"({"bySection": {"intercept": 2, "invoices": 1.9, "x": "3"}})"));
  EXPECT_EQ(counts.total, 3);
  EXPECT_EQ(counts.bySection, (std::map<std::string, std::int64_t>{{"intercept", 2}, {"invoices", 1}}));
  EXPECT_FALSE(counts.unavailable);

  const AwaitingCounts given = AwaitingCounts::fromReply(Json::parse(R"({"total": 6.7, "bySection": [1]})"));
  EXPECT_EQ(given.total, 6);
  EXPECT_TRUE(given.bySection.empty());
  // The text "9" is not parsed, and no section is there to sum, so 0 results.
  EXPECT_EQ(AwaitingCounts::fromReply(Json::parse(R"({"total": "9"})")).total, 0);
}

TEST(AwaitingCountsTest, AnythingButAnObjectIsTheFallback) {
  for (const char* body : {"[]", "3", "\"x\"", "null"}) {
    EXPECT_EQ(AwaitingCounts::fromReply(Json::parse(body)), AwaitingCounts::fallback()) << body;
  }
  EXPECT_EQ(AwaitingCounts::fromReply(std::nullopt), AwaitingCounts::fallback());
  EXPECT_TRUE(AwaitingCounts::fallback().unavailable);
  EXPECT_EQ(AwaitingCounts::fallback().total, 0);
}

}  // namespace
}  // namespace cadix
