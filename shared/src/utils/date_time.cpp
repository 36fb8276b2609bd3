/*
 * Converts between ISO-8601 text, calendar fields and a count of microseconds since 1970-01-01
 * UTC. DateTime::parse has scan cut the text into Fields with a Scanner, checks the time of day,
 * and lets GLib turn the fields into an instant. DateTime::local takes the same GLib path, while
 * DateTime::utc and toIso8601Utc use the day arithmetic here and need no time zone. GLib refuses
 * fields out of range, whereas the arithmetic in DateTime::utc carries them over.
 */
#include "shared/src/utils/date_time.h"

#include <glib.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>

namespace tessarel {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithms).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  year -= month <= 2;
  // An era is 400 years, or 146097 days. The shift by 399 makes the division round down for
  // negative years: year -1 lies in era -1 as yearOfEra 399, which keeps the unsigned values below
  // from wrapping.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31 for
  // April, 306 for January.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 is the day number of 1970-01-01 in this count: era 4 gives 584388 and dayOfEra 135080,
  // so that date comes out as 0.
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// The inverse of daysFromCivil. Day -1 becomes 719467, which is era 4, yearOfEra 369, dayOfYear
// 305 and mp 9, hence 1969-12-31.
Civil civilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  // The three corrections take out the leap days of the era, so that dividing by 365 does not run
  // into the next year early.
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the calendar year that daysFromCivil took them from.
  return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

// Rounds down where "/" rounds toward zero: floorDiv(-1, 12) is -1, not 0. Instants before 1970
// and months below 1 depend on it.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct TimeZoneDeleter {
  void operator()(GTimeZone* zone) const { g_time_zone_unref(zone); }
};
struct DateTimeDeleter {
  void operator()(GDateTime* value) const { g_date_time_unref(value); }
};

// The instant of whole-second wall-clock fields in `zone`, or none when GLib finds no such time.
std::optional<std::int64_t> wallClockMicros(GTimeZone* zone, int year, int month, int day, int hour, int minute,
                                            int second) {
  std::unique_ptr<GDateTime, DateTimeDeleter> value(g_date_time_new(zone, year, month, day, hour, minute, second));
  if (!value) return std::nullopt;
  // Whole seconds only; the callers add the microseconds themselves.
  return g_date_time_to_unix(value.get()) * kMicrosPerSecond;
}

// A cursor over the text; every reader either consumes what it wants or leaves the position unchanged.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  [[nodiscard]] bool atEnd() const { return position_ == text_.size(); }

  bool accept(std::string_view choices) {
    if (atEnd() || choices.find(text_[position_]) == std::string_view::npos) return false;
    ++position_;
    return true;
  }

  // Exactly `count` digits, or none.
  std::optional<int> digits(std::size_t count) {
    // position_ never passes the end, so this subtraction cannot wrap.
    if (text_.size() - position_ < count) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text_[position_ + i];
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    position_ += count;
    return value;
  }

  // One or more digits read as a fraction of a second, truncated to microseconds.
  std::optional<int> fraction() {
    int micros = 0;
    std::size_t count = 0;
    while (!atEnd() && text_[position_] >= '0' && text_[position_] <= '9') {
      // Digits after the sixth are consumed but not used, which also keeps the value within an
      // int.
      if (count < 6) micros = micros * 10 + (text_[position_] - '0');
      ++count;
      ++position_;
    }
    if (count == 0) return std::nullopt;
    // Pads a short fraction to six digits: ".5" is read as 5 and becomes 500000.
    for (; count < 6; ++count) micros *= 10;
    return micros;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, microsecond = 0;
  bool zoned = false;
  int offsetSeconds = 0;
};

// Checks the form of the text and the range of the offset; parse judges the other values. Text
// left over at the end makes the whole scan fail.
std::optional<Fields> scan(std::string_view text) {
  Scanner in(text);
  Fields f;
  auto year = in.digits(4);
  if (!year) return std::nullopt;
  in.accept("-");
  auto month = in.digits(2);
  if (!month) return std::nullopt;
  in.accept("-");
  auto day = in.digits(2);
  if (!day) return std::nullopt;
  f.year = *year;
  f.month = *month;
  f.day = *day;
  // A date alone is midnight in local time, as zoned stays false.
  if (in.atEnd()) return f;

  if (!in.accept("Tt ")) return std::nullopt;
  auto hour = in.digits(2);
  if (!hour) return std::nullopt;
  f.hour = *hour;
  // Takes an optional ":" and two digits together or nothing at all. Restoring the saved scanner
  // gives back a ":" that no digits follow.
  const auto timePart = [&in](int& out) {
    Scanner saved = in;
    in.accept(":");
    if (auto value = in.digits(2)) {
      out = *value;
      return true;
    }
    in = saved;
    return false;
  };
  // The chain stops at the first part that is absent, so seconds need minutes and a fraction needs
  // seconds. In "10+02" both stay 0 and the scanner still stands at "+".
  if (timePart(f.minute) && timePart(f.second) && in.accept(".,")) {
    auto micros = in.fraction();
    if (!micros) return std::nullopt;
    f.microsecond = *micros;
  }
  if (in.atEnd()) return f;

  in.accept(" ");
  // Only "Z" or a signed offset may follow from here on.
  f.zoned = true;
  if (in.accept("zZ")) return in.atEnd() ? std::optional(f) : std::nullopt;
  const bool negative = in.accept("-");
  if (!negative && !in.accept("+")) return std::nullopt;
  auto offsetHours = in.digits(2);
  if (!offsetHours) return std::nullopt;
  int offsetMinutes = 0;
  if (!in.atEnd()) {
    in.accept(":");
    auto minutes = in.digits(2);
    if (!minutes || !in.atEnd()) return std::nullopt;
    offsetMinutes = *minutes;
  }
  if (*offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
  // The sign covers hours and minutes alike: "-05:30" is -19800 seconds.
  f.offsetSeconds = (negative ? -1 : 1) * (*offsetHours * 3600 + offsetMinutes * 60);
  return f;
}

}  // namespace

