/*
 * Checks the sheet frame of the overview, its header layout and corner ticks, and the metric tiles
 * and grid placed in it. Layout is tested by showing a widget in a window of a given width and
 * reading allocations, and the ticks by comparing rendered pixels. Column counts and bar fills are
 * also read directly, without a window.
 */
#include "hub/features/project_hub/overview/overview_sheet.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::overview_sheet_test {
namespace {

namespace test = tessarel::test;

// Needs a display but no backend. Each show replaces the window and destroys the managed widgets
// inside it, so a test that shows twice has to build new ones.
class OverviewSheetTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // `child` alone in a window whose content is exactly `width` wide.
  void show(Gtk::Widget& child, int width) {
    window_ = std::make_unique<Gtk::Window>();
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    // Packed without expanding, the child still gets the full width of the vertical box, and this
    // request sets that width.
    box->set_size_request(width, -1);
    box->pack_start(child, false, false);
    window_->add(*box);
    window_->show_all();
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
    test::pumpEvents();
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }

  // The chip is passed in even when the title is empty, so a test can see that it disappears along
  // with the header.
  static OverviewSheet* sheet(std::string title, bool withAction) {
    auto* chip = Gtk::make_managed<Gtk::Label>("CHIP");
    chip->set_name("test_chip");
    std::vector<Gtk::Widget*> actions;
    if (withAction) actions.push_back(Gtk::make_managed<Gtk::Button>("Act"));
    return Gtk::make_managed<OverviewSheet>(
        *Gtk::make_managed<Gtk::Label>("body"),
        OverviewSheetOptions{.title = std::move(title), .chips = {chip}, .actions = std::move(actions)});
  }
  // Whether the header holds its actions beside the title.
  bool actionsBeside() {
    // A missing header also gives false, so the tests check that the header exists before they
    // rely on this.
    auto* header = dynamic_cast<Gtk::Box*>(find("overview_sheet_header"));
    return header && header->get_orientation() == Gtk::ORIENTATION_HORIZONTAL;
  }

  std::unique_ptr<Gtk::Window> window_;
};

// The limit applies to the width inside the frame's border, insets included: 564 - 4 = 560 puts
// the actions beside the title, 563 - 4 = 559 puts them under it.
TEST_F(OverviewSheetTest, TheActionsSitBesideTheTitleFrom560PxOfHeaderAndUnderItBelow) {
  // The header's insets (14 + 10) and the frame's shadow border (2 + 2) lie inside the sheet.
  const struct {
    int width;
    bool beside;
  } cases[] = {{564, true}, {563, false}, {1280, true}, {300, false}};
  for (const auto& c : cases) {
    show(*sheet("Day rail", true), c.width);
    Gtk::Widget* header = find("overview_sheet_header");
    ASSERT_NE(header, nullptr) << c.width;
    // The allocation leaves out the insets of 24 px in total: at 564 the header itself is 536
    // wide, and 536 + 24 = 560.
    EXPECT_EQ(header->get_allocated_width() + 24, c.width - 4) << c.width;
    EXPECT_EQ(actionsBeside(), c.beside) << c.width;
    if (c.width == 563) test::saveScreenshot(*window_, "overview_sheet_actions_under_563.png");
  }
}

// Width moves only the actions, so at 300 px a sheet without them keeps its title row horizontal.
// With neither title nor action there is no header, and the chip is not shown either.
TEST_F(OverviewSheetTest, ChipsStayBesideATitleWithoutActionsAndGoWithoutAHeader) {
  show(*sheet("Needs you", false), 300);
  ASSERT_NE(find("overview_sheet_header"), nullptr);
  EXPECT_TRUE(actionsBeside()) << "without actions the title row is the header";
  EXPECT_NE(find("test_chip"), nullptr);

  auto* untitled = sheet("", false);
  EXPECT_FALSE(untitled->hasHeader());
  show(*untitled, 600);
  EXPECT_EQ(find("overview_sheet_header"), nullptr);
  EXPECT_EQ(find("test_chip"), nullptr);
  EXPECT_EQ(find("GtkSeparator"), nullptr) << "no divider without a header";

  auto* actionOnly = sheet("", true);
  EXPECT_TRUE(actionOnly->hasHeader()) << "an action alone makes a header";
}

