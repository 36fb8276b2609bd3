/*
 * Holds the calendar rules behind the date dialog and chip, without any widgets. Moments are
 * reduced to local calendar days on the way in, compared and edited as days, and turned back into
 * local midnights on the way out. The editor state keeps the initial moments beside the working
 * days, so that result() can tell which ends changed, and the payload function turns those flags
 * into fields to set or remove. Locale helpers supply week order and names for the grid.
 */
#include "hub/widgets/date_range_rules.h"

#include <glib.h>
#include <langinfo.h>

#include <cstdint>

#include "platform/async/clock.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace cadix {
namespace {

using tessarel::DateTime;

GDate gdateOf(const CalendarDay& day) {
  GDate date;
  // A GDate on the stack starts with undefined contents and has to be cleared before GLib may use
  // it.
  g_date_clear(&date, 1);
  g_date_set_dmy(&date, static_cast<GDateDay>(day.day), static_cast<GDateMonth>(day.month),
                 static_cast<GDateYear>(day.year));
  return date;
}

// An unset moment and one that has no local calendar fields both come out as no day.
std::optional<CalendarDay> dayOf(const std::optional<DateTime>& moment) {
  return moment ? CalendarDay::of(*moment) : std::nullopt;
}

std::optional<DateTime> midnightOf(const std::optional<CalendarDay>& day) {
  if (!day) return std::nullopt;
  return day->midnight();
}

// Text in the locale's charset made UTF-8; empty when it cannot be.
std::string localeText(const char* text) {
  if (!text) return {};
  gchar* converted = g_locale_to_utf8(text, -1, nullptr, nullptr, nullptr);
  if (!converted) return {};
  std::string result(converted);
  g_free(converted);
  return result;
}

}  // namespace

// The day is that of the local time zone, so one instant can fall on different days on machines in
// different zones.
std::optional<CalendarDay> CalendarDay::of(const DateTime& moment) {
  const std::optional<tessarel::LocalDateTimeFields> local = tessarel::localDateTimeFields(moment);
  if (!local) return std::nullopt;
  return CalendarDay{local->year, local->month, local->day};
}

CalendarDay CalendarDay::today() {
  const DateTime now =
      DateTime::fromMicrosecondsSinceEpoch(tessarel::platform::Clock::current().wallMillis() * 1000, true);
  return of(now).value_or(CalendarDay{});
}

DateTime CalendarDay::midnight() const {
  // A zone that moves its clocks at midnight has no 00:00 that day; its first hour stands in.
  for (int hour = 0; hour < 3; ++hour) {
    try {
      return DateTime::local(year, month, day, hour);
    } catch (const tessarel::DateFormatError&) {
    }
  }
  return DateTime::utc(year, month, day);
}

// Counts calendar days, not hours, so days of 23 or 25 hours do not distort it. Negative when
// `other` is earlier.
int CalendarDay::daysUntil(const CalendarDay& other) const {
  GDate from = gdateOf(*this);
  GDate to = gdateOf(other);
  return g_date_days_between(&from, &to);
}

int CalendarDay::weekday() const {
  GDate date = gdateOf(*this);
  // The remainder turns Sunday into 0 and keeps Monday to Saturday as 1 to 6, the numbering that
  // the weekday tables and leadingBlanks() rely on.
  return static_cast<int>(g_date_get_weekday(&date)) % 7;  // GLib counts Monday 1 … Sunday 7
}

int daysInMonth(int year, int month) {
  return g_date_get_days_in_month(static_cast<GDateMonth>(month), static_cast<GDateYear>(year));
}

std::optional<DateTime> dayOrNull(const std::optional<DateTime>& moment) { return midnightOf(dayOf(moment)); }

bool sameDay(const std::optional<DateTime>& a, const std::optional<DateTime>& b) {
  // Two unset dates count as the same, one unset date as different. Times of day are ignored.
  if (!a || !b) return !a && !b;
  return CalendarDay::of(*a) == CalendarDay::of(*b);
}

std::string formatLongDate(const CalendarDay& day) { return tessarel::monthDayYearText(day.year, day.month, day.day); }

std::string formatShortDate(const CalendarDay& day) {
  std::string text = std::string(tessarel::shortMonthName(day.month)) + " " + std::to_string(day.day);
  // The year is shown just when it is not the current one, so the same date can read differently
  // after New Year.
  if (day.year != CalendarDay::today().year) text += ", " + std::to_string(day.year);
  return text;
}

std::string formatShortDate(const DateTime& moment) {
  const std::optional<CalendarDay> day = CalendarDay::of(moment);
  return day ? formatShortDate(*day) : std::string();
}

