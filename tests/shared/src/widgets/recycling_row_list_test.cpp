/*
 * Tests a list that binds widgets only to the rows near the viewport and takes them from pools,
 * one pool per kind of row. A row source counts the widgets created and the binds per row, and the
 * tests scroll, change keys or grow rows and compare those counts with the tops and heights the
 * list reports. The list is tried both as its own scrolling widget and embedded in a page whose
 * owner scrolls. Work such as binding the rows beside the view is spread over later frames, so the
 * tests either force a layout or wait for painted frames before they look.
 */
#include "shared/src/widgets/recycling_row_list.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/viewport.h>
#include <gtkmm/window.h>

#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::recycling_row_list_test {
namespace {

// 5,000 rows: every tenth a one-line header, the rest cards of one to four lines.
class TreeRows : public RecyclingRowSource {
 public:
  explicit TreeRows(std::size_t count) : revisions(count, 0) {}

  // Rows 0, 10, 20 and so on are kind 1 and the others kind 0, so both pools are in use in a
  // viewport.
  int kindOf(std::size_t index) const override { return index % 10 == 0 ? 1 : 0; }
  // A key joins the index and its revision, so raising revisions[3] turns "3#0" into "3#1" and
  // makes row 3 alone look changed.
  std::string keyOf(std::size_t index) const override {
    return std::to_string(index) + "#" + std::to_string(revisions[index]);
  }
  // The label is returned without being shown, and each call is counted, so a count that stands
  // still means widgets were reused.
  std::unique_ptr<Gtk::Widget> create(int kind) override {
    ++created[kind];
    auto label = std::make_unique<Gtk::Label>();
    label->set_xalign(0);
    return label;
  }
  // A card gets index % 4 extra lines: row 3 has four lines and row 4 has one, while row 10 is a
  // header and stays at one line. The uneven heights make most estimates wrong, which the
  // measuring tests need.
  void bind(Gtk::Widget& widget, std::size_t index) override {
    ++binds[index];
    std::string text = (kindOf(index) == 1 ? "Group " : "Card ") + std::to_string(index);
    for (std::size_t line = 0; line < index % 4 && kindOf(index) == 0; ++line) text += "\nline";
    static_cast<Gtk::Label&>(widget).set_text(text);
  }
  // The estimate is the same for each row and width, so positions can be worked out by hand until
  // rows are measured: row 2000 starts at 80000.
  int estimateHeight(std::size_t, int) const override { return 40; }

  // keyOf indexes this directly, so it must have an entry for a row before the row count given to
  // the list includes that row.
  std::vector<int> revisions;
  std::map<int, int> created;
  std::map<std::size_t, int> binds;
};

constexpr std::size_t kRows = 5000;

// A list embedded in a scrolled page, below a header `headerHeight` high (none for 0), with `below` under it.
struct EmbeddedPage {
  // A box cannot scroll by itself, so the scrolled window wraps the column in a viewport. The list
  // is told the owner's adjustment and the scrolled column before it gets any rows, so it lays
  // them out as embedded from the start.
  EmbeddedPage(RecyclingRowSource& rows, int headerHeight, Gtk::Widget* below = nullptr) : list(rows) {
    window.set_default_size(600, 600);
    header.set_size_request(-1, headerHeight);
    if (headerHeight > 0) column.pack_start(header, Gtk::PACK_SHRINK);
    column.pack_start(list, Gtk::PACK_SHRINK);
    if (below) column.pack_start(*below, Gtk::PACK_SHRINK);
    scroller.add(column);
    window.add(scroller);
    list.embedIn(scroller.get_vadjustment(), column);
    list.setRowCount(kRows);
    window.show_all();
  }

