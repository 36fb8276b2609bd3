#include "app/services/providers/report_status_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"

namespace tessarel::report_status_filter_test {
namespace {

std::vector<std::string> statusFilterIdsOf(const std::vector<std::shared_ptr<Report>>& reports) {
  std::vector<std::string> ids;
  for (const auto& report : reports) ids.push_back(report->id.value_or(""));
  return ids;
}

std::shared_ptr<Report> report(const std::string& id, std::optional<ProcessingStatus> status,
                               std::optional<DateTime> updatedAt = std::nullopt) {
  auto record = std::make_shared<Report>(id);
  record->status = status;
  record->updatedAt = updatedAt;
  return record;
}

TEST(ReportStatusFilterTest, EachFilterTakesItsStatusesAndAllTakesEveryStatusButArchived) {
  using S = ProcessingStatus;
  using F = ReportStatusFilter;
  struct Case {
    F filter;
    std::vector<S> taken;
  };
  const std::vector<Case> cases = {
      {F::draft, {S::notStarted, S::draft}},
      {F::processing,
       {S::inProgress, S::queued, S::inPreProcessing, S::indexing, S::summarizing, S::preprocessed, S::underReview}},
      {F::completed, {S::succeeded, S::itemExisted, S::approved}},
      {F::published, {S::published, S::submitted}},
      {F::failed, {S::errored, S::rejected}},
      {F::archived, {S::archived}},
  };
  for (const Case& row : cases) {
    for (const ProcessingStatus status : ProcessingStatus::values()) {
      const bool expected = std::find(row.taken.begin(), row.taken.end(), status) != row.taken.end();
      EXPECT_EQ(reportStatusFilterMatches(row.filter, status), expected)
          << toString(row.filter) << " " << status.toString();
    }
  }
  for (const ProcessingStatus status : ProcessingStatus::values()) {
    EXPECT_EQ(reportStatusFilterMatches(F::all, status), status != S::archived) << status.toString();
  }
}

TEST(ReportStatusFilterTest, TheMenuListsTheSevenFiltersInOrderWithTheirLabels) {
  std::vector<std::string> labels;
  for (const ReportStatusFilter filter : reportStatusFilters()) labels.push_back(reportStatusFilterLabel(filter));
  EXPECT_EQ(labels, (std::vector<std::string>{"All Status", "Draft", "Processing", "Completed", "Published", "Failed",
                                              "Archived"}));
}

TEST(ReportStatusFilterTest, TheDisplayStatusDecidesSoAReportWithoutStatusIsADraftOrCompletedByItsContent) {
  auto empty = report("empty", std::nullopt);
  auto written = report("written", std::nullopt);
  written->contentFormat = ContentFormat::html;
  written->reportContent = "<h1>Roof</h1>";
  EXPECT_EQ(statusFilterIdsOf(filterReports({empty, written}, "", ReportStatusFilter::draft)),
            std::vector<std::string>{"empty"});
  EXPECT_EQ(statusFilterIdsOf(filterReports({empty, written}, "", ReportStatusFilter::completed)),
            std::vector<std::string>{"written"});
}

TEST(ReportStatusFilterTest, SearchFindsTitleAssessmentNameOrIdInAnyCaseAndBlanksFindEverything) {
  auto named = report("0xaaa", ProcessingStatus::draft, DateTime::utc(2025, 1, 3));
  named->name = "Roof damage";
  auto linked = report("0xbbb", ProcessingStatus::draft, DateTime::utc(2025, 1, 2));
  linked->assessment = std::make_shared<Assessment>("a-1");
  linked->assessment->name = "Marine Parade";
  auto plain = report("0xccc", ProcessingStatus::draft, DateTime::utc(2025, 1, 1));
  auto archived = report("0xddd", ProcessingStatus::archived, DateTime::utc(2025, 1, 4));
  const std::vector<std::shared_ptr<Report>> all = {plain, archived, linked, named};
  struct Case {
    const char* search;
    std::vector<std::string> ids;
  };
  for (const Case& row : {Case{"ROOF", {"0xaaa"}}, Case{"marine", {"0xbbb"}}, Case{"0XCC", {"0xccc"}},
                          Case{"   ", {"0xaaa", "0xbbb", "0xccc"}}, Case{"nothing", {}}}) {
    EXPECT_EQ(statusFilterIdsOf(filterReports(all, row.search, ReportStatusFilter::all)), row.ids)
        << '"' << row.search << '"';
  }
  EXPECT_EQ(statusFilterIdsOf(filterReports(all, "", ReportStatusFilter::archived)), std::vector<std::string>{"0xddd"});
  EXPECT_EQ(statusFilterIdsOf(all), (std::vector<std::string>{"0xccc", "0xddd", "0xbbb", "0xaaa"}))
      << "the input is unchanged";
}

}  // namespace
}  // namespace tessarel::report_status_filter_test
