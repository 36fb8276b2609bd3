#include "shared/src/models/record_wire.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/json/format_error.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/utils/json_writer.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// The records being encoded on this thread, outermost first. Encoding nests no deeper than the data, so a
// linear search is cheaper than a set.
thread_local std::vector<const SkeletonModel*> encodingPath;

std::optional<double> numberOrText(const Json& value, std::string_view what, bool strictText) {
  if (!value.is_string()) return asDouble(value, what);
  const auto& text = value.get_ref<const std::string&>();
  auto number = parseDecimalDouble(text);
  if (!number && strictText) {
    throw FormatError("JSON field \"" + std::string(what) + "\": \"" + text + "\" is not a decimal number");
  }
  return number;
}

}  // namespace

void readStatusFields(BaseModelWithStatus& record, const Json& object) {
  if (const auto text = readString(object, "status")) record.status = ProcessingStatus::fromString(*text);
  record.errorMessage = readString(object, "errorMessage");
  record.createdAt = readDateField(object, "createdAt");
  record.updatedAt = readDateField(object, "updatedAt");
  record.deletedAt = readDateField(object, "deletedAt");
}

FieldMap baseFieldMap(const BaseModelWithStatus& record) {
  FieldMap map{{"id", fieldValue(record.id)}};
  if (record.status) map.emplace_back("status", *record.status);
  if (record.errorMessage) map.emplace_back("errorMessage", *record.errorMessage);
  if (record.createdAt) map.emplace_back("createdAt", *record.createdAt);
  if (record.updatedAt) map.emplace_back("updatedAt", *record.updatedAt);
  if (record.deletedAt) map.emplace_back("deletedAt", *record.deletedAt);
  return map;
}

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
  if (value.is_string()) return parseDecimalDouble(value.get_ref<const std::string&>());
  if (value.is_number() && !value.is_boolean()) return asDouble(value, "number");
  return std::nullopt;
}

std::optional<std::string> readEitherString(const Json& object, std::string_view first, std::string_view second) {
  auto text = readString(object, first);
  return text ? text : readString(object, second);
}

Json readObjectOrObjectText(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (value && value->is_object()) return *value;
  if (value && value->is_string()) {
    Json parsed = Json::parse(value->get_ref<const std::string&>(), nullptr, false);
    if (parsed.is_object()) return parsed;
  }
  return Json::object();
}

std::size_t upperCasedWireIndex(std::optional<std::string_view> text, std::span<const std::string_view> wire,
                                std::size_t fallback) {
  if (!text) return fallback;
  std::string upper(*text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const auto found = std::find(wire.begin(), wire.end(), upper);
  return found == wire.end() ? fallback : static_cast<std::size_t>(found - wire.begin());
}

DateTime localNow() {
  const auto now =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime::fromMicrosecondsSinceEpoch(now.count(), false);
}

std::string formatDateTimeAsHeld(const DateTime& value) {
  if (value.isUtc()) return value.toIso8601Utc();
  const std::int64_t micros = value.microsecondsSinceEpoch();
  std::int64_t seconds = micros / 1000000;
  std::int64_t fraction = micros % 1000000;
  if (fraction < 0) {
    fraction += 1000000;
    seconds -= 1;
  }
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(fraction / 1000));
  std::string result(text);
  if (fraction % 1000 != 0) {
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(fraction % 1000));
    result += text;
  }
  return result;
}

void writeDateAsHeld(Json& object, std::string_view key, const std::optional<DateTime>& value) {
  if (value) object[std::string(key)] = formatDateTimeAsHeld(*value);
}

EncodingGuard::EncodingGuard(const SkeletonModel& record)
    : record_(&record), cycle_(std::find(encodingPath.begin(), encodingPath.end(), &record) != encodingPath.end()) {
  if (!cycle_) encodingPath.push_back(record_);
}

EncodingGuard::~EncodingGuard() {
  if (!cycle_) encodingPath.pop_back();
}

Json EncodingGuard::idOnly(const SkeletonModel& record) { return Json{{"id", jsonOrNull(record.id)}}; }

}  // namespace tessarel
