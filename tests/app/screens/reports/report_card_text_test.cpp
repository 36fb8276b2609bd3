/*
 * Checks the plain functions that choose a card's date text, status pill and subtitle, and those
 * that translate between the hub's view and its address. They take values and return values, so no
 * window or backend is needed, and tables of cases cover the edges.
 */
#include "app/screens/reports/report_card_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/reports/reports_hub_view.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/utils/date_time.h"

namespace tessarel::report_card_text_test {
namespace {

// One hour in microseconds. Seven days come to 604,800,000,000, which needs the 64-bit type.
constexpr std::int64_t kHour = 3'600'000'000;

TEST(ReportCardTextTest, TheRelativeDateCountsElapsedWholeDaysTruncated) {
  const DateTime now = DateTime::local(2025, 11, 10, 12);
  struct Case {
    const char* label;
    std::int64_t hoursAgo;
    std::string text;
  };
  // Days are truncated toward zero: 167 hours give 6, and 168 give 7, where the text changes to a
  // date written day first. For times ahead, -20 hours give 0 and so "today", while -36 give -1,
  // not the -2 that rounding down would give.
  const std::vector<Case> cases = {
      {"just now", 0, "today"},
      {"23 hours ago", 23, "today"},
      {"26 hours ago", 26, "yesterday"},
      {"6 days 23 hours ago", 6 * 24 + 23, "6d ago"},
      {"exactly 7 days ago", 7 * 24, "3/11/2025"},
      {"less than a day ahead", -20, "today"},
      {"a day and a half ahead", -36, "-1d ago"},
  };
  for (const Case& row : cases) {
    const DateTime time =
        DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() - row.hoursAgo * kHour, false);
    EXPECT_EQ(formatReportRelativeDate(time, now), row.text) << row.label;
  }
}

TEST(ReportCardTextTest, EachDisplayStatusHasItsPillAndEveryOtherReadsDraft) {
  using S = ProcessingStatus;
  using T = ReportPillTone;
  struct Case {
    ProcessingStatus status;
    ReportStatusPillLook pill;
  };
  // Statuses may share a pill, as the six running ones share "Processing". notStarted, todayActive
  // and backlog have no wording of their own and fall back to the look of draft.
  const std::vector<Case> cases = {
      {S::succeeded, {"Completed", T::green}},
      {S::itemExisted, {"Completed", T::green}},
      {S::approved, {"Approved", T::green}},
      {S::inProgress, {"Processing", T::violet}},
      {S::queued, {"Processing", T::violet}},
      {S::inPreProcessing, {"Processing", T::violet}},
      {S::indexing, {"Processing", T::violet}},
      {S::summarizing, {"Processing", T::violet}},
      {S::preprocessed, {"Processing", T::violet}},
      {S::underReview, {"Under Review", T::violet}},
      {S::errored, {"Failed", T::error}},
      {S::rejected, {"Rejected", T::error}},
      {S::published, {"Published", T::blue}},
      {S::submitted, {"Submitted", T::blue}},
      {S::cancelled, {"Cancelled", T::muted}},
      {S::expired, {"Expired", T::muted}},
      {S::archived, {"Archived", T::muted}},
      {S::notStarted, {"Draft", T::muted}},
      {S::draft, {"Draft", T::muted}},
      {S::todayActive, {"Draft", T::muted}},
      {S::backlog, {"Draft", T::muted}},
  };
  for (const Case& row : cases) EXPECT_EQ(reportStatusPill(row.status), row.pill) << row.status.toString();
}

TEST(ReportCardTextTest, TheSubtitleIsTheAssessmentsNameOrTheReportNumber) {
  Report standalone(std::string("0xabc"));
  EXPECT_EQ(reportCardSubtitle(standalone), "Report #0xabc");
  Report unnamed = standalone;
  unnamed.assessment = std::make_shared<Assessment>("asm-1");
  // An empty name counts as none, so the subtitle falls back to the report number although an
  // assessment is linked.
  unnamed.assessment->name = "";
  EXPECT_EQ(reportCardSubtitle(unnamed), "Report #0xabc");
  Report linked = unnamed;
  // A new assessment is set instead of renaming the old one, because the copied report shares its
  // pointer with unnamed.
  linked.assessment = std::make_shared<Assessment>("asm-1");
  linked.assessment->name = "14 Marine Parade";
  EXPECT_EQ(reportCardSubtitle(linked), "14 Marine Parade");
}

TEST(ReportCardTextTest, OnlyTheQueryValueTemplatesShowsTheTemplates) {
  struct Case {
    std::optional<std::string> value;
    ReportsHubView view;
  };
  // The match is exact and case-sensitive. An absent, empty or unknown value gives the reports
  // view.
  for (const Case& row : {Case{"templates", ReportsHubView::templates}, Case{std::nullopt, ReportsHubView::reports},
                          Case{"Templates", ReportsHubView::reports}, Case{"", ReportsHubView::reports},
                          Case{"reports", ReportsHubView::reports}}) {
    EXPECT_EQ(reportsHubViewFromQuery(row.value), row.view) << row.value.value_or("<none>");
  }
  // The reports view is the default and is written without a query, which reads back as the same
  // view.
  EXPECT_EQ(reportsHubLocation(ReportsHubView::templates), "/reports?view=templates");
  EXPECT_EQ(reportsHubLocation(ReportsHubView::reports), "/reports");
}

}  // namespace
}  // namespace tessarel::report_card_text_test
