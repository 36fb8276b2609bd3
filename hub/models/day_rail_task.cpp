#include "hub/models/day_rail_task.h"

#include <algorithm>
#include <utility>

#include "shared/src/models/line_item.h"

namespace cadix {

using tessarel::ProcessingStatus;

std::optional<tessarel::DateTime> DayRailTask::time() const {
  const std::optional<tessarel::DateTime>& stored = task->timeEnd ? task->timeEnd : task->timeStart;
  if (!stored) return std::nullopt;
  return tessarel::DateTime::fromMicrosecondsSinceEpoch(stored->microsecondsSinceEpoch(), false);
}

bool DayRailTask::isOverdue(const tessarel::CivilDate& today) const {
  const std::optional<tessarel::DateTime> when = time();
  if (!when || taskIsClosed(task->status)) return false;
  return tessarel::localDate(*when) < today;
}

bool taskIsClosed(std::optional<ProcessingStatus> status) {
  if (!status) return false;
  switch (*status) {
    case ProcessingStatus::succeeded:
    case ProcessingStatus::cancelled:
    case ProcessingStatus::errored:
    case ProcessingStatus::expired:
    case ProcessingStatus::archived:
    case ProcessingStatus::published:
    case ProcessingStatus::approved:
    case ProcessingStatus::rejected:
      return true;
    default:
      return false;
  }
}

bool taskFallsOnDay(const tessarel::LineItem& task, const tessarel::CivilDate& day) {
  if (task.status == ProcessingStatus::cancelled) return false;
  std::optional<tessarel::CivilDate> start;
  std::optional<tessarel::CivilDate> end;
  if (task.timeStart) start = tessarel::localDate(*task.timeStart);
  if (task.timeEnd) end = tessarel::localDate(*task.timeEnd);
  if (!start && !end) return false;
  if (!start || !end) return (start ? *start : *end) == day;
  const tessarel::CivilDate low = std::min(*start, *end);
  const tessarel::CivilDate high = std::max(*start, *end);
  return low <= day && day <= high;
}

void sortDayRail(std::vector<DayRailTask>& tasks) {
  std::vector<std::pair<std::optional<tessarel::DateTime>, DayRailTask>> keyed;
  keyed.reserve(tasks.size());
  for (DayRailTask& task : tasks) keyed.emplace_back(task.time(), std::move(task));
  std::ranges::stable_sort(keyed, [](const auto& a, const auto& b) {
    if (!a.first || !b.first) return a.first.has_value() && !b.first.has_value();
    return a.first->microsecondsSinceEpoch() < b.first->microsecondsSinceEpoch();
  });
  tasks.clear();
  for (auto& [time, task] : keyed) tasks.push_back(std::move(task));
}

}  // namespace cadix