int localeFirstWeekday() {
  // glibc keeps the week's origin date (19971130 is a Sunday) and the first weekday counted from it, 1-based.
  union {
    unsigned int word;
    char* string;
  } info{};
  info.string = nl_langinfo(_NL_TIME_FIRST_WEEKDAY);
  // The first byte is itself the number, not a digit character.
  const int firstWeekday = info.string ? info.string[0] : 1;
  info.string = nl_langinfo(_NL_TIME_WEEK_1STDAY);
  // For this item the C library returns the number in the pointer's own bytes, so it is read
  // through the union and never dereferenced.
  const unsigned int origin = info.word;
  int originWeekday = 0;
  if (origin >= 19000101 && origin <= 29991231) {
    originWeekday = CalendarDay{static_cast<int>(origin / 10000), static_cast<int>(origin / 100 % 100),
                                static_cast<int>(origin % 100)}
                        .weekday();
  }
  // Origin 19971130 is a Sunday (0), so first weekday 2 gives 1, Monday. Origin 19971201 is a
  // Monday (1), and first weekday 1 gives Monday too. The added 7 keeps the result within 0 to 6.
  return ((originWeekday + firstWeekday - 1) % 7 + 7) % 7;
}

std::vector<std::string> localeWeekdayLetters(int firstWeekday) {
  static constexpr nl_item kAbbreviated[] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
  static constexpr const char* kEnglish[] = {"S", "M", "T", "W", "T", "F", "S"};
  std::vector<std::string> letters;
  for (int i = 0; i < 7; ++i) {
    const int weekday = (firstWeekday + i) % 7;
    const std::string name = localeText(nl_langinfo(kAbbreviated[weekday]));
    if (name.empty()) {
      letters.emplace_back(kEnglish[weekday]);
      continue;
    }
    // Steps over one whole UTF-8 character, which may be several bytes. The empty check above
    // guarantees that there is one.
    const char* next = g_utf8_next_char(name.c_str());
    gchar* upper = g_utf8_strup(name.c_str(), next - name.c_str());
    letters.emplace_back(upper);
    g_free(upper);
  }
  return letters;
}

std::string localeMonthYear(int year, int month) {
  // Noon on the 1st keeps clear of clock changes around midnight. An invalid date gives null and
  // falls back to the fixed month name.
  GDateTime* first = g_date_time_new_local(year, month, 1, 12, 0, 0);
  if (!first) return std::string(tessarel::fullMonthName(month)) + " " + std::to_string(year);
  gchar* text = g_date_time_format(first, "%B %Y");
  std::string result = text ? text : "";
  g_free(text);
  g_date_time_unref(first);
  return result;
}

int leadingBlanks(int year, int month, int firstWeekday) {
  // January 2025 starts on a Wednesday (3): a Monday-first week gives 2 blanks, a Saturday-first
  // one 3 - 6 = -3, which wraps to 4.
  return ((CalendarDay{year, month, 1}.weekday() - firstWeekday) % 7 + 7) % 7;
}

DateRangeEditorState::DateRangeEditorState(std::optional<DateTime> initialStart, std::optional<DateTime> initialDue,
                                           DateRangeEditorMode mode)
    : initialStart_(std::move(initialStart)),
      initialDue_(std::move(initialDue)),
      mode_(mode),
      start_(dayOf(initialStart_)),
      due_(dayOf(initialDue_)) {
  const CalendarDay shown = start_ ? *start_ : due_ ? *due_ : CalendarDay::today();
  visibleYear_ = shown.year;
  visibleMonth_ = shown.month;
  if (mode_ == DateRangeEditorMode::single) {
    target_ = DateEndpoint::due;
  } else {
    // Aims the first tap at the missing end, or at the start when both are set or both are
    // missing.
    target_ = !start_ ? DateEndpoint::start : !due_ ? DateEndpoint::due : DateEndpoint::start;
  }
}

bool DateRangeEditorState::selectable(const CalendarDay& day) {
  return day >= kFirstSelectable && day <= kLastSelectable;
}

void DateRangeEditorState::tapDay(const CalendarDay& day) {
  if (!selectable(day)) return;
  if (mode_ == DateRangeEditorMode::single) {
    due_ = day;
    return;
  }
  if (target_ == DateEndpoint::start) {
    start_ = day;
    // Together with the next branch this keeps taps from leaving the due day before the start.
    // With the 5th to the 8th set, a start tap on the 10th drops the due day; a due tap on the 3rd
    // makes that the new start and still waits for a due day. Equal days are allowed.
    if (due_ && *due_ < day) due_.reset();
    target_ = DateEndpoint::due;
    return;
  }
  if (start_ && day < *start_) {
    start_ = day;
    due_.reset();
    return;
  }
  due_ = day;
  target_ = DateEndpoint::start;
}

void DateRangeEditorState::tapPill(DateEndpoint endpoint) {
  target_ = mode_ == DateRangeEditorMode::single ? DateEndpoint::due : endpoint;
}

