/*
 * Carries cell values between an item, the draft of its row and the text in the editor. A draft is
 * filled from the item, its fields are turned into editor text, and typed text is parsed into a
 * value that is then applied to the draft. Rates are kept as fractions and typed as percentages,
 * and the draft holds a margin even when the user works in markup. Parsing answers bad input with
 * a message rather than an exception.
 */
#include "app/screens/assessments/widgets/line_items/line_item_table_cells.h"

#include <charconv>
#include <cmath>

#include "app/screens/assessments/widgets/line_items/line_items_components.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// The whole text as one finite floating-point number, in the C locale's form whatever the desktop's.
std::optional<double> readPlainNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text such as "12x". `from_chars` also accepts "inf" and "nan",
  // which the finite check turns away.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Drops commas wherever they stand, without checking the grouping: "1,2,3" becomes "123".
std::string withoutCommas(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (c != ',') kept.push_back(c);
  }
  return kept;
}

LineItemTableParsedValue refused(std::string message) { return {.error = std::move(message)}; }
LineItemTableParsedValue number(double value) { return {.number = value}; }

}  // namespace

LineItemRowDraft LineItemRowDraft::fromItem(const LineItem& item) {
  LineItemRowDraft draft;
  // Assigns only the pricing part of the draft. It sets `cost` from the stored cost, so the next
  // line must come after it to put `item.cost()` there instead.
  static_cast<LineItemPricingValues&>(draft) = LineItemPricingValues::of(item);
  draft.cost = item.cost();
  draft.name = item.name.value_or("");
  draft.unit = item.unit.value_or("");
  return draft;
}

// Copies the one named field and nothing else: `recalculate` and `costBeforeMargin` keep their
// values in this draft.
void LineItemRowDraft::copyField(const LineItemRowDraft& other, LineItemTableField field) {
  switch (field) {
    case LineItemTableField::name:
      name = other.name;
      break;
    case LineItemTableField::quantity:
      quantity = other.quantity;
      break;
    case LineItemTableField::unit:
      unit = other.unit;
      break;
    case LineItemTableField::unitPrice:
      unitPrice = other.unitPrice;
      break;
    case LineItemTableField::margin:
      margin = other.margin;
      break;
    case LineItemTableField::cost:
      cost = other.cost;
      break;
  }
}