// The base class is built first, so the message reads both strings before they are moved into the
// members.
DateFormatError::DateFormatError(std::string text, std::string field)
    : FormatError(field.empty() ? "Invalid date format: \"" + text + "\""
                                : "Invalid date format under \"" + field + "\": \"" + text + "\""),
      text_(std::move(text)),
      field_(std::move(field)) {}

DateTime DateTime::parse(std::string_view text) {
  const auto fields = scan(text);
  // These ranges leave no room for a leap second: a second of 60 is refused.
  if (!fields || fields->hour > 23 || fields->minute > 59 || fields->second > 59) {
    throw DateFormatError(std::string(text));
  }
  // GLib validates the calendar date and, for local time, applies the system zone's rules.
  std::unique_ptr<GTimeZone, TimeZoneDeleter> zone(fields->zoned ? g_time_zone_new_utc() : g_time_zone_new_local());
  const auto micros = wallClockMicros(zone.get(), fields->year, fields->month, fields->day, fields->hour,
                                      fields->minute, fields->second);
  if (!micros) throw DateFormatError(std::string(text));
  // Fields with an offset were read as if they were UTC, so the offset is taken off here: 10:00 at
  // +02:00 becomes 08:00 UTC. Without a zone it is 0.
  return DateTime(*micros - fields->offsetSeconds * kMicrosPerSecond + fields->microsecond, fields->zoned);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second, int microsecond) {
  // Months are carried into years first so the civil algorithm sees 1..12.
  const std::int64_t monthIndex = static_cast<std::int64_t>(month) - 1;
  // Month 0 of 2024 has index -1, which gives year 2023 and month 12; month 13 gives January of
  // the next year.
  const std::int64_t carriedYear = year + floorDiv(monthIndex, 12);
  const auto normalMonth = static_cast<unsigned>(monthIndex - floorDiv(monthIndex, 12) * 12 + 1);
  // Counting from the first of the month lets any day carry over: day 0 is the last day of the
  // month before.
  const std::int64_t days = daysFromCivil(carriedYear, normalMonth, 1) + day - 1;
  const std::int64_t micros = days * kMicrosPerDay +
                              ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * kMicrosPerSecond +
                              microsecond;
  return DateTime(micros, true);
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second, int microsecond) {
  std::unique_ptr<GTimeZone, TimeZoneDeleter> zone(g_time_zone_new_local());
  const auto micros = wallClockMicros(zone.get(), year, month, day, hour, minute, second);
  if (!micros) throw DateFormatError(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
  return DateTime(*micros + microsecond, false);
}

DateTime DateTime::fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc) {
  return DateTime(microseconds, isUtc);
}

std::string DateTime::toIso8601Utc() const {
  // Rounding down keeps inDay within 0 and one day. One microsecond before 1970 is day -1 at
  // 23:59:59.999999.
  const std::int64_t days = floorDiv(microseconds_, kMicrosPerDay);
  const std::int64_t inDay = microseconds_ - days * kMicrosPerDay;
  const Civil date = civilFromDays(days);
  const auto seconds = inDay / kMicrosPerSecond;
  const auto micros = static_cast<int>(inDay % kMicrosPerSecond);

  std::array<char, 64> buffer{};
  int length = 0;
  if (date.year >= 0 && date.year <= 9999) {
    length = std::snprintf(buffer.data(), buffer.size(), "%04d", static_cast<int>(date.year));
  } else {
    // 64 bits of microseconds reach about 292,000 years either way, so six digits hold any year
    // and the buffer is long enough.
    length = std::snprintf(buffer.data(), buffer.size(), "%c%06lld", date.year < 0 ? '-' : '+',
                           static_cast<long long>(date.year < 0 ? -date.year : date.year));
  }
  length += std::snprintf(buffer.data() + length, buffer.size() - length, "-%02u-%02uT%02d:%02d:%02d.%03d", date.month,
                          date.day, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                          static_cast<int>(seconds % 60), micros / 1000);
  // 123456 microseconds are written as ".123" and then "456", while 123000 stop at ".123".
  if (micros % 1000 != 0) {
    length += std::snprintf(buffer.data() + length, buffer.size() - length, "%03d", micros % 1000);
  }
  return std::string(buffer.data(), length) + "Z";
}

}  // namespace tessarel
