#pragma once

#include <optional>
#include <string>

namespace tessarel {
class LineItem;
}

namespace cadix {

// The supplier and pack size an item's custom-field values name, each empty when absent.
struct MaterialCustomFields {
  std::string supplier;
  std::string packSize;

  // From the JSON text of the values: a non-blank text at the top level wins over the same key in its "fields"
  // object; both trimmed. Blank, malformed or non-object text gives both empty. Never throws.
  [[nodiscard]] static MaterialCustomFields parse(const std::optional<std::string>& customFieldValues);

  friend bool operator==(const MaterialCustomFields&, const MaterialCustomFields&) = default;
};

// The custom-field supplier, else the item's brand trimmed; empty when neither is there.
[[nodiscard]] std::string materialSupplierFor(const tessarel::LineItem& item);

}  // namespace cadix
