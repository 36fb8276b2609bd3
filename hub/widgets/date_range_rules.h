#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

// The date range editor's rules: calendar days, the module's date forms, the editor's taps, the chip and the update
// payload. Toolkit-free; days are counted on the calendar (GLib's GDate), never in 24-hour steps. "Today" and the
// current year are the installed Clock's, in local time.
namespace cadix {

// A local calendar day.
struct CalendarDay {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;

  // The local calendar day of an instant; none far outside GLib's range.
  [[nodiscard]] static std::optional<CalendarDay> of(const tessarel::DateTime& moment);
  [[nodiscard]] static CalendarDay today();
  // Local midnight of the day (the first local time of it where a zone skips midnight).
  [[nodiscard]] tessarel::DateTime midnight() const;
  // Calendar days from this day to `other` (negative when `other` is earlier).
  [[nodiscard]] int daysUntil(const CalendarDay& other) const;
  // 0 = Sunday … 6 = Saturday.
  [[nodiscard]] int weekday() const;

  auto operator<=>(const CalendarDay&) const = default;
};

[[nodiscard]] int daysInMonth(int year, int month);

// Local midnight of the instant's day; none stays none.
[[nodiscard]] std::optional<tessarel::DateTime> dayOrNull(const std::optional<tessarel::DateTime>& moment);
// Both none, or both on one local day.
[[nodiscard]] bool sameDay(const std::optional<tessarel::DateTime>& a, const std::optional<tessarel::DateTime>& b);

// "Jan 5" and ", 2026" after it outside the current year: the module's short form, in English.
[[nodiscard]] std::string formatShortDate(const tessarel::DateTime& moment);
[[nodiscard]] std::string formatShortDate(const CalendarDay& day);
// "Jan 5, 2025".
[[nodiscard]] std::string formatLongDate(const CalendarDay& day);

// The locale's first day of the week (0 = Sunday), from the process's LC_TIME.
[[nodiscard]] int localeFirstWeekday();
// The locale's one-letter weekday names, starting at `firstWeekday`.
[[nodiscard]] std::vector<std::string> localeWeekdayLetters(int firstWeekday);
// The locale's month-and-year form of the month ("January 2025").
[[nodiscard]] std::string localeMonthYear(int year, int month);
// Empty cells before day 1 in a grid whose weeks start on `firstWeekday`.
[[nodiscard]] int leadingBlanks(int year, int month, int firstWeekday);

enum class DateRangeEditorMode { single, range };
enum class DateEndpoint { start, due };

struct DateRangeEditResult {
  std::optional<tessarel::DateTime> start;
  std::optional<tessarel::DateTime> end;
  bool startChanged = false;
  bool endChanged = false;
};

// The dialog's working state between opening and Save.
class DateRangeEditorState {
 public:
  static constexpr CalendarDay kFirstSelectable{2000, 1, 1};
  static constexpr CalendarDay kLastSelectable{2100, 12, 31};

  DateRangeEditorState(std::optional<tessarel::DateTime> initialStart, std::optional<tessarel::DateTime> initialDue,
                       DateRangeEditorMode mode);

  [[nodiscard]] static bool selectable(const CalendarDay& day);
  // Outside the selectable window nothing changes.
  void tapDay(const CalendarDay& day);
  void tapPill(DateEndpoint endpoint);
  // The start pill's close: no start, the start is asked next.
  void clearStart();
  // The due (or date) pill's close: no due day, the asked endpoint stays.
  void clearDue();
  // "Clear": both (range mode, start asked next) or the date (single mode).
  void clearAll();
  [[nodiscard]] bool canClear() const { return start_ || due_; }

  [[nodiscard]] bool canShowPreviousMonth() const;
  [[nodiscard]] bool canShowNextMonth() const;
  void shiftMonth(int delta);

  [[nodiscard]] const std::optional<CalendarDay>& start() const { return start_; }
  [[nodiscard]] const std::optional<CalendarDay>& due() const { return due_; }
  [[nodiscard]] DateEndpoint target() const { return target_; }
  [[nodiscard]] DateRangeEditorMode mode() const { return mode_; }
  [[nodiscard]] int visibleYear() const { return visibleYear_; }
  [[nodiscard]] int visibleMonth() const { return visibleMonth_; }

  // Strictly after the start and strictly before the due day, both set.
  [[nodiscard]] bool insideRange(const CalendarDay& day) const;
  // Both set and not on one day.
  [[nodiscard]] bool spansDays() const;

  // "Jan 5 → Jan 12 · 8 days", "Starts … · no due date", "No dates set"; single mode "No date set" or the long form.
  [[nodiscard]] std::string summary() const;
  [[nodiscard]] DateRangeEditResult result() const;

 private:
  std::optional<tessarel::DateTime> initialStart_;
  std::optional<tessarel::DateTime> initialDue_;
  DateRangeEditorMode mode_;
  std::optional<CalendarDay> start_;
  std::optional<CalendarDay> due_;
  DateEndpoint target_ = DateEndpoint::start;
  int visibleYear_ = 2000;
  int visibleMonth_ = 1;
};

// The update maps of a result: a changed endpoint with a day is set as UTC ISO-8601 ("timeStart", "timeEnd"); one
// cleared goes into the remove map as true; unchanged endpoints in neither.
struct DateRangeUpdatePayload {
  tessarel::Json set = tessarel::Json::object();
  tessarel::Json remove = tessarel::Json::object();
};
[[nodiscard]] DateRangeUpdatePayload dateRangeUpdatePayload(const DateRangeEditResult& result);

// "Set dates", "From Jan 5", "Due Jan 12", "Jan 5–12" within one month (no year), else "Jan 5 → Jan 12".
[[nodiscard]] std::string dateRangeChipLabel(const std::optional<tessarel::DateTime>& start,
                                             const std::optional<tessarel::DateTime>& due);
enum class DueTone { normal, dueToday, overdue };
// By the due day alone against today; the status plays no part.
[[nodiscard]] DueTone dueToneOf(const std::optional<tessarel::DateTime>& due);

}  // namespace cadix