  Gtk::Window window;
  Gtk::ScrolledWindow scroller;
  Gtk::Box column{Gtk::ORIENTATION_VERTICAL};
  Gtk::Label header{"Header above the rows"};
  // Declared last and therefore destroyed first, while the column and the adjustment it was
  // embedded in still exist.
  RecyclingRowList list;
};

class RecyclingRowListTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // Bound rows stay within the viewport and one more screen: the rows that start inside that band, plus the one
  // that reaches into it from above.
  static void expectBoundWithinTwoScreens(const RecyclingRowList& list, double top, double page) {
    std::size_t inBand = 0;
    for (std::size_t i = 0; i < list.rowCount(); ++i) {
      if (!list.isBound(i)) continue;
      const double rowTop = static_cast<double>(*list.rowTop(i));
      // The last row has no next row to end at, so its bottom is the total height.
      const double rowBottom = static_cast<double>(i + 1 < list.rowCount() ? *list.rowTop(i + 1) : list.totalHeight());
      EXPECT_GT(rowBottom, top - page / 2 - 1) << "row " << i << " is bound far above";
      EXPECT_LT(rowTop, top + page * 1.5 + 1) << "row " << i << " is bound far below";
      ++inBand;
    }
    // The bound rows found one by one must match the list's own count, so a row it has let go but
    // still counts would show.
    EXPECT_EQ(inBand, list.boundCount());
    EXPECT_GT(list.boundCount(), 0u);
  }
};

TEST_F(RecyclingRowListTest, OnlyTheViewportAndOneMoreScreenAreBoundAndWidgetsArePooledPerKind) {
  TreeRows rows(kRows);
  Gtk::Window window;
  window.set_default_size(600, 600);
  Gtk::ScrolledWindow scroller;
  RecyclingRowList list(rows);
  scroller.add(list);
  window.add(scroller);
  list.setRowCount(kRows);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  list.layoutNow();
  auto adjustment = list.scrollAdjustment();
  const double page = adjustment->get_page_size();
  // A page that has not been laid out yet would make the band almost empty and the checks below
  // meaningless.
  ASSERT_GT(page, 100);
  expectBoundWithinTwoScreens(list, 0, page);
  EXPECT_LT(list.boundCount(), 60u);

  // No frame is awaited before the next checks, so the rows in view must be bound while the value
  // is being set.
  adjustment->set_value(adjustment->get_upper() / 2);
  const double top = adjustment->get_value();
  expectBoundWithinTwoScreens(list, top, page);
  // The rows in view are bound at once, those beside them on the next frame.
  const auto boundBelowView = [&] {
    std::size_t below = 0;
    for (std::size_t i = 0; i < list.rowCount(); ++i) {
      if (list.isBound(i) && static_cast<double>(*list.rowTop(i)) > top + page) ++below;
    }
    return below;
  };
  EXPECT_EQ(boundBelowView(), 0u);
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  expectBoundWithinTwoScreens(list, top, page);
  EXPECT_GT(boundBelowView(), 0u);
  // Counted after the rows beside the view are bound, because from then on the pools hold enough
  // widgets for a small scroll.
  const int createdAfterJump = rows.created[0] + rows.created[1];
  adjustment->set_value(top + 30);
  adjustment->set_value(top + 60);
  EXPECT_EQ(rows.created[0] + rows.created[1], createdAfterJump) << "scrolling a little rebinds pooled widgets";
  EXPECT_LT(createdAfterJump, 120);
}

TEST_F(RecyclingRowListTest, MeasuringAboveTheViewportKeepsTheFirstVisibleRowStill) {
  TreeRows rows(kRows);
  Gtk::Window window;
  window.set_default_size(600, 600);
  Gtk::ScrolledWindow scroller;
  RecyclingRowList list(rows);
  scroller.add(list);
  window.add(scroller);
  list.setRowCount(kRows);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  list.layoutNow();
  auto adjustment = list.scrollAdjustment();
  // Some rows at the top are already measured, so the row that is really first in view can differ
  // from 2000; it is searched for below.
  adjustment->set_value(40.0 * 2000);  // row 2000 by the estimates
  const double top = adjustment->get_value();
  std::size_t first = 0;
  while (first + 1 < list.rowCount() && *list.rowTop(first + 1) <= top) ++first;
  // How far the viewport's top lies inside the first visible row, which is the position that must
  // survive the measuring.
  const double shift = top - static_cast<double>(*list.rowTop(first));
  // Scrolling up measures rows above: the first visible row moves with the measured heights, not on screen.
  adjustment->set_value(top - 10);
  list.layoutNow();
  // Both the scroll value and the row's top may change by the measured difference, but the
  // distance between them must change by the 10 pixels scrolled. If the viewport began 25 pixels
  // into the row, it must now begin 15 pixels into it.
  EXPECT_NEAR(adjustment->get_value() - static_cast<double>(*list.rowTop(first)), shift - 10, 1.0);
}

