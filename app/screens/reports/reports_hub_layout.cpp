/*
 * Decides what the hub shows from plain inputs, without touching a widget. The scope is settled
 * first, because the source list, the loading flag and the rights on the cards all follow from it.
 */
#include "app/screens/reports/reports_hub_layout.h"

namespace tessarel {

ReportsHubContent reportsHubContentFor(const ReportsHubInputs& inputs) {
  ReportsHubContent content;
  const bool hasTeamReports = inputs.teamReports && !inputs.teamReports->empty();
  content.showScopeSelector = hasTeamReports;
  // With the team chosen but its list null or empty, the scope falls back to `mine`. The team
  // branch below can therefore dereference `teamReports` without a check.
  content.scope = hasTeamReports ? inputs.chosenScope : ReportsScope::mine;
  static const std::vector<std::shared_ptr<Report>> kNone;
  const std::vector<std::shared_ptr<Report>>* source = &kNone;
  if (content.scope == ReportsScope::team) {
    source = inputs.teamReports;
    content.loading = inputs.teamLoading;
  } else if (inputs.ownState) {
    source = &inputs.ownState->reports;
    content.loading = inputs.ownState->isLoading;
  }
  content.shown = filterReports(*source, inputs.searchText, inputs.statusFilter);
  content.cardsManage = content.scope == ReportsScope::mine;
  content.offersCreation = inputs.mayCreate && content.scope == ReportsScope::mine;
  return content;
}

bool reportsListIsGrid(std::optional<ReportsViewMode> mode, int availableWidth) {
  if (mode) return *mode == ReportsViewMode::grid;
  // A width of 979 gives rows and 980 a grid.
  return availableWidth >= ReportsHubBreakpoints::kGrid;
}

}  // namespace tessarel
