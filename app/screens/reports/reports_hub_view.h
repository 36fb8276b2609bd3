#pragma once

#include <optional>
#include <string>

namespace tessarel {

// The hub's two views: the report list and the template library.
enum class ReportsHubView { reports, templates };

// Exactly "templates" gives the templates; any other value, and none, the reports.
[[nodiscard]] ReportsHubView reportsHubViewFromQuery(const std::optional<std::string>& value);
// "ReportsHubView.reports".
[[nodiscard]] std::string toString(ReportsHubView view);
// "/reports?view=templates" or "/reports".
[[nodiscard]] std::string reportsHubLocation(ReportsHubView view);

}  // namespace tessarel
