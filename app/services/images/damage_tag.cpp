#include "app/services/images/damage_tag.h"

#include <algorithm>

namespace tessarel {

std::string_view damageTypeMemberName(DamageType type) {
  switch (type) {
    case DamageType::abrasion:
      return "abrasion";
    case DamageType::impact:
      return "impact";
    case DamageType::expansionContraction:
      return "expansionContraction";
    case DamageType::moistureWater:
      return "moistureWater";
    case DamageType::temperature:
      return "temperature";
    case DamageType::chemical:
      return "chemical";
    case DamageType::fire:
      return "fire";
  }
  return "Unknown";
}

DamageTag damageTagOf(const DamageItem& item, std::size_t index) {
  DamageTag tag;
  tag.index = index;
  tag.id = item.id.value_or("");
  tag.name = item.name.value_or("Damage " + std::to_string(index + 1));
  tag.damageType = item.damageType ? std::string(damageTypeMemberName(*item.damageType)) : "Unknown";
  tag.severity = item.severity.value_or("Unknown");
  tag.description = item.description.value_or("");
  tag.color = item.color();
  tag.policyPayoutType = item.policyPayoutType;
  return tag;
}

std::vector<std::shared_ptr<DamageItem>> damageItemsInTagOrder(const std::vector<std::shared_ptr<DamageItem>>& items) {
  std::vector<std::shared_ptr<DamageItem>> ordered;
  for (const auto& item : items) {
    if (item) ordered.push_back(item);
  }
  std::stable_partition(ordered.begin(), ordered.end(),
                        [](const auto& item) { return item->policyPayoutType == PolicyPayoutType::sudden; });
  return ordered;
}

std::vector<DamageTag> damageTagsOf(const std::vector<std::shared_ptr<DamageItem>>& items) {
  std::vector<DamageTag> tags;
  for (const auto& item : damageItemsInTagOrder(items)) tags.push_back(damageTagOf(*item, tags.size()));
  return tags;
}

PayoutPill payoutPillOf(const std::optional<PolicyPayoutType>& payout) {
  if (!payout) return {"UNKNOWN", PayoutPillTone::muted};
  if (*payout == PolicyPayoutType::sudden) return {"SUDDEN", PayoutPillTone::error};
  return {"GRADUAL", PayoutPillTone::amber};
}

std::string damageTagTypeText(const DamageTag& tag) { return "Type: " + tag.damageType; }

std::string damageTagSeverityText(const DamageTag& tag) { return "Severity: " + tag.severity; }

}  // namespace tessarel
