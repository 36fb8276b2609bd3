/*
 * Words a task's status, name and days for display and tells whether it is late. The day functions
 * go through localDateTimeFields, which may give nothing, and have their own fallbacks for that.
 * For the late test, startOfToday gives the local midnight that isTaskOverdue compares the task's
 * end with.
 */
#include "hub/utils/task_texts.h"

#include <cstdio>
#include <optional>

#include "hub/utils/task_status_rules.h"
#include "platform/async/clock.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {

using tessarel::ProcessingStatus;

std::string statusLabel(ProcessingStatus status) {
  switch (status) {
    case ProcessingStatus::backlog:
      return "Backlog";
    case ProcessingStatus::draft:
      return "Draft";
    case ProcessingStatus::inProgress:
      return "In progress";
    case ProcessingStatus::queued:
      return "Queued";
    case ProcessingStatus::underReview:
      return "In review";
    case ProcessingStatus::submitted:
      return "Submitted";
    case ProcessingStatus::todayActive:
      return "Today";
    case ProcessingStatus::succeeded:
      return "Done";
    case ProcessingStatus::approved:
      return "Approved";
    case ProcessingStatus::rejected:
      return "Rejected";
    case ProcessingStatus::cancelled:
      return "Cancelled";
    case ProcessingStatus::errored:
      return "Errored";
    case ProcessingStatus::archived:
      return "Archived";
    // Also takes any status added later, so a new one reads "Not started" until it gets a case.
    default:
      return "Not started";
  }
}

tessarel::DateTime startOfToday() {
  const std::int64_t millis = tessarel::platform::Clock::current().wallMillis();
  // The clock gives milliseconds and DateTime takes microseconds, hence the factor 1000.
  return startOfToday(tessarel::DateTime::fromMicrosecondsSinceEpoch(millis * 1000, false));
}

tessarel::DateTime startOfToday(const tessarel::DateTime& moment) {
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::localDateTimeFields(moment);
  // With no local fields there is no day to cut to, so the moment comes back unchanged.
  if (!fields) return moment;
  return tessarel::DateTime::local(fields->year, fields->month, fields->day);
}

bool isTaskOverdue(const tessarel::LineItem& task, const tessarel::DateTime& todayStart) {
  if (!task.timeEnd) return false;
  if (task.status && isFinishedTaskStatus(*task.status)) return false;
  // Strictly before midnight: an end at 23:59 yesterday is late, one at 00:00 or 09:00 today is
  // not, whatever the hour now.
  return task.timeEnd->microsecondsSinceEpoch() < todayStart.microsecondsSinceEpoch();
}

std::string taskNameOrUntitled(const tessarel::LineItem& task) {
  const std::string name = task.name.value_or("");
  // A view into `name`, so the result is copied into a string of its own before returning.
  const std::string_view trimmed = tessarel::trimText(name);
  return trimmed.empty() ? "Untitled task" : std::string(trimmed);
}

std::string formatCadixDay(const tessarel::DateTime& moment) {
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::localDateTimeFields(moment);
  if (!fields) return {};
  char day[4];
  std::snprintf(day, sizeof day, "%02d", fields->day);
  return std::string(day) + " " + std::string(tessarel::shortMonthName(fields->month));
}

std::string formatCadixDayYear(const tessarel::DateTime& moment) {
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::localDateTimeFields(moment);
  // Needed before the year is read; formatCadixDay makes the same test but hands back just its
  // text.
  if (!fields) return {};
  return formatCadixDay(moment) + " " + std::to_string(fields->year);
}

}  // namespace cadix
