/*
 * Checks the arithmetic that places spreadsheet cells, without opening a window. Text measuring is
 * passed in as a function, so the expected pixel positions can be worked out by hand. Starts are
 * running sums with one entry more than there are cells, the last being the total size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/viewers/spreadsheet_grid.h"

namespace tessarel {
namespace {

using Layout = SpreadsheetGridLayout;

double tenPerCharacter(const std::string& text) { return 10.0 * static_cast<double>(text.size()); }

TEST(SpreadsheetGridLayoutTest, ColumnsTakeTheirWidestCellBetween80And300AndRowsUpToThreeLines) {
  const SpreadsheetReaders::Rows rows = {
      {"Item", "A much longer description of a door leaf", ""},
      {"x", "", "", "d"},
      {std::string(200, 'w')},
  };
  // The second row's four cells set the column count. The 40-character text measures 400 pixels,
  // so it needs two lines in a 300-pixel column; 2000 pixels would need at least seven and are cut
  // to three.
  const Layout layout = Layout::of(rows, tenPerCharacter, 10, 15);
  EXPECT_EQ(layout.columnCount, 4U);
  // Widths 300 and 300 (capped), 80 and 80 (the floor), each with its 1-pixel border.
  EXPECT_EQ(layout.columnStarts, (std::vector<double>{0, 301, 602, 683, 764}));
  // Row heights: lines × 15 + 12 of padding + 1 of border; the long texts take two and three lines.
  EXPECT_EQ(layout.rowStarts, (std::vector<double>{0, 43, 71, 129}));
}

TEST(SpreadsheetGridLayoutTest, RowsPastTheMeasuredOnesAreEstimatedFromTheirLength) {
  SpreadsheetReaders::Rows rows(Layout::kMeasuredRows + 1, {"abc"});
  rows.back() = {std::string(40, 'a')};
  int measured = 0;
  const Layout layout = Layout::of(
      rows, [&measured](const std::string&) { return ++measured, 1.0; }, 7, 15);
  EXPECT_EQ(measured, static_cast<int>(Layout::kMeasuredRows));
  // The last row is estimated: 40 × 7 + 16 of padding is 296, just under the 300 cap, plus 1 of
  // border.
  EXPECT_EQ(layout.columnStarts.back(), 40 * 7 + 16 + 1);
}

TEST(SpreadsheetGridLayoutTest, TheVisibleRangeIsTheCellsMeetingThePaintedSpan) {
  const std::vector<double> starts = {0, 10, 20, 30, 40};
  EXPECT_EQ(Layout::visible(starts, 0, 40), (std::pair<std::size_t, std::size_t>{0, 4}));
  EXPECT_EQ(Layout::visible(starts, 15, 25), (std::pair<std::size_t, std::size_t>{1, 3}));
  // The end is exclusive, and cells that merely touch the span at an edge are left out.
  EXPECT_EQ(Layout::visible(starts, 10, 20), (std::pair<std::size_t, std::size_t>{1, 2}));
  EXPECT_EQ(Layout::visible(starts, 35, 100), (std::pair<std::size_t, std::size_t>{3, 4}));
  EXPECT_EQ(Layout::visible({0}, 0, 10), (std::pair<std::size_t, std::size_t>{0, 0}));
}

TEST(SpreadsheetGridLayoutTest, NoColumnsDrawNothing) {
  // Two rows without cells must not add any height.
  const Layout layout = Layout::of({{}, {}}, tenPerCharacter, 10, 15);
  EXPECT_EQ(layout.columnCount, 0U);
  EXPECT_EQ(layout.width(), 0);
  EXPECT_EQ(layout.height(), 0);
}

}  // namespace
}  // namespace tessarel