TEST_F(RecyclingRowListTest, AMeasuredHeightOutlivesItsRowsBindingUntilTheRowsKeyChanges) {
  TreeRows rows(kRows);
  Gtk::Window window;
  window.set_default_size(600, 600);
  Gtk::ScrolledWindow scroller;
  RecyclingRowList list(rows);
  scroller.add(list);
  window.add(scroller);
  list.setRowCount(kRows);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  list.layoutNow();
  // A row's height is the distance to the next row's top, so this works for any row but the last.
  const auto heightOf = [&](std::size_t index) { return *list.rowTop(index + 1) - *list.rowTop(index); };
  const std::int64_t measured = heightOf(3);  // four lines
  // If the measured height happened to equal the estimate, the checks below could not tell one
  // from the other.
  ASSERT_NE(measured, 40);
  list.scrollAdjustment()->set_value(list.scrollAdjustment()->get_upper() / 2);
  ASSERT_FALSE(list.isBound(3));
  // Setting the same count again makes the list read the keys anew; row 3 still has "3#0" and so
  // keeps its height.
  list.setRowCount(kRows);
  EXPECT_EQ(heightOf(3), measured) << "unbound, the row keeps the height measured for its key";
  rows.revisions[3] = 1;
  list.setRowCount(kRows);
  EXPECT_EQ(heightOf(3), 40) << "a new key starts from the estimate";
}

TEST_F(RecyclingRowListTest, ARowWhoseKeyIsUnchangedIsNotBoundAgainWhetherTheRowsOrOnlyKeysChanged) {
  TreeRows rows(kRows);
  Gtk::Window window;
  window.set_default_size(600, 600);
  Gtk::ScrolledWindow scroller;
  RecyclingRowList list(rows);
  scroller.add(list);
  window.add(scroller);
  list.setRowCount(kRows);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  list.layoutNow();
  // A copy of the counts, since the source goes on counting. Rows 0 to 9 must all be in it,
  // because at() throws for a row that was never bound.
  const std::map<std::size_t, int> before = rows.binds;
  rows.revisions[3] = 1;
  list.setRowCount(kRows);
  list.layoutNow();
  for (std::size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // The revision was raised for row 3, so its count goes up by one and its nine neighbours keep
    // theirs.
    EXPECT_EQ(rows.binds[i], before.at(i) + (i == 3 ? 1 : 0));
  }
  EXPECT_EQ(static_cast<Gtk::Label*>(list.boundWidget(3))->get_text().substr(0, 6), "Card 3");

  // Only keys changed: the rows keep their places.
  const std::map<std::size_t, int> rebound = rows.binds;
  const std::int64_t total = list.totalHeight();
  rows.revisions[5] = 1;
  // Unlike setRowCount, this call says that the rows are the same in number and place, which is
  // why the total height must not move either.
  list.rebindChangedKeys();
  list.layoutNow();
  for (std::size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows.binds[i], rebound.at(i) + (i == 5 ? 1 : 0));
  }
  EXPECT_EQ(list.totalHeight(), total);
}

// A reconfigured adjustment makes its scrollbar queue a resize, which lays the whole window out again.
TEST_F(RecyclingRowListTest, ALayoutThatChangesNoHeightLeavesTheAdjustmentAsItIs) {
  TreeRows rows(kRows);
  Gtk::Window window;
  window.set_default_size(600, 600);
  Gtk::ScrolledWindow scroller;
  RecyclingRowList list(rows);
  scroller.add(list);
  window.add(scroller);
  list.setRowCount(kRows);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  list.layoutNow();
  // Two more frames let resizes left over from the first layouts run out, so they are not counted
  // as changes below.
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  int changes = 0;
  // This signal reports changes to the range or page size, not to the scroll value.
  sigc::connection counted = list.scrollAdjustment()->signal_changed().connect([&] { ++changes; });
  for (int round = 0; round < 3; ++round) list.layoutNow();
  EXPECT_EQ(changes, 0) << "each layout reconfigured the adjustment";
  // A new row changes the list's height, and so the adjustment.
  rows.revisions.push_back(0);
  list.setRowCount(kRows + 1);
  list.layoutNow();
  EXPECT_GT(changes, 0);
  // The handler refers to a local counter that is destroyed before the list, so it must not stay
  // connected.
  counted.disconnect();
}

