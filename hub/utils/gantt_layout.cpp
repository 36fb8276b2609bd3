#include "hub/utils/gantt_layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_type.h"

namespace cadix {

using tessarel::CivilDate;

GanttBarKind ganttBarKindFor(const tessarel::LineItem& issue) {
  const tessarel::LineItemType type = tessarel::LineItemType::fromString(issue.lineItemType);
  if (type == tessarel::LineItemType::MILESTONE) return GanttBarKind::milestone;
  if (type == tessarel::LineItemType::GROUP || type.isAgileContainer()) return GanttBarKind::summary;
  return GanttBarKind::task;
}

std::optional<CivilDate> ganttFirstDay(const tessarel::LineItem& issue) {
  if (issue.timeStart) return tessarel::localDate(*issue.timeStart);
  if (issue.timeEnd) return tessarel::localDate(*issue.timeEnd);
  return std::nullopt;
}

std::optional<CivilDate> ganttLastDay(const tessarel::LineItem& issue) {
  if (issue.timeEnd) return tessarel::localDate(*issue.timeEnd);
  if (issue.timeStart) return tessarel::localDate(*issue.timeStart);
  return std::nullopt;
}

GanttWindow ganttFullWindow(const GanttIssues& issues, CivilDate today) {
  std::optional<CivilDate> least;
  std::optional<CivilDate> most;
  const auto take = [&](const std::optional<tessarel::DateTime>& time) {
    if (!time) return;
    const CivilDate day = tessarel::localDate(*time);
    if (!least || day < *least) least = day;
    if (!most || day > *most) most = day;
  };
  for (const GanttIssue& issue : issues) {
    if (!issue) continue;
    take(issue->timeStart);
    take(issue->timeEnd);
  }
  if (!least) {
    least = today;
    most = tessarel::addDays(today, 14);
  }
  GanttWindow window{tessarel::addDays(*least, -2), tessarel::addDays(*most, 2)};
  if (tessarel::daysBetween(window.start, window.end) < 14) window.end = tessarel::addDays(window.start, 14);
  return window;
}

GanttWindow ganttClampRange(const GanttWindow& full, const std::optional<GanttWindow>& selected) {
  if (!selected) return full;
  GanttWindow visible{std::max(selected->start, full.start), std::min(selected->end, full.end)};
  if (tessarel::daysBetween(visible.start, visible.end) < 3) {
    visible.end = tessarel::addDays(visible.start, 3);
    if (visible.end > full.end) {
      visible.end = full.end;
      visible.start = std::max(tessarel::addDays(full.end, -3), full.start);
    }
  }
  return visible;
}

bool ganttOverlapsWindow(const tessarel::LineItem& issue, const GanttWindow& window) {
  const std::optional<CivilDate> first = ganttFirstDay(issue);
  if (!first) return true;
  return *first <= window.end && *ganttLastDay(issue) >= window.start;
}

GanttOutline ganttOutlineOf(const GanttIssues& shown) {
  std::unordered_map<std::string, GanttIssue> byId;
  for (const GanttIssue& issue : shown) byId.emplace(issue->id.value_or(""), issue);
  std::vector<GanttIssue> roots;
  std::unordered_map<std::string, std::vector<GanttIssue>> children;
  for (const GanttIssue& issue : shown) {
    const std::string id = issue->id.value_or("");
    const std::string parentId = issue->parentLineItem ? issue->parentLineItem->id.value_or("") : std::string();
    if (!issue->parentLineItem || parentId == id || !byId.contains(parentId)) {
      roots.push_back(issue);
    } else {
      children[parentId].push_back(issue);
    }
  }
  // Each issue's local date once: reading the zone is the dear part of a sort over thousands.
  std::unordered_map<const tessarel::LineItem*, std::optional<CivilDate>> firstDays;
  for (const GanttIssue& issue : shown) firstDays.emplace(issue.get(), ganttFirstDay(*issue));
  const auto byFirstDay = [&firstDays](const GanttIssue& a, const GanttIssue& b) {
    const std::optional<CivilDate>& da = firstDays.at(a.get());
    const std::optional<CivilDate>& db = firstDays.at(b.get());
    if (!da || !db) return da.has_value() && !db.has_value();
    return *da < *db;
  };
  std::ranges::stable_sort(roots, byFirstDay);
  for (auto& [parent, list] : children) std::ranges::stable_sort(list, byFirstDay);

  GanttOutline outline;
  std::unordered_set<const tessarel::LineItem*> placed;
  // An explicit stack, since a chain of parents can be as deep as the project is long.
  std::vector<std::pair<GanttIssue, int>> pending;
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) pending.emplace_back(*root, 0);
  while (!pending.empty()) {
    auto [issue, depth] = pending.back();
    pending.pop_back();
    if (!placed.insert(issue.get()).second) continue;
    outline.rows.push_back(issue);
    outline.depths.push_back(depth);
    const auto found = children.find(issue->id.value_or(""));
    if (found == children.end()) continue;
    for (auto child = found->second.rbegin(); child != found->second.rend(); ++child) {
      pending.emplace_back(*child, depth + 1);
    }
  }
  for (const GanttIssue& issue : shown) {
    if (!placed.insert(issue.get()).second) continue;
    outline.rows.push_back(issue);
    outline.depths.push_back(0);
  }
  return outline;
}

