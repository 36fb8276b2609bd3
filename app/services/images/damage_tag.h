#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/damage_item.h"

namespace tessarel {

// The display record of one damage item of the selected image: what its chip, the delete dialog and the details
// dialog show. Two tags are equal when their indexes are.
struct DamageTag {
  std::size_t index = 0;
  std::string id;
  std::string name;        // "Damage " and index + 1 when the item has none
  std::string damageType;  // the member name, "moistureWater", or "Unknown"
  std::string severity;    // or "Unknown"
  std::string description;
  double confidence = 0.85;
  std::uint32_t color = 0;  // ARGB
  std::optional<PolicyPayoutType> policyPayoutType;

  bool operator==(const DamageTag& other) const { return index == other.index; }
};

// The tag of `item` at `index` of the tag list.
[[nodiscard]] DamageTag damageTagOf(const DamageItem& item, std::size_t index);

// `items` in the order of their tags, without the absent ones: the item of a tag is at the tag's index.
[[nodiscard]] std::vector<std::shared_ptr<DamageItem>> damageItemsInTagOrder(
    const std::vector<std::shared_ptr<DamageItem>>& items);

// The tags of `items`: sudden payouts first (a missing payout counts as gradual), the order kept otherwise, numbered
// from 0 in that order.
[[nodiscard]] std::vector<DamageTag> damageTagsOf(const std::vector<std::shared_ptr<DamageItem>>& items);

// The member name of a damage type, "expansionContraction".
[[nodiscard]] std::string_view damageTypeMemberName(DamageType type);

// The payout pill of a chip: its text and the colour it is drawn on.
enum class PayoutPillTone { error, amber, muted };
struct PayoutPill {
  std::string_view text;  // "SUDDEN", "GRADUAL" or "UNKNOWN"
  PayoutPillTone tone;
};
[[nodiscard]] PayoutPill payoutPillOf(const std::optional<PolicyPayoutType>& payout);

// The chip's third line: "Type: " and the type name, "Severity: " and the severity.
[[nodiscard]] std::string damageTagTypeText(const DamageTag& tag);
[[nodiscard]] std::string damageTagSeverityText(const DamageTag& tag);

}  // namespace tessarel
