#include "shared/src/crm/contact_field_rules.h"

#include "shared/src/models/skeleton_model.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::optional<TextFormListRule::Type> TextFormListRule::get(const Json& object, std::string_view key) const {
  const Json* array = readArray(object, key);
  if (!array) return std::nullopt;
  Type list;
  list.reserve(array->size());
  for (const Json& element : *array) {
    std::string text = jsonTextForm(element);
    if (dropBlank && trimText(text).empty()) continue;
    list.push_back(std::move(text));
  }
  return list;
}

std::optional<DateTime> DateOfTextFormRule::get(const Json& object, std::string_view key) const {
  const Json* value = findValue(object, key);
  if (!value) return std::nullopt;
  try {
    return SkeletonModel::parseDateTime(jsonTextForm(*value));
  } catch (const DateFormatError&) {
    return std::nullopt;
  }
}

}  // namespace tessarel
