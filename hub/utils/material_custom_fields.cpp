/*
 * Reads the supplier and pack size from a material's custom-field JSON, with the item's brand as
 * the fallback for the supplier. Absent, blank or unparsable input ends as empty texts, so callers
 * test for empty rather than handle errors.
 */
#include "hub/utils/material_custom_fields.h"

#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::Json;

// The trimmed text under `key` of `object` when it is a text that is not blank.
std::optional<std::string> nonBlankText(const Json& object, std::string_view key) {
  const Json* value = tessarel::findValue(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  const std::string_view text = tessarel::trimUnicodeSpace(value->get_ref<const std::string&>());
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

// The top level wins over the nested "fields" object, but only with a usable text: a blank or
// numeric "supplier" at the top still lets the one under "fields" through.
std::string scan(const Json& values, std::string_view key) {
  if (std::optional<std::string> top = nonBlankText(values, key)) return *top;
  const Json* fields = tessarel::findValue(values, "fields");
  if (fields && fields->is_object()) {
    if (std::optional<std::string> nested = nonBlankText(*fields, key)) return *nested;
  }
  return {};
}

}  // namespace

MaterialCustomFields MaterialCustomFields::parse(const std::optional<std::string>& customFieldValues) {
  const std::string_view text = customFieldValues ? tessarel::trimUnicodeSpace(*customFieldValues) : "";
  if (text.empty()) return {};
  const std::optional<Json> values = tessarel::parseJsonOrNone(text);
  if (!values || !values->is_object()) return {};
  return {.supplier = scan(*values, "supplier"), .packSize = scan(*values, "pack_size")};
}

std::string materialSupplierFor(const tessarel::LineItem& item) {
  std::string supplier = MaterialCustomFields::parse(item.customFieldValues).supplier;
  // The brand is used only when the custom fields give no supplier; a blank brand is trimmed to an
  // empty result.
  if (!supplier.empty() || !item.brand) return supplier;
  return std::string(tessarel::trimUnicodeSpace(*item.brand));
}

}  // namespace cadix
