/*
 * Converts loosely typed JSON values into texts, numbers, booleans, dates and ids, with a null
 * pointer standing for an absent value. The text and integer readers do their work in the variant
 * that can give none, and the variant with a fallback only wraps it. The functions at the end
 * adapt readers that give a plain default, so that the codec rules can tell a missing value from
 * one that was read.
 */
#include "hub/models/cadix_finance_json.h"

#include <cmath>

#include "hub/models/cadix_finance_fields.h"
#include "shared/src/utils/json_text_form.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::Json;

// 2^63: the first real outside the signed 64-bit range.
constexpr double kInt64Limit = 9223372036854775808.0;

// The range is checked first because casting a real outside it is undefined. The negated form also
// rejects NaN, for which both comparisons are false. The lower limit is itself a valid integer and
// so is included.
std::optional<std::int64_t> realToInt(double value) {
  if (!(value >= -kInt64Limit && value < kInt64Limit)) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

// The value must hold a JSON integer. An unsigned one can exceed the signed range, where a plain
// conversion would turn it negative: 9223372036854775808 gives none.
std::optional<std::int64_t> integerOf(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  return value.get<std::int64_t>();
}

}  // namespace

std::string financeTrimmed(std::string_view text) { return std::string(tessarel::trimText(text)); }

std::string financeText(const Json* value, std::string_view fallback) {
  return financeTextOrNull(value).value_or(std::string(fallback));
}

std::optional<std::string> financeTextOrNull(const Json* value) {
  if (!value || value->is_null()) return std::nullopt;
  // The text form needs a name of its own, since the trimmed view points into it until the result
  // is copied.
  const std::string form = tessarel::jsonTextForm(*value);
  const std::string_view trimmed = tessarel::trimText(form);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::int64_t financeInt(const Json* value, std::int64_t fallback) { return financeIntOrNull(value).value_or(fallback); }

std::optional<std::int64_t> financeIntOrNull(const Json* value) {
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_number_integer()) return integerOf(*value);
  // The number 12.5 gives 13 and -12.5 gives -13, while the text "12.5" takes the path below and
  // gives none, being no whole decimal.
  if (value->is_number_float()) return realToInt(std::round(value->get<double>()));
  return tessarel::parseDecimalInt(tessarel::jsonTextForm(*value));
}

double financeDouble(const Json* value) {
  if (!value || value->is_null()) return 0;
  if (value->is_number()) return value->get<double>();
  return tessarel::parseDecimalDouble(tessarel::jsonTextForm(*value)).value_or(0);
}

bool financeBool(const Json* value) {
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  // The match is exact: "True", " true " and "1" are all false.
  if (value->is_string()) return value->get_ref<const std::string&>() == "true";
  return false;
}

std::optional<tessarel::DateTime> financeDate(const Json* value) {
  const std::optional<std::string> text = financeTextOrNull(value);
  if (!text) return std::nullopt;
  // Only a format error is turned into none; any other exception passes through.
  try {
    return tessarel::DateTime::parse(*text);
  } catch (const tessarel::FormatError&) {
    return std::nullopt;
  }
}

std::optional<std::string> financeNestedField(const Json* value, std::string_view key) {
  if (!value || !value->is_object()) return std::nullopt;
  return financeTextOrNull(tessarel::findValue(*value, key));
}

std::optional<std::string> financeNestedName(const Json* value) {
  if (!value || !value->is_object()) return std::nullopt;
  for (const std::string_view key : {"name", "businessName", "displayName"}) {
    if (std::optional<std::string> name = financeNestedField(value, key)) return name;
  }
  return std::nullopt;
}

std::string financeEdgeId(const Json* value) {
  if (!value) return {};
  if (value->is_object()) return financeText(tessarel::findValue(*value, "id"));
  // Elements without a usable id are passed over: [5, {"id": " "}, {"id": 7}] gives "7".
  if (value->is_array()) {
    for (const Json& element : *value) {
      if (!element.is_object()) continue;
      std::string id = financeText(tessarel::findValue(element, "id"));
      if (!id.empty()) return id;
    }
  }
  return {};
}

const Json* financeObjectOrNull(const Json* value) { return value && value->is_object() ? value : nullptr; }

std::string financeStrictText(const Json* value, std::string_view fallback) {
  if (value && value->is_string()) return value->get<std::string>();
  return std::string(fallback);
}

std::int64_t financeWholeNumber(const Json* value) {
  if (!value || !value->is_number()) return 0;
  if (value->is_number_integer()) return integerOf(*value).value_or(0);
  // Cuts where financeIntOrNull rounds: 12.9 gives 12 here and 13 there.
  return realToInt(std::trunc(value->get<double>())).value_or(0);
}

double financeRealNumber(const Json* value) { return value && value->is_number() ? value->get<double>() : 0; }

namespace finance_fields_detail {

// None only for a missing value: one that is present but does not parse still gives 0.
std::optional<double> doubleOf(const Json* value) {
  return value ? std::optional<double>(financeDouble(value)) : std::nullopt;
}

std::optional<bool> boolOf(const Json* value) { return value ? std::optional<bool>(financeBool(value)) : std::nullopt; }

// The empty id becomes none, so the field takes its default.
std::optional<std::string> edgeIdOf(const Json* value) {
  std::string id = financeEdgeId(value);
  return id.empty() ? std::nullopt : std::optional<std::string>(std::move(id));
}

// Tests the kind itself, since a 0 from financeWholeNumber could also be a real zero. A number
// outside 64 bits still gives 0, not none.
std::optional<std::int64_t> wholeNumberOf(const Json* value) {
  return value && value->is_number() ? std::optional<std::int64_t>(financeWholeNumber(value)) : std::nullopt;
}

std::optional<double> realNumberOf(const Json* value) {
  return value && value->is_number() ? std::optional<double>(financeRealNumber(value)) : std::nullopt;
}

}  // namespace finance_fields_detail

}  // namespace cadix
