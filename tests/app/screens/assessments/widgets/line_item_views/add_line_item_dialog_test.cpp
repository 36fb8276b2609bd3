// "Add New Line Item" in a real window; its rewrites against the fake backend on loopback.

#include "app/screens/assessments/widgets/line_item_views/add_line_item_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "tests/app/services/line_items/line_item_test_trees.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/window_clicks.h"

namespace tessarel::add_line_item_dialog_test {
namespace {

// Drives the "Add New Line Item" dialog through its widgets and checks the defaults, the number
// fields, validation, the parent's cost preview and the AI rewrite. open() builds a window of the
// given width, lays it out and shows the dialog over it; an item that passes validation comes back
// through the callback into added_. Widgets are looked up by name in window_, so open() has to run
// before any other helper. Rewrites go to backend_, where a test can hold the answer back to look
// at the dialog while it waits.
class AddLineItemDialogTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // The dialog was handed container_, so it is destroyed here, while the fixture's members still
  // exist; pumping then runs whatever its destruction queued.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  void open(int width, std::optional<std::string> unitSystem = std::nullopt,
            std::shared_ptr<const LineItem> parent = nullptr) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 1000);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(*Gtk::make_managed<Gtk::Box>());
    window_->add(*overlay_);
    window_->show_all();
    // The overlay is laid out before the dialog is built, so its width is already settled when the
    // dialog appears: the tests use both 1280 and 767.
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
    // A null parent means an item without a cost preview. The callback captures the fixture, which
    // outlives the window and so the dialog.
    showAddLineItemDialog(*overlay_, container_, std::move(unitSystem), std::move(parent), [this](LineItem item) {
      // The dialog is gone before the item arrives.
      dialogShownAtAdd_ = dialog() != nullptr;
      added_.push_back(std::move(item));
    });
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  AddLineItemDialog* dialog() { return test::findWidgetAs<AddLineItemDialog>(*window_, "add_line_item_dialog"); }
  template <class T>
  T& get(const std::string& name) {
    T* widget = test::findWidgetAs<T>(*window_, name);
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
  }
  std::string text(const std::string& name) { return get<Gtk::Label>(name).get_text(); }
  // The error label exists even when there is nothing to say; its visibility is what counts. The
  // key is the field's name in the model, so the price error is "unitPrice" although its entry is
  // called "unit_price".
  bool errorShown(const std::string& key) { return get<Gtk::Label>("add_line_item_" + key + "_error").get_visible(); }
  std::string error(const std::string& key) { return text("add_line_item_" + key + "_error"); }
  // clicked() emits the signal directly, without a pointer event; tests that need real input use
  // clickInWindow or typeText instead.
  void press(const std::string& name) {
    get<Gtk::Button>(name).clicked();
    test::pumpEvents();
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  std::vector<LineItem> added_;
  // Starts as true, so that a check for false passes only if the callback really ran and found the
  // dialog gone.
  bool dialogShownAtAdd_ = true;
};

TEST_F(AddLineItemDialogTest, OpensWithOneEachOfMaterialAndZeroes) {
  open(1280);
  EXPECT_EQ(text("add_line_item_title"), "Add New Line Item");
  EXPECT_EQ(get<Gtk::Entry>("add_line_item_quantity").get_text(), "1");
  EXPECT_EQ(get<Gtk::ComboBoxText>("add_line_item_unit").get_active_id(), "each");
  EXPECT_EQ(get<Gtk::ComboBoxText>("add_line_item_type").get_active_text(), "Material");
  for (const char* name :
       {"add_line_item_unit_price", "add_line_item_margin", "add_line_item_markup", "add_line_item_discount"}) {
    EXPECT_EQ(get<Gtk::Entry>(name).get_text(), "0") << name;
  }
  EXPECT_EQ(text("add_line_item_cost"), "$0.00");
  // No parent was given, so the preview rows are not built at all rather than hidden.
  EXPECT_EQ(test::findWidgetByName(*window_, "parent_cost_before"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "add_line_item_dialog_1280"));
}

TEST_F(AddLineItemDialogTest, NumberFieldsRefuseLettersAndASecondPoint) {
  open(1280);
  auto& quantity = get<Gtk::Entry>("add_line_item_quantity");
  // The field holds "1", so the position starts at 1 and ".5" lands behind it to give "1.5". The
  // second point is then refused because the text already has one.
  int position = quantity.get_text_length();
  quantity.insert_text("a", 1, position);
  EXPECT_EQ(quantity.get_text(), "1");
  quantity.insert_text(".5", 2, position);
  EXPECT_EQ(quantity.get_text(), "1.5");
  quantity.insert_text(".", 1, position);
  EXPECT_EQ(quantity.get_text(), "1.5");
}

