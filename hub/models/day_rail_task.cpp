/*
 * Places project tasks on the days of a rail, orders them and tells which are overdue. A task
 * counts by its end, or by its start when it has no end, both in time() and in sortDayRail, so the
 * shown time and the order agree. dayRailColumns works on instants and hands out indices into the
 * list it was given, so the columns must be rebuilt after sortDayRail has reordered that list.
 */
#include "hub/models/day_rail_task.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "shared/src/models/line_item.h"

namespace cadix {

using tessarel::ProcessingStatus;

std::optional<tessarel::DateTime> DayRailTask::time() const {
  const std::optional<tessarel::DateTime>& stored = task->timeEnd ? task->timeEnd : task->timeStart;
  if (!stored) return std::nullopt;
  // The instant stays the same and only its representation becomes local.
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
  // A task without a status compares unequal to cancelled and goes on to the date check.
  if (task.status == ProcessingStatus::cancelled) return false;
  std::optional<tessarel::CivilDate> start;
  std::optional<tessarel::CivilDate> end;
  if (task.timeStart) start = tessarel::localDate(*task.timeStart);
  if (task.timeEnd) end = tessarel::localDate(*task.timeEnd);
  if (!start && !end) return false;
  // With one date missing there is no span to cover, so the other must be the day itself.
  if (!start || !end) return (start ? *start : *end) == day;
  const tessarel::CivilDate low = std::min(*start, *end);
  const tessarel::CivilDate high = std::max(*start, *end);
  return low <= day && day <= high;
}

std::vector<std::vector<std::size_t>> dayRailColumns(const std::vector<DayRailTask>& tasks,
                                                     const tessarel::CivilDate& first, int count) {
  // A date is on or after D exactly when its instant is at or after D's local midnight, and on or before D exactly
  // when it is before the next day's.
  std::vector<std::int64_t> midnights;
  // One midnight more than there are days, so the last column has an upper bound too: a count of 3
  // takes four. Each is worked out from its calendar date, because a local day can last 23 or 25
  // hours when the clocks change.
  for (int day = 0; day <= count; ++day)
    midnights.push_back(tessarel::localMidnight(tessarel::addDays(first, day)).microsecondsSinceEpoch());
  std::vector<std::vector<std::size_t>> columns(static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t index = 0; index < tasks.size(); ++index) {
    const tessarel::LineItem& task = *tasks[index].task;
    if (task.status == ProcessingStatus::cancelled || (!task.timeStart && !task.timeEnd)) continue;
    // A single stored time serves as both ends, which makes the span one instant and puts the task
    // in at most one column.
    const std::int64_t start = (task.timeStart ? task.timeStart : task.timeEnd)->microsecondsSinceEpoch();
    const std::int64_t end = (task.timeEnd ? task.timeEnd : task.timeStart)->microsecondsSinceEpoch();
    const std::int64_t low = std::min(start, end);
    const std::int64_t high = std::max(start, end);
    for (std::size_t day = 0; day < columns.size(); ++day) {
      // A task from Monday 18:00 to Tuesday 00:00 falls on both days: its high equals Tuesday's
      // midnight, and the lower bound is inclusive. One that starts at Tuesday 00:00 is not on
      // Monday, because the upper bound is exclusive.
      if (low < midnights[day + 1] && high >= midnights[day]) columns[day].push_back(index);
    }
  }
  return columns;
}

void sortDayRail(std::vector<DayRailTask>& tasks) {
  // Sorting (time, index) pairs keeps equal times in list order and moves each row once; untimed rows take the
  // largest key, which no stored instant reaches.
  std::vector<std::pair<std::int64_t, std::size_t>> keys;
  keys.reserve(tasks.size());
  for (std::size_t index = 0; index < tasks.size(); ++index) {
    const tessarel::LineItem& task = *tasks[index].task;
    const std::optional<tessarel::DateTime>& stored = task.timeEnd ? task.timeEnd : task.timeStart;
    keys.emplace_back(stored ? stored->microsecondsSinceEpoch() : std::numeric_limits<std::int64_t>::max(), index);
  }
  std::ranges::sort(keys);
  std::vector<DayRailTask> sorted;
  sorted.reserve(tasks.size());
  // Every index occurs once in the keys, so no row is read again after it has been moved from.
  for (const auto& [time, index] : keys) sorted.push_back(std::move(tasks[index]));
  tasks = std::move(sorted);
}

}  // namespace cadix
