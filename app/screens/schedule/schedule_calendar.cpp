/*
 * Serves the schedule from a fixed table of May 2025 appointments, with the date arithmetic and
 * display text around it. A day lookup scans the table directly, while the upcoming list is cut
 * from a flattened, sorted copy of it. Dates travel as local calendar fields with months counted
 * from 1, and GLib's GDate does the day stepping for the month grid. The state providers at the
 * end hold the chosen dates and view modes, the dates starting from the current local time.
 */
#include "app/screens/schedule/schedule_calendar.h"

#include <glib.h>

#include <algorithm>

#include "platform/async/clock.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {
namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Start and end share one day, so a sample cannot run past midnight. `label` is independent text
// and has to be kept in step with the start by hand: 14, 0 goes with "2:00 PM".
Appointment sample(const char* id, const char* title, const char* type, int day, int startHour, int startMinute,
                   int endHour, int endMinute, const char* label) {
  return Appointment{id,   title, type, {2025, 5, day, startHour, startMinute}, {2025, 5, day, endHour, endMinute},
                     label};
}

// GDateMonth counts January as 1, as the fields do, so the cast needs no shift. The time fields
// keep their defaults.
LocalDateTimeFields dateOf(const GDate& date) {
  return {g_date_get_year(&date), static_cast<int>(g_date_get_month(&date)), g_date_get_day(&date)};
}

}  // namespace

// Ignores the time of day. An absent date matches nothing, not even another absent one.
bool isSameDay(const std::optional<LocalDateTimeFields>& a, const std::optional<LocalDateTimeFields>& b) {
  return a && b && a->year == b->year && a->month == b->month && a->day == b->day;
}

// Packs the date as decimal digits: 16 May 2025 gives 16000000 + 50000 + 2025 = 16052025. It uses
// the same three fields as isSameDay, so equal days hash equally. The day leads, so the values do
// not sort by date.
std::int64_t getHashCode(const LocalDateTimeFields& date) {
  return static_cast<std::int64_t>(date.day) * 1000000 + static_cast<std::int64_t>(date.month) * 10000 + date.year;
}

// Built on the first call and then shared by reference. Keep one row for each date, since
// getEventsForDay stops at the first match, and repeat the row's day in its samples.
const std::vector<ScheduleDay>& scheduleEvents() {
  static const std::vector<ScheduleDay> events{
      {{2025, 5, 5},
       {sample("1", "Property Inspection", "Inspection", 5, 9, 0, 11, 0, "9:00 AM"),
        sample("2", "Client Meeting", "Meeting", 5, 14, 0, 15, 0, "2:00 PM")}},
      {{2025, 5, 12}, {sample("3", "Assessment", "Assessment", 12, 10, 30, 12, 30, "10:30 AM")}},
      {{2025, 5, 16}, {sample("4", "Pre-purchase Inspection", "Inspection", 16, 9, 0, 11, 30, "9:00 AM")}},
      {{2025, 5, 18},
       {sample("5", "Safety Inspection", "Inspection", 18, 13, 0, 15, 0, "1:00 PM"),
        sample("6", "Team Meeting", "Meeting", 18, 16, 0, 17, 0, "4:00 PM")}},
      {{2025, 5, 25},
       {sample("7", "Building Code Review", "Review", 25, 11, 0, 13, 0, "11:00 AM"),
        sample("8", "Client Consultation", "Meeting", 25, 14, 30, 16, 0, "2:30 PM")}},
  };
  return events;
}

std::vector<Appointment> getEventsForDay(const LocalDateTimeFields& day) {
  for (const auto& [date, appointments] : scheduleEvents()) {
    if (isSameDay(date, day)) return appointments;
  }
  return {};
}

std::vector<Appointment> getAllAppointments() {
  std::vector<Appointment> all;
  for (const auto& [date, appointments] : scheduleEvents())
    all.insert(all.end(), appointments.begin(), appointments.end());
  // Stable, so appointments with the same start keep their table order.
  std::stable_sort(all.begin(), all.end(),
                   [](const Appointment& a, const Appointment& b) { return a.startTime < b.startTime; });
  return all;
}

// Takes the first three that start strictly after `now`, relying on the sorted input. At 9:00 on
// 16 May, appointment 4 is left out for starting at that moment, and 5, 6 and 7 are returned.
std::vector<Appointment> getUpcomingAppointments(const LocalDateTimeFields& now) {
  std::vector<Appointment> upcoming;
  for (const Appointment& appointment : getAllAppointments()) {
    if (appointment.startTime > now && upcoming.size() < 3) upcoming.push_back(appointment);
  }
  return upcoming;
}

