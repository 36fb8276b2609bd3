#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/services/line_items/line_item_table_columns.h"
#include "shared/src/models/line_item_pricing.h"

namespace tessarel {

class LineItem;

// The grid's local copy of an item's editable values, so that a row and the totals follow the typing before
// anything is saved: its name and unit over the row's pricing values, whose cost is the item's cost getter and
// whose `recalculate` marks quantity, unit price or margin as edited.
struct LineItemRowDraft : LineItemPricingValues {
  std::string name;
  std::string unit;

  [[nodiscard]] static LineItemRowDraft fromItem(const LineItem& item);
  [[nodiscard]] const LineItemPricingValues& pricingValues() const { return *this; }
  // Copies one field's value from `other`, the recalculate mark left alone.
  void copyField(const LineItemRowDraft& other, LineItemTableField field);
};

// Empty for none; a whole value without decimals; else four decimals without trailing zeros: 2.5 gives "2.5",
// 0.123456 gives "0.1235".
[[nodiscard]] std::string lineItemTableEditorNumber(std::optional<double> value);

// The margin cell: the margin (0 when none) as a percentage with one decimal, or with `showMarkup` its markup
// ("25.0%" for 0.2), "N/A" when the margin leaves no markup.
[[nodiscard]] std::string lineItemTableMarginText(std::optional<double> margin, bool showMarkup);

// What a cell's editor opens with. `draft` is the row's; the unit price is the one the row shows and the cost the
// row's own leaf cost, also for a pricing group.
[[nodiscard]] std::string lineItemTableEditorText(const LineItem& item, const LineItemRowDraft& draft,
                                                  LineItemTableField field, bool showMarkup,
                                                  const LineItemPricingValuesOf& valuesOf);

// A typed cell value: a text for name and unit, a number for the others, or the message that refuses it.
struct LineItemTableParsedValue {
  std::optional<std::string> error;
  std::string text;
  double number = 0;

  [[nodiscard]] bool ok() const { return !error; }
};

// Reads a typed cell by LineItemFieldRules, in the grid's words; `pricingGroup` is the rules' group. With
// `showMarkup` the margin cell is typed as a markup k and given back as the margin k ÷ (1 + k).
[[nodiscard]] LineItemTableParsedValue parseLineItemTableValue(LineItemTableField field, std::string_view text,
                                                               bool pricingGroup, bool showMarkup);

// Writes a parsed value into the draft's field.
void applyLineItemTableValue(LineItemRowDraft& draft, LineItemTableField field, const LineItemTableParsedValue& value);

}  // namespace tessarel
