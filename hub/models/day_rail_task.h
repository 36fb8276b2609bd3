#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "shared/src/models/processing_status.h"
#include "shared/src/utils/civil_date.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class Assessment;
class LineItem;
}  // namespace tessarel

namespace cadix {

// One row of the day rail: a task and the project it belongs to, both always set.
struct DayRailTask {
  std::shared_ptr<tessarel::LineItem> task;
  std::shared_ptr<tessarel::Assessment> project;

  // The task's end, or its start without an end, in local time; none when it has neither.
  [[nodiscard]] std::optional<tessarel::DateTime> time() const;
  // Open and dated before `today`'s local midnight: a task ending today is not overdue.
  [[nodiscard]] bool isOverdue(const tessarel::CivilDate& today) const;
};

// "SUCCEEDED", "CANCELLED", "ERRORED", "EXPIRED", "ARCHIVED", "PUBLISHED", "APPROVED" and "REJECTED"; a task without a
// status is open.
[[nodiscard]] bool taskIsClosed(std::optional<tessarel::ProcessingStatus> status);

// Whether the task's local dates cover `day`: one date alone must equal it, two span it both ends included whatever
// their stored order; cancelled and undated tasks fall on no day.
[[nodiscard]] bool taskFallsOnDay(const tessarel::LineItem& task, const tessarel::CivilDate& day);

// The indices of the rows of `tasks` that fall on each of `count` consecutive days from `first`, in list order: the
// rule of taskFallsOnDay, with each day's local bounds taken once rather than each task's dates per day.
[[nodiscard]] std::vector<std::vector<std::size_t>> dayRailColumns(const std::vector<DayRailTask>& tasks,
                                                                   const tessarel::CivilDate& first, int count);

// Ascending by time, untimed rows last; stable, so equal times keep their order.
void sortDayRail(std::vector<DayRailTask>& tasks);

}  // namespace cadix
