#include "hub/utils/gantt_chrome.h"

#include <algorithm>
#include <cmath>

#include "hub/utils/flow_timeline.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {

using tessarel::CivilDate;
using tessarel::ProcessingStatus;

GanttSliderScale ganttSliderScale(const GanttWindow& full, const GanttWindow& visible) {
  GanttSliderScale scale;
  scale.total = tessarel::daysBetween(full.start, full.end);
  scale.startOffset = std::clamp(tessarel::daysBetween(full.start, visible.start), 0, scale.total);
  scale.endOffset = std::clamp(tessarel::daysBetween(full.start, visible.end), 0, scale.total);
  scale.span = tessarel::daysBetween(visible.start, visible.end) + 1;
  scale.narrowed = scale.startOffset > 0 || scale.endOffset < scale.total;
  return scale;
}

GanttWindow ganttSliderWindowFor(const GanttWindow& full, const GanttSliderScale& scale, double start, double end) {
  int a = static_cast<int>(std::lround(start));
  int b = static_cast<int>(std::lround(end));
  if (b - a < 3) {
    if (a == scale.startOffset) {
      b = std::clamp(a + 3, 0, scale.total);
    } else {
      a = std::clamp(b - 3, 0, scale.total);
    }
  }
  return {tessarel::addDays(full.start, a), tessarel::addDays(full.start, b)};
}

std::string ganttRangeCaption(const GanttWindow& visible) {
  return formatGroupSecondary(visible.start) + " → " + formatGroupSecondary(visible.end) + "  ·  " +
         std::to_string(visible.dayCount()) + " days";
}

std::vector<GanttMonthSegment> ganttMonthSegments(CivilDate start, int days, double dayWidth) {
  std::vector<GanttMonthSegment> segments;
  for (int d = 0; d < days;) {
    const CivilDate date = tessarel::addDays(start, d);
    const auto lastOfMonth = std::chrono::year_month_day_last{date.year(), std::chrono::month_day_last{date.month()}};
    const int length = std::min(static_cast<int>(static_cast<unsigned>(lastOfMonth.day())) -
                                    static_cast<int>(static_cast<unsigned>(date.day())) + 1,
                                days - d);
    const double width = length * dayWidth;
    const std::string month(tessarel::shortMonthName(static_cast<int>(static_cast<unsigned>(date.month()))));
    std::string label;
    if (width >= 92) {
      label = month + " " + std::to_string(static_cast<int>(date.year()));
    } else if (width >= 26) {
      label = month;
    }
    segments.push_back({d, length, std::move(label)});
    d += length;
  }
  return segments;
}

std::string ganttTickLabel(CivilDate date, int tickDays, double dayWidth) {
  static constexpr const char* kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  const std::string day = std::to_string(static_cast<unsigned>(date.day()));
  if (tickDays == 1 && dayWidth >= 28) return std::string(kWeekdays[tessarel::isoWeekday(date) - 1]) + " " + day;
  return day;
}

std::vector<GanttTick> ganttTicks(CivilDate start, int days, int tickDays, double dayWidth) {
  std::vector<GanttTick> ticks;
  const int step = std::max(1, tickDays);
  for (int c = 0; c < days; c += step) {
    const CivilDate date = tessarel::addDays(start, c);
    ticks.push_back({c, std::max(1, std::min(step, days - c)), ganttTickLabel(date, tickDays, dayWidth),
                     tessarel::isoWeekday(date) >= 6});
  }
  return ticks;
}

std::string ganttTaskCountText(std::size_t rows) { return std::to_string(rows) + (rows == 1 ? " task" : " tasks"); }

tessarel::Color ganttStatusColor(std::optional<ProcessingStatus> status, const tessarel::AppSemanticColors& palette) {
  if (!status) return palette.indigo;
  switch (*status) {
    case ProcessingStatus::succeeded:
    case ProcessingStatus::approved:
      return palette.emerald;
    case ProcessingStatus::inProgress:
    case ProcessingStatus::todayActive:
      return palette.blue;
    case ProcessingStatus::queued:
    case ProcessingStatus::underReview:
    case ProcessingStatus::submitted:
      return palette.amber;
    case ProcessingStatus::cancelled:
    case ProcessingStatus::errored:
    case ProcessingStatus::rejected:
    case ProcessingStatus::archived:
      return palette.gray;
    default:
      return palette.indigo;
  }
}

bool ganttIsClosedStatus(std::optional<ProcessingStatus> status) {
  return status && (*status == ProcessingStatus::cancelled || *status == ProcessingStatus::errored ||
                    *status == ProcessingStatus::rejected || *status == ProcessingStatus::archived);
}

bool ganttIsOverdue(const tessarel::LineItem& issue, CivilDate today) {
  if (!issue.timeEnd || ganttIsClosedStatus(issue.status)) return false;
  if (issue.status == ProcessingStatus::succeeded || issue.status == ProcessingStatus::approved) return false;
  return tessarel::localDate(*issue.timeEnd) < today;
}

GanttNamePlacement ganttNamePlacement(GanttBarKind kind, bool hasName, double nameWidth, double barLeft,
                                      double barWidth, double chartWidth) {
  if (!hasName) return {};
  if (kind == GanttBarKind::task && nameWidth + 12 <= barWidth + 4) {
    return {GanttNamePlacement::Where::inside, barLeft + 6, std::max(0.0, barWidth - 12)};
  }
  const double width = std::min(nameWidth, 260.0);
  if (barLeft + barWidth + 6 + width <= chartWidth - 4) {
    return {GanttNamePlacement::Where::right, barLeft + barWidth + 6, width};
  }
  // Right-aligned to end 6 px before the bar, never past the chart's left edge.
  const double rightInset = std::clamp(chartWidth - barLeft + 6, 0.0, chartWidth);
  const double right = chartWidth - rightInset;
  return {GanttNamePlacement::Where::left, std::max(0.0, right - width), std::min(width, std::max(0.0, right))};
}

std::string ganttTooltipText(const tessarel::LineItem& issue, const std::string& statusText) {
  std::string text = issue.name && !issue.name->empty() ? *issue.name : "Unnamed task";
  if (const std::optional<CivilDate> first = ganttFirstDay(issue)) {
    const CivilDate last = *ganttLastDay(issue);
    const int days = tessarel::daysBetween(*first, last) + 1;
    text += "\n" + formatGroupSecondary(*first) + " → " + formatGroupSecondary(last) + "  ·  " + std::to_string(days) +
            " day" + (*first == last ? "" : "s");
  }
  text += "\n" + statusText;
  std::string names;
  for (const auto& user : issue.assignedUser) {
    if (!user) continue;
    const std::string firstName = user->firstName.value_or("");
    const std::string lastName = user->lastName.value_or("");
    const std::string first(tessarel::trimText(firstName));
    const std::string last(tessarel::trimText(lastName));
    const std::string name = first.empty() ? last : (last.empty() ? first : first + " " + last);
    if (name.empty()) continue;
    names += (names.empty() ? "" : ", ") + name;
  }
  if (!names.empty()) text += "\n" + names;
  return text;
}

}  // namespace cadix
