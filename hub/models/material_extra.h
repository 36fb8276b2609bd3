#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// What the material schedule reads of an issue beyond its `LineItem`: the day it is needed on site and the
// quantity to buy.
struct MaterialExtra {
  std::optional<tessarel::DateTime> requiredBy;
  std::optional<double> purchaseQuantity;

  friend bool operator==(const MaterialExtra&, const MaterialExtra&) = default;
};

// By issue id; only issues with at least one of the two values have an entry.
using MaterialExtras = std::unordered_map<std::string, MaterialExtra>;

// The extras of a raw issue list: "requiredBy" as trimmed ISO-8601 text, "purchaseQuantity" as a number or the
// text of one; an unreadable value is none. Elements that are no object or lack a non-empty text "id" are skipped,
// and a later element replaces an earlier one with its id. A value that is no array gives none. Never throws.
[[nodiscard]] MaterialExtras materialExtrasFromJson(const tessarel::Json& issues);

}  // namespace cadix