TEST_F(RecyclingRowListTest, AHeldWidgetKeepsItsRowWhileItIsRecycledAwayAndReturnsToItsPoolWhenLetGo) {
  TreeRows rows(kRows);
  Gtk::Window window;
  window.set_default_size(600, 600);
  Gtk::ScrolledWindow scroller;
  RecyclingRowList list(rows);
  scroller.add(list);
  window.add(scroller);
  list.setRowCount(kRows);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  list.layoutNow();
  auto* held = static_cast<Gtk::Label*>(list.boundWidget(3));
  ASSERT_NE(held, nullptr);
  // From here the widget may not be given to another row until releaseHold, whatever happens to
  // the row it shows.
  list.hold(*held);
  // Its row changes, then scrolls far away: the row takes other widgets, the held one still shows row 3.
  rows.revisions[3] = 1;
  list.setRowCount(kRows);
  list.layoutNow();
  // The new key asks for a new bind, which would change the held widget, so the row must take
  // another one.
  EXPECT_NE(list.boundWidget(3), held);
  list.scrollAdjustment()->set_value(list.scrollAdjustment()->get_upper() / 2);
  list.layoutNow();
  EXPECT_FALSE(list.isBound(3));
  EXPECT_EQ(held->get_text().substr(0, 6), "Card 3");
  EXPECT_TRUE(held->get_visible()) << "a drag's source stays realized";
  // The held widget keeps its place inside the list, which is itself a Gtk::Layout; it has not
  // been moved out to be kept alive.
  EXPECT_EQ(held->get_ancestor(GTK_TYPE_LAYOUT), &list);
  const int created = rows.created[0];
  list.releaseHold();
  EXPECT_FALSE(held->get_visible());
  list.scrollAdjustment()->set_value(0);
  list.layoutNow();
  // Going back to the top needs a full set of widgets again. If the released one were lost to its
  // pool, one more might have to be made.
  EXPECT_EQ(rows.created[0], created) << "the let-go widget went back to its pool";
}

TEST_F(RecyclingRowListTest, ABoundRowThatGrowsOnItsOwnMovesTheRowsBelowIt) {
  TreeRows rows(100);
  Gtk::Window window;
  window.set_default_size(600, 600);
  Gtk::ScrolledWindow scroller;
  RecyclingRowList list(rows);
  scroller.add(list);
  window.add(scroller);
  list.setRowCount(100);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  list.layoutNow();
  const std::int64_t before = *list.rowTop(4) - *list.rowTop(3);
  // The text is set on the widget directly, behind the list's back, so the only hint the list gets
  // is the label's own request for a new size.
  static_cast<Gtk::Label*>(list.boundWidget(3))->set_text("Card 3\nopened\nwith\nfive\nmore\nlines\nthan\nbefore");
  // The new size request, the measuring and the moving of the rows below may fall in different
  // frames, so three are allowed.
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(test::waitForPaintedFrame(list));
  const std::int64_t after = *list.rowTop(4) - *list.rowTop(3);
  EXPECT_GT(after, before + 40) << "measured again";
  EXPECT_EQ(list.boundWidget(3)->get_allocated_height(), after);
  EXPECT_EQ(list.boundWidget(4)->get_allocation().get_y(), *list.rowTop(4)) << "the next row moved down";
  EXPECT_EQ(rows.binds[3], 1) << "not bound again";
}

