/*
 * Checks how the assessments of a property and of its events merge into one history list, and
 * which words the history cards show when a name, date, value or status is missing. One helper
 * builds assessments with a chosen id, date and name; another flattens a list into "id:name"
 * strings, so a single comparison proves both the order and which duplicate won. The functions are
 * called directly, with no backend or clock to set up.
 */
#include "app/services/providers/property_assessment_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/event.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/models/property.h"

namespace tessarel {
namespace {

std::shared_ptr<Assessment> assessment(const std::string& id, std::optional<DateTime> created,
                                       const std::string& name = "") {
  auto made = std::make_shared<Assessment>(id);
  made->createdAt = created;
  // An empty name leaves the optional unset rather than holding an empty string, so the two cases
  // stay distinct in the model.
  if (!name.empty()) made->name = name;
  return made;
}

std::vector<std::string> namesOf(const std::vector<std::shared_ptr<Assessment>>& list) {
  std::vector<std::string> names;
  for (const auto& each : list) names.push_back(each->id.value_or("") + ":" + each->name.value_or(""));
  return names;
}

TEST(PropertyAssessmentHistory, EachIdOnceTheOwnThenTheFirstClaimsNewestFirstUndatedLast) {
  Property property("prop-1");
  // Id "a" occurs twice here and the later entry wins, as "own a again" in the expected list
  // shows. The property's own "b" has no date, yet it beats the dated claim on the event below, so
  // it sorts last instead of taking March 1.
  property.assessments = {assessment("a", DateTime::utc(2025, 1, 5), "own a"), assessment("b", std::nullopt, "own b"),
                          assessment("a", DateTime::utc(2025, 1, 5), "own a again")};
  auto first = std::make_shared<Event>("ev-1");
  first->assessments = {assessment("b", DateTime::utc(2025, 3, 1), "claim b"),
                        assessment("c", DateTime::utc(2025, 2, 1), "first claim c")};
  auto second = std::make_shared<Event>("ev-2");
  // Between events the first claim wins even when a later one is newer: "c" keeps February 1
  // rather than April 1. The order is then c (Feb 1), a (Jan 5), d (Dec 1, 2024) and the undated
  // b.
  second->assessments = {assessment("c", DateTime::utc(2025, 4, 1), "second claim c"),
                         assessment("d", DateTime::utc(2024, 12, 1), "second claim d")};
  property.events = {first, second};
  EXPECT_EQ(namesOf(propertyAssessmentHistory(property)),
            (std::vector<std::string>{"c:first claim c", "a:own a again", "d:second claim d", "b:own b"}));
  EXPECT_TRUE(propertyAssessmentHistory(Property("empty")).empty());
}

TEST(PropertyAssessmentHistory, CardTextsFallBack) {
  Assessment bare("x");
  EXPECT_EQ(historyAssessmentName(bare), "Untitled Assessment");
  EXPECT_EQ(historyCardDateText(bare), "Unknown date");
  EXPECT_EQ(historyValueText(bare), "N/A");
  bare.dateInspected = DateTime::utc(2025, 3, 5, 23, 30);
  EXPECT_EQ(historyCardDateText(bare), "Mar 05, 2025") << "the inspection date stands in, in its own zone";
  // The creation date takes precedence once it is set, although it is older than the inspection
  // date still on the record.
  bare.createdAt = DateTime::parse("2024-11-09T01:00:00Z");
  EXPECT_EQ(historyCardDateText(bare), "Nov 09, 2024");
  EXPECT_EQ(historyDateText(DateTime::local(2025, 7, 1, 0, 30)), "Jul 01, 2025");

  struct Value {
    std::optional<double> value;
    std::optional<std::string> symbol;
    std::string text;
  };
  // 1234.5 must give 1235, so an exact half rounds up; rounding halves to even would give 1234. No
  // thousands separator is added, and a missing symbol becomes "$". Zero, negative and NaN values
  // count as no value at all, whatever the symbol.
  for (const Value& c : std::vector<Value>{{1234.5, "€", "€1235"},
                                           {1234.4, std::nullopt, "$1234"},
                                           {1234567.0, "$", "$1234567"},
                                           {0.0, "€", "N/A"},
                                           {-5.0, "€", "N/A"},
                                           {std::numeric_limits<double>::quiet_NaN(), "€", "N/A"}}) {
    Assessment priced("p");
    priced.damageValue = c.value;
    priced.currencySymbol = c.symbol;
    EXPECT_EQ(historyValueText(priced), c.text) << c.text;
  }
}

TEST(PropertyAssessmentHistory, StatusesReadAsWords) {
  EXPECT_EQ(historyStatusLabel(std::nullopt), "Unknown");
  EXPECT_EQ(historyStatusLabel(ProcessingStatus::succeeded), "Completed");
  EXPECT_EQ(historyStatusLabel(ProcessingStatus::queued), "Pending");
  EXPECT_EQ(historyStatusLabel(ProcessingStatus::inPreProcessing), "Pre-processing");
  EXPECT_EQ(historyStatusLabel(ProcessingStatus::errored), "Failed");
  EXPECT_EQ(historyStatusLabel(ProcessingStatus::todayActive), "Today");
  EXPECT_EQ(historyStatusLabel(ProcessingStatus::underReview), "Under Review");
  // Walking through all values makes a newly added status without a label of its own fail here,
  // because "Unknown" is reserved for an absent status.
  for (const ProcessingStatus status : ProcessingStatus::values()) {
    EXPECT_NE(historyStatusLabel(status), "Unknown") << status.toString();
  }
}

}  // namespace
}  // namespace tessarel
