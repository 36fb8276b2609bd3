/*
 * Paints a real CellGrid holding very large cells in a window, then double-clicks a short and a
 * long cell to see which of them hands over its text.
 */
#include "shared/src/widgets/cell_grid.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <iostream>
#include <memory>
#include <string>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/main_loop_gaps.h"

namespace tessarel::cell_grid_test {
namespace {

class CellGridTest : public testing::Test, public test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override { window_.hide(); }

  Gtk::Window window_;
};

TEST_F(CellGridTest, ACellOfMegabytesIsDrawnByItsStartAndADoubleClickHandsOverTheWholeText) {
  // One shared text of 8 MB in a hundred cells: laid out or drawn whole, each paint would take seconds.
  const TextCell huge(std::make_shared<const std::string>(std::size_t{8} << 20, 'w'));
  const TextCellRows rows(100, {"Item", huge});
  // Declared after the rows, whose address it is given below, so the grid is destroyed before
  // them.
  CellGrid grid(CellGrid::Style{.headerRow = true, .maxLines = 3});
  grid.set_halign(Gtk::ALIGN_START);
  grid.set_valign(Gtk::ALIGN_START);
  window_.add(grid);
  window_.set_default_size(800, 600);
  window_.show_all();
  std::string handedOver;
  grid.onWholeText([&handedOver](const std::string& text) { handedOver = text; });
  test::MainLoopGaps gaps;
  grid.setRows(&rows, {});
  ASSERT_TRUE(test::waitForPaintedFrame(grid));
  EXPECT_GT(grid.lastPaintedCells(), 0U);
  std::cout << "worst main-loop gap while a grid of 8 MB cells was laid out and drawn: " << gaps.longest() << " ms\n";

  const CellGridLayout& layout = grid.layout();
  // Row 1 is the first below the header, and 4 pixels lead inside the cell. The short cell goes
  // first, while handedOver is still empty; after the long one the check for emptiness would fail
  // whatever this click did.
  test::doubleClickAt(grid, layout.columnStarts[0] + 4, layout.rowStarts[1] + 4);
  EXPECT_TRUE(handedOver.empty()) << "a cell shown whole has nothing more to hand over";
  test::doubleClickAt(grid, layout.columnStarts[1] + 4, layout.rowStarts[1] + 4);
  EXPECT_EQ(handedOver.size(), huge.text().size());
}

}  // namespace
}  // namespace tessarel::cell_grid_test