// Rows that measure taller than their estimate end the band sooner than the estimates said: the row past that end
// is not bound only to be let go in the same layout and bound again on the next step.
TEST_F(RecyclingRowListTest, ScrollingDownOverRowsTallerThanTheirEstimatesBindsEachRowOnce) {
  // An estimate of 12 is well below the height of a single line of text, so each measured row
  // shortens the number of rows that fit in the band.
  struct ShortEstimates : TreeRows {
    using TreeRows::TreeRows;
    int estimateHeight(std::size_t, int) const override { return 12; }
  };
  ShortEstimates rows(kRows);
  Gtk::Window window;
  window.set_default_size(600, 600);
  Gtk::ScrolledWindow scroller;
  RecyclingRowList list(rows);
  scroller.add(list);
  window.add(scroller);
  list.setRowCount(kRows);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  auto adjustment = list.scrollAdjustment();
  // Forty steps of 45 pixels go 1800 pixels down, and a frame is awaited after each so that the
  // rows beside the view are bound too.
  for (int step = 0; step < 40; ++step) {
    adjustment->set_value(adjustment->get_value() + 45);
    ASSERT_TRUE(test::waitForPaintedFrame(list));
  }
  ASSERT_GT(adjustment->get_value(), 1000);
  expectBoundWithinTwoScreens(list, adjustment->get_value(), adjustment->get_page_size());
  // Scrolling goes one way, so a row that has left the band has no reason to come back; a count of
  // 2 means it was let go too early.
  for (const auto& [index, binds] : rows.binds) EXPECT_EQ(binds, 1) << "row " << index;
}

TEST_F(RecyclingRowListTest, ARowNeverMeasuredIsEstimatedAtTheHeightMeasuredForItsShape) {
  // The shape is what decides a row's lines here: its kind and its count of extra lines.
  struct ShapedRows : TreeRows {
    using TreeRows::TreeRows;
    int estimateHeight(std::size_t, int) const override { return 12; }
    // Row 4003 has the shape "card3" like row 3, since both leave 3 when divided by 4 and neither
    // is a header.
    std::string shapeOf(std::size_t index) const override {
      return kindOf(index) == 1 ? "group" : "card" + std::to_string(index % 4);
    }
  };
  ShapedRows rows(kRows);
  Gtk::Window window;
  window.set_default_size(600, 600);
  Gtk::ScrolledWindow scroller;
  RecyclingRowList list(rows);
  scroller.add(list);
  window.add(scroller);
  list.setRowCount(kRows);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  list.layoutNow();
  const auto heightOf = [&](std::size_t index) { return *list.rowTop(index + 1) - *list.rowTop(index); };
  // Rows 1 to 3 are bound, measured cards of three shapes; 4001 to 4003 are far below, never bound.
  ASSERT_TRUE(list.isBound(3));
  ASSERT_FALSE(list.isBound(4001));
  // The far rows have never been measured, so equal heights can only come from what was measured
  // for their shape.
  for (std::size_t index : {1u, 2u, 3u}) EXPECT_EQ(heightOf(4000 + index), heightOf(index)) << "row " << index;
  // Guards against both rows simply having the bare estimate of 12.
  EXPECT_GT(heightOf(4003), 12);
}

TEST_F(RecyclingRowListTest, EmbeddedItRequestsItsFullHeightAndBindsWhatTheOwnersViewportShows) {
  TreeRows rows(kRows);
  EmbeddedPage shown(rows, 300);
  RecyclingRowList& list = shown.list;
  Gtk::ScrolledWindow& scroller = shown.scroller;
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  // The first layout measures rows and may change the height the list asks for; pumping lets the
  // owner take that in, and the second layout works with the result.
  list.layoutNow();
  test::pumpEvents();
  list.layoutNow();
  auto outer = scroller.get_vadjustment();
  // Half of the estimated height is enough here, 300 + 100000 = 100300, which leaves room for rows
  // that measure less than 40.
  EXPECT_GE(outer->get_upper(), 300 + 40.0 * kRows * 0.5) << "the owner scrolls the estimated full height";
  const double page = outer->get_page_size();
  // The owner's value counts from the top of the page, so the list's offset of 300 is taken off.
  // At value 0 the view begins at -300 in the list, above its first row.
  expectBoundWithinTwoScreens(list, outer->get_value() - list.offsetInScrolledContent(), page);
  EXPECT_DOUBLE_EQ(list.offsetInScrolledContent(), 300);
  EXPECT_EQ(outer->get_value(), 0) << "measuring rows below the owner's top never scrolls the owner";

  // Taking off the header leaves 100000 in the list, where row 2500 would start by the estimates.
  outer->set_value(300 + 40.0 * 2500);
  expectBoundWithinTwoScreens(list, outer->get_value() - list.offsetInScrolledContent(), page);
  EXPECT_LT(list.boundCount(), 60u);
}

