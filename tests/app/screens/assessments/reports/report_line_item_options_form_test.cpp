// The schedule settings form in a real window: its rows, what each tick reports, and the rows the rules fix.

#include "app/screens/assessments/reports/report_line_item_options_form.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

// Holds one window and one form per test. Tests act on the check buttons by widget name and read
// the reported options from changes_, whose size also shows how often the callback ran.
class ReportLineItemOptionsFormTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // The form for `options` in a window; every change is recorded and given back to the form, as the dialog does.
  ReportLineItemOptionsForm& show(const ReportLineItemDisplayOptions& options, bool scopeOfWorks = false) {
    form_ = Gtk::make_managed<ReportLineItemOptionsForm>(
        options,
        [this, scopeOfWorks](const ReportLineItemDisplayOptions& next) {
          // The options are recorded before they go back to the form. form_ is read when the
          // callback runs, so the callback relies on the assignment above having finished.
          changes_.push_back(next);
          form_->setOptions(next, scopeOfWorks);
        },
        scopeOfWorks);
    window_.add(*form_);
    window_.show_all();
    test::pumpEvents();
    return *form_;
  }
  Gtk::CheckButton* row(const std::string& name) { return test::findWidgetAs<Gtk::CheckButton>(window_, name); }
  // The row's title, the first label inside it.
  std::string title(const std::string& name) {
    // Relies on the row's child being a container with the title label in front; for another
    // layout it returns an empty string. The row itself must exist, since its pointer is used
    // unchecked.
    auto* box = dynamic_cast<Gtk::Container*>(row(name)->get_child());
    auto* label = box ? dynamic_cast<Gtk::Label*>(box->get_children().front()) : nullptr;
    return label ? std::string(label->get_text()) : "";
  }

  // Declared before window_ because members are initialised in declaration order, and GTK has to
  // be set up before a window is constructed.
  bool gtk_ = test::ensureGtk();
  Gtk::Window window_;
  ReportLineItemOptionsForm* form_ = nullptr;
  std::vector<ReportLineItemDisplayOptions> changes_;
};

// The 0.2 rate is what makes the tax row available; passing std::nullopt removes only the name.
ReportLineItemDisplayOptions taxed(std::optional<std::string> name = "VAT") {
  return ReportLineItemDisplayOptions().copyWith({.includeTotalWithTax = true, .taxName = name, .taxRate = 0.2});
}

TEST_F(ReportLineItemOptionsFormTest, ListsTheColumnsMarginAndTheTotalsInOrder) {
  show(taxed());
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"report_line_item_field_level", "Level"},
      {"report_line_item_field_name", "Name"},
      {"report_line_item_field_type", "Type"},
      {"report_line_item_field_quantity", "Quantity"},
      {"report_line_item_field_unit", "Unit"},
      {"report_line_item_field_unitPrice", "Unit Price"},
      {"report_line_item_field_discount", "Discount"},
      {"report_line_item_field_totalPrice", "Total Cost"},
      {"report_line_item_field_source", "Source"},
      {"report_line_item_field_margin", "Margin"},
      {"report_line_items_hide_leaf_items", "Hide leaf items"},
      {"report_line_items_include_tax_total", "Include total with VAT"}};
  for (const auto& [name, label] : rows) {
    // Stops the test on a missing row, because title() would dereference a null pointer.
    ASSERT_NE(row(name), nullptr) << name;
    EXPECT_EQ(title(name), label) << name;
  }
  EXPECT_TRUE(row("report_line_item_field_name")->get_active());
  // Name is fixed ticked and margin fixed unticked; neither can be changed by the user.
  EXPECT_FALSE(row("report_line_item_field_name")->get_sensitive());
  EXPECT_FALSE(row("report_line_item_field_margin")->get_active());
  EXPECT_FALSE(row("report_line_item_field_margin")->get_sensitive());
  EXPECT_TRUE(row("report_line_items_include_tax_total")->get_active());
}

TEST_F(ReportLineItemOptionsFormTest, TheTaxRowNeedsARateAndReadsGstWithoutAName) {
  show(ReportLineItemDisplayOptions());
  // The row has to stay hidden even though show() calls show_all() on the window.
  EXPECT_FALSE(row("report_line_items_include_tax_total")->get_visible());
  form_->setOptions(taxed(std::nullopt), false);
  EXPECT_TRUE(row("report_line_items_include_tax_total")->get_visible());
  EXPECT_EQ(title("report_line_items_include_tax_total"), "Include total with GST");
}

// Unticking the total also clears the tax flag in the reported options, and the callback feeds
// these back to the form. Ticking it again starts from that cleared state, so the tax row becomes
// usable but stays unticked. The counts of one and two show that updating the rows through
// setOptions() reports no further change.
TEST_F(ReportLineItemOptionsFormTest, UntickingTotalCostClearsTheTaxRowAndTickingItAgainDoesNotTickItBack) {
  show(taxed());
  row("report_line_item_field_totalPrice")->set_active(false);
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_FALSE(changes_.back().showTotalPrice());
  EXPECT_FALSE(changes_.back().includeTotalWithTax());
  EXPECT_FALSE(row("report_line_items_include_tax_total")->get_sensitive());
  row("report_line_item_field_totalPrice")->set_active(true);
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_FALSE(changes_.back().includeTotalWithTax());
  EXPECT_TRUE(row("report_line_items_include_tax_total")->get_sensitive());
}

// The initial options still have prices on, so the check after ticking Level shows that the form
// constrains what it reports and not just what it displays.
TEST_F(ReportLineItemOptionsFormTest, AScopeOfWorksReportFixesThePriceRowsUnticked) {
  show(taxed(), true);
  row("report_line_item_field_level")->set_active(true);
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_TRUE(changes_.back().showLevel());
  EXPECT_FALSE(changes_.back().showUnitPrice()) << "a change is constrained";
  for (const char* name : {"report_line_item_field_unitPrice", "report_line_item_field_discount",
                           "report_line_item_field_totalPrice", "report_line_items_include_tax_total"}) {
    EXPECT_FALSE(row(name)->get_sensitive()) << name;
    EXPECT_FALSE(row(name)->get_active()) << name;
  }
}

// The callback calls setOptions() while the tick is being handled; a count of one shows that this
// does not trigger a second report.
TEST_F(ReportLineItemOptionsFormTest, HidingLeafItemsIsReportedOnce) {
  show(ReportLineItemDisplayOptions());
  row("report_line_items_hide_leaf_items")->set_active(true);
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_TRUE(changes_.back().hideLeafItems());
}

}  // namespace
}  // namespace tessarel
