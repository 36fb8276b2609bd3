/*
 * Shows ProjectCostSection in a real window and reads back its texts, colours, bars and layout.
 * overrun() supplies the money figures and show() builds a fresh window for each combination of
 * value and contract sum. The tests then look widgets up by name, inside one tile where the name
 * repeats. They cover a loaded state with and without a contract sum, a theme change on a live
 * window, and the loading and failed states.
 */
#include "hub/features/project_hub/overview/project_cost_section.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "hub/features/project_hub/overview/overview_sheet.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::project_cost_section_test {
namespace {

namespace test = tessarel::test;
using MoneyValue = tessarel::platform::AsyncValue<CadixFinanceMoneyState>;

MoneyValue overrun() {
  // Amounts are in cents: 40'000'000 is $400,000 and shows as "$400k". The figures agree with each
  // other, since actual plus etc is 40 + 85 = 125 million cents, the eac.
  CadixFinanceMoneyState state;
  state.actual = 40'000'000;
  state.etc = 85'000'000;
  state.committed = 60'000'000;
  state.eac = 125'000'000;
  return MoneyValue::data(state);
}

class ProjectCostSectionTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    // The window goes first, so no widget is left to restyle when the default theme returns.
    // Without that reset the dark theme of one test would carry over into the next.
    window_.reset();
    tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
    test::pumpEvents();
  }

  void show(const MoneyValue& value, std::optional<std::int64_t> contract, int width = 1280) {
    // Assigning a new window destroys the one from an earlier call along with its managed
    // children, so pointers found before a second show() are no longer valid.
    window_ = std::make_unique<Gtk::Window>();
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    // This is a minimum width for the content; the height of -1 leaves that to the content's
    // natural size.
    box->set_size_request(width, -1);
    box->pack_start(*Gtk::make_managed<OverviewSheet>(*Gtk::make_managed<ProjectCostSection>(value, contract),
                                                      OverviewSheetOptions{}),
                    false, false);
    window_->add(*box);
    window_->show_all();
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
    test::pumpEvents();
  }
  Gtk::Widget* find(const std::string& name, Gtk::Widget* root = nullptr) {
    // Without a root the search covers the whole window. The overview_metric names recur in each
    // tile, so those lookups pass the tile as root.
    return test::findWidgetByName(root ? *root : static_cast<Gtk::Widget&>(*window_), name);
  }
  Gtk::Label* label(const std::string& name, Gtk::Widget* root = nullptr) {
    return dynamic_cast<Gtk::Label*>(find(name, root));
  }
  std::string text(const std::string& name, Gtk::Widget* root = nullptr) {
    auto* found = label(name, root);
    // A missing label reads as an empty string, so a comparison with expected text fails without a
    // crash.
    return found ? std::string(found->get_text()) : std::string();
  }
  Gtk::Widget* tile(int index) { return find("cost_tile_" + std::to_string(index)); }
  // Whether the tile's value is drawn in `color`.
  bool valueIn(int index, tessarel::Color color) {
    // get_label() returns the label's source with its markup, where the colour is written, while
    // get_text() would strip it. The colour has to be spelled as css() spells it at full opacity.
    return std::string(label("overview_metric_value", tile(index))->get_label()).find(color.withOpacity(1).css()) !=
           std::string::npos;
  }

  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(ProjectCostSectionTest, AnOverrunReadsAgainstTheContractInTheChipTilesColoursAndBars) {
  // Against a contract of $1m the eac of $1.25m is $250k over, and the actual cost of $400k is
  // 40%.
  show(overrun(), 100'000'000);
  EXPECT_EQ(text("cadix_chip_label", find("cost_strip_chip")), "+$250k");
  EXPECT_EQ(text("overview_metric_value", tile(0)), "$400k");
  EXPECT_EQ(text("overview_metric_detail", tile(0)), "40% of contract sum");
  EXPECT_EQ(text("overview_metric_value", tile(1)), "$850k");
  EXPECT_EQ(text("overview_metric_detail", tile(1)), "Remaining forecast cost");
  EXPECT_EQ(text("overview_metric_value", tile(3)), "$1.25m");
  EXPECT_EQ(text("overview_metric_detail", tile(3)), "$250k over");
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  EXPECT_TRUE(valueIn(1, tessarel::semanticColors(theme).blue)) << "forecast blue";
  EXPECT_TRUE(valueIn(3, theme.colorScheme.error)) << "the overrun";
  EXPECT_TRUE(valueIn(0, theme.colorScheme.onSurface));
  EXPECT_EQ(dynamic_cast<OverviewMetric&>(*tile(0)).barFill(), 0.4);
  // The ratio is 125 / 100 = 1.25, and the bar stops at full.
  EXPECT_EQ(dynamic_cast<OverviewMetric&>(*tile(3)).barFill(), 1.0) << "clamped";
  EXPECT_EQ(tile(3)->get_allocation().get_y(), tile(0)->get_allocation().get_y()) << "four tiles in a row";
  test::saveScreenshot(*window_, "project_cost_section_1280.png");

  // show() is not called again, so the existing labels have to take up the new colours by
  // themselves. The expected colour is read after the switch.
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  test::pumpEvents();
  const tessarel::ThemeData& dark = tessarel::ThemeStyleProvider::currentTheme();
  EXPECT_TRUE(valueIn(3, dark.colorScheme.error)) << "the theme is followed live";
  test::saveScreenshot(*window_, "project_cost_section_1280_dark.png");
}

TEST_F(ProjectCostSectionTest, WithoutAContractSumTheFiguresShowWithoutChipPercentOrBars) {
  // A contract sum of 0 is treated like an absent one, as neither can serve as the divisor for a
  // percentage.
  for (const std::optional<std::int64_t> contract : {std::optional<std::int64_t>(), std::optional<std::int64_t>(0)}) {
    show(overrun(), contract, 760);
    EXPECT_EQ(find("cost_strip_chip"), nullptr);
    EXPECT_EQ(text("overview_metric_detail", tile(0)), "No contract sum set");
    EXPECT_EQ(text("overview_metric_detail", tile(3)), "No contract sum set");
    EXPECT_EQ(find("overview_metric_bar"), nullptr);
    EXPECT_EQ(text("overview_metric_value", tile(2)), "$600k");
  }
  test::saveScreenshot(*window_, "project_cost_section_760_no_contract.png");
}

TEST_F(ProjectCostSectionTest, ASpinnerWhileLoadingAndTheErrorInTheErrorColourWhenFailed) {
  show(MoneyValue::loading(), 100'000'000);
  EXPECT_NE(find("cost_section_loading"), nullptr);
  EXPECT_EQ(find("project_cost_strip"), nullptr);

  // The message ends with the exception's what() text. A failed value replaces the whole strip, as
  // loading does.
  show(MoneyValue::error({.exception = std::make_exception_ptr(std::runtime_error("ledger offline"))}), 100'000'000);
  EXPECT_EQ(text("cost_section_error"), "Cost state unavailable: ledger offline");
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  EXPECT_NE(std::string(label("cost_section_error")->get_label()).find(theme.colorScheme.error.withOpacity(1).css()),
            std::string::npos);
  EXPECT_EQ(find("project_cost_strip"), nullptr);
}

}  // namespace
}  // namespace cadix::project_cost_section_test
