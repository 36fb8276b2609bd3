#include "shared/src/models/record_fields.h"

#include <algorithm>

#include "platform/json/format_error.h"
#include "shared/src/models/skeleton_model.h"

namespace tessarel {

template struct fields_detail::ValueForms<std::optional<std::string>, TextRule>;
template struct fields_detail::ValueForms<std::string, TextRule>;
template struct fields_detail::ValueForms<std::optional<std::int64_t>, ScalarRule<std::int64_t, readInt>>;
template struct fields_detail::ValueForms<std::int64_t, ScalarRule<std::int64_t, readInt>>;
template struct fields_detail::ValueForms<std::optional<std::int64_t>, TruncatedIntegerRule>;
template struct fields_detail::ValueForms<std::int64_t, TruncatedIntegerRule>;
template struct fields_detail::ValueForms<std::optional<bool>, ScalarRule<bool, readBool>>;
template struct fields_detail::ValueForms<bool, ScalarRule<bool, readBool>>;
template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readFiniteDouble>>;
template struct fields_detail::ValueForms<double, ScalarRule<double, readFiniteDouble>>;
template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readNumberOrDecimalText>>;
template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readNumberOrLooseText>>;
template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readLooseNumber>>;
template struct fields_detail::ValueForms<std::optional<DateTime>, DateRule>;
template struct fields_detail::ValueForms<DateTime, DateRule>;
template struct fields_detail::ValueForms<std::optional<ProcessingStatus>,
                                          std::remove_const_t<decltype(wireValue<ProcessingStatus>)>>;

std::optional<DateTime> readDateField(const Json& object, std::string_view key) {
  const auto text = readString(object, key);
  try {
    return SkeletonModel::parseDateTime(text);
  } catch (const DateFormatError& error) {
    throw DateFormatError(excerptOf(error.text()), std::string(key));
  }
}

namespace fields_detail {

void missing(std::string_view key, std::string_view expected) {
  throw JsonTypeError(std::string(key), std::string(expected), "null");
}

void markPresentKeys(std::span<const KeyEntry> index, const Json& object, std::span<bool> present) {
  const auto* members = object.get_ptr<const Json::object_t*>();
  if (!members) return;
  for (const auto& member : *members) {
    const std::string_view key = member.first;
    const std::uint64_t hash = keyHash(key);
    auto entry = std::lower_bound(index.begin(), index.end(), hash,
                                  [](const KeyEntry& each, std::uint64_t wanted) { return each.hash < wanted; });
    for (; entry != index.end() && entry->hash == hash; ++entry) {
      if (entry->key == key) present[entry->field] = true;
    }
  }
}

void refuseNonFinite(std::string_view key, double value) {
  const char* text = std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
  throw FormatError("JSON field \"" + std::string(key) + "\": " + text + " is not a finite number");
}

}  // namespace fields_detail

template <>
std::string ArrayRule<std::string>::elementOf(const Json& element, std::string_view key) {
  if (!element.is_string()) throw JsonTypeError(std::string(key), "text", jsonTypeName(element));
  return element.get_ref<const std::string&>();
}

template <>
double ArrayRule<double>::elementOf(const Json& element, std::string_view key) {
  if (!element.is_number()) throw JsonTypeError(std::string(key), "number", jsonTypeName(element));
  const double value = *asDouble(element, key);
  if (!std::isfinite(value)) fields_detail::refuseNonFinite(key, value);
  return value;
}

std::optional<Json> ObjectRule::get(const Json& object, std::string_view key) const {
  const Json* value = readObject(object, key);
  if (!value) return std::nullopt;
  return shallowValue(*value, key);
}

}  // namespace tessarel