// Each tick is proved by comparison: a pixel near the corner must differ from one halfway along
// the same edge, where no tick reaches. This avoids fixing a colour, which would depend on the
// theme.
TEST_F(OverviewSheetTest, TicksMarkTheTopLeftAndBottomRightCornersOutsideTheFrame) {
  auto* plain = sheet("", false);
  show(*plain, 400);
  const auto image = test::renderWidget(*plain);
  ASSERT_TRUE(image);
  // These are the last pixel indexes, one less than the sizes.
  const int right = plain->get_allocated_width() - 1;
  const int bottom = plain->get_allocated_height() - 1;
  // The frame's rectangle starts 2 px in (its shadow border); the ticks' strokes lie 1 px outside it.
  EXPECT_NE(test::pixelAt(image, 6, 1), test::pixelAt(image, right / 2, 1)) << "top-left tick";
  EXPECT_NE(test::pixelAt(image, 1, 6), test::pixelAt(image, 1, bottom / 2)) << "its left stroke";
  EXPECT_NE(test::pixelAt(image, right - 6, bottom - 1), test::pixelAt(image, right / 2, bottom - 1))
      << "bottom-right tick";
  // Equal pixels here mean that the top edge looks the same near the right corner as in its
  // middle.
  EXPECT_EQ(test::pixelAt(image, right - 6, 1), test::pixelAt(image, right / 2, 1)) << "no top-right tick";
}

// The limits are inclusive, so 760 has four columns and 759 two; a width of 0 still gives one
// column.
TEST_F(OverviewSheetTest, TheGridHasFourColumnsFrom760TwoFrom420AndOneBelow) {
  const struct {
    int width;
    int columns;
  } cases[] = {{1280, 4}, {760, 4}, {759, 2}, {420, 2}, {419, 1}, {0, 1}};
  for (const auto& c : cases) EXPECT_EQ(overviewMetricColumns(c.width), c.columns) << c.width;

  // One width for each column count. The tiles are made inside the loop because the next show
  // destroys them with their window.
  for (const int width : {760, 759, 419}) {
    std::vector<Gtk::Widget*> tiles;
    for (int i = 0; i < 4; ++i) {
      auto* tile =
          Gtk::make_managed<OverviewMetric>(OverviewMetricOptions{.label = "Tile", .value = "$1k", .detail = "detail"});
      tile->set_name("tile_" + std::to_string(i));
      tiles.push_back(tile);
    }
    auto* grid = Gtk::make_managed<OverviewMetricGrid>(tiles);
    show(*grid, width);
    const int columns = overviewMetricColumns(width);
    for (int i = 0; i < 4; ++i) {
      const Gtk::Allocation place = tiles[static_cast<std::size_t>(i)]->get_allocation();
      const Gtk::Allocation origin = grid->get_allocation();
      // The product is taken before the integer division, so the second of two columns at 759 px
      // starts at 759 / 2 = 379. Dividing first would lose pixels in wider rows.
      EXPECT_EQ(place.get_x() - origin.get_x(), (i % columns) * width / columns) << width << " tile " << i;
      // Tiles from index `columns` on belong to a later row: at 760 none does, at 759 tiles 2 and
      // 3 do, at 419 all but the first.
      EXPECT_EQ(place.get_y() > origin.get_y(), i >= columns) << width << " tile " << i;
      EXPECT_GE(place.get_height(), 116) << width;
    }
    if (width == 759) test::saveScreenshot(*window_, "overview_metric_grid_759.png");
  }
}

TEST_F(OverviewSheetTest, ATileFillsItsBarToTheClampedFractionAndHasNoneWithout) {
  const tessarel::Color red = tessarel::Color::fromArgb(255, 200, 0, 0);
  const auto barColor = [red](const tessarel::ThemeData&) { return red; };
  const struct {
    std::optional<double> fraction;
    std::optional<double> fill;
  } cases[] = {{1.7, 1.0}, {0.25, 0.25}, {-0.5, 0.0}, {std::nullopt, std::nullopt}};
  for (const auto& c : cases) {
    // The tile is searched directly, so it needs no window and is destroyed at the end of each
    // round.
    OverviewMetric tile({.label = "Forecast final", .value = "$1.25m", .fraction = c.fraction, .barColor = barColor});
    // The -99 only labels the row without a fraction in a failure message.
    EXPECT_EQ(tile.barFill(), c.fill) << c.fraction.value_or(-99);
    EXPECT_EQ(test::findWidgetByName(tile, "overview_metric_bar") != nullptr, c.fraction.has_value());
    // The capitals are in the label's text itself, not just in its styling.
    EXPECT_EQ(dynamic_cast<Gtk::Label&>(*test::findWidgetByName(tile, "overview_metric_label")).get_text(),
              "FORECAST FINAL");
  }
}

}  // namespace
}  // namespace cadix::overview_sheet_test
