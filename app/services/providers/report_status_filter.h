#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "shared/src/models/processing_status.h"

namespace tessarel {

class Report;

// The hub's status choice, in the order of its menu.
enum class ReportStatusFilter { all, draft, processing, completed, published, failed, archived };

[[nodiscard]] std::span<const ReportStatusFilter> reportStatusFilters();
// "All Status", "Draft", ... as the menu shows them.
[[nodiscard]] std::string reportStatusFilterLabel(ReportStatusFilter filter);
// "ReportStatusFilter.all".
[[nodiscard]] std::string toString(ReportStatusFilter filter);
// `all` takes every status but archived; cancelled, expired, today-active and backlog are under `all` only.
[[nodiscard]] bool reportStatusFilterMatches(ReportStatusFilter filter, ProcessingStatus status);

// A new list of the reports whose display status the filter takes and, with a search that is not blank, whose
// display title, assessment name or id holds the trimmed search in any ASCII case; newest update first.
[[nodiscard]] std::vector<std::shared_ptr<Report>> filterReports(const std::vector<std::shared_ptr<Report>>& reports,
                                                                 const std::string& searchText,
                                                                 ReportStatusFilter filter);

}  // namespace tessarel
