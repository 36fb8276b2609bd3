#include "shared/src/models/record_wire.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

#include "platform/json/format_error.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// How deeply records nest on this thread now, reading or writing.
thread_local std::size_t nestingDepth = 0;

// The records being encoded on this thread, outermost first. Encoding nests no deeper than the data, so a
// linear search is cheaper than a set.
thread_local std::vector<const void*> encodingPath;

std::string quoted(std::string_view key) { return "JSON field \"" + std::string(key) + "\": "; }

// The JSON text of `value`, appended to `out` until it holds more than `limit` bytes. Each level writes a bracket
// before it descends, so the recursion is no deeper than the limit.
void appendBounded(const Json& value, std::string& out, std::size_t limit) {
  if (out.size() > limit) return;
  const auto text = [](std::string_view raw, std::size_t length) {
    return Json(std::string(raw.substr(0, length))).dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  if (value.is_object() || value.is_array()) {
    const bool isObject = value.is_object();
    out += isObject ? '{' : '[';
    bool first = true;
    for (auto entry = value.begin(); entry != value.end() && out.size() <= limit; ++entry) {
      if (!first) out += ',';
      first = false;
      if (isObject) out += text(entry.key(), limit) + ":";
      appendBounded(*entry, out, limit);
    }
    out += isObject ? '}' : ']';
  } else if (value.is_string()) {
    out += text(value.get_ref<const std::string&>(), limit + 1);
  } else {
    out += value.dump();
  }
}

std::optional<double> numberOrText(const Json& value, std::string_view what, bool strict) {
  std::optional<double> number;
  if (value.is_string()) {
    number = parseDecimalDouble(value.get_ref<const std::string&>());
    if (!number && strict) {
      throw FormatError(quoted(what) + "\"" + excerptOf(value.get_ref<const std::string&>()) +
                        "\" is not a decimal number");
    }
    return number;
  }
  number = asDouble(value, what);
  if (number && !std::isfinite(*number)) {
    if (strict) fields_detail::refuseNonFinite(what, *number);
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::string excerptOf(std::string_view text) {
  if (text.size() <= kMaxExcerptLength) return std::string(text);
  std::size_t end = kMaxExcerptLength;
  // Back to the first byte of the character the cut falls in.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "...";
}

std::string excerptOfValue(const Json& value) {
  if (value.is_string()) return excerptOf(value.get_ref<const std::string&>());
  std::string text;
  appendBounded(value, text, kMaxExcerptLength);
  return excerptOf(text);
}

NestingGuard::NestingGuard(std::string_view key) {
  if (nestingDepth >= kMaxNestingDepth) {
    throw FormatError(quoted(key) + "records nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
  }
  ++nestingDepth;
}

NestingGuard::~NestingGuard() { --nestingDepth; }

bool isShallow(const Json& value) {
  std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 1}};
  while (!pending.empty()) {
    const auto [current, depth] = pending.back();
    pending.pop_back();
    if (!current->is_structured()) continue;
    if (depth > kMaxNestingDepth) return false;
    for (const Json& element : *current) pending.emplace_back(&element, depth + 1);
  }
  return true;
}

const Json& shallowValue(const Json& value, std::string_view key) {
  if (!isShallow(value)) {
    throw FormatError(quoted(key) + "nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
  }
  return value;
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
  std::optional<double> number;
  if (value.is_string()) {
    number = parseDecimalDouble(value.get_ref<const std::string&>());
  } else if (value.is_number() && !value.is_boolean()) {
    number = asDouble(value, "number");
  }
  return number && std::isfinite(*number) ? number : std::nullopt;
}

std::optional<double> readFiniteDouble(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  return value ? asFiniteDouble(*value, key) : std::nullopt;
}

std::optional<double> asFiniteDouble(const Json& value, std::string_view what) {
  const auto number = asDouble(value, what);
  if (number && !std::isfinite(*number)) fields_detail::refuseNonFinite(what, *number);
  return number;
}

Json readObjectOrObjectText(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (value && value->is_object()) return isShallow(*value) ? *value : Json::object();
  if (value && value->is_string()) {
    std::optional<Json> parsed = parseJsonOrNone(value->get_ref<const std::string&>());
    if (parsed && parsed->is_object()) return std::move(*parsed);
  }
  return Json::object();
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

EncodingGuard::EncodingGuard(const void* record)
    : cycle_(std::find(encodingPath.begin(), encodingPath.end(), record) != encodingPath.end()) {
  if (!cycle_) encodingPath.push_back(record);
}

EncodingGuard::~EncodingGuard() {
  if (!cycle_) encodingPath.pop_back();
}

}  // namespace tessarel
