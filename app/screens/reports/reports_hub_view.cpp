/*
 * Turns a query value into a hub view, and a view into its text or location, with the report list
 * as the fallback.
 */
#include "app/screens/reports/reports_hub_view.h"

#include "app/core/route_paths.h"

namespace tessarel {

ReportsHubView reportsHubViewFromQuery(const std::optional<std::string>& value) {
  // An empty optional never equals the string, so a missing value needs no check.
  return value == "templates" ? ReportsHubView::templates : ReportsHubView::reports;
}

std::string toString(ReportsHubView view) {
  return view == ReportsHubView::templates ? "ReportsHubView.templates" : "ReportsHubView.reports";
}

std::string reportsHubLocation(ReportsHubView view) {
  return view == ReportsHubView::templates ? kReportTemplatesLocation : kReportsLocation;
}

}  // namespace tessarel
