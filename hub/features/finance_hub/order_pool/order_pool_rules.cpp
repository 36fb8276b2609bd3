#include "hub/features/finance_hub/order_pool/order_pool_rules.h"

#include <algorithm>
#include <set>

#include "hub/models/cadix_finance_json.h"
#include "hub/utils/finance_money.h"
#include "hub/utils/quantity_text.h"
#include "shared/src/models/assessment.h"

namespace cadix {

bool isConsolidatable(const CadixOrderPoolGroup& group) { return group.projectIds.size() > 1; }

std::string OrderPoolSummary::itemsCaption() const {
  return std::to_string(lines) + " items \u00B7 " + std::to_string(projects) + " projects";
}

std::string OrderPoolSummary::groupsCaption() const {
  return std::to_string(consolidatableGroups) + " material groups";
}

OrderPoolSummary orderPoolSummary(const CadixOrderPool& pool) {
  OrderPoolSummary summary;
  std::set<std::string> projects;
  for (const CadixOrderPoolGroup& group : pool.groups) {
    summary.poolTotal += group.totalCents;
    summary.lines += group.lines.size();
    // The set counts a project once however many groups name it: groups on A, B and on B, C give 3
    // projects, not 4.
    projects.insert(group.projectIds.begin(), group.projectIds.end());
    if (isConsolidatable(group)) {
      // The group's whole total counts. With groups of 1000 cents on two projects and 500 on one,
      // poolTotal is 1500 and consolidatableTotal 1000.
      summary.consolidatableTotal += group.totalCents;
      ++summary.consolidatableGroups;
    }
  }
  summary.projects = projects.size();
  return summary;
}

std::string materialGroupTitle(const CadixOrderPoolGroup& group) {
  std::string name = financeTrimmed(group.materialName);
  return name.empty() ? group.groupKey : name;
}

std::string materialGroupProjectsChip(const CadixOrderPoolGroup& group) {
  return std::to_string(group.projectIds.size()) + " PROJECTS";
}

std::string materialGroupLinesSummary(const CadixOrderPoolGroup& group) {
  double combined = 0;
  for (const CadixOrderPoolLine& line : group.lines) combined += line.quantity;
  return std::to_string(group.lines.size()) + " lines \u00B7 combined " + formatQuantity(combined, 1);
}

std::string poolLineProjectLabel(const std::string& projectId,
                                 const std::vector<std::shared_ptr<tessarel::Assessment>>* projects) {
  if (!projects) return projectId;
  for (const std::shared_ptr<tessarel::Assessment>& project : *projects) {
    // Null entries are passed over, and the first project with the id settles the label, even when
    // its name is blank.
    if (!project || project->id != projectId) continue;
    std::string name = financeTrimmed(project->name.value_or(""));
    return name.empty() ? "Untitled project" : name;
  }
  return projectId;
}

std::string poolLineName(const CadixOrderPoolLine& line) {
  // Trimming only tests for blankness; a name with text in it is returned with its spaces.
  return financeTrimmed(line.name).empty() ? "Material line" : line.name;
}

std::string poolLineQuantity(const CadixOrderPoolLine& line) {
  const std::string unit = financeTrimmed(line.unit);
  return formatQuantity(line.quantity, 1) + (unit.empty() ? "" : " " + unit);
}

std::int64_t poolLineAmount(const CadixOrderPoolLine& line) {
  // Worked out per line from quantity and unit price, not taken from the group's totalCents.
  return cadixLineAmountCents(line.quantity, line.unitPriceCents);
}

std::vector<std::pair<std::string, std::int64_t>> sortedSupplierTotals(const CadixOrderPool& pool) {
  std::vector<std::pair<std::string, std::int64_t>> totals = pool.supplierGroups;
  // Sorts a copy, so the pool keeps its order. The comparison must stay strict, as the sort
  // requires: with >= equal amounts would each claim to come first.
  std::ranges::stable_sort(totals, [](const auto& a, const auto& b) { return a.second > b.second; });
  return totals;
}

std::string supplierLabel(const std::string& name) {
  return financeTrimmed(name).empty() ? "Unattributed supplier" : name;
}

}  // namespace cadix
