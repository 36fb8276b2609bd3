/*
 * Turns order pool records into the strings that the card shows, each worked out from its
 * arguments alone. An empty name falls back to other text, and an empty unit is left out.
 */
#include "hub/features/project_hub/materials/order_pool_texts.h"

#include "hub/utils/quantity_text.h"
#include "shared/src/models/money.h"

namespace cadix {

std::string poolGroupTitle(const CadixOrderPoolGroup& group) {
  return group.materialName.empty() ? "Consolidated order" : group.materialName;
}

std::string poolGroupMeta(const CadixOrderPoolGroup& group) {
  std::string meta = std::to_string(group.lines.size()) + " LINES";
  // A group with 3 project ids adds " · 3 PROJECTS"; with one or none, the line count stands
  // alone.
  if (group.projectIds.size() >= 2) meta += " \u00b7 " + std::to_string(group.projectIds.size()) + " PROJECTS";
  return meta;
}

std::string poolCardLineName(const CadixOrderPoolLine& line) { return line.name.empty() ? line.lineItemId : line.name; }

std::string poolLineAmount(const CadixOrderPoolLine& line, const std::optional<std::string>& currency) {
  // The unit brings its own leading blank, so a line without one does not get two blanks before
  // the "@". The price shown is per unit and is not multiplied by the quantity.
  return formatQuantity(line.quantity) + (line.unit.empty() ? "" : " " + line.unit) + " @ " +
         tessarel::Money::format(line.unitPriceCents, currency);
}

std::string poolSupplierTotal(const std::string& supplier, std::int64_t cents,
                              const std::optional<std::string>& currency) {
  return supplier + " \u00b7 " + tessarel::Money::format(cents, currency);
}

}  // namespace cadix