std::string lineItemTableEditorNumber(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return "";
  if (*value == std::floor(*value)) return formatFixed(*value, 0);
  // Four decimals at most, then trailing zeros go: 12.5 becomes "12.5000" and then "12.5".
  std::string text = formatFixed(*value, 4);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // A tiny value such as 0.00001 is cut down to "0." and needs this step to end as "0".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// A margin of 0.2 is a markup of 0.2 / 0.8 = 0.25. From a margin of 1 upwards the divisor is 0 or
// negative, so there is no markup.
std::optional<double> markupOfMargin(double margin) {
  if (1 - margin <= 0) return std::nullopt;
  return margin / (1 - margin);
}

std::string lineItemTableMarginText(std::optional<double> margin, bool showMarkup) {
  if (!showMarkup) return LineItemsComponents::formatRatePercentage(margin);
  // A missing margin counts as 0 here, while the branch above hands the missing value on to the
  // formatter.
  const std::optional<double> markup = markupOfMargin(margin.value_or(0));
  return markup ? LineItemsComponents::formatRatePercentage(*markup) : "N/A";
}

std::string lineItemTableEditorText(const LineItem& item, const LineItemRowDraft& draft, LineItemTableField field,
                                    bool showMarkup, const LineItemPricingValuesOf& valuesOf) {
  switch (field) {
    case LineItemTableField::name:
      return draft.name;
    case LineItemTableField::unit:
      return draft.unit;
    case LineItemTableField::quantity:
      return lineItemTableEditorNumber(draft.quantity.value_or(1));
    case LineItemTableField::unitPrice:
      // Uses the displayed price rather than `draft.unitPrice`, so a row without a price of its
      // own opens with the derived one.
      return lineItemTableEditorNumber(lineItemDisplayUnitPrice(item, valuesOf));
    case LineItemTableField::margin:
      if (!showMarkup) return draft.margin ? lineItemTableEditorNumber(*draft.margin * 100) : "";
      if (const std::optional<double> markup = markupOfMargin(draft.margin.value_or(0)))
        return lineItemTableEditorNumber(*markup * 100);
      return "";
    case LineItemTableField::cost:
      break;
  }
  // Goes through the leaf formula, so a draft marked for recalculation opens with its new cost and
  // not the stored one.
  return lineItemTableEditorNumber(leafLineItemCost(draft.pricingValues()));
}

// Text fields and the margin return from inside the switch; the three numeric fields leave it and
// share the checks below. An empty name is accepted, an empty unit is not.
LineItemTableParsedValue parseLineItemTableValue(LineItemTableField field, std::string_view text, bool pricingGroup,
                                                 bool showMarkup) {
  const std::string_view trimmed = trimText(text);
  switch (field) {
    case LineItemTableField::name:
      return {.text = std::string(trimmed)};
    case LineItemTableField::unit:
      if (trimmed.empty()) return refused("Unit is required");
      return {.text = std::string(trimmed)};
    case LineItemTableField::margin: {
      const std::optional<double> value = readPlainNumber(trimmed);
      if (!value) return refused("Enter a valid percentage");
      if (showMarkup) {
        // Refusing negatives also keeps the divisor `1 + markup` from becoming 0 at -100.
        if (*value < 0) return refused("Markup must be 0 or more");
        const double markup = *value / 100;
        // The inverse of `markupOfMargin`: typing 25 gives 0.25 / 1.25, kept as a margin of 0.2.
        return number(markup / (1 + markup));
      }
      if (*value < 0 || *value >= 100) return refused("Margin must be below 100%");
      return number(*value / 100);
    }
    case LineItemTableField::quantity:
    case LineItemTableField::unitPrice:
    case LineItemTableField::cost:
      break;
  }
  // Commas are accepted for quantity, unit price and cost, so "1,250" reads as 1250; a percentage
  // containing one was already refused above.
  const std::string plain = withoutCommas(trimmed);
  std::optional<double> value = readPlainNumber(plain);
  // Money is read from its decimal text to cents, never through the binary value just checked.
  if (value && field != LineItemTableField::quantity) value = parseTypedMoneyAmount(plain);
  if (!value) return refused("Enter a valid number");
  if (field == LineItemTableField::cost && *value < 0) return refused("Cost cannot be negative");
  // The limits on quantity and unit price bind pricing groups only; a leaf may have a zero or
  // negative quantity or a negative price. The cost limit holds for both.
  if (pricingGroup && field == LineItemTableField::quantity && *value <= 0)
    return refused("Quantity must be greater than 0");
  if (pricingGroup && field == LineItemTableField::unitPrice && *value < 0)
    return refused("Unit price cannot be negative");
  return number(*value);
}

// Does not look at `value.error`, so the caller must check it first and pass the same field it
// parsed for. `recalculate` stays untouched: whoever edits a quantity, price or margin has to set
// it for the amounts to be worked out anew.
void applyLineItemTableValue(LineItemRowDraft& draft, LineItemTableField field, const LineItemTableParsedValue& value) {
  switch (field) {
    case LineItemTableField::name:
      draft.name = value.text;
      break;
    case LineItemTableField::unit:
      draft.unit = value.text;
      break;
    case LineItemTableField::quantity:
      draft.quantity = value.number;
      break;
    case LineItemTableField::unitPrice:
      draft.unitPrice = value.number;
      break;
    case LineItemTableField::margin:
      draft.margin = value.number;
      break;
    case LineItemTableField::cost:
      draft.cost = value.number;
      break;
  }
}

}  // namespace tessarel
