/*
 * Pairs a selection's type with its record: the factories set both together, while the getters
 * look only at which alternative the variant holds.
 */
#include "app/screens/assessments/selection_state.h"

#include <utility>

namespace tessarel {

std::string toString(SelectionType type) {
  switch (type) {
    case SelectionType::damageItem:
      return "SelectionType.damageItem";
    case SelectionType::lineItem:
      return "SelectionType.lineItem";
    case SelectionType::none:
      // Shares the return below the switch, which also answers a value outside the enumerators.
      break;
  }
  return "SelectionType.none";
}

SelectionState SelectionState::ofDamageItem(std::shared_ptr<DamageItem> item) {
  return {.type = SelectionType::damageItem, .item = std::move(item)};
}

SelectionState SelectionState::ofLineItem(std::shared_ptr<LineItem> item) {
  return {.type = SelectionType::lineItem, .item = std::move(item)};
}

std::shared_ptr<DamageItem> SelectionState::damageItem() const {
  const auto* held = std::get_if<std::shared_ptr<DamageItem>>(&item);
  // The copy shares ownership, so the record outlives a replaced selection.
  return held ? *held : nullptr;
}

std::shared_ptr<LineItem> SelectionState::lineItem() const {
  const auto* held = std::get_if<std::shared_ptr<LineItem>>(&item);
  return held ? *held : nullptr;
}

}  // namespace tessarel
