#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hub/utils/gantt_layout.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/theme/color.h"

namespace tessarel {
struct AppSemanticColors;
}

// The Gantt chrome's rules and texts: the range slider, the month band and the day ticks, the gutter's count, the
// bar's colours, name placement and tooltip. Toolkit-free.
namespace cadix {

inline constexpr double kGanttLegendMinWidth = 720;
inline constexpr double kGanttSliderOneRowMinWidth = 520;

// The slider's scale: whole days from the full start, the thumbs' values and whether the user narrowed it.
struct GanttSliderScale {
  int total = 0;
  int startOffset = 0;
  int endOffset = 0;
  int span = 0;
  bool narrowed = false;
};
[[nodiscard]] GanttSliderScale ganttSliderScale(const GanttWindow& full, const GanttWindow& visible);
// The window of two thumb values: rounded to days and kept 3 days apart, the thumb that did not move staying put.
[[nodiscard]] GanttWindow ganttSliderWindowFor(const GanttWindow& full, const GanttSliderScale& scale, double start,
                                               double end);
// "Mar 8, 2026 → Mar 22, 2026  ·  15 days".
[[nodiscard]] std::string ganttRangeCaption(const GanttWindow& visible);

struct GanttMonthSegment {
  int firstDay = 0;  // columns from the window's start
  int days = 0;
  std::string label;  // "Mar 2026" from 92 px, "Mar" from 26 px, else empty
};
[[nodiscard]] std::vector<GanttMonthSegment> ganttMonthSegments(tessarel::CivilDate start, int days, double dayWidth);

struct GanttTick {
  int firstDay = 0;
  int days = 0;  // the last cell is cut to the days that remain
  std::string label;
  bool weekend = false;
};
// "Mon 3" for 1-day ticks of at least 28 px, else "3".
[[nodiscard]] std::string ganttTickLabel(tessarel::CivilDate date, int tickDays, double dayWidth);
[[nodiscard]] std::vector<GanttTick> ganttTicks(tessarel::CivilDate start, int days, int tickDays, double dayWidth);

// "1 task", "2 tasks".
[[nodiscard]] std::string ganttTaskCountText(std::size_t rows);

// Emerald for done, blue under way, amber queued or in review, gray closed, indigo for every other status and none.
[[nodiscard]] tessarel::Color ganttStatusColor(std::optional<tessarel::ProcessingStatus> status,
                                               const tessarel::AppSemanticColors& palette);
// Cancelled, errored, rejected and archived: drawn faint and never overdue.
[[nodiscard]] bool ganttIsClosedStatus(std::optional<tessarel::ProcessingStatus> status);
// An end before today's local date on an issue that is neither done nor closed.
[[nodiscard]] bool ganttIsOverdue(const tessarel::LineItem& issue, tessarel::CivilDate today);

// Where a bar's name goes: inside a task bar it fits (width + 12 ≤ bar width + 4), else right of the bar or, when
// that would pass the chart's right edge less 4 px, ending 6 px left of the bar; none for an empty name.
struct GanttNamePlacement {
  enum class Where { none, inside, right, left };
  Where where = Where::none;
  double x = 0;      // the name box's left edge in chart coordinates (right and left)
  double width = 0;  // at most 260 outside
};
[[nodiscard]] GanttNamePlacement ganttNamePlacement(GanttBarKind kind, bool hasName, double nameWidth, double barLeft,
                                                    double barWidth, double chartWidth);

// Name (or "Unnamed task"), the date line when dated ("Mar 5, 2026 → Mar 7, 2026  ·  3 days"), `statusText` and
// the assignees' first and last names (blank ones dropped), joined by line breaks.
[[nodiscard]] std::string ganttTooltipText(const tessarel::LineItem& issue, const std::string& statusText);

}  // namespace cadix
