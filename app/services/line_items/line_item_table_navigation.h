#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/services/line_items/hierarchical_line_items_list_state.h"
#include "app/services/line_items/line_item_table_columns.h"

namespace tessarel {

// One cell of the grid: an item and a field.
struct LineItemTableCellAddress {
  std::string itemId;
  LineItemTableField field = LineItemTableField::name;

  bool operator==(const LineItemTableCellAddress&) const = default;
};

// The first row that shows the item (banners skipped), or none.
[[nodiscard]] std::optional<std::size_t> lineItemTableRowIndexOf(const std::vector<LineItemVisibleRow>& rows,
                                                                 const std::string& itemId);

// Every item row's six fields in field order, rows in display order; none when read-only. Walking it left and right
// moves from a row's cost to the next row's name.
[[nodiscard]] std::vector<LineItemTableCellAddress> lineItemTableEditableCells(
    const std::vector<LineItemVisibleRow>& rows, bool readOnly);

// The neighbour of `from` in the editable cells, or none at either end or when `from` is not among them.
[[nodiscard]] std::optional<LineItemTableCellAddress> lineItemTableHorizontalStep(
    const std::vector<LineItemTableCellAddress>& cells, const LineItemTableCellAddress& from, bool backward);
// The same field of the next item row above or below the row of `from`, banners skipped; none past either end.
[[nodiscard]] std::optional<LineItemTableCellAddress> lineItemTableVerticalStep(
    const std::vector<LineItemVisibleRow>& rows, const LineItemTableCellAddress& from, bool up);

// A key as the grid reads it; the view maps the toolkit's events to it.
struct LineItemTableKeyPress {
  enum class Key { f2, enter, left, right, up, down, character, other };
  Key key = Key::other;
  std::string character;  // the text a character key produces
  bool repeat = false;
  bool control = false;  // or Meta or Alt: a shortcut, never typed into a cell
};

// What the grid does with a key while no editor is open.
struct LineItemTableKeyOutcome {
  enum class Action {
    pass,      // left to the other handlers
    swallow,   // handled, nothing happens
    activate,  // open the selected cell's editor
    type,      // open it with `character` as its whole text
    select,    // select `target` and scroll it into view
  };
  Action action = Action::pass;
  std::optional<LineItemTableCellAddress> target;
  std::string character;
};

// Held repeats pass, and so does everything while no editable cell is selected (a read-only grid has none); with
// one selected every other key is swallowed, a move off the grid too, so Tab and shortcuts go nowhere.
[[nodiscard]] LineItemTableKeyOutcome lineItemTableGridKey(const LineItemTableKeyPress& press,
                                                           const std::optional<LineItemTableCellAddress>& selected,
                                                           const std::vector<LineItemVisibleRow>& rows, bool readOnly);

}  // namespace tessarel
