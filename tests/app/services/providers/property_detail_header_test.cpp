/*
 * Tests what the header of a property's detail page shows and does: cost and date texts, messages
 * for reports and documents, the tab a swipe leads to, and the loading of cost and record. The
 * text and swipe rules are pure functions checked with tables of cases. The two loads run against
 * a scripted backend and hide failures from their caller in different ways: the cost becomes zero,
 * while the record comes back as null and leaves a log entry.
 */
#include "app/services/providers/property_detail_header.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

TEST(PropertyDetailHeader, CostsDatesAndActionTexts) {
  // Costs are rounded to whole dollars before grouping: 1234.5 becomes $1,235, while 999.4 drops
  // to $999 and needs no comma. A missing cost reads the same as zero.
  const std::vector<std::pair<std::optional<double>, std::string>> costs = {
      {std::nullopt, "$0"}, {0.0, "$0"}, {1234.5, "$1,235"}, {999.4, "$999"}, {1234567.0, "$1,234,567"}};
  for (const auto& [cost, text] : costs) EXPECT_EQ(propertyCostText(cost), text) << text;

  EXPECT_EQ(propertyHeaderDateText(DateTime::parse("2025-03-05T23:30:00Z")), "Mar 5, 2025");
  EXPECT_EQ(propertyHeaderDateText(std::nullopt), "Not available");

  Assessment assessment = Assessment::fromJson(Json({{"id", "a1"}}));
  EXPECT_EQ(assessmentReportMessage(assessment), "View report for \"Untitled Assessment\" functionality coming soon!");
  assessment.name = "Roof";
  EXPECT_EQ(assessmentReportMessage(assessment), "View report for \"Roof\" functionality coming soon!");

  // The file name is the part of the key after the last slash, so the folders "docs/2024" don't
  // show up in the messages.
  const S3Object report("d1", "b", "docs/2024/report.pdf");
  EXPECT_EQ(documentDownloadingMessage(report), "Downloading report.pdf...");
  EXPECT_EQ(documentViewMessage(report), "View report.pdf functionality coming soon!");
}

class PropertyDetailHeaderTest : public test::ProvidersTest {};

TEST(PropertyDetailHeader, ASwipeTurnsToTheNeighbouringTabWithinTheFive) {
  struct Case {
    int current;
    double velocityX;
    double velocityY;
    int expected;
  };
  // A negative horizontal speed moves to the next tab and a positive one to the previous, stopping
  // at tabs 0 and 4. A speed of 200 is too slow to count, and at -800 across against 900 down the
  // gesture is mostly vertical, so the tab stays at 2.
  const Case cases[] = {{0, -800, 0, 1}, {2, -800, 100, 3}, {2, 800, 0, 1},    {0, 800, 0, 0},
                        {4, -800, 0, 4}, {2, -200, 0, 2},   {2, -800, 900, 2}, {2, 0, 0, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(swipedTab(c.current, 5, c.velocityX, c.velocityY), c.expected)
        << c.current << " " << c.velocityX << " " << c.velocityY;
  }
}

TEST_F(PropertyDetailHeaderTest, TheCostReadsZeroAfterAFailureAndARefreshKeepsNothingOnFailure) {
  // The three answers are a cost, a body without one, and a server error. The last two both give
  // 0.0, so the caller can't tell them apart.
  backend_.script(
      "GET", "/go-api/properties/p 1/cost",
      {test::FakeResponse{.status = 200, .body = R"({"cost":1234.5})"}, test::FakeResponse{.status = 200, .body = "{}"},
       test::FakeResponse{.status = 500, .body = R"({"error":"x"})"}});
  EXPECT_EQ(test::runUntilComplete(loadPropertyCost(container_, "p 1")), 1234.5);
  EXPECT_EQ(test::runUntilComplete(loadPropertyCost(container_, "p 1")), 0.0);
  EXPECT_EQ(test::runUntilComplete(loadPropertyCost(container_, "p 1")), 0.0);

  backend_.script("GET", "/go-api/properties/p 1",
                  {test::FakeResponse{.status = 200, .body = R"({"id":"p 1","name":"Villa"})"},
                   test::FakeResponse{.status = 500, .body = R"({"error":"x"})"}});
  backend_.clearRequests();
  std::shared_ptr<Property> fresh = test::runUntilComplete(refreshPropertyRecord(container_, "p 1"));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->name, "Villa");
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/properties/p 1"), 1U);
  // The null result tells the caller to keep the record it already has; the reason for the failure
  // appears just in the log checked below.
  EXPECT_FALSE(test::runUntilComplete(refreshPropertyRecord(container_, "p 1")));
  const auto messages = loggedMessages();
  EXPECT_TRUE(std::ranges::any_of(messages,
                                  [](const std::string& m) { return m.starts_with("Failed to refresh property: "); }));
}

}  // namespace
}  // namespace tessarel
