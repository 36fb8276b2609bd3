/*
 * Turns a menu choice and a typed search into the list of reports to show. The status choice is
 * tested first, then the search text, and the reports that pass both are sorted before they are
 * returned. Labels, names and the status test are separate switches over the same enum, so a new
 * choice needs a case in each of them and an entry in the menu array. Nothing here keeps state
 * between calls.
 */
#include "app/services/providers/report_status_filter.h"

#include <array>

#include "app/services/providers/report_controller.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// The order here is the order of the menu. The array has static storage, so the span handed out
// over it stays valid for the whole run.
constexpr std::array kFilters = {ReportStatusFilter::all,        ReportStatusFilter::draft,
                                 ReportStatusFilter::processing, ReportStatusFilter::completed,
                                 ReportStatusFilter::published,  ReportStatusFilter::failed,
                                 ReportStatusFilter::archived};

// Only the text is lowered here, so the needle must come in lower case already: "Draft" as a
// needle would not be found even in "Draft".
bool contains(const std::string& text, const std::string& lowerNeedle) {
  return lowerCaseAscii(text).find(lowerNeedle) != std::string::npos;
}

}  // namespace

std::span<const ReportStatusFilter> reportStatusFilters() { return kFilters; }

std::string reportStatusFilterLabel(ReportStatusFilter filter) {
  switch (filter) {
    case ReportStatusFilter::all:
      return "All Status";
    case ReportStatusFilter::draft:
      return "Draft";
    case ReportStatusFilter::processing:
      return "Processing";
    case ReportStatusFilter::completed:
      return "Completed";
    case ReportStatusFilter::published:
      return "Published";
    case ReportStatusFilter::failed:
      return "Failed";
    case ReportStatusFilter::archived:
      return "Archived";
  }
  // Reached only for a value outside the enumerators; it reads as the unfiltered choice.
  return "All Status";
}

std::string toString(ReportStatusFilter filter) {
  switch (filter) {
    case ReportStatusFilter::all:
      return "ReportStatusFilter.all";
    case ReportStatusFilter::draft:
      return "ReportStatusFilter.draft";
    case ReportStatusFilter::processing:
      return "ReportStatusFilter.processing";
    case ReportStatusFilter::completed:
      return "ReportStatusFilter.completed";
    case ReportStatusFilter::published:
      return "ReportStatusFilter.published";
    case ReportStatusFilter::failed:
      return "ReportStatusFilter.failed";
    case ReportStatusFilter::archived:
      return "ReportStatusFilter.archived";
  }
  return "ReportStatusFilter.all";
}

// Several statuses fold into one choice, for example queued and underReview both count as
// processing. Apart from the archived status, which only its own choice takes, a status named in
// no case, such as cancelled, passes under `all` and nowhere else.
bool reportStatusFilterMatches(ReportStatusFilter filter, ProcessingStatus status) {
  using S = ProcessingStatus;
  switch (filter) {
    case ReportStatusFilter::all:
      return status != S::archived;
    case ReportStatusFilter::draft:
      return status == S::notStarted || status == S::draft;
    case ReportStatusFilter::processing:
      return status == S::inProgress || status == S::queued || status == S::inPreProcessing || status == S::indexing ||
             status == S::summarizing || status == S::preprocessed || status == S::underReview;
    case ReportStatusFilter::completed:
      return status == S::succeeded || status == S::itemExisted || status == S::approved;
    case ReportStatusFilter::published:
      return status == S::published || status == S::submitted;
    case ReportStatusFilter::failed:
      return status == S::errored || status == S::rejected;
    case ReportStatusFilter::archived:
      return status == S::archived;
  }
  return false;
}

std::vector<std::shared_ptr<Report>> filterReports(const std::vector<std::shared_ptr<Report>>& reports,
                                                   const std::string& searchText, ReportStatusFilter filter) {
  // Trimmed and lowered once, before the loop, as the needle must be: "  Q3 " becomes "q3" and
  // finds a title "Q3 Review". A text of blanks becomes empty and switches the search off.
  const std::string search = lowerCaseAscii(trimText(searchText));
  std::vector<std::shared_ptr<Report>> shown;
  for (const std::shared_ptr<Report>& report : reports) {
    // Every pointer in the list must be set, as each is dereferenced without a test.
    if (!reportStatusFilterMatches(filter, report->displayStatus())) continue;
    if (!search.empty()) {
      // A report without an assessment, or whose assessment has no name, searches an empty text
      // here; that cannot hold the non-empty needle, so title and id decide.
      const std::string assessmentName =
          report->assessment && report->assessment->name ? *report->assessment->name : std::string();
      if (!contains(report->displayTitle(), search) && !contains(assessmentName, search) &&
          !contains(report->id.value_or(""), search)) {
        continue;
      }
    }
    shown.push_back(report);
  }
  // Sorts the new list only; the caller's list keeps its order, while both share the same report
  // objects.
  sortReportsNewestUpdatedFirst(shown);
  return shown;
}

}  // namespace tessarel
