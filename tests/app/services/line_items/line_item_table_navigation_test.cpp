/*
 * Checks keyboard handling for a line-item table without any view: rows go in, and a list of
 * cells, a row index or a key outcome comes back. Both tests share five rows in which a banner
 * sits between two items, so cell walks and vertical moves have to step over it. The key test runs
 * a table of presses in which the selection, the rows and the read-only flag decide whether a key
 * is handled at all.
 */
#include "app/services/line_items/line_item_table_navigation.h"

#include <gtest/gtest.h>

#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_table_navigation_test {
namespace {

using Field = LineItemTableField;
using Key = LineItemTableKeyPress::Key;
using Action = LineItemTableKeyOutcome::Action;
using Cell = LineItemTableCellAddress;

// a, then b with a dependency banner and its dependency d, then c.
std::vector<LineItemVisibleRow> sampleRows() {
  const auto items = test::itemsFrom(R"([{"id":"a"},{"id":"b"},{"id":"d"},{"id":"c"}])");
  // The banner carries b's item a second time, so an item alone does not identify a row: row 1 is
  // b itself and row 2 is the banner above d.
  return {{.lineItem = items[0]},
          {.lineItem = items[1]},
          {.lineItem = items[1], .level = 1, .isDependencyBanner = true},
          {.lineItem = items[2], .level = 1, .isDependency = true},
          {.lineItem = items[3]}};
}

TEST(LineItemTableNavigationTest, EditableCellsWalkEveryItemRowsSixFields) {
  const auto rows = sampleRows();
  const auto cells = lineItemTableEditableCells(rows, false);
  // Four item rows times six fields give 24, and the banner adds none. Index 5 is therefore a's
  // last field, 6 is b's first and 12 is d's first. The size is asserted because the indexes below
  // would run past a shorter list.
  ASSERT_EQ(cells.size(), 24u);
  EXPECT_EQ(cells[5], (Cell{"a", Field::cost}));
  EXPECT_EQ(cells[6], (Cell{"b", Field::name}));
  EXPECT_EQ(cells[12], (Cell{"d", Field::name}));
  EXPECT_TRUE(lineItemTableEditableCells(rows, true).empty());
  // Rows 1 and 2 both hold b's item; the lookup must give the item's own row, not the banner.
  EXPECT_EQ(lineItemTableRowIndexOf(rows, "b"), 1u);
  EXPECT_EQ(lineItemTableRowIndexOf(rows, "d"), 3u);
}

TEST(LineItemTableNavigationTest, GridKeysMoveOpenOrStayAndSwallowTheRest) {
  const auto rows = sampleRows();
  struct Case {
    const char* label;
    LineItemTableKeyPress press;
    std::optional<Cell> selected;
    bool readOnly;
    Action action;
    // Empty for swallow and pass, which lead to no cell; activate and type name the cell that was
    // already selected.
    std::optional<Cell> target;
  };
  const Cell aCost{"a", Field::cost};
  const Cell bUnit{"b", Field::unit};
  const Cell cCost{"c", Field::cost};
  // A key passes when nothing selected is editable or the press is a repeat; it is swallowed when
  // a cell is selected but the key leads nowhere. The same shortcut is thus swallowed on b's unit
  // and passed on without a selection. Horizontal moves run on across rows, from a's cost to b's
  // name, while vertical ones keep the field, from b's unit to d's.
  const Case cases[] = {
      {"F2 opens", {.key = Key::f2}, bUnit, false, Action::activate, bUnit},
      {"Enter opens", {.key = Key::enter}, bUnit, false, Action::activate, bUnit},
      {"a character opens with it", {.key = Key::character, .character = "7"}, bUnit, false, Action::type, bUnit},
      {"a shortcut is swallowed",
       {.key = Key::character, .character = "c", .control = true},
       bUnit,
       false,
       Action::swallow,
       std::nullopt},
      {"Tab is swallowed", {.key = Key::other}, bUnit, false, Action::swallow, std::nullopt},
      {"right from a cost goes to the next name",
       {.key = Key::right},
       aCost,
       false,
       Action::select,
       Cell{"b", Field::name}},
      {"right on the last cost stays", {.key = Key::right}, cCost, false, Action::swallow, std::nullopt},
      {"left", {.key = Key::left}, bUnit, false, Action::select, Cell{"b", Field::quantity}},
      {"down skips the banner", {.key = Key::down}, bUnit, false, Action::select, Cell{"d", Field::unit}},
      {"up skips the banner",
       {.key = Key::up},
       Cell{"d", Field::margin},
       false,
       Action::select,
       Cell{"b", Field::margin}},
      {"up from the first row stays", {.key = Key::up}, Cell{"a", Field::name}, false, Action::swallow, std::nullopt},
      {"no selection passes Tab on", {.key = Key::other}, std::nullopt, false, Action::pass, std::nullopt},
      {"no selection passes a shortcut on",
       {.key = Key::character, .character = "c", .control = true},
       std::nullopt,
       false,
       Action::pass,
       std::nullopt},
      {"a held key's repeats pass", {.key = Key::down, .repeat = true}, bUnit, false, Action::pass, std::nullopt},
      {"read-only passes every key", {.key = Key::f2}, bUnit, true, Action::pass, std::nullopt},
      {"a selection that left the rows passes",
       {.key = Key::f2},
       Cell{"gone", Field::name},
       false,
       Action::pass,
       std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    const LineItemTableKeyOutcome outcome = lineItemTableGridKey(row.press, row.selected, rows, row.readOnly);
    EXPECT_EQ(outcome.action, row.action);
    EXPECT_EQ(outcome.target, row.target);
  }
}

}  // namespace
}  // namespace tessarel::line_item_table_navigation_test
