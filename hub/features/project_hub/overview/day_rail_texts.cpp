/*
 * Formats civil dates, local times and task statuses as the short strings and chip looks of a day
 * rail. The functions whose wording depends on today take it as an argument, and none reads the
 * clock here. The range and the column titles both go through dayRailDayText, so a date is written
 * the same way in each.
 */
#include "hub/features/project_hub/overview/day_rail_texts.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "shared/src/utils/local_date_time_fields.h"

namespace cadix {
namespace {

using tessarel::CivilDate;
using tessarel::ProcessingStatus;

std::string_view weekdayAbbreviation(const CivilDate& day) {
  static constexpr std::array<std::string_view, 7> kWeekdays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  // ISO weekdays run from 1 for Monday to 7 for Sunday, hence the table's order and the minus one.
  return kWeekdays[static_cast<std::size_t>(tessarel::isoWeekday(day) - 1)];
}

std::string twoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

std::string dayRailDayText(const CivilDate& day) {
  return std::to_string(static_cast<unsigned>(day.day())) + " " +
         std::string(tessarel::shortMonthName(static_cast<int>(static_cast<unsigned>(day.month()))));
}

std::string dayRailRangeText(const CivilDate& anchor) {
  // Whole calendar days are added, so the range may cross a month: an anchor of 1 Mar 2026 gives
  // "28 Feb – 2 Mar".
  return dayRailDayText(tessarel::addDays(anchor, -1)) + " – " + dayRailDayText(tessarel::addDays(anchor, 1));
}

std::string dayRailColumnTitle(const CivilDate& day, const CivilDate& today) {
  // Signed from today to the day: with today at 5 Mar, 4 Mar gives -1 and 6 Mar gives 1. Swapped
  // arguments would exchange "Yesterday" and "Tomorrow".
  const int offset = tessarel::daysBetween(today, day);
  std::string label;
  if (offset == -1) {
    label = "Yesterday";
  } else if (offset == 0) {
    label = "Today";
  } else if (offset == 1) {
    label = "Tomorrow";
  } else {
    label = weekdayAbbreviation(day);
  }
  return label + " · " + dayRailDayText(day);
}

std::string dayRailEmptyText(const CivilDate& day, const CivilDate& today) {
  return day > today ? "Nothing scheduled." : "No recorded tasks.";
}

std::string dayRailAddLabel(const CivilDate& day, const CivilDate& today) {
  if (day < today) return "Log work for this day";
  return day == today ? "Add task for today" : "Add task for this day";
}

std::string dayRailTimeText(const std::optional<tessarel::DateTime>& time) {
  if (!time) return "—";
  // The conversion to local fields can yield nothing; such a time shows the same dash as a missing
  // one.
  const std::optional<tessarel::LocalDateTimeFields> local = tessarel::localDateTimeFields(*time);
  if (!local) return "—";
  return twoDigits(local->hour) + ":" + twoDigits(local->minute);
}

std::string dayRailDateIso(const CivilDate& day) {
  char text[16];
  // Zero padding keeps month and day at two digits, and snprintf cuts the text at the buffer's
  // size rather than writing past it.
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()));
  return text;
}

StatusChipLook overviewStatusChip(std::optional<ProcessingStatus> status) {
  // Must come before the switch, which dereferences the status.
  if (!status) return {"OPEN", CadixChipVariant::mute};
  switch (*status) {
    case ProcessingStatus::todayActive:
      return {"TODAY", CadixChipVariant::warn};
    case ProcessingStatus::inProgress:
      return {"IN PROGRESS", CadixChipVariant::ok};
    case ProcessingStatus::succeeded:
    case ProcessingStatus::approved:
    case ProcessingStatus::published:
      return {"DONE", CadixChipVariant::ok};
    case ProcessingStatus::cancelled:
    case ProcessingStatus::expired:
    case ProcessingStatus::archived:
      return {"CLOSED", CadixChipVariant::mute};
    case ProcessingStatus::rejected:
      return {"REJECTED", CadixChipVariant::bad};
    case ProcessingStatus::underReview:
      return {"REVIEW", CadixChipVariant::warn};
    case ProcessingStatus::backlog:
      return {"BACKLOG", CadixChipVariant::mute};
    // Takes every status not listed above, so a newly added one shows as "OPEN" until it gets its
    // own case.
    default:
      return {"OPEN", CadixChipVariant::mute};
  }
}

}  // namespace cadix
