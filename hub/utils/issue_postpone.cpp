/*
 * Works out a postponed due date in whole local days and puts the same values into the JSON
 * update.
 */
#include "hub/utils/issue_postpone.h"

#include "shared/src/utils/civil_date.h"

namespace cadix {

using tessarel::CivilDate;

PostponePlan planPostpone(const std::optional<tessarel::DateTime>& due, const std::optional<tessarel::DateTime>& start,
                          const tessarel::DateTime& now, int days) {
  CivilDate base = tessarel::localDate(now);
  // With today 10 May and 3 days, a due date of 12 May gives 15 May, while one of 8 May counts
  // from today and gives 13 May.
  if (due && tessarel::localDate(*due) >= base) base = tessarel::localDate(*due);
  const CivilDate newDay = tessarel::addDays(base, days);
  PostponePlan plan{.due = tessarel::localMidnight(newDay), .start = std::nullopt, .set = tessarel::Json::object()};
  const std::string text = plan.due.toIso8601Utc();
  plan.set["timeEnd"] = text;
  if (start && tessarel::localDate(*start) > newDay) {
    plan.start = plan.due;
    plan.set["timeStart"] = text;
  }
  return plan;
}

}  // namespace cadix