// A viewport keeps what it painted and repaints what the list invalidates in it.
TEST_F(RecyclingRowListTest, RebindingARowBelowTheOwnersViewportLeavesWhatItShowsAsPainted) {
  TreeRows rows(kRows);
  EmbeddedPage shown(rows, 0);
  RecyclingRowList& list = shown.list;
  Gtk::ScrolledWindow& scroller = shown.scroller;
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  const double page = scroller.get_vadjustment()->get_page_size();
  std::size_t below = 0;
  // The search leaves its result in the outer variable, which the test uses afterwards. There is
  // no header, so a row's top can be compared with the page height directly, and the 50 pixels
  // keep the row clear of the edge.
  const auto boundBelow = [&] {
    for (below = 0; below < kRows; ++below) {
      if (list.isBound(below) && *list.rowTop(below) > page + 50) return true;
    }
    return false;
  };
  ASSERT_TRUE(test::runLoopUntil(boundBelow)) << "a row in the margin below the viewport is bound";
  test::pumpEvents();

  auto* viewport = dynamic_cast<Gtk::Viewport*>(scroller.get_child());
  ASSERT_NE(viewport, nullptr);
  // GDK takes a plain function without user data as the handler, so the lambda cannot capture and
  // the areas are collected in a static, emptied here for each run.
  static std::vector<Gdk::Rectangle> invalidated;
  invalidated.clear();
  gdk_window_set_invalidate_handler(
      viewport->get_bin_window()->gobj(), +[](GdkWindow*, cairo_region_t* region) {
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(region, &extents);
        invalidated.emplace_back(extents.x, extents.y, extents.width, extents.height);
      });
  rows.revisions[below] = 1;  // another widget of its pool takes the row, and the old one is hidden
  list.setRowCount(kRows);
  list.layoutNow();
  // Rows beside the viewport are bound on the next frame.
  EXPECT_TRUE(test::runLoopUntil([&] { return rows.binds[below] == 2; }));
  test::pumpEvents();
  // The handler is taken off before the checks, so later changes to the window are no longer
  // recorded.
  gdk_window_set_invalidate_handler(viewport->get_bin_window()->gobj(), nullptr);
  for (const Gdk::Rectangle& area : invalidated) {
    // The viewport is not scrolled, so its content starts at 0 and anything from the page height
    // down is out of sight.
    EXPECT_GE(area.get_y(), page) << "an area from " << area.get_y() << ", " << area.get_height() << " high";
  }
}

// Measured heights replace estimates on every step, but a new height would make the owner paint all it shows again.
TEST_F(RecyclingRowListTest, EmbeddedFarFromItsEndTheOwnersRangeHoldsWhileRowsAreMeasuredAndAtTheEndItIsExact) {
  TreeRows rows(kRows);
  Gtk::Label footer("Below the rows");
  footer.set_size_request(-1, 50);
  EmbeddedPage shown(rows, 300, &footer);
  RecyclingRowList& list = shown.list;
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  auto outer = shown.scroller.get_vadjustment();
  // One step as the owner would see it: the scroll, the list's layout and then whatever resize the
  // layout asked of the page.
  const auto step = [&](double value) {
    outer->set_value(value);
    list.layoutNow();
    test::pumpEvents();
  };
  step(40.0 * 2000);
  const double upper = outer->get_upper();
  const std::int64_t measuredBefore = list.totalHeight();
  for (int i = 1; i <= 4; ++i) step(40.0 * 2000 + 240 * i);
  ASSERT_NE(list.totalHeight(), measuredBefore) << "the steps measured rows whose estimates were off";
  // The rows' total has changed while the owner's range has not, so the list keeps the height it
  // asked for before.
  EXPECT_EQ(outer->get_upper(), upper);
  // The height kept must still have room for the rows, or the last ones would be cut off.
  EXPECT_GE(list.get_allocated_height(), list.totalHeight());

  // Measuring the rows near the end can move the end itself, so the jump is repeated until the
  // viewport touches it, at most 400 times.
  for (int i = 0; i < 400 && outer->get_value() + outer->get_page_size() < outer->get_upper(); ++i) {
    step(outer->get_upper() - outer->get_page_size());
  }
  // The toolkit lays the new height out on a later frame.
  EXPECT_TRUE(test::runLoopUntil([&] { return list.get_allocated_height() == list.totalHeight(); }))
      << list.get_allocated_height() << " for rows " << list.totalHeight() << " high";
  // No spare height may be left between the last row and the footer once the end is reached.
  EXPECT_EQ(footer.get_allocation().get_y(), list.get_allocation().get_y() + list.totalHeight())
      << "what lies below the list follows its last row";
}

