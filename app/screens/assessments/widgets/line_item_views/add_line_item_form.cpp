/*
 * Holds the typed text of a new line item and turns it into errors, preview amounts and the
 * finished LineItem. The numeric fields stay as text until a calculation needs them, and text that
 * cannot be read then counts as 0. validate() should therefore pass before buildItem() is used,
 * while the preview methods can run on half-typed input. Percentages are typed as whole numbers
 * and stored on the item as fractions.
 */
#include "app/screens/assessments/widgets/line_item_views/add_line_item_form.h"

#include <cmath>
#include <memory>

#include "shared/src/models/line_item_field_rules.h"
#include "shared/src/models/line_item_pricing.h"
#include "shared/src/models/units.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// The fields hold only digits and one point, so the locale-free decimal reader is all they need.
std::optional<double> number(std::string_view text) { return parseDecimalDouble(text); }
double numberOrZero(std::string_view text) { return number(text).value_or(0); }
double priceOrZero(std::string_view text) { return parseTypedMoneyAmount(text).value_or(0); }

}  // namespace

// Tests whether a message is present, not what it says.
bool AddLineItemForm::Errors::any() const {
  return name || quantity || unit || type || unitPrice || margin || markup || discount || description;
}

// Built once on the first call. The dialog adds its rows in this order.
const std::vector<AddLineItemForm::Choice>& AddLineItemForm::typeChoices() {
  static const std::vector<Choice> choices{
      {LineItemType::SOQ, "SOQ"},
      {LineItemType::MATERIAL, "Material"},
      {LineItemType::PRODUCT, "Product"},
      {LineItemType::LABOUR, "Labour"},
      {LineItemType::EQUIPMENT, "Equipment"},
      {LineItemType::SUBCONTRACT, "Subcontract"},
      {LineItemType::OVERHEAD, "Overhead"},
      {LineItemType::SITESERVICE, "Site Service"},
      {LineItemType::GROUP, "Group"},
  };
  return choices;
}

// Accepts unfinished input such as "", "." and "5." so that a number can be typed step by step.
// "1.2.3", "1,5" and "-1" are refused, so a negative value cannot be entered.
bool AddLineItemForm::acceptsNumberText(std::string_view text) {
  bool point = false;
  for (const char c : text) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

std::string AddLineItemForm::priceLabel(LineItemType type) {
  return type == LineItemType::LABOUR ? "Hourly Rate" : "Unit Price";
}

std::string AddLineItemForm::moneyText(std::string_view currencySymbol, double amount) {
  std::string text = std::string(currencySymbol) + formatFixed(std::fabs(amount), 2);
  // The minus goes before the symbol, as in "-$3.50". An amount that rounds to zero loses it:
  // -0.004 gives "$0.00".
  return amount < 0 && text != std::string(currencySymbol) + "0.00" ? "-" + text : text;
}

// Overwrites the unit even if the user had picked one.
void AddLineItemForm::selectType(LineItemType chosen) {
  type = chosen;
  unit = defaultLineItemUnitForType(chosen.toJson());
}

// The rules come from LineItemFieldRules for the add dialog, and only the error of each reading is
// kept. The type is not checked, so its error stays empty.
AddLineItemForm::Errors AddLineItemForm::validate() const {
  const auto check = [](LineItemField field, const std::string& text) {
    return LineItemFieldRules::read(field, text, {.surface = LineItemFieldSurface::addDialog}).error;
  };
  Errors errors;
  errors.name = check(LineItemField::name, name);
  errors.quantity = check(LineItemField::quantity, quantity);
  errors.unit = check(LineItemField::unit, unit);
  errors.unitPrice = check(LineItemField::unitPrice, unitPrice);
  errors.margin = check(LineItemField::margin, margin);
  errors.markup = check(LineItemField::markup, markup);
  errors.discount = check(LineItemField::discount, discount);
  errors.description = check(LineItemField::description, description);
  return errors;
}

// Price times quantity, less the discount, divided by one minus the margin. Price 100, quantity 2,
// discount 10 and margin 20 give 100 * 2 * 0.9 / 0.8 = 225.
double AddLineItemForm::totalCost() const {
  const double divisor = 1 - numberOrZero(margin) / 100;
  // A margin of 100 or more would divide by zero or turn the cost negative, so the cost is 0.
  // Written as a negated test, it also catches NaN.
  if (!(divisor > 0)) return 0;
  return priceOrZero(unitPrice) * numberOrZero(quantity) * (1 - numberOrZero(discount) / 100) / divisor;
}

// A stand-alone item for the parent preview, with a fixed id and no name. A margin typed as 20 is
// stored as 0.2.
LineItem AddLineItemForm::proposedItem() const {
  LineItem item("preview-child");
  item.lineItemType = std::string(type.toJson());
  item.unitPrice = priceOrZero(unitPrice);
  item.quantity = numberOrZero(quantity);
  item.unit = unit;
  item.margin = numberOrZero(margin) / 100;
  item.discount = numberOrZero(discount) / 100;
  return item;
}

// Works on a partial copy so that the real parent is not changed. The existing children are shared
// through their pointers, and the proposed item is added only to the copy's list.
std::optional<double> AddLineItemForm::parentCostAfterAdd(const LineItem& parent) const {
  LineItem copy(parent.id.value_or(""));
  copy.lineItemType = parent.lineItemType;
  copy.storedCost = parent.cost();
  copy.childLineItems = parent.childLineItems;
  copy.childLineItems.push_back(std::make_shared<LineItem>(proposedItem()));
  return copy.cost();
}

AddLineItemForm::ParentImpact AddLineItemForm::parentImpact(const LineItem& parent) const {
  ParentImpact impact;
  const std::string_view trimmedName = parent.name ? trimText(*parent.name) : std::string_view();
  impact.name = trimmedName.empty() ? "Parent line item" : std::string(trimmedName);
  impact.before = parent.cost().value_or(0);
  // If no new cost can be worked out, the old one is used and the change comes out as 0.
  impact.after = parentCostAfterAdd(parent).value_or(impact.before);
  const double change = impact.after - impact.before;
  // A difference below half a cent would print as 0.00, so it is made exactly 0 and gets no plus
  // sign: 100.003 after 100 counts as no change.
  impact.change = std::fabs(change) < 0.005 ? 0 : change;
  return impact;
}

// The id is the given time in milliseconds as text. Name and description are stored as typed, and
// the markup is not stored at all.
LineItem AddLineItemForm::buildItem(std::int64_t wallMillis) const {
  LineItem item(std::to_string(wallMillis));
  item.name = name;
  item.lineItemType = std::string(type.toJson());
  item.unitPrice = priceOrZero(unitPrice);
  item.quantity = numberOrZero(quantity);
  item.unit = unit;
  item.margin = numberOrZero(margin) / 100;
  item.discount = numberOrZero(discount) / 100;
  item.description = description;
  return item;
}

}  // namespace tessarel
