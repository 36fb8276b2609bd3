/*
 * Collects two extra values per issue from a raw list, reading each on its own so that one
 * unreadable value does not cost the other.
 */
#include "hub/models/material_extra.h"

#include <string_view>

#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::Json;

std::optional<tessarel::DateTime> requiredByOf(const Json& issue) {
  const Json* value = tessarel::findValue(issue, "requiredBy");
  if (!value || !value->is_string()) return std::nullopt;
  const std::string_view text = tessarel::trimUnicodeSpace(value->get_ref<const std::string&>());
  // The parser reports bad text by throwing; catching it here turns one bad date into none and
  // lets the rest of the list be read.
  try {
    return tessarel::DateTime::parse(text);
  } catch (const tessarel::DateFormatError&) {
    return std::nullopt;
  }
}

std::optional<double> purchaseQuantityOf(const Json& issue) {
  const Json* value = tessarel::findValue(issue, "purchaseQuantity");
  if (!value) return std::nullopt;
  if (value->is_number()) return tessarel::asDouble(*value, "purchaseQuantity");
  if (value->is_string()) return tessarel::parseDecimalDouble(value->get_ref<const std::string&>());
  return std::nullopt;
}

}  // namespace

MaterialExtras materialExtrasFromJson(const Json& issues) {
  MaterialExtras extras;
  if (!issues.is_array()) return extras;
  for (const Json& issue : issues) {
    const Json* id = tessarel::findValue(issue, "id");
    if (!id || !id->is_string() || id->get_ref<const std::string&>().empty()) continue;
    MaterialExtra extra{.requiredBy = requiredByOf(issue), .purchaseQuantity = purchaseQuantityOf(issue)};
    // Skipped before the insert, so a later element with neither value leaves an earlier entry
    // with its id in place. When it has one of them, it replaces the whole entry and the two are
    // not merged.
    if (!extra.requiredBy && !extra.purchaseQuantity) continue;
    extras.insert_or_assign(id->get<std::string>(), extra);
  }
  return extras;
}

}  // namespace cadix
