/*
 * Checks the text and layout rules of a report's header through tables of cases, without building
 * a window. Each row pairs an input with the label, title or shown parts expected from it, and the
 * loops stream that input into the comparison so a failure names its row. reportFrom turns a row's
 * JSON into the Report that the rules read. Limits are tested on both sides, so a shift by one
 * fails.
 */
#include "app/screens/reports/report_workspace_header_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/utils/date_time.h"

namespace tessarel::report_workspace_header_rules_test {
namespace {

// Sets a fixed id over any in the JSON, so a row holds just the fields its case is about and {}
// still makes a report.
Report reportFrom(const char* json) {
  Json object = Json::parse(json);
  object["id"] = "r1";
  return Report::fromJson(object);
}

TEST(ReportWorkspaceHeaderRulesTest, TheStatusChipReadsTheDisplayStatus) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {R"({"status":"QUEUED"})", "Generating"},
      {R"({"status":"IN_PREPROCESSING"})", "Generating"},
      {R"({"status":"IN_PROGRESS"})", "Generating"},
      {R"({"status":"ERRORED"})", "Needs attention"},
      {R"({"status":"SUCCEEDED"})", "Ready"},
      {R"({"status":"PUBLISHED"})", "Ready"},
      {R"({"status":"APPROVED"})", "Ready"},
      {R"({"status":"SUBMITTED"})", "Draft"},
      {R"({"status":"UNDER_REVIEW"})", "Draft"},
      {R"({"status":"ARCHIVED"})", "Draft"},
      {R"({"contentFormat":"HTML","reportContent":"<p>x</p>"})", "Ready"},
      {R"({})", "Draft"},
  };
  for (const auto& [json, label] : cases) {
    EXPECT_EQ(reportStatusLabel(reportFrom(json)), label) << json;
  }
}

TEST(ReportWorkspaceHeaderRulesTest, TheSavedChipCountsWholeMinutesUpToAnHour) {
  // Ages are in microseconds and cut down to whole minutes: 59,999,999 back still reads just now,
  // and 5 minutes 30 seconds back reads 5m. A time ahead of now also reads just now, and at 60
  // minutes the label carries no age.
  const std::int64_t now = DateTime::utc(2026, 5, 1, 12).microsecondsSinceEpoch();
  const std::int64_t minute = 60'000'000;
  const std::vector<std::pair<std::optional<std::int64_t>, std::string>> cases = {
      {std::nullopt, "Saved"},
      {now, "Saved just now"},
      {now - minute + 1, "Saved just now"},
      {now + 5 * minute, "Saved just now"},
      {now - minute, "Saved 1m ago"},
      {now - 5 * minute - 30'000'000, "Saved 5m ago"},
      {now - 59 * minute, "Saved 59m ago"},
      {now - 60 * minute, "Saved"},
  };
  for (const auto& [at, label] : cases) {
    const std::optional<DateTime> savedAt =
        at ? std::optional<DateTime>(DateTime::fromMicrosecondsSinceEpoch(*at, false)) : std::nullopt;
    EXPECT_EQ(reportSavedLabel(savedAt, now), label) << (at ? std::to_string(*at - now) : "none");
  }
}

TEST(ReportWorkspaceHeaderRulesTest, TheTitleFallsBackToTheAssessmentThenUntitledAndTheBreadcrumbNamesTheAssessment) {
  struct Case {
    const char* json;
    std::string title;
    std::string breadcrumb;
  };
  // Names are trimmed, and one of blanks alone counts as missing, for the report as for its
  // assessment.
  const std::vector<Case> cases = {
      {R"({"name":" Roof ","assessment":{"id":"a1","name":" Villa "}})", "Roof", "Assessments / Villa / Reports"},
      {R"({"name":"  ","assessment":{"id":"a1","name":"Villa"}})", "Villa", "Assessments / Villa / Reports"},
      {R"({"assessment":{"id":"a1","name":"  "}})", "Untitled report", "Reports"},
      {R"({})", "Untitled report", "Reports"},
  };
  for (const Case& row : cases) {
    const Report report = reportFrom(row.json);
    EXPECT_EQ(reportDisplayName(&report), row.title) << row.json;
    EXPECT_EQ(reportBreadcrumb(report), row.breadcrumb) << row.json;
  }
  EXPECT_EQ(reportDisplayName(nullptr), "Untitled report");
}

TEST(ReportWorkspaceHeaderRulesTest, TheHeaderDropsTheSavedChipThenTheStatusChipThenTheTabsAsItNarrows) {
  // The last flag goes first, between 1050 and 1049, then the middle one between 930 and 929, and
  // the first between 810 and 809.
  const std::vector<std::pair<int, ReportHeaderChrome>> cases = {
      {1280, {true, true, true}},   {1050, {true, true, true}},  {1049, {true, true, false}},
      {930, {true, true, false}},   {929, {true, false, false}}, {810, {true, false, false}},
      {809, {false, false, false}},
  };
  for (const auto& [width, chrome] : cases) EXPECT_EQ(reportHeaderChromeFor(width), chrome) << width;
  EXPECT_FALSE(isMobileReportLayout(768));
  EXPECT_TRUE(isMobileReportLayout(767));
}

}  // namespace
}  // namespace tessarel::report_workspace_header_rules_test
