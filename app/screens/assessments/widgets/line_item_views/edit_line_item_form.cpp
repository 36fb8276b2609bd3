#include "app/screens/assessments/widgets/line_item_views/edit_line_item_form.h"

#include "app/screens/assessments/widgets/line_items/line_item_edit_defaults.h"
#include "app/screens/assessments/widgets/line_items/margin_markup_sync.h"
#include "shared/src/models/line_item_pricing.h"
#include "shared/src/models/units.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

std::string numberText(std::optional<double> value) { return value ? formatDouble(*value) : std::string(); }

}  // namespace

EditLineItemForm::EditLineItemForm(const LineItem& item)
    : name(resolveDisplayName(item)),
      description(resolveDescription(item)),
      quantity(numberText(item.quantity)),
      unit(item.unit ? *item.unit : defaultLineItemUnitForType(item.lineItemType)),
      unitPrice(numberText(item.unitPrice)),
      totalCost(formatDouble(item.cost().value_or(0))),
      margin(formatDouble(item.margin.value_or(0) * 100)),
      markup(markupTextForMargin(item.margin)),
      discount(formatDouble(item.discount.value_or(0) * 100)),
      selectedType(LineItemType::fromString(item.lineItemType)),
      item_(&item),
      group_(isGroup(item)),
      openQuantity_(quantity),
      openUnitPrice_(unitPrice),
      openTotalCost_(totalCost),
      openMargin_(margin),
      openDiscount_(discount) {}

bool EditLineItemForm::isGroup(const LineItem& item) {
  for (const auto& child : item.childLineItems) {
    if (child && child->lineItemType != "PRODUCT") return true;
  }
  return false;
}

const char* EditLineItemForm::typeLabel(LineItemType type) {
  static constexpr const char* labels[] = {
      "SOQ",   "Material", "Product", "Labour", "Equipment", "Subcontract", "Overhead", "Site Service",
      "Group", "Epic",     "Sprint",  "Story",  "Task",      "Bug",         "Feature",  "Milestone"};
  return labels[static_cast<LineItemType::Value>(type)];
}

std::optional<std::string> EditLineItemForm::liveMarginError(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto value = parseDecimalDouble(text);
  if (!value || *value < 0 || *value >= 100) return std::string("Must be 0\u2013<100");
  return std::nullopt;
}

std::optional<std::string> EditLineItemForm::liveMarkupError(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto value = parseDecimalDouble(text);
  if (!value || *value < 0) return std::string("Must be >= 0");
  return std::nullopt;
}

std::vector<EditLineItemForm::Choice> EditLineItemForm::typeChoices() const {
  std::vector<Choice> choices;
  for (const LineItemType type : LineItemType::values()) {
    if (type.isEstimating()) choices.push_back({type, typeLabel(type)});
  }
  if (!selectedType.isEstimating()) choices.push_back({selectedType, typeLabel(selectedType)});
  return choices;
}

EditLineItemForm::SaveOutcome EditLineItemForm::prepareSave() const {
  SaveOutcome outcome;
  Json& patch = outcome.patch;
  const auto fail = [&outcome](const char* message) {
    outcome.error = message;
    outcome.patch = Json::object();
    return outcome;
  };
  const LineItem& item = *item_;

  const std::string_view trimmedName = trimText(name);
  if (trimmedName != item.name.value_or("")) patch["name"] = std::string(trimmedName);
  const std::string_view trimmedDescription = trimText(description);
  if (trimmedDescription != item.description.value_or("")) patch["description"] = std::string(trimmedDescription);

  if (quantity != openQuantity_ && !trimText(quantity).empty()) {
    const auto value = parseDecimalDouble(quantity);
    if (!value) return fail("Enter a valid quantity");
    if (group_ && *value <= 0) return fail("Group quantity must be greater than 0");
    if (item.quantity != value) patch["quantity"] = *value;
  }

  const std::string_view trimmedUnit = trimText(unit);
  if (!trimmedUnit.empty() && trimmedUnit != item.unit.value_or("")) patch["unit"] = std::string(trimmedUnit);

  const std::string_view wire = selectedType.toJson();
  if (item.lineItemType != wire) patch["lineItemType"] = std::string(wire);

  if (unitPrice != openUnitPrice_ && !trimText(unitPrice).empty()) {
    const auto value = parseTypedMoneyAmount(trimText(unitPrice));
    if (!value || *value < 0) return fail("Enter a valid unit price");
    if (item.unitPrice != value) patch["unitPrice"] = *value;
  }

  if (totalCost != openTotalCost_ && !trimText(totalCost).empty()) {
    const auto value = parseTypedMoneyAmount(trimText(totalCost));
    if (!value || *value < 0) return fail("Enter a valid total cost");
    if (item.cost() != value) patch["cost"] = *value;
  }

  if (margin != openMargin_ && !trimText(margin).empty()) {
    const auto value = parseDecimalDouble(margin);
    if (!value) return fail("Enter a valid margin");
    const double fraction = *value / 100;
    if (fraction < 0 || fraction >= 1) return fail("Margin must be below 100%");
    if (fraction != item.margin.value_or(0)) patch["margin"] = fraction;
  }

  if (group_ && patch.contains("margin") &&
      (patch.contains("cost") || patch.contains("quantity") || patch.contains("unitPrice"))) {
    return fail("Save group margin separately from cost, quantity, or unit price");
  }

  // Any number is taken here, whatever its size or sign; other text is left out without a word.
  if (!group_ && discount != openDiscount_) {
    if (const auto value = parseDecimalDouble(discount)) {
      const double fraction = *value / 100;
      if (fraction != item.discount.value_or(0)) patch["discount"] = fraction;
    }
  }
  return outcome;
}

}  // namespace tessarel
