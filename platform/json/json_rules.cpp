/*
 * Compiles the commonest field forms once, and defines how text and number arrays check each
 * element and how a kept object is read.
 */
#include "platform/json/json_rules.h"

#include <cmath>

namespace tessarel {

// Each line pairs with an extern template declaration in the header and must stay in step with it.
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

template <>
std::string ArrayRule<std::string>::elementOf(const Json& element, std::string_view key) {
  if (!element.is_string()) throw JsonTypeError(std::string(key), "text", jsonTypeName(element));
  return element.get_ref<const std::string&>();
}

template <>
double ArrayRule<double>::elementOf(const Json& element, std::string_view key) {
  if (!element.is_number()) throw JsonTypeError(std::string(key), "number", jsonTypeName(element));
  // The is_number() test has already excluded null, the one value for which asDouble gives none,
  // so the dereference is valid.
  const double value = *asDouble(element, key);
  if (!std::isfinite(value)) refuseNonFinite(key, value);
  return value;
}

std::optional<Json> ObjectRule::get(const Json& object, std::string_view key) const {
  const Json* value = readObject(object, key);
  // Absent and null give none here; absent() is what supplies the empty object. Any other
  // non-object has already thrown in readObject.
  if (!value) return std::nullopt;
  return shallowValue(*value, key);
}

}  // namespace tessarel
