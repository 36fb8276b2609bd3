#include "hub/utils/gantt_edits.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "shared/src/models/line_item.h"
#include "shared/src/utils/civil_date.h"

namespace cadix {

using tessarel::DateTime;
using tessarel::Json;

Json GanttDatePlan::setFields() const {
  Json fields = Json::object();
  if (newStart) fields["timeStart"] = newStart->toIso8601Utc();
  if (newEnd) fields["timeEnd"] = newEnd->toIso8601Utc();
  return fields;
}

int ganttDayShift(double offset, double dayWidth) {
  if (dayWidth <= 0 || !std::isfinite(offset)) return 0;
  return static_cast<int>(std::round(offset / dayWidth));
}

std::optional<GanttDatePlan> ganttMovePlan(const tessarel::LineItem& issue, double offset, double dayWidth) {
  const int days = ganttDayShift(offset, dayWidth);
  if (days == 0 || (!issue.timeStart && !issue.timeEnd)) return std::nullopt;
  GanttDatePlan plan;
  if (issue.timeStart) plan.newStart = tessarel::addLocalDays(*issue.timeStart, days);
  if (issue.timeEnd) plan.newEnd = tessarel::addLocalDays(*issue.timeEnd, days);
  return plan;
}

std::optional<GanttDatePlan> ganttResizeStartPlan(const tessarel::LineItem& issue, double offset, double dayWidth,
                                                  const DateTime& now) {
  const int days = ganttDayShift(offset, dayWidth);
  if (days == 0) return std::nullopt;
  DateTime start = tessarel::addLocalDays(issue.timeStart.value_or(issue.timeEnd.value_or(now)), days);
  if (issue.timeEnd && start.microsecondsSinceEpoch() >= issue.timeEnd->microsecondsSinceEpoch()) {
    start = tessarel::addLocalDays(*issue.timeEnd, -1);
  }
  return GanttDatePlan{start, std::nullopt};
}

std::optional<GanttDatePlan> ganttResizeEndPlan(const tessarel::LineItem& issue, double offset, double dayWidth,
                                                const DateTime& now) {
  const int days = ganttDayShift(offset, dayWidth);
  if (days == 0) return std::nullopt;
  DateTime end = tessarel::addLocalDays(issue.timeEnd.value_or(issue.timeStart.value_or(now)), days);
  if (issue.timeStart && end.microsecondsSinceEpoch() <= issue.timeStart->microsecondsSinceEpoch()) {
    end = tessarel::addLocalDays(*issue.timeStart, 1);
  }
  return GanttDatePlan{std::nullopt, end};
}

GanttLinkRefusal ganttLinkRefusal(const GanttIssues& issues, const std::string& sourceId,
                                  const tessarel::LineItem& target) {
  const std::string targetId = target.id.value_or("");
  for (const auto& entry : target.dependencyLineItems) {
    if (entry && entry->id.value_or("") == sourceId) return GanttLinkRefusal::alreadyLinked;
  }
  std::unordered_map<std::string, const tessarel::LineItem*> byId;
  for (const GanttIssue& issue : issues) {
    if (issue) byId.emplace(issue->id.value_or(""), issue.get());
  }
  if (sourceId == targetId || !byId.contains(sourceId)) return GanttLinkRefusal::sameIssue;
  // Does the source already wait, through any chain, for the target? Then the new link closes a loop.
  std::unordered_set<std::string> seen{sourceId};
  std::vector<std::string> pending{sourceId};
  while (!pending.empty()) {
    const std::string id = std::move(pending.back());
    pending.pop_back();
    const auto found = byId.find(id);
    if (found == byId.end()) continue;
    for (const auto& entry : found->second->dependencyLineItems) {
      if (!entry) continue;
      const std::string next = entry->id.value_or("");
      if (next == targetId) return GanttLinkRefusal::wouldCycle;
      if (seen.insert(next).second) pending.push_back(next);
    }
  }
  return GanttLinkRefusal::none;
}

}  // namespace cadix
