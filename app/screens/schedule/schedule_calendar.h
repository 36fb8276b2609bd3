#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/state/state_provider.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/color.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {

// One appointment of the schedule's sample set.
struct Appointment {
  std::string id;
  std::string title;
  // "Inspection", "Meeting", "Assessment" or "Review": picks the colour.
  std::string type;
  LocalDateTimeFields startTime;
  LocalDateTimeFields endTime;
  // The short start time shown on chips and rows ("9:00 AM").
  std::string timeLabel;
};

using ScheduleDay = std::pair<LocalDateTimeFields, std::vector<Appointment>>;

// The same calendar day, whatever the time; a missing date is the same day as nothing.
[[nodiscard]] bool isSameDay(const std::optional<LocalDateTimeFields>& a, const std::optional<LocalDateTimeFields>& b);
// day * 1,000,000 + month * 10,000 + year: 25 May 2025 is 25052025.
[[nodiscard]] std::int64_t getHashCode(const LocalDateTimeFields& date);

// The sample appointments by day (local midnight), days and appointments in their fixed order.
[[nodiscard]] const std::vector<ScheduleDay>& scheduleEvents();
// The appointments of that calendar day, else none.
[[nodiscard]] std::vector<Appointment> getEventsForDay(const LocalDateTimeFields& day);
// Every appointment, by start time.
[[nodiscard]] std::vector<Appointment> getAllAppointments();
// The first three that start strictly after `now`.
[[nodiscard]] std::vector<Appointment> getUpcomingAppointments(const LocalDateTimeFields& now);

// The 42 days of the month grid of `focused`: six weeks from the Sunday on or before the 1st.
[[nodiscard]] std::vector<LocalDateTimeFields> calendarDays(const LocalDateTimeFields& focused);
// The first day, at midnight, of the month before or after that of `shown`.
[[nodiscard]] LocalDateTimeFields previousMonth(const LocalDateTimeFields& shown);
[[nodiscard]] LocalDateTimeFields nextMonth(const LocalDateTimeFields& shown);
// The clock's local time now.
[[nodiscard]] LocalDateTimeFields scheduleNow();

// "May 2025", "May 5, 2025", "9:00 AM".
[[nodiscard]] std::string monthYearText(const LocalDateTimeFields& date);
[[nodiscard]] std::string longDateText(const LocalDateTimeFields& date);
[[nodiscard]] std::string clockTimeText(const LocalDateTimeFields& time);

// The colour of an appointment type, compared exactly; blue for any other.
[[nodiscard]] Color eventColor(const std::string& type, const AppSemanticColors& palette);

// The schedule page's state, kept for the run so that the page reopens as it was left.
extern const platform::StateProvider<LocalDateTimeFields> selectedDateProvider;
extern const platform::StateProvider<LocalDateTimeFields> focusedDayProvider;
// "calendar", "list" or "upcoming"; written by the view switcher, never read back into it.
extern const platform::StateProvider<std::string> viewModeProvider;
// "month" or "week": stored and highlighted only.
extern const platform::StateProvider<std::string> monthViewModeProvider;

}  // namespace tessarel
