/*
 * Rates a material by whether it is ordered and how many days are left, and words that rating for
 * display. materialScheduleState decides; the label and chip functions take its result, the chip
 * together with the day count.
 */
#include "hub/utils/material_schedule_state.h"

namespace cadix {

namespace {

// Inclusive: a date 7 days out is still orderSoon, one 8 days out is scheduled.
constexpr int kOrderSoonDays = 7;

}  // namespace

int daysUntilRequired(const tessarel::DateTime& requiredBy, const tessarel::CivilDate& today) {
  return tessarel::daysBetween(today, tessarel::dateAsRead(requiredBy));
}

MaterialScheduleState materialScheduleState(bool ordered, const std::optional<tessarel::DateTime>& requiredBy,
                                            const tessarel::CivilDate& today) {
  // Tested first, so an ordered item with a past date does not become overdue.
  if (ordered) return MaterialScheduleState::ordered;
  if (!requiredBy) return MaterialScheduleState::scheduled;
  const int days = daysUntilRequired(*requiredBy, today);
  if (days < 0) return MaterialScheduleState::overdue;
  if (days <= kOrderSoonDays) return MaterialScheduleState::orderSoon;
  return MaterialScheduleState::scheduled;
}

std::string materialStatusLabel(MaterialScheduleState state) {
  switch (state) {
    case MaterialScheduleState::ordered:
      return "ORDERED";
    case MaterialScheduleState::overdue:
      return "ORDER NOW";
    case MaterialScheduleState::orderSoon:
      return "ORDER SOON";
    case MaterialScheduleState::scheduled:
      break;
  }
  return "SCHEDULED";
}

std::optional<std::string> materialRequiredChipText(MaterialScheduleState state, int days) {
  if (state == MaterialScheduleState::overdue) return "LATE";
  if (state != MaterialScheduleState::orderSoon) return std::nullopt;
  // For orderSoon, materialScheduleState lets through 0 to 7 days, so 3 gives "IN 3D".
  return days == 0 ? std::string("TODAY") : "IN " + std::to_string(days) + "D";
}

}  // namespace cadix