TEST_F(AddLineItemDialogTest, AHugeQuantityAndALetterInThePriceAreRefusedAtTheFieldInTheGridsWords) {
  open(1280);
  auto& quantity = get<Gtk::Entry>("add_line_item_quantity");
  quantity.grab_focus();
  // Selecting the whole text makes the first typed key replace the default instead of adding to
  // it.
  quantity.select_region(0, -1);
  test::typeText(*window_, "100000000000000000000");
  // Digits alone pass the key filter whatever their number; this quantity of 21 digits is turned
  // down only when Add is pressed.
  EXPECT_EQ(quantity.get_text(), "100000000000000000000");
  auto& price = get<Gtk::Entry>("add_line_item_unit_price");
  price.grab_focus();
  price.select_region(0, -1);
  test::typeText(*window_, "12a");
  // The letter is dropped and the digits before it stay, so "12a" leaves a usable price of 12.
  EXPECT_EQ(price.get_text(), "12");
  ASSERT_TRUE(errorShown("unitPrice")) << "a refused key is said, not dropped in silence";
  EXPECT_EQ(error("unitPrice"), "Enter a valid number");
  get<Gtk::Entry>("add_line_item_name").set_text("Gutter");
  ASSERT_TRUE(test::clickInWindow(get<Gtk::Button>("add_line_item_submit")));
  test::pumpEvents();
  EXPECT_EQ(error("quantity"), "Enter a valid number");
  // The complaint about the refused key is gone after Add, since the 12 left in the field is a
  // valid price.
  EXPECT_FALSE(errorShown("unitPrice"));
  EXPECT_TRUE(added_.empty());
  EXPECT_NE(dialog(), nullptr);
}

TEST_F(AddLineItemDialogTest, ValidationShowsOnlyOnAddAndKeepsTheInput) {
  open(1280);
  get<Gtk::Entry>("add_line_item_quantity").set_text("0");
  // Markup follows from margin as margin / (1 - margin), so a margin of 100 would divide by zero;
  // the upper bound is therefore exclusive.
  get<Gtk::Entry>("add_line_item_margin").set_text("100");
  EXPECT_FALSE(errorShown("quantity"));
  EXPECT_EQ(text("add_line_item_cost"), "$0.00");
  press("add_line_item_submit");
  EXPECT_EQ(error("quantity"), "Must be > 0");
  EXPECT_EQ(error("margin"), "Must be 0\u2013<100");
  EXPECT_EQ(error("name"), "Name is required");
  // Zero is a valid unit price, unlike a zero quantity.
  EXPECT_FALSE(errorShown("unitPrice"));
  EXPECT_NE(dialog(), nullptr);
  EXPECT_TRUE(added_.empty());
  // A lone point gets past the key filter, as it could begin ".5", but it is no number by itself,
  // so Add reports it.
  get<Gtk::Entry>("add_line_item_discount").set_text(".");
  press("add_line_item_submit");
  EXPECT_EQ(error("discount"), "Must be 0-100");
}

TEST_F(AddLineItemDialogTest, LabourRelabelsThePriceAndSetsHours) {
  open(1280, std::string("imperial"));
  auto& unit = get<Gtk::ComboBoxText>("add_line_item_unit");
  // Moving off the default unit first shows that the change of type replaces even a unit the user
  // picked. The call returns false if the list does not offer "sqft".
  EXPECT_TRUE(unit.set_active_id("sqft"));
  auto& type = get<Gtk::ComboBoxText>("add_line_item_type");
  type.set_active_id("LABOUR");
  test::pumpEvents();
  EXPECT_EQ(text("add_line_item_unitPrice_label"), "Hourly Rate");
  EXPECT_EQ(unit.get_active_id(), "hours");
  // Leaving labour sets the unit again and takes the price label back, so neither sticks from the
  // earlier type.
  type.set_active_id("OVERHEAD");
  EXPECT_EQ(unit.get_active_id(), "%");
  EXPECT_EQ(text("add_line_item_unitPrice_label"), "Unit Price");
}

