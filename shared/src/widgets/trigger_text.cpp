/*
 * Builds the short texts of trigger rows: an English ordinal by arithmetic, and dates and times
 * through ICU. The date-and-time text is a short date from its own formatter joined to the result
 * of the time-of-day function, and both share one helper that sets the zone and converts to UTF-8.
 */
#include "shared/src/widgets/trigger_text.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace tessarel {
namespace {

std::string formatWith(icu::DateFormat* format, const std::string& zone, UDate instant) {
  // ICU hands back null when it cannot make a formatter, and the text is then empty.
  if (!format) return {};
  // The formatter takes ownership of the new zone; without a zone name it keeps ICU's default.
  if (!zone.empty()) format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
  icu::UnicodeString text;
  format->format(instant, text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::string triggerOrdinal(std::int64_t number) {
  // 11 to 13 keep "th" whatever their last digit: 113 leaves 13, while 21 goes on to its last
  // digit, 1, and gets "st".
  const std::int64_t lastTwo = number % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    switch (number % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(number) + suffix;
}

std::string formatTriggerDateTime(const DateTime& when, const std::string& locale, const std::string& zone) {
  const icu::Locale place = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
  // UDate counts milliseconds, hence the division.
  const auto instant = static_cast<UDate>(when.microsecondsSinceEpoch() / 1000);
  const std::unique_ptr<icu::DateFormat> date(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, place));
  return formatWith(date.get(), zone, instant) + " " + formatShortTimeOfDay(when, locale, zone);
}

std::string formatShortTimeOfDay(const DateTime& when, const std::string& locale, const std::string& zone) {
  const icu::Locale place = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
  const auto instant = static_cast<UDate>(when.microsecondsSinceEpoch() / 1000);
  const std::unique_ptr<icu::DateFormat> time(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, place));
  return formatWith(time.get(), zone, instant);
}

}  // namespace tessarel
