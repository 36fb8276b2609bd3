// The supplier picker in a real window against the fake backend: the one contact read, the order and search, the
// current choice, and what each way of closing gives.

#include "app/widgets/shared/supplier_picker_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>

#include <optional>
#include <string>

#include "tests/app/widgets/shared/quote_dialogs_test_window.h"
#include "tests/shared/src/crm/persisted_contacts.h"

namespace tessarel::supplier_picker_dialog_test {
namespace {

constexpr const char* kSupplierPickerDialogContactsPath = "/go-api/marketing/contacts";
// The order here differs from the order shown: rank 2 comes before rank 1, and "beta" before
// "Alpha". Only c-1 has a company name, and c-alpha has no category or rank.
const std::string kSupplierPickerDialogContacts = test::persistedContactPage(
    R"([{"uid":"c-2","displayName":"Second Choice","category":"SUPPLIER","supplierPreferenceRank":2,)"
    R"("supplierPreferenceScope":["Roofing","Plumbing"]},)"
    R"({"uid":"c-beta","displayName":"beta","category":"SUBCONTRACTOR"},)"
    R"({"uid":"c-1","displayName":"First Choice","companyName":"Acme Ltd","category":"SUPPLIER",)"
    R"("supplierPreferenceRank":1},)"
    R"({"uid":"c-alpha","displayName":"Alpha"}])");

using SupplierAnswer = std::optional<SupplierSelection>;

// Opens the picker with one prepared contacts answer and keeps the future it returns in answer_,
// so each test can close the dialog in its own way and then check the result.
class SupplierPickerDialogTest : public test::QuoteDialogsTest {
 protected:
  void open(std::optional<std::string> current, const std::string& contacts = kSupplierPickerDialogContacts,
            unsigned status = 200) {
    // The answer has to be in place before the dialog is shown, because showing it starts the
    // read.
    backend_.respond("GET", kSupplierPickerDialogContactsPath, status, contacts);
    openWindow();
    answer_.emplace(SupplierPickerDialog::show(*overlay_, container_, std::move(current), "Supplier for Roof tiles"));
    // The request is awaited before the spinner, since a missing spinner alone could not tell a
    // finished read from one that has not begun.
    ASSERT_TRUE(
        test::runLoopUntil([this] { return backend_.requestCount("GET", kSupplierPickerDialogContactsPath) >= 1; }));
    ASSERT_TRUE(test::runLoopUntil([this] { return find("supplier_picker_spinner") == nullptr; }));
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  void search(const std::string& value) {
    // Replaces the whole search text instead of adding to it. The dialog must be open, as the
    // entry is used without a null check.
    test::findWidgetAs<Gtk::Entry>(*window_, "supplier-picker-search")->set_text(value);
    settle();
  }
  // The contact tiles' ids in the order shown.
  std::string shownIds() {
    std::string ids;
    Gtk::Widget* rows = find("supplier_picker_rows");
    // A picker without a rows widget, such as one showing only a note, reads the same as an empty
    // list.
    if (!rows) return ids;
    for (Gtk::Widget* child : dynamic_cast<Gtk::Container*>(rows)->get_children()) {
      // Cuts the fixed prefix off the widget name, so "supplier-picker-contact-c-1" gives "c-1".
      // This relies on the rows box holding contact tiles only: substr throws on a name shorter
      // than the prefix.
      ids += (ids.empty() ? "" : " ") +
             std::string(child->get_name()).substr(std::string("supplier-picker-contact-").size());
    }
    return ids;
  }
  // Selection is read from the style class, and the named widget has to exist.
  bool selected(const std::string& name) { return find(name)->get_style_context()->has_class("selected"); }

  // Empty until the dialog is shown. Tests move the future out to wait for it, so it can be
  // awaited once.
  std::optional<platform::Future<SupplierAnswer>> answer_;
};

TEST_F(SupplierPickerDialogTest, OneReadListsPreferredSuppliersFirstAndAPickGivesItsIdAndName) {
  open("c-2");
  ASSERT_EQ(backend_.requestCount("GET", kSupplierPickerDialogContactsPath), 1U);
  // The comma between the two categories is percent-encoded in the query, hence %2C.
  EXPECT_EQ(backend_.requests().back().query, "category=SUPPLIER%2CSUBCONTRACTOR&offset=0&limit=100");
  EXPECT_EQ(text("supplier_picker_title"), "Supplier for Roof tiles");
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "supplier-picker-search")->get_placeholder_text(),
            "Search suppliers and subcontractors");
  // Ranks 1 and 2 lead whatever their names are, then the unranked contacts follow by name: Alpha,
  // beta.
  EXPECT_EQ(shownIds(), "c-1 c-2 c-alpha c-beta");
  EXPECT_TRUE(selected("supplier-picker-contact-c-2"));
  EXPECT_FALSE(selected("supplier-picker-none"));
  // The check is looked up inside one tile, so the check on the c-2 tile cannot satisfy a search
  // in c-1.
  EXPECT_EQ(test::findWidgetByName(*find("supplier-picker-contact-c-1"), "supplier_picker_check"), nullptr);
  EXPECT_NE(test::findWidgetByName(*find("supplier-picker-contact-c-2"), "supplier_picker_check"), nullptr);
  EXPECT_EQ(
      test::findWidgetByName(*find("supplier-picker-contact-c-2"), "supplier_picker_preference")->get_tooltip_text(),
      "Preferred supplier (rank 2) for Roofing, Plumbing");
  EXPECT_EQ(find("supplier_picker_list")->get_allocated_height(), 280);
  ASSERT_TRUE(test::saveScreenshot(*window_, "supplier_picker_dialog_1280"));

