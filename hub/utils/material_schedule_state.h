#pragma once

#include <optional>
#include <string>

#include "shared/src/utils/civil_date.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// Where a scheduled material stands with its ordering, in this order of precedence.
enum class MaterialScheduleState { ordered, overdue, orderSoon, scheduled };

// The calendar days from `today` (a local date) to the date the required-by value carries as it was read (its UTC
// date when written with a zone), so a change of daylight saving in between moves nothing.
[[nodiscard]] int daysUntilRequired(const tessarel::DateTime& requiredBy, const tessarel::CivilDate& today);

// Ordered whatever the date; without a date scheduled; overdue before today; due to order from today to 7 days out;
// scheduled after that.
[[nodiscard]] MaterialScheduleState materialScheduleState(bool ordered,
                                                          const std::optional<tessarel::DateTime>& requiredBy,
                                                          const tessarel::CivilDate& today);

// "ORDERED", "ORDER NOW", "ORDER SOON", "SCHEDULED".
[[nodiscard]] std::string materialStatusLabel(MaterialScheduleState state);
// "LATE" when overdue, "TODAY" or "IN <days>D" when due soon, none otherwise.
[[nodiscard]] std::optional<std::string> materialRequiredChipText(MaterialScheduleState state, int days);

}  // namespace cadix
