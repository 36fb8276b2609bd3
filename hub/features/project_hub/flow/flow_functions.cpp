#include "hub/features/project_hub/flow/flow_functions.h"

#include <cstdio>
#include <optional>

#include "hub/utils/task_status_rules.h"
#include "platform/async/clock.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::ProcessingStatus;

struct StatusLook {
  const char* label;
  CadixChipVariant variant;
};

StatusLook lookOf(ProcessingStatus status) {
  switch (status) {
    case ProcessingStatus::backlog:
      return {"Backlog", CadixChipVariant::mute};
    case ProcessingStatus::draft:
      return {"Draft", CadixChipVariant::mute};
    case ProcessingStatus::inProgress:
      return {"In progress", CadixChipVariant::set};
    case ProcessingStatus::queued:
      return {"Queued", CadixChipVariant::ai};
    case ProcessingStatus::underReview:
      return {"In review", CadixChipVariant::ai};
    case ProcessingStatus::submitted:
      return {"Submitted", CadixChipVariant::ai};
    case ProcessingStatus::todayActive:
      return {"Today", CadixChipVariant::set};
    case ProcessingStatus::succeeded:
      return {"Done", CadixChipVariant::ok};
    case ProcessingStatus::approved:
      return {"Approved", CadixChipVariant::ok};
    case ProcessingStatus::rejected:
      return {"Rejected", CadixChipVariant::bad};
    case ProcessingStatus::cancelled:
      return {"Cancelled", CadixChipVariant::bad};
    case ProcessingStatus::errored:
      return {"Errored", CadixChipVariant::bad};
    case ProcessingStatus::archived:
      return {"Archived", CadixChipVariant::mute};
    default:
      return {"Not started", CadixChipVariant::mute};
  }
}

}  // namespace

std::string statusLabel(ProcessingStatus status) { return lookOf(status).label; }

CadixChipVariant statusChipVariant(ProcessingStatus status) { return lookOf(status).variant; }

tessarel::DateTime startOfToday() {
  const std::int64_t millis = tessarel::platform::Clock::current().wallMillis();
  return startOfToday(tessarel::DateTime::fromMicrosecondsSinceEpoch(millis * 1000, false));
}

tessarel::DateTime startOfToday(const tessarel::DateTime& moment) {
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::localDateTimeFields(moment);
  if (!fields) return moment;
  return tessarel::DateTime::local(fields->year, fields->month, fields->day);
}

bool isTaskOverdue(const tessarel::LineItem& task, const tessarel::DateTime& todayStart) {
  if (!task.timeEnd) return false;
  if (task.status && isFinishedTaskStatus(*task.status)) return false;
  return task.timeEnd->microsecondsSinceEpoch() < todayStart.microsecondsSinceEpoch();
}

std::string taskNameOrUntitled(const tessarel::LineItem& task) {
  const std::string name = task.name.value_or("");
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
  if (!fields) return {};
  return formatCadixDay(moment) + " " + std::to_string(fields->year);
}

}  // namespace cadix