  // Matches through the company name "Acme Ltd", as no display name contains it, and shows that
  // case is ignored.
  search("ACME");
  EXPECT_EQ(shownIds(), "c-1");
  // Blanks are trimmed away, which leaves no filter and brings the full list back.
  search("   ");
  EXPECT_EQ(shownIds(), "c-1 c-2 c-alpha c-beta");
  search("x");
  EXPECT_EQ(text("supplier_picker_note"), "No supplier matches \"x\".");
  // The pick is made while the list is filtered, and the answer carries the display name, not the
  // company name.
  search("first");
  press("supplier-picker-contact-c-1");
  EXPECT_EQ(test::runUntilComplete(std::move(*answer_)), SupplierAnswer(SupplierSelection{"c-1", "First Choice"}));
  // Still one request after four searches: filtering works on the contacts already loaded.
  EXPECT_EQ(backend_.requestCount("GET", kSupplierPickerDialogContactsPath), 1U);
}

TEST_F(SupplierPickerDialogTest, WithoutACurrentSupplierNoSupplierIsSelectedAndGivesTheEmptySelection) {
  open(std::nullopt, test::persistedContactPage("[]"));
  EXPECT_TRUE(selected("supplier-picker-none"));
  EXPECT_NE(test::findWidgetByName(*find("supplier-picker-none"), "supplier_picker_check"), nullptr);
  EXPECT_EQ(text("supplier_picker_note"),
            "No suppliers or subcontractors yet. Add them in Contacts, or upload a subcontractor list during "
            "calibration.");
  search("  ");
  // Two blanks count as a typed search for the wording, although they filter nothing. Only an
  // empty search gives the "yet" text above.
  EXPECT_EQ(text("supplier_picker_note"), "No supplier matches \"  \".");
  press("supplier-picker-none");
  // Choosing no supplier gives an engaged optional holding an empty selection, which differs from
  // the disengaged optional of a cancel.
  EXPECT_EQ(test::runUntilComplete(std::move(*answer_)), SupplierAnswer(SupplierSelection{}));
}

TEST_F(SupplierPickerDialogTest, AFailedReadSaysSoAndCancelGivesNothing) {
  open("c-1", R"({"message":"Contacts are down"})", 404);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("supplier_picker_note") != nullptr; }));
  // rfind with position 0 matches only at the start, so this is a prefix check. The next line
  // requires some reason after the prefix.
  EXPECT_EQ(text("supplier_picker_note").rfind("Could not load contacts: ", 0), 0U);
  EXPECT_GT(text("supplier_picker_note").size(), std::string("Could not load contacts: ").size());
  // The current choice c-1 is not in the failed list, yet the picker does not fall back to showing
  // "none" as chosen.
  EXPECT_FALSE(selected("supplier-picker-none"));
  press("supplier_picker_cancel");
  EXPECT_EQ(test::runUntilComplete(std::move(*answer_)), SupplierAnswer());
}

TEST_F(SupplierPickerDialogTest, AWindowClosedWhileTheContactsLoadGivesNothingAndLogsNothing) {
  test::FakeHold hold;
  // The handler works on its own copy of the hold, and the test's copy counts and releases the
  // same held answer, so the copies share state.
  backend_.on("GET", kSupplierPickerDialogContactsPath, [hold](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = kSupplierPickerDialogContacts, .hold = hold};
  });
  // open() cannot be used here: it waits for the spinner to go, which does not happen while the
  // answer is held.
  openWindow();
  answer_.emplace(SupplierPickerDialog::show(*overlay_, container_, std::nullopt, "Supplier"));
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  EXPECT_NE(find("supplier_picker_spinner"), nullptr);
  const std::size_t logged = loggedMessages().size();
  // The window goes while the read is in flight and the answer is released only afterwards, so it
  // arrives for a dialog that no longer exists.
  window_.reset();
  test::pumpEvents();
  hold.release();
  test::runLoopUntil([&hold] { return hold.held() == 0; });
  // The future still completes, with nothing chosen, so a caller waiting on it is not left
  // hanging.
  EXPECT_EQ(test::runUntilComplete(std::move(*answer_)), SupplierAnswer());
  EXPECT_EQ(loggedMessages().size(), logged);
}

}  // namespace
}  // namespace tessarel::supplier_picker_dialog_test
