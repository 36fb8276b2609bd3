#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/utils/gantt_edges.h"
#include "shared/src/utils/civil_date.h"

namespace tessarel {
class LineItem;
}

// The Gantt timeline's layout: which issues become rows in which order, the date window, the widths of the gutter
// and of a day, where each bar sits and the grid spacing. Every day step is a calendar day (civil dates), so a day on
// which the clocks change is still one column. `today` is an input so that the rules read the same in tests.
// Toolkit-free.
namespace cadix {

using GanttIssue = std::shared_ptr<tessarel::LineItem>;
using GanttIssues = std::vector<GanttIssue>;

inline constexpr double kGanttRowHeight = 38;
inline constexpr double kGanttHeaderHeight = 46;
inline constexpr double kGanttUnboundedWidth = 960;
inline constexpr double kGanttLeastFillHeight = 84;
inline constexpr double kGanttEmptyBoxHeight = 220;
inline constexpr const char* kGanttNoTasksText = "No tasks to show on the timeline.";
inline constexpr const char* kGanttNoneInRangeText = "No tasks fall in the selected range.";

// Two local calendar days; a window has one column per day from `start` to `end`, both included.
struct GanttWindow {
  tessarel::CivilDate start;
  tessarel::CivilDate end;

  [[nodiscard]] int dayCount() const { return tessarel::daysBetween(start, end) + 1; }
  friend bool operator==(const GanttWindow&, const GanttWindow&) = default;
};

enum class GanttBarKind { task, summary, milestone };

// MILESTONE a milestone; GROUP and the agile containers a summary; any other type, none included, a task.
[[nodiscard]] GanttBarKind ganttBarKindFor(const tessarel::LineItem& issue);

// The local date of the start, else of the end; and the reverse. None for an undated issue.
[[nodiscard]] std::optional<tessarel::CivilDate> ganttFirstDay(const tessarel::LineItem& issue);
[[nodiscard]] std::optional<tessarel::CivilDate> ganttLastDay(const tessarel::LineItem& issue);

// From two days before the earliest date of all the issues to two days after the latest, at least 14 days long;
// today to today + 14 days before that widening when no issue has a date.
[[nodiscard]] GanttWindow ganttFullWindow(const GanttIssues& issues, tessarel::CivilDate today);
// The user's range cut to the full window and widened to at least 3 days inside it; the full window without one.
[[nodiscard]] GanttWindow ganttClampRange(const GanttWindow& full, const std::optional<GanttWindow>& selected);
// Undated issues always; dated ones when their days meet the window.
[[nodiscard]] bool ganttOverlapsWindow(const tessarel::LineItem& issue, const GanttWindow& window);

struct GanttOutline {
  GanttIssues rows;         // display order
  std::vector<int> depths;  // by row, 0 for a root
};

// Parents before their children, siblings by first day with undated ones last; an issue whose parent is not shown
// is a root; issues on a loop of parents come last at depth 0. Each issue once, however the parents loop.
[[nodiscard]] GanttOutline ganttOutlineOf(const GanttIssues& shown);

// The gutter: 26 % of the width within 132 … 240 px.
[[nodiscard]] double ganttLabelWidthFor(double width);
// One day within 3 … 36 px; 36 without days or room.
[[nodiscard]] double ganttDayWidthFor(int days, double width);
// The first of 1, 2, 7, 14, 30 and 90 days at least 34 px wide; 90 when none is.
[[nodiscard]] int ganttTickIntervalFor(double dayWidth);

struct GanttBarGeometry {
  double left = 0;
  double width = 0;
};
// A bar from its first to its last day (one day on today's column for an undated issue, one day at the start when
// the end comes first), at most 10000 days long, in chart coordinates.
[[nodiscard]] GanttBarGeometry ganttBarGeometryFor(const tessarel::LineItem& issue, tessarel::CivilDate windowStart,
                                                   double dayWidth, tessarel::CivilDate today);
// The left edge of today's column, none when today is outside the window.
[[nodiscard]] std::optional<double> ganttTodayOffset(const GanttWindow& window, double dayWidth,
                                                     tessarel::CivilDate today);
// Where "Today" scrolls to: today's column centred in the viewport, within 0 … the largest offset.
[[nodiscard]] double ganttTodayScrollTarget(double todayX, double viewportWidth, double maxOffset);

// The whole layout of the body for a width (kGanttUnboundedWidth when the host sets none).
struct GanttLayout {
  enum class Empty { none, noTasks, noneInRange };
  Empty empty = Empty::noTasks;
  GanttWindow full{};
  GanttWindow visible{};
  GanttOutline outline;
  std::vector<GanttEdge> edges;
  double gutterWidth = 0;
  double dayWidth = 0;
  double chartWidth = 0;
  int dayCount = 0;
  int tickDays = 1;
  std::optional<double> todayX;
};
[[nodiscard]] GanttLayout ganttLayoutFor(const GanttIssues& issues, const std::optional<GanttWindow>& selected,
                                         double width, tessarel::CivilDate today);

// The row under a chart y, none above the first, below the last or on `excludedId`'s row.
[[nodiscard]] std::optional<std::string> ganttRowIdAt(const GanttIssues& rows, double y, const std::string& excludedId);

}  // namespace cadix
