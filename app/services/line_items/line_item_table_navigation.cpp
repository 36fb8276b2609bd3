/*
 * Lists the grid's editable cells from the visible rows, finds the neighbour of a cell, and turns
 * a key press into what the grid should do. Sideways steps walk the flat cell list, while up and
 * down walk the rows themselves and keep the field. The key function first checks the selection
 * against that list, then picks one of the two steps for an arrow key. No state is kept between
 * calls: each works from the rows it is given.
 */
#include "app/services/line_items/line_item_table_navigation.h"

#include <algorithm>

#include "shared/src/models/line_item.h"

namespace tessarel {

namespace {

// Returns a reference, so a row without an item or id needs a static empty string that outlives
// the call.
const std::string& idOfRow(const LineItemVisibleRow& row) {
  static const std::string kNone;
  return row.lineItem && row.lineItem->id ? *row.lineItem->id : kNone;
}

}  // namespace

std::optional<std::size_t> lineItemTableRowIndexOf(const std::vector<LineItemVisibleRow>& rows,
                                                   const std::string& itemId) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The item is tested separately because a row without one has the empty id, which an empty
    // `itemId` would match.
    if (!rows[i].isDependencyBanner && rows[i].lineItem && idOfRow(rows[i]) == itemId) return i;
  }
  return std::nullopt;
}

std::vector<LineItemTableCellAddress> lineItemTableEditableCells(const std::vector<LineItemVisibleRow>& rows,
                                                                 bool readOnly) {
  std::vector<LineItemTableCellAddress> cells;
  if (readOnly) return cells;
  for (const LineItemVisibleRow& row : rows) {
    if (row.isDependencyBanner || !row.lineItem) continue;
    for (const LineItemTableField field : kLineItemTableFields) cells.push_back({idOfRow(row), field});
  }
  return cells;
}

std::optional<LineItemTableCellAddress> lineItemTableHorizontalStep(const std::vector<LineItemTableCellAddress>& cells,
                                                                    const LineItemTableCellAddress& from,
                                                                    bool backward) {
  const auto at = std::find(cells.begin(), cells.end(), from);
  if (at == cells.end()) return std::nullopt;
  // The end is tested before the iterator moves. With two item rows of six fields, index 6 steps
  // back to 5, and index 0 gives none.
  if (backward) return at == cells.begin() ? std::nullopt : std::optional(*(at - 1));
  return at + 1 == cells.end() ? std::nullopt : std::optional(*(at + 1));
}

std::optional<LineItemTableCellAddress> lineItemTableVerticalStep(const std::vector<LineItemVisibleRow>& rows,
                                                                  const LineItemTableCellAddress& from, bool up) {
  const std::optional<std::size_t> start = lineItemTableRowIndexOf(rows, from.itemId);
  if (!start) return std::nullopt;
  std::size_t index = *start;
  // The index is unsigned, so it is tested before it is lowered. For item, banner, item, going
  // down from 0 passes 1 and returns 2; from 2 the loop never runs.
  while (up ? index > 0 : index + 1 < rows.size()) {
    index = up ? index - 1 : index + 1;
    if (!rows[index].isDependencyBanner && rows[index].lineItem)
      return LineItemTableCellAddress{idOfRow(rows[index]), from.field};
  }
  return std::nullopt;
}

LineItemTableKeyOutcome lineItemTableGridKey(const LineItemTableKeyPress& press,
                                             const std::optional<LineItemTableCellAddress>& selected,
                                             const std::vector<LineItemVisibleRow>& rows, bool readOnly) {
  using Key = LineItemTableKeyPress::Key;
  using Action = LineItemTableKeyOutcome::Action;
  if (press.repeat || !selected) return {};
  const std::vector<LineItemTableCellAddress> cells = lineItemTableEditableCells(rows, readOnly);
  // Also covers a read-only grid, whose list is empty, and a selection whose row is gone. The
  // vertical step relies on this, as it takes no `readOnly`.
  if (std::find(cells.begin(), cells.end(), *selected) == cells.end()) return {};
  std::optional<LineItemTableCellAddress> target;
  switch (press.key) {
    case Key::f2:
    case Key::enter:
      return {.action = Action::activate, .target = selected};
    case Key::character:
      if (press.control || press.character.empty()) return {.action = Action::swallow};
      return {.action = Action::type, .target = selected, .character = press.character};
    case Key::left:
    case Key::right:
      target = lineItemTableHorizontalStep(cells, *selected, press.key == Key::left);
      break;
    case Key::up:
    case Key::down:
      target = lineItemTableVerticalStep(rows, *selected, press.key == Key::up);
      break;
    case Key::other:
      break;
  }
  // Reached without a target by an arrow at the edge and by `Key::other`.
  if (!target) return {.action = Action::swallow};
  return {.action = Action::select, .target = target};
}

}  // namespace tessarel
