/*
 * Reads numbers that may arrive as JSON numbers or as text, and produces and formats local dates.
 * The strict and the loose reader with a type check share one helper, while the reader that never
 * throws has its own path.
 */
#include "shared/src/models/record_wire.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/json/format_error.h"
#include "platform/json/json_bounds.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// With `strict`, unreadable text and a non-finite number throw; without it both give none. A value
// that is neither text nor number is left to asDouble in both modes, so being loose does not
// excuse a wrong JSON type.
std::optional<double> numberOrText(const Json& value, std::string_view what, bool strict) {
  std::optional<double> number;
  if (value.is_string()) {
    number = parseDecimalDouble(value.get_ref<const std::string&>());
    if (!number && strict) {
      throw FormatError(fieldPrefix(what) + "\"" + excerptOf(value.get_ref<const std::string&>()) +
                        "\" is not a decimal number");
    }
    return number;
  }
  number = asDouble(value, what);
  if (number && !std::isfinite(*number)) {
    if (strict) refuseNonFinite(what, *number);
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::optional<double> readNumberOrDecimalText(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  return value ? numberOrText(*value, key, true) : std::nullopt;
}

std::optional<double> readNumberOrLooseText(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  return value ? numberOrText(*value, key, false) : std::nullopt;
}

std::optional<double> readLooseNumber(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  return value ? asLooseNumber(*value) : std::nullopt;
}

std::optional<double> asNumberOrDecimalText(const Json& value, std::string_view what) {
  return numberOrText(value, what, true);
}

std::optional<double> asLooseNumber(const Json& value) {
  std::optional<double> number;
  if (value.is_string()) {
    number = parseDecimalDouble(value.get_ref<const std::string&>());
  } else if (value.is_number() && !value.is_boolean()) {
    // Reached only for a number, so asDouble meets no wrong type here and the reader keeps its
    // promise not to throw.
    number = asDouble(value, "number");
  }
  return number && std::isfinite(*number) ? number : std::nullopt;
}

DateTime localNow() {
  const auto now =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
  // The false marks the value as not UTC, so formatDateTimeAsHeld later writes it without a "Z".
  return DateTime::fromMicrosecondsSinceEpoch(now.count(), false);
}

std::string formatDateTimeAsHeld(const DateTime& value) {
  if (value.isUtc()) return value.toIso8601Utc();
  const std::int64_t micros = value.microsecondsSinceEpoch();
  std::int64_t seconds = micros / 1000000;
  std::int64_t fraction = micros % 1000000;
  // Division truncates toward zero, so a time before 1970 leaves a negative remainder. For -1
  // microsecond, seconds 0 and fraction -1 become -1 and 999999, which is the same instant with a
  // fraction that can be printed.
  if (fraction < 0) {
    fraction += 1000000;
    seconds -= 1;
  }
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  // Uses the zone offset in force at that instant, not today's, so summer and winter dates each
  // get their own.
  localtime_r(&time, &local);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(fraction / 1000));
  std::string result(text);
  // The last three digits are padded to keep their place: fraction 250004 prints ".250" and then
  // "004", while 250000 stops at ".250".
  if (fraction % 1000 != 0) {
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(fraction % 1000));
    result += text;
  }
  return result;
}

}  // namespace tessarel
