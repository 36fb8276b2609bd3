/*
 * Turns a line item into editable texts and, on saving, turns the edited texts back into a patch
 * of what differs. The constructor fills the texts and keeps a copy of most number texts as they
 * opened; prepareSave uses those copies to tell an edited field from an untouched one. Values that
 * were edited pass through LineItemFieldRules and are then compared with the item itself. The form
 * points at the item without owning it, so the item must outlive the form.
 */
#include "app/screens/assessments/widgets/line_item_views/edit_line_item_form.h"

#include "app/services/line_items/line_item_edit_defaults.h"
#include "app/services/line_items/margin_markup_sync.h"
#include "shared/src/models/line_item_field_rules.h"
#include "shared/src/models/units.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// A missing number opens as empty text, not as "0", so the user can tell unset from zero.
std::string numberText(std::optional<double> value) { return value ? formatDouble(*value) : std::string(); }

}  // namespace

// Margin and discount are stored as fractions and shown as percentages: 0.25 opens as 25. The open
// copies are taken from the texts set above them, which works because those members are declared
// first. Markup has no copy because prepareSave does not read it.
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

// Null children are skipped. An item with no children, or with products only, is not a group.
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
  // The enum value is the index, so the labels must stay in the order of LineItemType::Value, and
  // a new type needs its label at the matching place.
  return labels[static_cast<LineItemType::Value>(type)];
}

std::optional<std::string> EditLineItemForm::liveMarginError(std::string_view text) {
  if (text.empty() || LineItemFieldRules::read(LineItemField::margin, text, {}).ok()) return std::nullopt;
  return std::string("Must be 0\u2013<100");
}

std::optional<std::string> EditLineItemForm::liveMarkupError(std::string_view text) {
  if (text.empty() || LineItemFieldRules::read(LineItemField::markup, text, {}).ok()) return std::nullopt;
  return std::string("Must be >= 0");
}

std::vector<EditLineItemForm::Choice> EditLineItemForm::typeChoices() const {
  std::vector<Choice> choices;
  for (const LineItemType type : LineItemType::values()) {
    if (type.isEstimating()) choices.push_back({type, typeLabel(type)});
  }
  if (!selectedType.isEstimating()) choices.push_back({selectedType, typeLabel(selectedType)});
  return choices;
}

// Fields are checked in a fixed order, and that order decides which message the user sees when
// several are wrong.
EditLineItemForm::SaveOutcome EditLineItemForm::prepareSave() const {
  SaveOutcome outcome;
  Json& patch = outcome.patch;
  const LineItemFieldContext context{.surface = LineItemFieldSurface::editDialog, .group = group_};
  // A field is read only when it changed; the first refusal ends the save with its message.
  std::optional<std::string> refusal;
  const auto read = [&](LineItemField field, std::string_view text) -> std::optional<LineItemTypedValue> {
    LineItemTypedValue value = LineItemFieldRules::read(field, text, context);
    if (value.ok()) return value;
    // Later fields are still read after a refusal, but the first message is kept.
    if (!refusal) refusal = value.error;
    return std::nullopt;
  };
  // Clearing a number field does not clear the stored number: blank text counts as not typed.
  const auto typed = [](const std::string& text, const std::string& opened) {
    return text != opened && !trimText(text).empty();
  };
  const LineItem& item = *item_;

  // The comparison uses the trimmed text, so added outer spaces alone are no change. A cleared
  // name does differ from a stored one and goes to the rules.
  const std::string_view trimmedName = trimText(name);
  if (trimmedName != item.name.value_or("")) {
    if (const auto value = read(LineItemField::name, name)) patch["name"] = value->text;
  }
  const std::string_view trimmedDescription = trimText(description);
  if (trimmedDescription != item.description.value_or("")) {
    if (const auto value = read(LineItemField::description, description)) patch["description"] = value->text;
  }
  if (typed(quantity, openQuantity_)) {
    // A new text can still mean the old number, as when "5" becomes "5.0"; the second comparison
    // keeps that out of the patch.
    if (const auto value = read(LineItemField::quantity, quantity); value && item.quantity != value->number) {
      patch["quantity"] = value->number;
    }
  }

  const std::string_view trimmedUnit = trimText(unit);
  // A blank unit is ignored. An item without a unit opens with the default for its type, and that
  // default counts as a difference.
  if (!trimmedUnit.empty() && trimmedUnit != item.unit.value_or("")) patch["unit"] = std::string(trimmedUnit);

  const std::string_view wire = selectedType.toJson();
  if (item.lineItemType != wire) patch["lineItemType"] = std::string(wire);

  if (typed(unitPrice, openUnitPrice_)) {
    if (const auto value = read(LineItemField::unitPrice, unitPrice); value && item.unitPrice != value->number) {
      patch["unitPrice"] = value->number;
    }
  }
  if (typed(totalCost, openTotalCost_)) {
    if (const auto value = read(LineItemField::cost, totalCost); value && item.cost() != value->number) {
      patch["cost"] = value->number;
    }
  }
  if (typed(margin, openMargin_)) {
    // The number read is compared with the stored fraction, so a typed 25 is held against 0.25,
    // and a missing margin counts as 0.
    if (const auto value = read(LineItemField::margin, margin); value && value->number != item.margin.value_or(0)) {
      patch["margin"] = value->number;
    }
  }
  // Tests the patch, not the texts, so only real changes can conflict. An earlier refusal keeps
  // its message.
  if (!refusal && group_ && patch.contains("margin") &&
      (patch.contains("cost") || patch.contains("quantity") || patch.contains("unitPrice"))) {
    refusal = "Save group margin separately from cost, quantity, or unit price";
  }
  // A group's discount is left out even if its text differs.
  if (!group_ && typed(discount, openDiscount_)) {
    if (const auto value = read(LineItemField::discount, discount);
        value && value->number != item.discount.value_or(0)) {
      patch["discount"] = value->number;
    }
  }
  // Drops the fields already collected, so a refused save never carries a partial patch.
  if (refusal) {
    outcome.error = std::move(refusal);
    outcome.patch = Json::object();
  }
  return outcome;
}

}  // namespace tessarel
