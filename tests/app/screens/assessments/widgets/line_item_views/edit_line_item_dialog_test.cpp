// "Edit Line Item" in a real window: what it sends, how it fails and what waits while it works.

#include "app/screens/assessments/widgets/line_item_views/edit_line_item_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/api_error.h"
#include "tests/app/services/line_items/line_item_test_trees.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::edit_line_item_dialog_test {
namespace {

// Checks what the "Edit Line Item" dialog sends on Save and how it behaves while a save or a
// rewrite is pending, succeeds or fails. open() parses an item from JSON and shows the dialog with
// a save callback that records the patch in patches_ and returns the future of pending_. A save
// therefore stays in flight until the test completes pending_, with or without an error. An empty
// patches_ means that the dialog stopped before calling back.
class EditLineItemDialogTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    // Destroys the dialog before the fixture's container_, which it was given, and then lets the
    // queued events run.
    window_.reset();
    test::pumpEvents();
  }

  void open(int width, const char* json) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 1000);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(*Gtk::make_managed<Gtk::Box>());
    window_->add(*overlay_);
    window_->show_all();
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
    // The callback answers at once with a future that is not complete, which lets a test look at
    // the dialog between the click and the result.
    showEditLineItemDialog(*overlay_, container_, test::itemFrom(json), std::nullopt,
                           [this](std::shared_ptr<const LineItem>, Json patch) {
                             patches_.push_back(patch);
                             return pending_->future();
                           });
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  EditLineItemDialog* dialog() { return test::findWidgetAs<EditLineItemDialog>(*window_, "edit_line_item_dialog"); }
  template <class T>
  T& get(const std::string& name) {
    T* widget = test::findWidgetAs<T>(*window_, name);
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
  }
  void press(const std::string& name) {
    get<Gtk::Button>(name).clicked();
    test::pumpEvents();
  }
  // Returns an empty string when no toast is up, so a missing toast shows as a plain text
  // mismatch.
  std::string toast() {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, "toast_text");
    return label ? std::string(label->get_text()) : std::string();
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  std::vector<Json> patches_;
  // One completer serves the whole test and can be completed once, so a test can settle only one
  // save.
  std::shared_ptr<platform::Completer<void>> pending_ = std::make_shared<platform::Completer<void>>();
};

// The numbers are awkward in binary floating point: 3 * 0.1 gives 0.30000000000000004 and 0.07 *
// 100 gives 7.000000000000001. An untouched save of this item shows that rounding between the
// stored and the displayed value is not taken for an edit.
constexpr const char* kStuds =
    R"({"id":"a","name":"Studs","unit":"m","lineItemType":"LABOUR","quantity":3,"unitPrice":0.1,"margin":0.07})";

TEST_F(EditLineItemDialogTest, AnUntouchedSaveClosesWithoutSaving) {
  open(1280, kStuds);
  EXPECT_EQ(get<Gtk::Label>("edit_line_item_title").get_text(), "Edit Line Item");
  EXPECT_EQ(get<Gtk::Label>("edit_line_item_unitPrice_label").get_text(), "Hourly Rate");
  ASSERT_TRUE(test::saveScreenshot(*window_, "edit_line_item_dialog_1280"));
  press("edit_line_item_save");
  // Nothing differs from the item, so the callback is never reached and the dialog closes straight
  // away, without waiting for pending_.
  EXPECT_TRUE(patches_.empty());
  EXPECT_EQ(dialog(), nullptr);
}

TEST_F(EditLineItemDialogTest, AChangedFieldIsSavedAndTheDialogClosesOnSuccess) {
  open(1280, kStuds);
  get<Gtk::Entry>("edit_line_item_discount").set_text("15");
  press("edit_line_item_save");
  ASSERT_EQ(patches_.size(), 1u);
  // The patch holds the changed field alone, as a fraction: 15 percent becomes 0.15. Comparing the
  // whole object also rules out any other key.
  EXPECT_EQ(patches_[0], Json::parse(R"({"discount":0.15})"));
  // The save is still pending here, so neither a second save nor a further edit can be made until
  // it settles.
  EXPECT_FALSE(get<Gtk::Button>("edit_line_item_save").get_sensitive());
  EXPECT_FALSE(get<Gtk::Entry>("edit_line_item_margin").get_sensitive());
  pending_->complete();
  // Closing follows the completed future, not the click, so the loop has to run until the dialog
  // is gone.
  ASSERT_TRUE(test::runLoopUntil([&] { return dialog() == nullptr; }));
}

TEST_F(EditLineItemDialogTest, AFailedSaveLogsThreeLinesToastsAndIsReadyAgain) {
  open(1280, kStuds);
  get<Gtk::Entry>("edit_line_item_name").set_text("Pine studs");
  press("edit_line_item_save");
  pending_->completeError(std::make_exception_ptr(ApiError("Line item locked", "LOCKED")));
  // The save button coming back marks the end of the failure handling, so the toast and the log
  // can be read after it.
  ASSERT_TRUE(test::runLoopUntil([&] { return get<Gtk::Button>("edit_line_item_save").get_sensitive(); }));
  EXPECT_EQ(toast(), "Error updating line item: Line item locked");
  EXPECT_NE(lastRecordMatching({.startsWith = kEditLineItemFailedLog}), nullptr);
  // The second log line carries the patch itself, so a failed edit can be read from the log.
  EXPECT_NE(lastRecordWith(std::string(kEditLineItemFailedUpdatesLog) + R"({"name":"Pine studs"})"), nullptr);
  EXPECT_NE(lastRecordMatching({.startsWith = kEditLineItemStackLog}), nullptr);
  // After a failure the dialog stays open with the typed name, so the user can try again without
  // entering it anew.
  EXPECT_NE(dialog(), nullptr);
  EXPECT_EQ(get<Gtk::Entry>("edit_line_item_name").get_text(), "Pine studs");
}

