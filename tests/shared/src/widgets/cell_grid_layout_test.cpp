/*
 * Checks how CellGridLayout turns rows of text into column and row offsets, and how points and
 * painted spans are looked up in them. Text width comes from a callback passed to Layout::of, so
 * fixed widths make the sums exact, and callbacks that count show how much text was measured.
 */
#include <gtest/gtest.h>

#include <glib.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/widgets/cell_grid.h"

namespace tessarel::cell_grid_layout_test {
namespace {

using Layout = CellGridLayout;

double tenPerCharacter(std::string_view text) { return 10.0 * static_cast<double>(text.size()); }

TEST(CellGridLayoutTest, ColumnsTakeTheirWidestCellBetween80And300AndRowsUpToThreeLines) {
  const TextCellRows rows = {
      {"Item", "A much longer description of a door leaf", ""},
      {"x", "", "", "d"},
      {std::string(200, 'w')},
  };
  // The 200-letter text takes the first column to the cap of 300; "Item" alone would give 4 × 10 +
  // 16 of padding = 56, under the floor of 80. The second row, with four cells, sets the column
  // count.
  const Layout layout = Layout::of(rows, tenPerCharacter, 10, 15, 3);
  EXPECT_EQ(layout.columnCount, 4U);
  // Widths 300 and 300 (capped), 80 and 80 (the floor), each with its 1-pixel border.
  EXPECT_EQ(layout.columnStarts, (std::vector<double>{0, 301, 602, 683, 764}));
  // Row heights: lines × 15 + 12 of padding + 1 of border; the long texts take two and three lines.
  EXPECT_EQ(layout.rowStarts, (std::vector<double>{0, 43, 71, 129}));
}

TEST(CellGridLayoutTest, RowsPastTheMeasuredOnesAreEstimatedFromTheirLength) {
  TextCellRows rows(Layout::kMeasuredRows + 1, {"abc"});
  rows.back() = {std::string(40, 'a')};
  int measured = 0;
  const Layout layout = Layout::of(
      rows, [&measured](std::string_view) { return ++measured, 1.0; }, 7, 15, 3);
  // One call per measured row and none for the last. The callback's 1 pixel would leave the column
  // at its floor of 80, so the 297 expected below comes from the estimate: 40 characters × 7 + 16
  // of padding + 1 of border.
  EXPECT_EQ(measured, static_cast<int>(Layout::kMeasuredRows));
  EXPECT_EQ(layout.columnStarts.back(), 40 * 7 + 16 + 1);
}

TEST(CellGridLayoutTest, ACellShowsAndIsMeasuredByTheFirstKilobytesOfItsTextOnly) {
  // Eight megabytes in one field: measured whole, every paint would lay out all of it.
  const TextCell huge(std::make_shared<const std::string>(8 << 20, 'w'));
  const TextCellRows rows(Layout::kMeasuredRows + 2, {"a", huge});
  std::size_t measuredBytes = 0;
  const Layout layout = Layout::of(
      rows, [&measuredBytes](std::string_view text) { return measuredBytes += text.size(), 1.0; }, 7, 15, 3);
  EXPECT_LE(measuredBytes, Layout::kMeasuredRows * Layout::kMaxMeasuredBytes);
  EXPECT_EQ(layout.columnStarts[2] - layout.columnStarts[1], Layout::kMaxColumnWidth + 1);

  bool cut = false;
  EXPECT_EQ(Layout::shownText(huge.text(), cut).size(), Layout::kMaxShownBytes);
  EXPECT_TRUE(cut);
  EXPECT_EQ(Layout::shownText("short", cut), "short");
  EXPECT_FALSE(cut);
  // A cut never splits a character: "é" is two bytes, the bound falls between them.
  const std::string accents = "x" + [] {
    std::string text;
    for (std::size_t i = 0; i < Layout::kMaxShownBytes; ++i) text += "\xC3\xA9";
    return text;
  }();
  // After the leading "x" the two-byte characters start at odd offsets, so an even bound lands
  // inside one. With a bound of 8, "x" and three of them would fit, 7 bytes in all.
  const std::string_view shown = Layout::shownText(accents, cut);
  EXPECT_EQ(shown.size(), Layout::kMaxShownBytes - 1);
  EXPECT_TRUE(g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr));
}

TEST(CellGridLayoutTest, APointFindsTheCellUnderIt) {
  const Layout layout = Layout::of({{"a", "b"}, {"c"}}, tenPerCharacter, 10, 15, 1);
  EXPECT_EQ(layout.cellAt(5, 5), (std::optional<std::pair<std::size_t, std::size_t>>{{0, 0}}));
  // The second row holds "c" alone, yet the point (83, 30) under "b" still finds a cell there.
  EXPECT_EQ(layout.cellAt(layout.columnStarts[1] + 2, layout.rowStarts[1] + 2),
            (std::optional<std::pair<std::size_t, std::size_t>>{{1, 1}}));
  EXPECT_EQ(layout.cellAt(-1, 5), std::nullopt);
  EXPECT_EQ(layout.cellAt(5, layout.height() + 1), std::nullopt);
}

TEST(CellGridLayoutTest, TheVisibleRangeIsTheCellsMeetingThePaintedSpan) {
  const std::vector<double> starts = {0, 10, 20, 30, 40};
  EXPECT_EQ(Layout::visible(starts, 0, 40), (std::pair<std::size_t, std::size_t>{0, 4}));
  // The result is a half-open index range: 15 to 25 meets cells 1 and 2, hence {1, 3}. Cells that
  // a span only touches at an edge stay out, as the next case shows.
  EXPECT_EQ(Layout::visible(starts, 15, 25), (std::pair<std::size_t, std::size_t>{1, 3}));
  EXPECT_EQ(Layout::visible(starts, 10, 20), (std::pair<std::size_t, std::size_t>{1, 2}));
  EXPECT_EQ(Layout::visible(starts, 35, 100), (std::pair<std::size_t, std::size_t>{3, 4}));
  EXPECT_EQ(Layout::visible({0}, 0, 10), (std::pair<std::size_t, std::size_t>{0, 0}));
}

TEST(CellGridLayoutTest, NoColumnsDrawNothing) {
  const Layout layout = Layout::of({{}, {}}, tenPerCharacter, 10, 15, 3);
  EXPECT_EQ(layout.columnCount, 0U);
  EXPECT_EQ(layout.width(), 0);
  EXPECT_EQ(layout.height(), 0);
}

}  // namespace
}  // namespace tessarel::cell_grid_layout_test
