/*
 * Compiles the value forms shared by the records' field lists once, and reads dates from the wire.
 * A date's value is found, checked to be text and parsed, and the DateReading decides at each of
 * these steps whether a misfit reads as none or throws.
 */
#include "shared/src/models/record_fields.h"

#include "platform/json/format_error.h"
#include "shared/src/models/skeleton_model.h"

namespace tessarel {

template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readNumberOrDecimalText>>;
template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readNumberOrLooseText>>;
template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readLooseNumber>>;
template struct fields_detail::ValueForms<std::optional<DateTime>, DateRule>;
template struct fields_detail::ValueForms<DateTime, DateRule>;
template struct fields_detail::ValueForms<std::optional<ProcessingStatus>,
                                          std::remove_const_t<decltype(wireValue<ProcessingStatus>)>>;

std::optional<DateTime> readDateField(const Json& object, std::string_view key, DateReading reading) {
  const Json* value = findValue(object, key);
  if (!value || (reading.otherTypesAreNone && !value->is_string())) return std::nullopt;
  const std::string text = *asString(*value, key);
  // With emptyIsNone set, "" skips this branch and goes on to the parser like other text.
  if (text.empty() && !reading.emptyIsNone) {
    if (reading.badTextIsNone) return std::nullopt;
    throw DateFormatError(text, std::string(key));
  }
  try {
    return SkeletonModel::parseDateTime(text);
  } catch (const DateFormatError& error) {
    if (reading.badTextIsNone) return std::nullopt;
    // Thrown anew because the parser is given only the text: here the key is added and the quoted
    // text cut to an excerpt.
    throw DateFormatError(excerptOf(error.text()), std::string(key));
  }
}

}  // namespace tessarel
