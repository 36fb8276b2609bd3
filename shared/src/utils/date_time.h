#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/format_error.h"

namespace tessarel {

// A text that is no valid ISO-8601 date-time. `field` names the JSON key when a record reader knows it.
class DateFormatError : public FormatError {
 public:
  explicit DateFormatError(std::string text, std::string field = {});

  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] const std::string& field() const { return field_; }

 private:
  std::string text_;
  std::string field_;
};

// An instant with microsecond precision that remembers whether it was given in UTC or in local time.
// The instant alone decides the wire form, which is always UTC.
class DateTime {
 public:
  // ISO-8601: year-month-day ("-" optional), then optionally "T", "t" or a blank and a time of day
  // (hours, then optionally minutes, seconds and a fraction, ":" optional), then optionally "Z" or an
  // offset (+hh, +hhmm, +hh:mm). With a zone the result is UTC; without one it is local time. Fraction
  // digits past the sixth are dropped. Calendar values out of range are errors, never carried over.
  [[nodiscard]] static DateTime parse(std::string_view text);

  // The fields are taken as they come; out-of-range values carry into the next unit.
  [[nodiscard]] static DateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                    int microsecond = 0);
  // In the system's local time zone; throws DateFormatError when the fields name no local time.
  [[nodiscard]] static DateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                      int microsecond = 0);
  [[nodiscard]] static DateTime fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc);

  [[nodiscard]] std::int64_t microsecondsSinceEpoch() const { return microseconds_; }
  [[nodiscard]] bool isUtc() const { return utc_; }
  [[nodiscard]] DateTime toUtc() const { return fromMicrosecondsSinceEpoch(microseconds_, true); }
  [[nodiscard]] bool isAtSameMomentAs(const DateTime& other) const { return microseconds_ == other.microseconds_; }

  // "2024-05-01T10:00:00.000Z": the instant in UTC with milliseconds, three more digits of microseconds
  // only when they are not zero. Years outside 0..9999 are written with a sign and six digits.
  [[nodiscard]] std::string toIso8601Utc() const;

  // Same instant and same UTC flag.
  friend bool operator==(const DateTime&, const DateTime&) = default;

 private:
  DateTime(std::int64_t microseconds, bool isUtc) : microseconds_(microseconds), utc_(isUtc) {}

  std::int64_t microseconds_ = 0;
  bool utc_ = true;
};

}  // namespace tessarel