TEST_F(RecyclingRowListTest, RowsChangedWhileTheListMovesToAnotherParentAreBoundOnceItIsBackAtTheSameWidth) {
  TreeRows rows(kRows);
  Gtk::Window window;
  window.set_default_size(600, 600);
  Gtk::Box pages(Gtk::ORIENTATION_VERTICAL);
  Gtk::ScrolledWindow first;
  Gtk::ScrolledWindow second;
  RecyclingRowList list(rows);
  first.add(list);
  pages.pack_start(first, Gtk::PACK_EXPAND_WIDGET);
  pages.pack_start(second, Gtk::PACK_EXPAND_WIDGET);
  window.add(pages);
  list.setRowCount(kRows);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  list.layoutNow();
  ASSERT_TRUE(list.isBound(0));
  // Out of its parent (which resets its allocation), the rows change; then it goes where its width is the same.
  first.remove();
  rows.revisions[0] = 1;
  list.setRowCount(kRows);
  pages.remove(first);
  second.add(list);
  list.show();
  // No layout is forced here: the list must notice by itself that it still has rows to bind,
  // although its width is the one it had before.
  EXPECT_TRUE(test::runLoopUntil([&] { return list.isBound(0); })) << "the layout owed is not lost";
  // One bind comes from the first show and one from the new key.
  EXPECT_EQ(rows.binds[0], 2);
}

// Rows whose widgets may be made ahead, and come shown.
class RowsMadeAhead : public TreeRows {
 public:
  using TreeRows::TreeRows;
  bool makesWidgetsAhead() const override { return true; }
  std::unique_ptr<Gtk::Widget> create(int kind) override {
    std::unique_ptr<Gtk::Widget> made = TreeRows::create(kind);
    // The widget arrives visible, so it is up to the list to hide those it keeps in stock.
    made->show();
    return made;
  }
};

// Below a header, an embedded list first binds only the rows under it; the rest of the widgets a viewport full of rows
// takes are made while the loop is idle, hidden, so the steps that bring the list into view make none.
TEST_F(RecyclingRowListTest, WidgetsForAFullViewportAreMadeAheadUnseenAndTheStepsIntoViewMakeNone) {
  RowsMadeAhead rows(kRows);
  // The header leaves about 100 of the 600 pixels to the list, so few rows are in view at first.
  EmbeddedPage shown(rows, 500);
  RecyclingRowList& list = shown.list;
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(test::waitForPaintedFrame(list));
  test::pumpEvents();
  const std::size_t boundAtFirst = list.boundCount();
  // Taken once the loop has had time to make the stock; the rest of the test compares against this
  // count per kind.
  const std::map<int, int> made = rows.created;
  int madeInAll = 0;
  for (const auto& [kind, count] : made) madeInAll += count;
  EXPECT_GT(madeInAll, static_cast<int>(boundAtFirst)) << "more widgets than the rows below the header";
  // What is not bound is not shown.
  int shownWidgets = 0;
  // Each child of the list is a box that holds the row widgets, so visible widgets are counted one
  // level down.
  for (Gtk::Widget* slot : list.get_children()) {
    for (Gtk::Widget* widget : static_cast<Gtk::Box*>(slot)->get_children()) shownWidgets += widget->get_visible();
  }
  EXPECT_EQ(shownWidgets, static_cast<int>(list.boundCount()));
  auto outer = shown.scroller.get_vadjustment();
  // The last step reaches 600, past the 500 high header, so by then the list fills the viewport.
  for (int step = 1; step <= 6; ++step) {
    outer->set_value(100.0 * step);
    ASSERT_TRUE(test::waitForPaintedFrame(list));
    ASSERT_TRUE(test::waitForPaintedFrame(list));
  }
  EXPECT_GT(list.boundCount(), boundAtFirst);
  EXPECT_EQ(rows.created, made) << "the steps into view made no widget";
}

