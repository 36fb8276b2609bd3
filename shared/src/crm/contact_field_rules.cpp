/*
 * Reads JSON values leniently as text, lists of text or dates, going through their text form;
 * boundedTextForm checks the nesting before a list or an object is written out.
 */
#include "shared/src/crm/contact_field_rules.h"

#include "shared/src/models/skeleton_model.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::string boundedTextForm(const Json& value, std::string_view key) {
  // Called only for its exception on too deep nesting; a scalar cannot nest and skips it.
  if (value.is_structured()) (void)shallowValue(value, key);
  return jsonTextForm(value);
}

std::optional<TextFormListRule::Type> TextFormListRule::get(const Json& object, std::string_view key) const {
  const Json* array = readArray(object, key);
  if (!array) return std::nullopt;
  Type list;
  list.reserve(array->size());
  for (const Json& element : *array) {
    std::string text = boundedTextForm(element, key);
    // Only the test trims: " a " is kept with its spaces.
    if (dropBlank && trimText(text).empty()) continue;
    list.push_back(std::move(text));
  }
  return list;
}

std::optional<DateTime> DateOfTextFormRule::get(const Json& object, std::string_view key) const {
  const Json* value = findValue(object, key);
  // The text form of a list or an object is never a date.
  if (!value || value->is_structured()) return std::nullopt;
  try {
    return SkeletonModel::parseDateTime(jsonTextForm(*value));
  } catch (const DateFormatError&) {
    return std::nullopt;
  }
}

}  // namespace tessarel