double ganttLabelWidthFor(double width) { return std::clamp(width * 0.26, 132.0, 240.0); }

double ganttDayWidthFor(int days, double width) {
  if (days < 1 || width <= 0) return 36;
  return std::clamp(width / days, 3.0, 36.0);
}

int ganttTickIntervalFor(double dayWidth) {
  for (const int days : {1, 2, 7, 14, 30, 90}) {
    if (days * dayWidth >= 34) return days;
  }
  return 90;
}

GanttBarGeometry ganttBarGeometryFor(const tessarel::LineItem& issue, CivilDate windowStart, double dayWidth,
                                     CivilDate today) {
  const CivilDate first = ganttFirstDay(issue).value_or(today);
  const CivilDate last = ganttLastDay(issue).value_or(today);
  const int length = std::clamp(tessarel::daysBetween(first, last) + 1, 1, 10000);
  return {tessarel::daysBetween(windowStart, first) * dayWidth, length * dayWidth};
}

std::optional<double> ganttTodayOffset(const GanttWindow& window, double dayWidth, CivilDate today) {
  if (today < window.start || today > window.end) return std::nullopt;
  return tessarel::daysBetween(window.start, today) * dayWidth;
}

double ganttTodayScrollTarget(double todayX, double viewportWidth, double maxOffset) {
  return std::clamp(todayX - viewportWidth / 2, 0.0, std::max(0.0, maxOffset));
}

namespace {

std::vector<GanttEdge> ganttDependencyEdges(const GanttIssues& rows, CivilDate windowStart, double dayWidth,
                                            CivilDate today) {
  std::unordered_map<std::string, std::size_t> rowById;
  for (std::size_t i = 0; i < rows.size(); ++i) rowById[rows[i]->id.value_or("")] = i;
  std::vector<GanttEdge> edges;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const tessarel::LineItem& dependent = *rows[i];
    std::optional<GanttBarGeometry> own;
    for (const auto& predecessor : dependent.dependencyLineItems) {
      if (!predecessor) continue;
      const auto found = rowById.find(predecessor->id.value_or(""));
      if (found == rowById.end()) continue;
      if (!own) own = ganttBarGeometryFor(dependent, windowStart, dayWidth, today);
      const std::size_t a = found->second;
      const GanttBarGeometry from = ganttBarGeometryFor(*rows[a], windowStart, dayWidth, today);
      edges.push_back({from.left + from.width, a * kGanttRowHeight + kGanttRowHeight / 2, own->left,
                       i * kGanttRowHeight + kGanttRowHeight / 2, rows[a]->id.value_or(""), dependent.id.value_or("")});
    }
  }
  return edges;
}

}  // namespace

GanttLayout ganttLayoutFor(const GanttIssues& issues, const std::optional<GanttWindow>& selected, double width,
                           CivilDate today) {
  GanttLayout layout;
  if (issues.empty()) return layout;
  layout.full = ganttFullWindow(issues, today);
  layout.visible = ganttClampRange(layout.full, selected);
  GanttIssues shown;
  for (const GanttIssue& issue : issues) {
    if (issue && ganttOverlapsWindow(*issue, layout.visible)) shown.push_back(issue);
  }
  if (shown.empty()) {
    layout.empty = GanttLayout::Empty::noneInRange;
    return layout;
  }
  layout.empty = GanttLayout::Empty::none;
  layout.outline = ganttOutlineOf(shown);
  layout.gutterWidth = ganttLabelWidthFor(width);
  layout.dayCount = layout.visible.dayCount();
  layout.dayWidth = ganttDayWidthFor(layout.dayCount, width - layout.gutterWidth);
  layout.chartWidth = layout.dayCount * layout.dayWidth;
  layout.tickDays = ganttTickIntervalFor(layout.dayWidth);
  layout.todayX = ganttTodayOffset(layout.visible, layout.dayWidth, today);
  layout.edges = ganttDependencyEdges(layout.outline.rows, layout.visible.start, layout.dayWidth, today);
  return layout;
}

std::optional<std::string> ganttRowIdAt(const GanttIssues& rows, double y, const std::string& excludedId) {
  if (y < 0) return std::nullopt;
  const auto index = static_cast<std::size_t>(std::floor(y / kGanttRowHeight));
  if (index >= rows.size()) return std::nullopt;
  std::string id = rows[index]->id.value_or("");
  if (id == excludedId) return std::nullopt;
  return id;
}

}  // namespace cadix
