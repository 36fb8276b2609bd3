/*
 * Pure rules behind the dashboard list: which assessments a filter admits, how a filtered count
 * splits into pages, which page buttons appear, and how cards and tabs are laid out. The functions
 * keep no state and change none, so equal inputs give equal results. Filtering comes first, since
 * paging works on the filtered count. dashboardPageOf() then turns that count into a slice, and
 * its page and total are what the button row is made from.
 */
#include "app/services/dashboard/dashboard_list_state.h"

#include <algorithm>
#include <array>

#include "shared/src/models/assessment.h"
#include "shared/src/models/model_text.h"

namespace tessarel {
namespace {

// The filter lists are taken from these arrays, so a new enum value has to be added here as well
// as to the switches.
constexpr std::array kGroups{StatusFilterGroup::all,       StatusFilterGroup::notStarted, StatusFilterGroup::processing,
                             StatusFilterGroup::completed, StatusFilterGroup::failed,     StatusFilterGroup::archived};
constexpr std::array kTypes{AssessmentTypeFilter::all, AssessmentTypeFilter::damage, AssessmentTypeFilter::general,
                            AssessmentTypeFilter::tender};

// The category a type admits; none for "all".
std::string_view categoryOf(AssessmentTypeFilter type) {
  switch (type) {
    case AssessmentTypeFilter::damage:
      return "DAMAGEASSESSMENT";
    case AssessmentTypeFilter::general:
      return "GENERALWORKASSESSMENT";
    case AssessmentTypeFilter::tender:
      return "TENDERASSESSMENT";
    case AssessmentTypeFilter::all:
      break;
  }
  // Empty for `all`, which dashboardTypeAdmits() tests beforehand; compared as a category, it
  // would admit just the assessments without one.
  return {};
}

}  // namespace

std::string_view statusFilterGroupLabel(StatusFilterGroup group) {
  switch (group) {
    case StatusFilterGroup::notStarted:
      return "Not Started";
    case StatusFilterGroup::processing:
      return "Processing";
    case StatusFilterGroup::completed:
      return "Completed";
    case StatusFilterGroup::failed:
      return "Failed";
    case StatusFilterGroup::archived:
      return "Archived";
    case StatusFilterGroup::all:
      break;
  }
  return "All Status";
}

std::span<const StatusFilterGroup> statusFilterGroups() { return kGroups; }

bool statusFilterGroupMatches(StatusFilterGroup group, ProcessingStatus status) {
  switch (group) {
    case StatusFilterGroup::all:
      return true;
    case StatusFilterGroup::notStarted:
      // Drafts count as not started.
      return status == ProcessingStatus::notStarted || status == ProcessingStatus::draft;
    case StatusFilterGroup::processing:
      // `preprocessed` is still under way for this filter, although its name sounds finished. A
      // status added to the enum passes no group but `all` until it is listed in one of these
      // cases.
      return status == ProcessingStatus::inProgress || status == ProcessingStatus::queued ||
             status == ProcessingStatus::inPreProcessing || status == ProcessingStatus::indexing ||
             status == ProcessingStatus::summarizing || status == ProcessingStatus::preprocessed;
    case StatusFilterGroup::completed:
      return status == ProcessingStatus::succeeded || status == ProcessingStatus::itemExisted ||
             status == ProcessingStatus::published;
    case StatusFilterGroup::failed:
      return status == ProcessingStatus::errored;
    case StatusFilterGroup::archived:
      return status == ProcessingStatus::archived;
  }
  return false;
}

std::span<const AssessmentTypeFilter> assessmentTypeFilters() { return kTypes; }

std::string_view assessmentTypeFilterLabel(AssessmentTypeFilter type) {
  switch (type) {
    case AssessmentTypeFilter::damage:
      return "Damage";
    case AssessmentTypeFilter::general:
      return "General Work";
    case AssessmentTypeFilter::tender:
      return "Tender";
    case AssessmentTypeFilter::all:
      break;
  }
  return "All Types";
}

std::string_view assessmentTypeFilterChipLabel(AssessmentTypeFilter type) {
  switch (type) {
    case AssessmentTypeFilter::damage:
      return "Damage";
    case AssessmentTypeFilter::general:
      return "General";
    case AssessmentTypeFilter::tender:
      return "Tender";
    case AssessmentTypeFilter::all:
      break;
  }
  return "All";
}

std::string dashboardWikiTitle(std::string_view wikiUrl) {
  std::string_view host = wikiUrl;
  if (const std::size_t scheme = host.find("://"); scheme != std::string_view::npos) host.remove_prefix(scheme + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  return "Visit " + std::string(host.empty() ? wikiUrl : host);
}

bool dashboardTypeAdmits(AssessmentTypeFilter type, std::string_view upperCategory) {
  // The comparison is exact, so a category in lower or mixed case fails every type but `all`.
  return type == AssessmentTypeFilter::all || upperCategory == categoryOf(type);
}

int activeFilterCount(const DashboardListFilter& filter) {
  return (filter.type != AssessmentTypeFilter::all ? 1 : 0) + (filter.status != StatusFilterGroup::all ? 1 : 0);
}

int dashboardTotalPages(std::size_t filteredCount) {
  // Adding one less than the page size rounds the division up: 50 gives 99 / 50 = 1 and 51 gives
  // 100 / 50 = 2. An empty list gives 0, raised to 1.
  return std::max(1, static_cast<int>((filteredCount + kDashboardPageSize - 1) / kDashboardPageSize));
}

DashboardPage dashboardPageOf(std::size_t filteredCount, int askedPage) {
  DashboardPage page;
  page.totalPages = dashboardTotalPages(filteredCount);
  // Clamped first, so that the subtraction below cannot go under zero before the cast. With 120
  // items and page 9 asked, the page is 3 and the slice [100, 120); with no items it is page 1 and
  // [0, 0).
  page.page = std::clamp(askedPage, 1, page.totalPages);
  page.begin = std::min(filteredCount, static_cast<std::size_t>(page.page - 1) * kDashboardPageSize);
  page.end = std::min(filteredCount, page.begin + kDashboardPageSize);
  return page;
}

std::vector<int> dashboardPageNumbers(int current, int total) {
  std::vector<int> items;
  // Up to five pages are listed in full, without an ellipsis; a total of 0 gives an empty row.
  if (total <= 5) {
    for (int page = 1; page <= total; ++page) items.push_back(page);
    return items;
  }
  // A window of five pages, centred on the current one where there is room. Page 1 of 10 gives 1
  // to 5.
  int start = std::clamp(current - 2, 1, total);
  const int end = std::clamp(start + 4, 1, total);
  // Near the end the window is cut short, so its start moves back: page 10 of 10 first gives 8 to
  // 10, then 6 to 10.
  if (end - start < 4) start = std::clamp(end - 4, 1, total);
  if (start > 1) {
    items.push_back(1);
    // An ellipsis is added just where pages are skipped. Page 4 of 10 has a window of 2 to 6, so
    // the row reads "1 2 3 4 5 6 ... 10"; with a start of 3, page 2 is skipped and the marker
    // appears.
    if (start > 2) items.push_back(0);
  }
  for (int page = start; page <= end; ++page) items.push_back(page);
  if (end < total) {
    // The same rule at the other end: page 4 of 7 ends its window at 6, and 7 follows directly.
    if (end < total - 1) items.push_back(0);
    items.push_back(total);
  }
  return items;
}

std::string dashboardPageNumbersText(int current, int total) {
  std::string text;
  for (const int item : dashboardPageNumbers(current, total)) {
    if (!text.empty()) text += ' ';
    text += item == 0 ? std::string("...") : std::to_string(item);
  }
  return text;
}

DashboardGrid dashboardGridFor(double availableWidth) {
  if (availableWidth < 700) return DashboardGrid{1, availableWidth};
  // One gap is added because n columns have n - 1 gaps between them. A width of 1000 gives 1016 /
  // 336, cut to 3 columns, and cards of (1000 - 32) / 3, about 322.7. Past six columns the cards
  // widen instead.
  const int columns = std::clamp(static_cast<int>((availableWidth + kDashboardGridGap) / 336), 2, 6);
  return DashboardGrid{columns, (availableWidth - (columns - 1) * kDashboardGridGap) / columns};
}

int dashboardTabCount(bool teamAssessmentsPresent) { return teamAssessmentsPresent ? 2 : 1; }

int dashboardTabIndexAfter(int selectedIndex, int tabCount) {
  // Negative indexes fall back to 0 as well as those past the last tab.
  return selectedIndex >= 0 && selectedIndex < tabCount ? selectedIndex : 0;
}

}  // namespace tessarel