TEST_F(EditLineItemDialogTest, ACheckThatFailsToastsAndSendsNothing) {
  open(767, kStuds);
  EXPECT_TRUE(get<Gtk::Button>("edit_line_item_close").get_visible());
  get<Gtk::Entry>("edit_line_item_margin").set_text("100");
  // Here the field complains as soon as the value changes, before Save is pressed; the add dialog
  // waits for its button.
  EXPECT_EQ(get<Gtk::Label>("edit_line_item_margin_error").get_text(), "Must be 0\u2013<100");
  ASSERT_TRUE(test::saveScreenshot(*window_, "edit_line_item_dialog_767"));
  press("edit_line_item_save");
  // The toast has its own wording, different from the error at the field. The limit itself is
  // refused: 100 is not below 100.
  EXPECT_EQ(toast(), "Margin must be below 100%");
  EXPECT_TRUE(patches_.empty());
}

TEST_F(EditLineItemDialogTest, AGroupShowsItsNoteAndHoldsItsDiscount) {
  open(1280, R"({"id":"g","name":"Frame","unit":"m","lineItemType":"GROUP","childLineItems":[
      {"id":"c","lineItemType":"MATERIAL","unitPrice":5,"quantity":1}]})");
  EXPECT_EQ(get<Gtk::Label>("edit_line_item_group_note").get_text(),
            "Group prices are distributed to child items in proportion to their current costs.");
  // A group's discount cannot be edited here, whereas the margin and the total cost can.
  EXPECT_FALSE(get<Gtk::Entry>("edit_line_item_discount").get_sensitive());
  get<Gtk::Entry>("edit_line_item_margin").set_text("20");
  // Margin and total cost are each editable, but not in one save: changing both makes the dialog
  // refuse the pair and send no patch.
  get<Gtk::Entry>("edit_line_item_total_cost").set_text("90");
  press("edit_line_item_save");
  EXPECT_EQ(toast(), "Save group margin separately from cost, quantity, or unit price");
  EXPECT_TRUE(patches_.empty());
}

TEST_F(EditLineItemDialogTest, ATaskOffersTheNineTypesAndItselfLast) {
  open(1280, R"({"id":"t","name":"Fix gutter","unit":"each","lineItemType":"TASK"})");
  auto& type = get<Gtk::ComboBoxText>("edit_line_item_type");
  EXPECT_EQ(type.get_active_text(), "Task");
  // Nine types plus the item's own "Task" make 10 rows. Once another type is chosen, Task drops
  // out and 9 remain, so it cannot be picked again from the list.
  EXPECT_EQ(type.get_model()->children().size(), 10u);
  type.set_active_id("MATERIAL");
  test::pumpEvents();
  EXPECT_EQ(type.get_model()->children().size(), 9u);
  EXPECT_EQ(type.get_active_text(), "Material");
  // The item has left Task for Material, and the price label reads as it does for types other than
  // labour.
  EXPECT_EQ(get<Gtk::Label>("edit_line_item_unitPrice_label").get_text(), "Unit Price");
}

TEST_F(EditLineItemDialogTest, WhileTheNameIsRewrittenOnlyTheTextFieldsAndActionsWait) {
  test::FakeHold held;
  backend_.on("POST", "/go-api/ai/rewrite", [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"rewrittenText":"Kiln-dried pine studs"})", .hold = held};
  });
  open(1280, kStuds);
  // The item's name "Studs" is not blank, so the click really sends a request, and the held answer
  // keeps the dialog waiting.
  press("edit_line_item_rewrite_name");
  for (const char* name :
       {"edit_line_item_name", "edit_line_item_description", "edit_line_item_unit", "edit_line_item_rewrite_name",
        "edit_line_item_rewrite_description", "edit_line_item_cancel", "edit_line_item_save"}) {
    // get_sensitive() reads the widget's own flag and not that of its parents, so each of these
    // has to be disabled itself.
    EXPECT_FALSE(test::findWidgetByName(*window_, name)->get_sensitive()) << name;
  }
  // The numbers and the type do not depend on the rewritten text, so they stay editable while it
  // is on its way.
  for (const char* name : {"edit_line_item_quantity", "edit_line_item_unit_price", "edit_line_item_total_cost",
                           "edit_line_item_margin", "edit_line_item_markup", "edit_line_item_type"}) {
    EXPECT_TRUE(test::findWidgetByName(*window_, name)->get_sensitive()) << name;
  }
  held.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return get<Gtk::Button>("edit_line_item_save").get_sensitive(); }));
  EXPECT_EQ(get<Gtk::Entry>("edit_line_item_name").get_text(), "Kiln-dried pine studs");
}

TEST_F(EditLineItemDialogTest, ASaveThatFailsAfterTheDialogWentLogsAndShowsNothing) {
  open(1280, kStuds);
  get<Gtk::Entry>("edit_line_item_name").set_text("Pine studs");
  press("edit_line_item_save");
  ASSERT_EQ(patches_.size(), 1u);
  // Takes the dialog away while its save is pending. The completer belongs to the fixture, so it
  // can still fail afterwards.
  window_.reset();
  test::pumpEvents();
  pending_->completeError(std::make_exception_ptr(ApiError("Line item locked")));
  test::pumpEvents();
  // The error arrives with no dialog left to report it, so the failure is not logged and no second
  // save is made.
  EXPECT_EQ(lastRecordMatching({.startsWith = kEditLineItemFailedLog}), nullptr);
  EXPECT_EQ(patches_.size(), 1u);
}

}  // namespace
}  // namespace tessarel::edit_line_item_dialog_test
