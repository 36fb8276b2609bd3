#include "app/services/images/delete_damage_item_state.h"

namespace tessarel {

std::string deleteDamageItemSummary(const DamageTag& tag) {
  return "Type: " + tag.damageType + " \u2022 Severity: " + tag.severity;
}

bool DeleteDamageItemState::confirm() {
  if (deleting_) return false;
  deleting_ = true;
  return true;
}

}  // namespace tessarel