// Fills six weeks of seven days, because a 31-day month with up to six leading days needs 37
// cells, more than five weeks hold. 1 May 2025 is a Thursday (4), so the grid runs from 27 April
// to 7 June. The focused day is ignored, but month and year must form a valid date.
std::vector<LocalDateTimeFields> calendarDays(const LocalDateTimeFields& focused) {
  GDate date;
  // A GDate on the stack starts with indeterminate contents and must be cleared before other GLib
  // calls use it.
  g_date_clear(&date, 1);
  g_date_set_dmy(&date, 1, static_cast<GDateMonth>(focused.month), static_cast<GDateYear>(focused.year));
  // GLib numbers Monday 1 to Sunday 7: going back weekday mod 7 days lands on the Sunday on or before the 1st.
  g_date_subtract_days(&date, static_cast<unsigned>(g_date_get_weekday(&date)) % 7);
  std::vector<LocalDateTimeFields> days;
  for (int i = 0; i < 42; ++i) {
    days.push_back(dateOf(date));
    g_date_add_days(&date, 1);
  }
  return days;
}

// Lands on the 1st, so stepping back from the 31st cannot give a day the shorter month lacks.
// January 2025 becomes 1 December 2024.
LocalDateTimeFields previousMonth(const LocalDateTimeFields& shown) {
  return shown.month == 1 ? LocalDateTimeFields{shown.year - 1, 12, 1}
                          : LocalDateTimeFields{shown.year, shown.month - 1, 1};
}

LocalDateTimeFields nextMonth(const LocalDateTimeFields& shown) {
  return shown.month == 12 ? LocalDateTimeFields{shown.year + 1, 1, 1}
                           : LocalDateTimeFields{shown.year, shown.month + 1, 1};
}

// The clock's milliseconds are scaled to microseconds and read as local time; default fields are
// returned if the conversion yields none.
LocalDateTimeFields scheduleNow() {
  const DateTime now =
      DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, /*isUtc=*/false);
  return localDateTimeFields(now).value_or(LocalDateTimeFields{});
}

// Clamping keeps the index inside the twelve names: month 0 reads as January and 13 as December.
std::string monthYearText(const LocalDateTimeFields& date) {
  return std::string(kMonthNames[std::clamp(date.month, 1, 12) - 1]) + " " + std::to_string(date.year);
}

std::string longDateText(const LocalDateTimeFields& date) {
  return std::string(kMonthNames[std::clamp(date.month, 1, 12) - 1]) + " " + std::to_string(date.day) + ", " +
         std::to_string(date.year);
}

// Hours 0 and 12 both show as 12: 0:05 gives "12:05 AM", 12:00 gives "12:00 PM" and 13:30 gives
// "1:30 PM".
std::string clockTimeText(const LocalDateTimeFields& time) {
  const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
  const std::string minute = (time.minute < 10 ? "0" : "") + std::to_string(time.minute);
  return std::to_string(hour) + ":" + minute + (time.hour < 12 ? " AM" : " PM");
}

// Matches the type exactly, including case, and falls back to the info colour. The categorical
// palette must hold at least three colours.
Color eventColor(const std::string& type, const AppSemanticColors& palette) {
  const auto categorical = palette.chartCategorical();
  if (type == "Inspection") return categorical[0];
  if (type == "Assessment") return categorical[1];
  if (type == "Meeting") return palette.warning;
  if (type == "Review") return categorical[2];
  return palette.info;
}

// Starts with the time of day included, so compare it to a grid day with isSameDay, not by whole
// value.
const platform::StateProvider<LocalDateTimeFields> selectedDateProvider =
    platform::StateProvider<LocalDateTimeFields>("selectedDateProvider", [](platform::Ref&) { return scheduleNow(); });

const platform::StateProvider<LocalDateTimeFields> focusedDayProvider =
    platform::StateProvider<LocalDateTimeFields>("focusedDayProvider", [](platform::Ref&) { return scheduleNow(); });

const platform::StateProvider<std::string> viewModeProvider =
    platform::StateProvider<std::string>("viewModeProvider", [](platform::Ref&) { return std::string("calendar"); });

const platform::StateProvider<std::string> monthViewModeProvider =
    platform::StateProvider<std::string>("monthViewModeProvider", [](platform::Ref&) { return std::string("month"); });

}  // namespace tessarel
