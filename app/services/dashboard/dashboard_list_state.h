#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/processing_status.h"

namespace tessarel {

class Assessment;

// The status groups of the dashboard's status filter, in the order the dropdown and the filter sheet list them.
enum class StatusFilterGroup { all, notStarted, processing, completed, failed, archived };

// "All Status", "Not Started", "Processing", "Completed", "Failed", "Archived".
[[nodiscard]] std::string_view statusFilterGroupLabel(StatusFilterGroup group);
[[nodiscard]] std::span<const StatusFilterGroup> statusFilterGroups();
// Whether the group admits the status; `all` admits every one. Statuses that no other group names
// (CANCELLED, SUBMITTED, ...) pass only `all`.
[[nodiscard]] bool statusFilterGroupMatches(StatusFilterGroup group, ProcessingStatus status);

// The type filter, by the category each admits.
enum class AssessmentTypeFilter { all, damage, general, tender };

[[nodiscard]] std::span<const AssessmentTypeFilter> assessmentTypeFilters();
// "All Types", "Damage", "General Work", "Tender" of the desktop dropdown.
[[nodiscard]] std::string_view assessmentTypeFilterLabel(AssessmentTypeFilter type);
// "All", "Damage", "General", "Tender" of the filter sheet.
[[nodiscard]] std::string_view assessmentTypeFilterChipLabel(AssessmentTypeFilter type);

// The dashboard's list page size.
inline constexpr std::size_t kDashboardPageSize = 50;

inline constexpr const char* kNoMatchingAssessmentsText = "No assessments match the selected filters";
inline constexpr const char* kNoTeamAssessmentsText = "No team assessments found";
inline constexpr const char* kSearchAssessmentsHint = "Search assessments...";
// The first-assessment empty state.
inline constexpr const char* kFirstAssessmentTitle = "Start your first assessment";
inline constexpr const char* kFirstAssessmentText =
    "Create an assessment to begin inspecting properties, documenting damage, and generating professional reports.";
inline constexpr const char* kDashboardWikiSubtitle = "Guides, tutorials, and help to get you started.";
// The help wiki call-out's title: "Visit " and the host of `wikiUrl` (the address itself when it names none).
[[nodiscard]] std::string dashboardWikiTitle(std::string_view wikiUrl);

// The list's narrowing as the screen holds it for as long as it lives. The My Assessments page is not here: it is
// assessmentPaginationProvider's.
struct DashboardListFilter {
  AssessmentTypeFilter type = AssessmentTypeFilter::all;
  StatusFilterGroup status = StatusFilterGroup::all;
  // Matched as typed: not trimmed, compared in lower case.
  std::string search;

  friend bool operator==(const DashboardListFilter&, const DashboardListFilter&) = default;
};

// Whether an assessment of `upperCategory` (upper-cased) passes the type filter.
[[nodiscard]] bool dashboardTypeAdmits(AssessmentTypeFilter type, std::string_view upperCategory);

// 1 for a type other than "all", plus 1 for a group other than `all`; the search text does not count.
[[nodiscard]] int activeFilterCount(const DashboardListFilter& filter);

// One page of a filtered list: the page shown (the asked one, or the last when there are fewer), the total and the
// slice [begin, end) of the filtered list.
struct DashboardPage {
  int page = 1;
  int totalPages = 1;
  std::size_t begin = 0;
  std::size_t end = 0;

  [[nodiscard]] bool clamped(int asked) const { return asked > totalPages; }
  friend bool operator==(const DashboardPage&, const DashboardPage&) = default;
};

// The count divided by the page size, rounded up, at least 1.
[[nodiscard]] int dashboardTotalPages(std::size_t filteredCount);
[[nodiscard]] DashboardPage dashboardPageOf(std::size_t filteredCount, int askedPage);

// The pagination row's page buttons for page `current` of `total`: page numbers, with 0 for an ellipsis "...".
[[nodiscard]] std::vector<int> dashboardPageNumbers(int current, int total);
// The same as the row reads: "1 ... 3 4 5 6 7 ... 10".
[[nodiscard]] std::string dashboardPageNumbersText(int current, int total);

// The card grid of an available width: one column below 700 px, else (width + 16) / 336 clamped to 2..6, with
// 16 px gaps; each card's width.
struct DashboardGrid {
  int columns = 1;
  double cardWidth = 0;

  friend bool operator==(const DashboardGrid&, const DashboardGrid&) = default;
};
inline constexpr int kDashboardGridGap = 16;
[[nodiscard]] DashboardGrid dashboardGridFor(double availableWidth);

// Two tabs (My Assessments and Team) only while the team list holds assessments; the selected index kept when it
// still exists, else 0.
[[nodiscard]] int dashboardTabCount(bool teamAssessmentsPresent);
[[nodiscard]] int dashboardTabIndexAfter(int selectedIndex, int tabCount);

}  // namespace tessarel
