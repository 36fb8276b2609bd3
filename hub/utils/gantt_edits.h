#pragma once

#include <optional>
#include <string>

#include "hub/utils/gantt_layout.h"
#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

// What a finished drag on a Gantt bar saves, and whether a dragged link may be made. Toolkit-free.
namespace cadix {

// The dates a drag saves; a field is sent only when given.
struct GanttDatePlan {
  std::optional<tessarel::DateTime> newStart;
  std::optional<tessarel::DateTime> newEnd;

  // {"timeStart": …, "timeEnd": …} as UTC ISO-8601 with milliseconds.
  [[nodiscard]] tessarel::Json setFields() const;
};

// The whole days a drag of `offset` px covers, halves away from zero.
[[nodiscard]] int ganttDayShift(double offset, double dayWidth);
// Each plan steps in local calendar days, keeping the local time of day. None when nothing is to be saved: under half
// a day, or a move of an undated issue.
[[nodiscard]] std::optional<GanttDatePlan> ganttMovePlan(const tessarel::LineItem& issue, double offset,
                                                         double dayWidth);
// Only the start: from the start, else the end, else `now`; onto or past the end it becomes the end less a day.
[[nodiscard]] std::optional<GanttDatePlan> ganttResizeStartPlan(const tessarel::LineItem& issue, double offset,
                                                                double dayWidth, const tessarel::DateTime& now);
// Only the end: from the end, else the start, else `now`; onto or before the start it becomes the start plus a day.
[[nodiscard]] std::optional<GanttDatePlan> ganttResizeEndPlan(const tessarel::LineItem& issue, double offset,
                                                              double dayWidth, const tessarel::DateTime& now);

// Why dropping `sourceId`'s link handle on `target` (making the target wait for the source) makes nothing.
enum class GanttLinkRefusal {
  none,
  alreadyLinked,  // the target waits for the source already
  sameIssue,      // the source is the target, or is not among the issues
  wouldCycle,     // the source already waits, directly or through others, for the target
};
// `issues` resolves the dependency entries, which may hold only an id. The walk keeps a visited set, so loops already
// in the data end it.
[[nodiscard]] GanttLinkRefusal ganttLinkRefusal(const GanttIssues& issues, const std::string& sourceId,
                                                const tessarel::LineItem& target);

}  // namespace cadix
