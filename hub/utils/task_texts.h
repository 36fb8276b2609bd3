#pragma once

#include <string>

#include "shared/src/models/processing_status.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class LineItem;
}

// How the project views name a task's status, its name, its day and whether it is late: the one copy that the flow,
// the inspector, the schedule and the issue views call, and their controllers. Days are local calendar days through
// GLib. Toolkit-free.
namespace cadix {

// "Not started", "In review", "Done", …; the statuses without a label of their own read "Not started".
[[nodiscard]] std::string statusLabel(tessarel::ProcessingStatus status);

// Local midnight of `moment`'s local day (of now without one).
[[nodiscard]] tessarel::DateTime startOfToday();
[[nodiscard]] tessarel::DateTime startOfToday(const tessarel::DateTime& moment);

// The task has an end, is not finished (done, approved, cancelled, errored, rejected or archived) and ends, in local
// time, before `todayStart`.
[[nodiscard]] bool isTaskOverdue(const tessarel::LineItem& task, const tessarel::DateTime& todayStart);

// The name trimmed, or "Untitled task" for none or blanks.
[[nodiscard]] std::string taskNameOrUntitled(const tessarel::LineItem& task);

// "05 Mar" and "05 Mar 2026", in local time with English month names; empty for a moment GLib cannot place.
[[nodiscard]] std::string formatCadixDay(const tessarel::DateTime& moment);
[[nodiscard]] std::string formatCadixDayYear(const tessarel::DateTime& moment);

}  // namespace cadix