void DateRangeEditorState::clearStart() {
  start_.reset();
  target_ = DateEndpoint::start;
}

void DateRangeEditorState::clearDue() { due_.reset(); }

void DateRangeEditorState::clearAll() {
  due_.reset();
  // Single mode edits just the due date, so the start and the target stay as they are.
  if (mode_ == DateRangeEditorMode::single) return;
  start_.reset();
  target_ = DateEndpoint::start;
}

bool DateRangeEditorState::canShowPreviousMonth() const {
  return visibleYear_ > kFirstSelectable.year ||
         (visibleYear_ == kFirstSelectable.year && visibleMonth_ > kFirstSelectable.month);
}

bool DateRangeEditorState::canShowNextMonth() const {
  return visibleYear_ < kLastSelectable.year ||
         (visibleYear_ == kLastSelectable.year && visibleMonth_ < kLastSelectable.month);
}

// Moves the view, not the chosen days. December plus 1 gives 13, which becomes January of the next
// year; January minus 1 gives 0, which becomes December of the year before.
void DateRangeEditorState::shiftMonth(int delta) {
  int month = visibleMonth_ + delta;
  int year = visibleYear_;
  while (month > 12) {
    month -= 12;
    ++year;
  }
  while (month < 1) {
    month += 12;
    --year;
  }
  visibleYear_ = year;
  visibleMonth_ = month;
}

bool DateRangeEditorState::insideRange(const CalendarDay& day) const {
  return start_ && due_ && *start_ < day && day < *due_;
}

bool DateRangeEditorState::spansDays() const { return start_ && due_ && *start_ != *due_; }

std::string DateRangeEditorState::summary() const {
  if (mode_ == DateRangeEditorMode::single) return due_ ? formatLongDate(*due_) : "No date set";
  if (start_ && due_) {
    // Both ends count: the 5th to the 8th is 3 days apart but 4 days long, and a one-day range
    // reads "1 day".
    const int days = start_->daysUntil(*due_) + 1;
    return formatShortDate(*start_) + " → " + formatShortDate(*due_) + " · " + std::to_string(days) +
           (days == 1 ? " day" : " days");
  }
  if (start_) return "Starts " + formatShortDate(*start_) + " · no due date";
  if (due_) return "Due " + formatShortDate(*due_) + " · no start date";
  return "No dates set";
}

DateRangeEditResult DateRangeEditorState::result() const {
  DateRangeEditResult result;
  result.start = mode_ == DateRangeEditorMode::single ? dayOrNull(initialStart_) : midnightOf(start_);
  result.end = midnightOf(due_);
  // Compared by day, so an initial date with a time of day counts as unchanged when its day is
  // kept, although the returned value is that day's midnight.
  result.startChanged = !sameDay(result.start, initialStart_);
  result.endChanged = !sameDay(result.end, initialDue_);
  return result;
}

DateRangeUpdatePayload dateRangeUpdatePayload(const DateRangeEditResult& result) {
  DateRangeUpdatePayload payload;
  // A changed end goes into `set` with its UTC text, or into `remove` if it was cleared; an
  // unchanged end appears in neither, so the two cases stay distinct.
  const auto put = [&payload](const char* key, const std::optional<DateTime>& day) {
    if (day) {
      payload.set[key] = day->toIso8601Utc();
    } else {
      payload.remove[key] = true;
    }
  };
  if (result.startChanged) put("timeStart", result.start);
  if (result.endChanged) put("timeEnd", result.end);
  return payload;
}

std::string dateRangeChipLabel(const std::optional<DateTime>& start, const std::optional<DateTime>& due) {
  const std::optional<CalendarDay> from = dayOf(start);
  const std::optional<CalendarDay> to = dayOf(due);
  if (!from && !to) return "Set dates";
  if (!to) return "From " + formatShortDate(*from);
  if (!from) return "Due " + formatShortDate(*to);
  // Within one month the name is written once, as in "Jan 5–8"; otherwise both dates are written
  // out, as in "Jan 30 → Feb 2".
  if (from->year == to->year && from->month == to->month) {
    return std::string(tessarel::shortMonthName(from->month)) + " " + std::to_string(from->day) + "–" +
           std::to_string(to->day);
  }
  return formatShortDate(*from) + " → " + formatShortDate(*to);
}

DueTone dueToneOf(const std::optional<DateTime>& due) {
  const std::optional<CalendarDay> day = dayOf(due);
  if (!day) return DueTone::normal;
  const CalendarDay today = CalendarDay::today();
  // Compares days, so something due earlier today is still due today and turns overdue when the
  // next day begins.
  if (*day < today) return DueTone::overdue;
  if (*day == today) return DueTone::dueToday;
  return DueTone::normal;
}

}  // namespace cadix
