/*
 * Checks the functions behind the schedule screen: the grid of a month, steps between months,
 * comparing and hashing days, and the sample appointments with their texts and colours. No window
 * or clock is needed, because the date, the current time and the palette are passed in as
 * arguments. Dates are written as year, month, day, hour and minute; one written without a time
 * stands for midnight.
 */
#include "app/screens/schedule/schedule_calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel {
namespace {

// Keeps the order, so comparing the ids also checks how the appointments are sorted.
std::vector<std::string> idsOf(const std::vector<Appointment>& appointments) {
  std::vector<std::string> ids;
  for (const Appointment& appointment : appointments) ids.push_back(appointment.id);
  return ids;
}

// The grid has six weeks of seven days, starting on Sunday. 1 May 2025 is a Thursday, so four days
// of April come first and it lands at index 4; with 4 + 31 = 35 cells used, seven days of June
// fill the rest.
TEST(ScheduleCalendarTest, May2025RunsFromSunday27AprilToSaturday7June) {
  const std::vector<LocalDateTimeFields> days = calendarDays({2025, 5, 14, 9, 30});
  ASSERT_EQ(days.size(), 42U);
  EXPECT_EQ(days.front(), (LocalDateTimeFields{2025, 4, 27}));
  EXPECT_EQ(days[4], (LocalDateTimeFields{2025, 5, 1}));
  EXPECT_EQ(days.back(), (LocalDateTimeFields{2025, 6, 7}));
}

TEST(ScheduleCalendarTest, AMonthStartingOnSaturdayOrSundayStillShowsAllItsDays) {
  // May 2027 starts on a Saturday: its 30th and 31st fill the last row.
  const std::vector<LocalDateTimeFields> may2027 = calendarDays({2027, 5, 1});
  // With the 1st at index 6, the 30th is at 6 + 29 = 35, the first cell of the sixth row. Five
  // rows would lose it.
  EXPECT_EQ(may2027[6], (LocalDateTimeFields{2027, 5, 1}));
  EXPECT_EQ(may2027[35], (LocalDateTimeFields{2027, 5, 30}));
  EXPECT_EQ(may2027[36], (LocalDateTimeFields{2027, 5, 31}));
  // June 2025 starts on a Sunday: no day of May.
  EXPECT_EQ(calendarDays({2025, 6, 20}).front(), (LocalDateTimeFields{2025, 6, 1}));
}

TEST(ScheduleCalendarTest, MonthStepsCrossTheYearAtMidnightOfTheFirst) {
  EXPECT_EQ(previousMonth({2026, 1, 15, 10, 5}), (LocalDateTimeFields{2025, 12, 1}));
  EXPECT_EQ(nextMonth({2025, 12, 31, 23, 59}), (LocalDateTimeFields{2026, 1, 1}));
  // Going to the first of the month avoids a 31 June.
  EXPECT_EQ(nextMonth({2025, 5, 31}), (LocalDateTimeFields{2025, 6, 1}));
}

TEST(ScheduleCalendarTest, DaysCompareByCalendarDayAndHashAsDayMonthYear) {
  EXPECT_TRUE(isSameDay(LocalDateTimeFields{2025, 5, 25, 8}, LocalDateTimeFields{2025, 5, 25, 23, 59}));
  EXPECT_FALSE(isSameDay(LocalDateTimeFields{2025, 5, 25}, LocalDateTimeFields{2024, 5, 25}));
  EXPECT_FALSE(isSameDay(std::nullopt, LocalDateTimeFields{2025, 5, 25}));
  // Two missing days are not the same day, although two empty optionals compare equal.
  EXPECT_FALSE(isSameDay(std::nullopt, std::nullopt));
  // Day * 1000000 + month * 10000 + year: 25000000 + 50000 + 2025 = 25052025.
  EXPECT_EQ(getHashCode({2025, 5, 25}), 25052025);
  EXPECT_EQ(getHashCode({2025, 12, 1}), 1122025);
}

TEST(ScheduleCalendarTest, TheSamplesAreEightAppointmentsOnFiveDaysOfMay) {
  const std::vector<std::pair<int, std::vector<std::string>>> days{
      {5, {"1", "2"}}, {12, {"3"}}, {16, {"4"}}, {18, {"5", "6"}}, {25, {"7", "8"}}, {6, {}}, {1, {}}};
  // The hour 17 must not matter, as the lookup goes by day; the 6th and the 1st check days without
  // appointments.
  for (const auto& [day, ids] : days) EXPECT_EQ(idsOf(getEventsForDay({2025, 5, day, 17})), ids) << day;
  EXPECT_TRUE(getEventsForDay({2026, 5, 5}).empty());
  EXPECT_EQ(idsOf(getAllAppointments()), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  const Appointment first = getAllAppointments().front();
  EXPECT_EQ(first.title, "Property Inspection");
  EXPECT_EQ(longDateText(first.startTime), "May 5, 2025");
  EXPECT_EQ(clockTimeText(first.startTime) + " - " + clockTimeText(first.endTime), "9:00 AM - 11:00 AM");
  EXPECT_EQ(clockTimeText({2025, 5, 25, 14, 30}), "2:30 PM");
  EXPECT_EQ(clockTimeText({2025, 5, 25, 0, 5}), "12:05 AM");
  EXPECT_EQ(clockTimeText({2025, 5, 25, 12, 0}), "12:00 PM");
  EXPECT_EQ(monthYearText({2025, 5, 1}), "May 2025");
}

TEST(ScheduleCalendarTest, UpcomingAreTheNextThreeStartingStrictlyAfterNow) {
  // Appointment 8 is still listed at 12:00 and gone at 14:30 sharp, so a start equal to now is not
  // upcoming. The 2020 case lies before all the samples and shows the cut at three.
  const std::vector<std::pair<LocalDateTimeFields, std::vector<std::string>>> cases{
      {{2025, 5, 5, 8, 0}, {"1", "2", "3"}}, {{2025, 5, 25, 12, 0}, {"8"}},   {{2025, 5, 25, 14, 30}, {}},
      {{2025, 5, 25, 14, 31}, {}},           {{2020, 1, 1}, {"1", "2", "3"}},
  };
  for (const auto& [now, ids] : cases) {
    EXPECT_EQ(idsOf(getUpcomingAppointments(now)), ids) << now.month << "-" << now.day << " " << now.hour;
  }
}

TEST(ScheduleCalendarTest, ColoursFollowTheTypeExactly) {
  const AppSemanticColors palette = AppSemanticColors::light();
  EXPECT_EQ(eventColor("Inspection", palette), Color{0xFF3B82F6});
  EXPECT_EQ(eventColor("Assessment", palette), Color{0xFF8B5CF6});
  EXPECT_EQ(eventColor("Meeting", palette), Color{0xFFF59E0B});
  EXPECT_EQ(eventColor("Review", palette), Color{0xFF10B981});
  // The lower-case type is not recognised and gets the same blue as an inspection.
  EXPECT_EQ(eventColor("meeting", palette), Color{0xFF3B82F6});
  EXPECT_EQ(eventColor("Meeting", AppSemanticColors::dark()), AppSemanticColors::dark().warning);
}

}  // namespace
}  // namespace tessarel