TEST_F(AddLineItemDialogTest, TheParentImpactFollowsTheTypedPrice) {
  const auto parent = test::itemFrom(R"({"id":"p","name":"","lineItemType":"GROUP","childLineItems":[
      {"id":"a","lineItemType":"MATERIAL","unitPrice":100,"quantity":1},
      {"id":"b","lineItemType":"LABOUR","unitPrice":50,"quantity":1}]})");
  // The children cost 100 * 1 + 50 * 1 = 150. The new item adds 30 at the default quantity of 1,
  // which gives 180 and a change of +30. The parent's empty name is replaced by "Parent line
  // item".
  open(767, std::nullopt, parent);
  get<Gtk::Entry>("add_line_item_unit_price").set_text("30");
  EXPECT_EQ(text("add_line_item_parent_name"), "Parent line item");
  EXPECT_EQ(text("parent_cost_before"), "$150.00");
  EXPECT_EQ(text("parent_cost_after"), "$180.00");
  EXPECT_EQ(text("parent_cost_change"), "+$30.00");
  EXPECT_NE(test::findWidgetByName(*window_, "add_line_item_close"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "add_line_item_dialog_767"));
  // With this type the same price of 30 no longer adds anything to the parent, so the preview has
  // to follow the type as well as the price.
  get<Gtk::ComboBoxText>("add_line_item_type").set_active_id("PRODUCT");
  EXPECT_EQ(text("parent_cost_change"), "$0.00");
}

TEST_F(AddLineItemDialogTest, AddItemClosesBeforeHandingOnTheItem) {
  open(1280);
  get<Gtk::Entry>("add_line_item_name").set_text("  Studs ");
  get<Gtk::TextView>("add_line_item_description").get_buffer()->set_text("Pine");
  get<Gtk::Entry>("add_line_item_unit_price").set_text("12.5");
  get<Gtk::Entry>("add_line_item_margin").set_text("20");
  // 0.2 / (1 - 0.2) = 0.25, so typing a margin of 20 fills the markup with 25.
  EXPECT_EQ(get<Gtk::Entry>("add_line_item_markup").get_text(), "25");
  press("add_line_item_submit");
  ASSERT_EQ(added_.size(), 1u);
  EXPECT_FALSE(dialogShownAtAdd_);
  // The name is handed on with its spaces, although a name is required; trimming is not done here.
  EXPECT_EQ(added_[0].name, "  Studs ");
  EXPECT_EQ(added_[0].unitPrice, 12.5);
  // The field shows percent while the item stores a fraction: 20 becomes 0.2.
  EXPECT_EQ(added_[0].margin, 0.2);
  EXPECT_EQ(added_[0].lineItemType, "MATERIAL");
}

TEST_F(AddLineItemDialogTest, ABlankRewriteWarnsAndARewriteFillsTheField) {
  // The lambda holds a copy of the hold, and releasing this one lets the answer go, so the copies
  // share their state.
  test::FakeHold held;
  backend_.on("POST", "/go-api/ai/rewrite", [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"rewrittenText":"Kiln-dried pine studs"})", .hold = held};
  });
  open(1280);
  get<Gtk::Entry>("add_line_item_name").set_text("   ");
  press("add_line_item_rewrite_name");
  EXPECT_EQ(text("toast_text"), "Please enter some text before using AI rewrite");
  // The blank text is caught before anything is sent; the toast is the only effect.
  EXPECT_TRUE(backend_.requests().empty());
  get<Gtk::Entry>("add_line_item_name").set_text("pine studs");
  press("add_line_item_rewrite_name");
  // The answer is still held, so this is the state during a rewrite: the name and the other
  // rewrite button wait, while Add stays usable.
  EXPECT_FALSE(get<Gtk::Entry>("add_line_item_name").get_sensitive());
  EXPECT_FALSE(get<Gtk::Button>("add_line_item_rewrite_description").get_sensitive());
  EXPECT_TRUE(get<Gtk::Button>("add_line_item_submit").get_sensitive());
  held.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return get<Gtk::Entry>("add_line_item_name").get_sensitive(); }));
  EXPECT_EQ(get<Gtk::Entry>("add_line_item_name").get_text(), "Kiln-dried pine studs");
}

TEST_F(AddLineItemDialogTest, ClosingMidRewriteDropsTheAnswer) {
  test::FakeHold held;
  backend_.on("POST", "/go-api/ai/rewrite", [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"rewrittenText":"late"})", .hold = held};
  });
  open(1280);
  get<Gtk::Entry>("add_line_item_name").set_text("pine studs");
  press("add_line_item_rewrite_name");
  // Cancelling only after the request has reached the backend makes sure there is an answer under
  // way to drop.
  ASSERT_TRUE(test::runLoopUntil([&] { return !backend_.requests().empty(); }));
  press("add_line_item_cancel");
  EXPECT_EQ(dialog(), nullptr);
  held.release();
  // Gives the late answer a chance to arrive after the dialog has gone; it must neither add an
  // item nor send anything more.
  test::pumpEvents();
  EXPECT_EQ(backend_.requests().size(), 1u);
  EXPECT_TRUE(added_.empty());
}

}  // namespace
}  // namespace tessarel::add_line_item_dialog_test
