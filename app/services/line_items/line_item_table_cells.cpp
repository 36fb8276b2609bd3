/*
 * Converts between the values of a row's draft and the text of a grid cell, in both directions.
 * Going out, a draft value becomes the text an editor opens with; coming in, typed text is read by
 * the field rules into a parsed value, which is then written to the draft once the caller has seen
 * that it is ok. A draft holds its margin as a fraction, so the editor text is that fraction times
 * 100, or its markup times 100 when markups are shown. The functions keep no state between calls.
 */
#include "app/services/line_items/line_item_table_cells.h"

#include <cmath>

#include "app/services/line_items/line_items_components.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_field_rules.h"
#include "shared/src/models/line_item_pricing.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

LineItemTableParsedValue number(double value) { return {.number = value}; }

}  // namespace

LineItemRowDraft LineItemRowDraft::fromItem(const LineItem& item) {
  LineItemRowDraft draft;
  // The cast assigns the base part only, so name and unit are filled separately below. The cost is
  // set after it, so that the item's cost getter has the last word.
  static_cast<LineItemPricingValues&>(draft) = LineItemPricingValues::of(item);
  draft.cost = item.cost();
  draft.name = item.name.value_or("");
  draft.unit = item.unit.value_or("");
  return draft;
}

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
  std::string text = formatFixed(*value, 4);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // Rounding comes before trimming, so a value that is nearly whole also loses its point: 2.00001
  // becomes "2.0000", then "2." and finally "2".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string lineItemTableMarginText(std::optional<double> margin, bool showMarkup) {
  if (!showMarkup) return LineItemsComponents::formatRatePercentage(margin);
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
      // A missing quantity opens as 1, while a missing margin further down opens as an empty text.
      return lineItemTableEditorNumber(draft.quantity.value_or(1));
    case LineItemTableField::unitPrice:
      return lineItemTableEditorNumber(lineItemDisplayUnitPrice(item, valuesOf));
    case LineItemTableField::margin:
      if (!showMarkup) return draft.margin ? lineItemTableEditorNumber(*draft.margin * 100) : "";
      if (const std::optional<double> markup = markupOfMargin(draft.margin.value_or(0)))
        return lineItemTableEditorNumber(*markup * 100);
      return "";
    case LineItemTableField::cost:
      break;
  }
  // Cost leaves the switch to end here, computed from the draft's pricing values rather than read
  // from its cost field.
  return lineItemTableEditorNumber(leafLineItemCost(draft.pricingValues()));
}

LineItemTableParsedValue parseLineItemTableValue(LineItemTableField field, std::string_view text, bool pricingGroup,
                                                 bool showMarkup) {
  LineItemField rule = LineItemField::name;
  switch (field) {
    case LineItemTableField::name:
      rule = LineItemField::name;
      break;
    case LineItemTableField::unit:
      rule = LineItemField::unit;
      break;
    case LineItemTableField::quantity:
      rule = LineItemField::quantity;
      break;
    case LineItemTableField::unitPrice:
      rule = LineItemField::unitPrice;
      break;
    case LineItemTableField::margin:
      // The margin column is read by one of two rules, and the markup rule also triggers the
      // conversion below: a markup of 0.25 is returned as 0.25 / 1.25 = 0.2.
      rule = showMarkup ? LineItemField::markup : LineItemField::margin;
      break;
    case LineItemTableField::cost:
      rule = LineItemField::cost;
      break;
  }
  const LineItemTypedValue value =
      LineItemFieldRules::read(rule, text, {.surface = LineItemFieldSurface::grid, .group = pricingGroup});
  // A refused text returns the message alone and leaves number at 0, so callers must check ok()
  // before they use the value.
  if (!value.ok()) return {.error = value.error};
  // A markup k is typed for the margin k / (1 + k).
  if (rule == LineItemField::markup) return number(value.number / (1 + value.number));
  return {.text = value.text, .number = value.number};
}

// Expects a value parsed for the same field. The recalculate mark is not touched here; the edit
// state sets or clears it after the call.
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