// A first show paints the rows in view before it binds those beside them; a list that is never drawn (its window's
// updates held here) binds them after a few frames all the same.
TEST_F(RecyclingRowListTest, AFirstShowBindsTheRowsBesideTheViewOnlyAfterItsFirstPaint) {
  struct PaintedFirst : TreeRows {
    using TreeRows::TreeRows;
    bool bindsBesideViewAfterFirstPaint() const override { return true; }
  };
  PaintedFirst rows(kRows);
  Gtk::Window window;
  window.set_default_size(600, 600);
  Gtk::ScrolledWindow scroller;
  RecyclingRowList list(rows);
  // With a fixed height nothing has to be measured, so where a row lies is known before any paint.
  list.setFixedRowHeight(40);
  scroller.add(list);
  window.add(scroller);
  list.setRowCount(kRows);
  // The window is realized before it is shown, because freezing its updates needs a GdkWindow, and
  // the freeze must be in place before the first paint.
  gtk_widget_realize(GTK_WIDGET(window.gobj()));
  window.get_window()->freeze_updates();
  window.show_all();
  int frames = 0;
  // Frames are counted on the frame clock, which goes on ticking while the window's painting is
  // held back.
  GdkFrameClock* clock = gdk_window_get_frame_clock(window.get_window()->gobj());
  const gulong counter = g_signal_connect(
      clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer count) { ++*static_cast<int*>(count); }), &frames);
  const auto boundBelowView = [&] {
    const double page = list.scrollAdjustment()->get_page_size();
    std::size_t below = 0;
    for (std::size_t i = 0; i < list.rowCount(); ++i) below += list.isBound(i) && *list.rowTop(i) > page;
    return below;
  };
  // Three frames must pass with rows bound in view, so the list has had its chance to bind the
  // others too early.
  ASSERT_TRUE(test::runLoopUntil([&] { return list.boundCount() > 0 && frames >= 3; }));
  EXPECT_EQ(boundBelowView(), 0u) << "rows beside the view were bound before the list was painted";

  window.get_window()->thaw_updates();
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  const int paintedAt = frames;
  ASSERT_TRUE(test::runLoopUntil([&] { return boundBelowView() > 0; }));
  EXPECT_LE(frames - paintedAt, 2) << "the rows beside the view waited past the first paint";

  PaintedFirst unseenRows(kRows);
  Gtk::Window unseen;
  unseen.set_default_size(600, 600);
  Gtk::ScrolledWindow unseenScroller;
  RecyclingRowList neverDrawn(unseenRows);
  neverDrawn.setFixedRowHeight(40);
  unseenScroller.add(neverDrawn);
  unseen.add(unseenScroller);
  neverDrawn.setRowCount(kRows);
  gtk_widget_realize(GTK_WIDGET(unseen.gobj()));
  unseen.get_window()->freeze_updates();
  unseen.show_all();
  // At 40 pixels a row, a 600 high view shows about 15 rows, so more than 20 means that rows
  // beside the view are bound.
  EXPECT_TRUE(test::runLoopUntil([&] { return neverDrawn.boundCount() > 20; }))
      << "a list never drawn still binds the rows beside its view";
  unseen.get_window()->thaw_updates();
  // The handler holds a pointer to the local frame count, so it is disconnected before that goes
  // out of scope.
  g_signal_handler_disconnect(clock, counter);
}

TEST_F(RecyclingRowListTest, FixedHeightRowsAreNeitherEstimatedNorMeasured) {
  TreeRows rows(100);
  Gtk::Window window;
  window.set_default_size(600, 480);
  Gtk::ScrolledWindow scroller;
  RecyclingRowList list(rows);
  // Set before the row count, so the positions are fixed from the first layout.
  list.setFixedRowHeight(48);
  scroller.add(list);
  window.add(scroller);
  list.setRowCount(100);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(list));
  list.layoutNow();
  // 100 rows of 48 give 4800, where the source's estimate of 40 would give 4000; row 10 likewise
  // starts at 480 although the text of the cards above it differs in height.
  EXPECT_EQ(list.totalHeight(), 4800);
  EXPECT_EQ(list.rowTop(10), 480);
}

}  // namespace
}  // namespace tessarel::recycling_row_list_test
