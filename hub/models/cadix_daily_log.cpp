/*
 * Reads daily logs from a reply and prepares them for display: sorting, day arithmetic and the
 * texts for progress, files and weather. Reading is lenient, with wrongly typed members falling
 * back to empty, none or 0 and a bad time to the current one. dailyLogsFromReply filters and
 * orders what CadixDailyLog::fromJson builds, and the formatting functions work on single values
 * and keep no state. Days are counted in local time, and the current time comes from the platform
 * clock.
 */
#include "hub/models/cadix_daily_log.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/async/clock.h"
#include "shared/src/utils/civil_date.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::DateTime;
using tessarel::Json;

constexpr std::array<const char*, 7> kWeekdays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr const char* kMissing = "\u2014";
constexpr std::int64_t kMicrosPerMinute = 60'000'000;

std::optional<std::string> stringMember(const Json& object, std::string_view key) {
  const Json* value = tessarel::findValue(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::string textMember(const Json& object, std::string_view key) { return stringMember(object, key).value_or(""); }

// None is kept apart from 0, so a measured 0 mm of rain is not mistaken for a missing reading.
std::optional<double> optionalNumber(const Json& object, std::string_view key) {
  const Json* value = tessarel::findValue(object, key);
  if (!value || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

DateTime clockNow(bool utc) {
  return DateTime::fromMicrosecondsSinceEpoch(tessarel::platform::Clock::current().wallMillis() * 1000, utc);
}

// A log without a readable time gets the moment of reading, which places it among the newest once
// the logs are sorted.
DateTime loggedAtOf(const Json& object) {
  const Json* value = tessarel::findValue(object, "loggedAt");
  if (value && value->is_string()) {
    try {
      return DateTime::parse(value->get<std::string>());
    } catch (const tessarel::DateFormatError&) {
      // Read as now, as a missing value is.
    }
  }
  return clockNow(false);
}

// The object elements of the array under `key`, each read by `read`; anything else gives none.
template <class T, class Read>
std::vector<T> objectsUnder(const Json& object, std::string_view key, Read read) {
  std::vector<T> records;
  const Json* list = tessarel::findValue(object, key);
  if (!list || !list->is_array()) return records;
  for (const Json& element : *list) {
    if (element.is_object()) records.push_back(read(element));
  }
  return records;
}

std::string roundedWhole(double value) { return tessarel::formatFixed(value, 0); }

}  // namespace

// Trims for display only; `name` keeps its blanks. A name of nothing but blanks counts as empty.
std::string DailyLogLineItemRef::label() const {
  const std::string_view shown = tessarel::trimText(name);
  return shown.empty() ? std::string("Untitled task") : std::string(shown);
}

DailyLogLineItemRef DailyLogLineItemRef::fromJson(const Json& object) {
  return DailyLogLineItemRef{.id = textMember(object, "id"), .name = textMember(object, "name")};
}

bool CadixDailyLog::hasWeather() const {
  // The optionals are tested for presence, not value: a temperature of 0 or a rainfall of 0 counts
  // as weather.
  return !weather.empty() || windSpeedKmh || rainfallMm || groundCondition || tempMinC || tempMaxC;
}

std::vector<std::string> CadixDailyLog::lineItemIds() const {
  std::vector<std::string> ids;
  // One id per task in the same order, with "" for a task that came without one; fileIds leaves
  // out files that have none.
  for (const DailyLogLineItemRef& task : lineItems) ids.push_back(task.id);
  return ids;
}

std::vector<std::string> CadixDailyLog::fileIds() const {
  std::vector<std::string> ids;
  for (const tessarel::AssessmentFile& file : files) {
    if (file.id) ids.push_back(*file.id);
  }
  return ids;
}

CadixDailyLog CadixDailyLog::fromJson(const Json& object) {
  // dailyLogsFromReply passes only objects, so this serves direct callers: an empty log, timed
  // now.
  if (!object.is_object()) return CadixDailyLog{.loggedAt = clockNow(false)};
  return CadixDailyLog{
      .id = textMember(object, "id"),
      .loggedAt = loggedAtOf(object),
      .summary = textMember(object, "summary"),
      .weather = textMember(object, "weather"),
      .labourSummary = textMember(object, "labourSummary"),
      .percentComplete = optionalNumber(object, "percentComplete").value_or(0),
      .lineItems = objectsUnder<DailyLogLineItemRef>(object, "lineItems", &DailyLogLineItemRef::fromJson),
      .files = objectsUnder<tessarel::AssessmentFile>(object, "files", &tessarel::AssessmentFile::fromJson),
      .windSpeedKmh = optionalNumber(object, "windSpeedKmh"),
      .rainfallMm = optionalNumber(object, "rainfallMm"),
      .groundCondition = stringMember(object, "groundCondition"),
      .tempMinC = optionalNumber(object, "tempMinC"),
      .tempMaxC = optionalNumber(object, "tempMaxC")};
}

std::vector<CadixDailyLog> dailyLogsFromReply(const Json& reply) {
  std::vector<CadixDailyLog> logs;
  if (!reply.is_array()) return logs;
  for (const Json& element : reply) {
    if (element.is_object()) logs.push_back(CadixDailyLog::fromJson(element));
  }
  // Newest first. The sort is stable, so logs of the same instant keep their reply order.
  std::stable_sort(logs.begin(), logs.end(), [](const CadixDailyLog& a, const CadixDailyLog& b) {
    return a.loggedAt.microsecondsSinceEpoch() > b.loggedAt.microsecondsSinceEpoch();
  });
  return logs;
}

std::string formatDiaryDay(const DateTime& value) {
  const tessarel::CivilDate date = tessarel::localDate(value);
  const int weekday = tessarel::isoWeekday(date);
  // ISO weekdays run from 1 for Monday to 7 for Sunday, hence the minus one: 3 February 2025 is
  // weekday 1, index 0, "Mon".
  return std::string(kWeekdays[static_cast<std::size_t>(weekday - 1)]) + " " +
         std::to_string(static_cast<unsigned>(date.day())) + " " +
         std::string(tessarel::shortMonthName(static_cast<int>(static_cast<unsigned>(date.month())))) + " " +
         std::to_string(static_cast<int>(date.year()));
}

// Moves by calendar days and keeps the local wall time. Adding 24 hours per day would shift the
// hour across a daylight-saving change.
DateTime shiftDiaryDay(const DateTime& value, int days) {
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::localDateTimeFields(value);
  const std::int64_t micros = value.microsecondsSinceEpoch();
  // The remainder of a negative number is negative in C++, so a minute is added and the remainder
  // taken again. For -1, one microsecond before 1970, this gives 59,999,999: second 59 and 999,999
  // microseconds.
  const std::int64_t withinMinute = ((micros % kMicrosPerMinute) + kMicrosPerMinute) % kMicrosPerMinute;
  if (fields) {
    const tessarel::CivilDate date =
        tessarel::addDays(tessarel::civilDate(fields->year, fields->month, fields->day), days);
    try {
      return DateTime::local(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                             static_cast<int>(static_cast<unsigned>(date.day())), fields->hour, fields->minute,
                             static_cast<int>(withinMinute / 1'000'000), static_cast<int>(withinMinute % 1'000'000));
    } catch (const tessarel::DateFormatError&) {
      // The wall time falls in a daylight-saving gap on that day: the day's first time after it.
    }
    // Counts elapsed minutes from local midnight, without the seconds. For 01:30 on a day whose
    // clock jumps from 01:00 to 02:00, 90 minutes after midnight reads 02:30.
    const DateTime midnight = tessarel::localMidnight(date);
    return DateTime::fromMicrosecondsSinceEpoch(
        midnight.microsecondsSinceEpoch() + (fields->hour * 60 + fields->minute) * kMicrosPerMinute, false);
  }
  // Without local fields there is no calendar day to move, so each day counts as 24 hours.
  return DateTime::fromMicrosecondsSinceEpoch(micros + days * 24 * 60 * kMicrosPerMinute, false);
}

// The day is the local one, although the instant is taken as UTC.
DateTime diaryToday() { return tessarel::localMidnight(tessarel::localDate(clockNow(true))); }

std::string diaryPercentLabel(double percent) { return roundedWhole(percent) + "% COMPLETE"; }

// A share from 0 to 1 for drawing: 130 fills 1.0 and -5 fills 0, while diaryPercentLabel still
// writes "130% COMPLETE".
double diaryPercentFill(double percent) { return std::clamp(percent, 0.0, 100.0) / 100.0; }

std::string diaryFileCountLabel(std::size_t count) { return std::to_string(count) + (count == 1 ? " FILE" : " FILES"); }

std::string diaryFileNames(const std::vector<tessarel::AssessmentFile>& files) {
  std::string names;
  for (const tessarel::AssessmentFile& file : files) {
    // Each file adds some text, if only "Unnamed file", so `names` is empty just before the first
    // one.
    if (!names.empty()) names += "\n";
    names += file.name && !file.name->empty() ? *file.name : std::string("Unnamed file");
  }
  return names;
}

std::string diaryWindText(const std::optional<double>& kmh) {
  return kmh ? roundedWhole(*kmh) + " km/h" : std::string(kMissing);
}

std::string diaryRainText(const std::optional<double>& mm) {
  if (!mm) return kMissing;
  // Whole amounts drop the decimal: 2 gives "2 mm" and 2.5 gives "2.5 mm". The test is on the
  // unrounded value, so 2.04 gives "2.0 mm".
  const bool whole = std::floor(*mm) == *mm;
  return tessarel::formatFixed(*mm, whole ? 0 : 1) + " mm";
}

}  // namespace cadix
