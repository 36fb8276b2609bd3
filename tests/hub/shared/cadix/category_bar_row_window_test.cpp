/*
 * Shows the category bar row and the contingency widgets in real windows and reads back what they
 * display. The first test runs a table of quote, actual and scale values, checking the bar
 * fractions through CategoryBars and the amount and variance through their labels. Colours are
 * read from the label markup and compared as text with theme colours put through hex(). The second
 * test checks the chip's wording and that the box is the direct parent of its content.
 */
#include "hub/shared/cadix/category_bar_row.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix {
namespace {

namespace test = tessarel::test;

class CategoryBarRowWindowTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // The markup colour of the label `name` under `root`, as "#rrggbb".
  static std::string colourOf(Gtk::Widget& root, const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(test::findWidgetByName(root, name));
    // A missing label gives an empty string, which matches none of the expected texts, so the
    // check fails without a null being dereferenced.
    if (!label) return "";
    const std::string markup = label->get_label();
    const std::size_t at = markup.find("foreground=\"");
    // The searched text is 12 characters long, so the copy starts at the '#' and takes it with its
    // six digits.
    return at == std::string::npos ? "" : markup.substr(at + 12, 7);
  }
  static std::string hex(tessarel::Color color) {
    // Room for '#', six digits and the terminating zero. The digits are upper case, and the
    // comparison with the markup is by exact text.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color.red(), color.green(), color.blue());
    return text;
  }
  static std::string textOf(Gtk::Widget& root, const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(test::findWidgetByName(root, name));
    return label ? std::string(label->get_text()) : "";
  }
};

TEST_F(CategoryBarRowWindowTest, BarsAndTheVarianceColumnShowTheQuoteAgainstTheActual) {
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const struct {
    const char* label;
    std::int64_t quote;
    std::int64_t actual;
    // The amount that fills the whole bar. For 100 against 150 on a scale of 150 the fractions are
    // 100/150 and 1; a scale of 0 gives 0 for both, not a division by zero.
    std::int64_t scale;
    double baseline, actualShare;
    // Needs a quote to exceed: 500000 against a quote of 0 is not over.
    bool red;
    // Whole units, rounded: 150 at 100 to the unit is 1.5 and shows as $2.
    const char* amount;
    // The difference relative to the quote: (150 - 100) / 100 is +50.0%. A quote of 0 has no
    // ratio, so words stand in its place.
    const char* variance;
    std::string colour;
  } cases[] = {
      {"no quote", 0, 500000, 500000, 0, 1, false, "$5,000", "no quote", hex(theme.colorScheme.onSurfaceVariant)},
      {"half over", 100, 150, 150, 100.0 / 150, 1, true, "$2", "+50.0% vs quote", hex(theme.colorScheme.error)},
      {"on the quote", 100, 100, 200, 0.5, 0.5, false, "$1", "+0.0% vs quote",
       hex(tessarel::semanticColors(theme).emerald)},
      {"an empty list's scale", 100, 100, 0, 0, 0, false, "$1", "+0.0% vs quote",
       hex(tessarel::semanticColors(theme).emerald)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new window for each case, so a lookup by name can't find the previous case's widgets.
    Gtk::Window window;
    // The trailing view takes the actual first, the row below takes the quote first. Both are
    // plain integers, so a swap would still compile.
    auto* trailing = Gtk::make_managed<CategoryVarianceTrailing>(c.actual, c.quote, "$", 100);
    auto* row = Gtk::make_managed<CategoryBarRow>("Roofing", "3 lines", c.quote, c.actual, c.scale, *trailing);
    window.add(*row);
    window.set_default_size(600, 60);
    window.show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(window));
    auto* bars = dynamic_cast<CategoryBars*>(test::findWidgetByName(window, "category_bars"));
    ASSERT_NE(bars, nullptr);
    EXPECT_DOUBLE_EQ(bars->baselineFraction(), c.baseline);
    EXPECT_DOUBLE_EQ(bars->actualFraction(), c.actualShare);
    EXPECT_EQ(bars->actualOver(), c.red);
    EXPECT_EQ(textOf(window, "category_variance_amount"), c.amount);
    EXPECT_EQ(textOf(window, "category_variance_text"), c.variance);
    EXPECT_EQ(colourOf(window, "category_variance_text"), c.colour);
    EXPECT_EQ(colourOf(window, "category_variance_amount"), c.colour);
  }
}

TEST_F(CategoryBarRowWindowTest, TheContingencyChipReadsFinanceOnlyAndTheBoxHoldsItsContent) {
  Gtk::Window window;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->pack_start(*Gtk::make_managed<CadixContingencyChip>(), false, false);
  auto* content = Gtk::make_managed<Gtk::Label>("Contingency $12,000");
  content->set_name("contingency_content");
  column->pack_start(*Gtk::make_managed<CadixContingencyBox>(*content), false, false);
  window.add(*column);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(window));
  EXPECT_EQ(textOf(window, "cadix_contingency_chip_label"), "Finance only");
  Gtk::Widget* box = test::findWidgetByName(window, "cadix_contingency_box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(content->get_parent(), box);
  test::saveScreenshot(window, "finance_contingency_chip_and_box");
}

}  // namespace
}  // namespace cadix
