// The contacts page at "/contacts" over the development backend's seeded contacts of the demo account: the figures,
// the shell's "New contact", the inspector beside the list at 1280 and in a bottom sheet at 979, the icon action at
// 767, a contact's rates route and a delete, with screenshots.

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>

#include "app/screens/contacts/crm_view.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::contacts_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Both ids are spliced into row widget names ("crm-contact-row-" plus the id) and into the rates
// location. loaded() waits for this contact's row, so every test that calls it needs this contact
// in the list.
constexpr const char* kHarbour = "6f1c2a9e-3b4d-4e8a-9c1f-2d7e5a8b0c11";
// The contact whose rates the paging tests read: 120 of them, shown 50 to a page.
constexpr const char* kBayside = "e2f4a6b8-0c1d-4e3f-9a5b-7c9d1e3f5a66";

class ContactsRouteTest : public test::SignedInWindowTest {
 protected:
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
  }
  void screenshot(const std::string& name) {
    // Pending events run first so that the picture has the latest layout. The frame wait's result
    // is dropped; only a failed save fails the test.
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_);
    EXPECT_TRUE(test::saveScreenshot(*window_, name)) << name;
  }
  // Gives "" while the label is absent, so it can be polled before a page is built. A missing
  // label and an empty one look alike, so compare it with non-empty text only.
  std::string textOf(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    return label ? label->get_text().raw() : "";
  }
  // Finds the label by name on each turn, so one that is replaced meanwhile is still read. On
  // timeout it returns false and fails nothing itself, so callers wrap it in an EXPECT.
  bool reads(const std::string& name, const std::string& text) {
    return runLoopUntil([&] { return textOf(name) == text; }, kBound);
  }
  // Dereferences the lookup unchecked, so call it only once "crm_view" is known to be there, as
  // after loaded().
  CrmView& view() { return *findAs<CrmView>("crm_view"); }
  bool loaded() {
    return runLoopUntil(
        [&] {
          // The order matters: find() guards view(), which would otherwise dereference null on
          // early turns. The row is checked as well as the state because loaded data does not yet
          // mean a row that can be clicked.
          return find("crm_view") && view().state().loaded() && laidOut("crm-contact-row-" + std::string(kHarbour));
        },
        kBound);
  }
};

TEST_F(ContactsRouteTest, TheInspectorSitsBesideTheListWhenWideAndTheShellOffersNewContact) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  shown("contacts_menubar_create_contact_button");
  EXPECT_FALSE(laidOut("crm-create-btn")) << "the host shows the create control";
  EXPECT_EQ(find("crm_suggestions_title"), nullptr) << "no projects, no suggestions";
  shown("crm_kpi_Total");
  screenshot("contacts_1280");

  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  EXPECT_EQ(view().state().selectedId(), kHarbour);
  screenshot("contacts_inspector_1280");

  // The wait is on the selection, and the inspector is then checked without a further wait:
  // clearing the selection has to take the panel away by the same turn.
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-close-btn", [&] { return !view().state().selectedId(); }));
  EXPECT_FALSE(laidOut("crm_inspector"));
}

TEST_F(ContactsRouteTest, NarrowWindowsOpenTheInspectorInASheetThatClearsTheSelectionWhenClosed) {
  show("/contacts", false, 979);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(
      clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector_sheet"); }));
  // The sheet replaces the side panel at this width; the two must not be laid out together.
  EXPECT_FALSE(laidOut("crm_inspector"));
  screenshot("contacts_sheet_979");
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-close-btn", [&] { return !laidOut("crm_inspector_sheet"); }));
  // The sheet's disappearance ended the click's wait, so the selection gets its own: it may be
  // cleared a little later.
  EXPECT_TRUE(runLoopUntil([&] { return !view().state().selectedId(); }, kBound));
}

TEST_F(ContactsRouteTest, BelowTabletWidthTheCreateActionIsAnIconButtonWithItsTooltip) {
  show("/contacts", false, 767);
  ASSERT_TRUE(loaded());
  Gtk::Widget& action = shown("contacts_menubar_create_contact_button");
  EXPECT_TRUE(runLoopUntil(
      [&] {
        // Looked up again on each turn instead of through `action`, since the button may be
        // rebuilt after it is first shown.
        Gtk::Widget* current = find("contacts_menubar_create_contact_button");
        return current && current->get_tooltip_text() == "New contact";
      },
      kBound));
  (void)action;
  screenshot("contacts_page_action_767");
}

TEST_F(ContactsRouteTest, RatesOpenTheContactsOwnRoute) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-supplier-rates-btn",
                                 [&] { return location() == std::string("/contacts/") + kHarbour + "/rates"; }));
}

TEST_F(ContactsRouteTest, DeletingAsksFirstThenRemovesTheContact) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  // The first click may only bring up the card; the contact goes on the confirm click below.
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-delete-btn", [&] { return laidOut("crm_delete_contact_card"); }));
  auto* message = findAs<Gtk::Label>("crm_delete_contact_message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->get_text(), "Delete \"Harbour Roofing Co\"? This cannot be undone.");
  screenshot("contacts_delete_dialog");
  ASSERT_TRUE(clickOnScreenUntil("crm_delete_contact_confirm", [&] { return toasted("Contact deleted"); }));
  // Waited for separately, since the toast can appear before the list is drawn without the row.
  EXPECT_TRUE(runLoopUntil([&] { return !find(std::string("crm-contact-row-") + kHarbour); }, kBound));
}

TEST_F(ContactsRouteTest, NewContactOpensTheFormWhichChecksTheNameAndAddsTheContact) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(
      clickOnScreenUntil("contacts_menubar_create_contact_button", [&] { return laidOut("contact_form_page"); }));
  auto* title = findAs<Gtk::Label>("contact_form_title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "New contact");
  EXPECT_FALSE(laidOut("contact-form-preferred-supplier-switch")) << "no preference when creating";
  screenshot("contacts_form_1280");
  // Spaces only: the field is not empty, yet it must be refused like an empty one.
  findAs<Gtk::Entry>("contact-form-name-field")->set_text("   ");
  ASSERT_TRUE(clickOnScreenUntil("contact-form-submit-btn", [&] {
    // Visibility is checked along with the text, because a label that exists but is hidden tells
    // the user nothing.
    auto* error = findAs<Gtk::Label>("contact-form-name-field-error");
    return error && error->get_visible() && error->get_text() == "Name is required";
  }));
  // Spaces around a real name must not stop the save.
  findAs<Gtk::Entry>("contact-form-name-field")->set_text("  Jordan Blake  ");
  findAs<Gtk::Entry>("contact-form-email-field")->set_text("jordan@blake.example");
  ASSERT_TRUE(clickOnScreenUntil("contact-form-submit-btn", [&] { return toasted("Contact added"); }));
  EXPECT_FALSE(laidOut("contact_form_page"));
}

TEST_F(ContactsRouteTest, EditSavesAndAFollowUpIsLogged) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-edit-btn", [&] { return laidOut("contact_form_page"); }));
  EXPECT_EQ(findAs<Gtk::Label>("contact_form_title")->get_text(), "Edit contact");
  EXPECT_EQ(findAs<Gtk::Entry>("contact-form-name-field")->get_text(), "Harbour Roofing Co");
  // The counterpart of the create form, where this switch is not laid out.
  shown("contact-form-preferred-supplier-switch");
  screenshot("contacts_form_edit_1280");
  // Submitted with no field changed: an untouched form still saves and reports it.
  ASSERT_TRUE(clickOnScreenUntil("contact-form-submit-btn", [&] { return toasted("Contact updated"); }));

  // No row is clicked again: the inspector has to come back by itself after the save, and the
  // follow-up starts from it.
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("crm_inspector"); }, kBound));
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-followup-btn", [&] { return laidOut("log_followup_card"); }));
  shown("log_followup_next");
  screenshot("contacts_follow_up_dialog");
  // Confirmed with nothing filled in, so what the dialog opens with has to be enough to log.
  ASSERT_TRUE(clickOnScreenUntil("log-followup-confirm-btn", [&] { return toasted("Follow-up logged"); }));
}

TEST_F(ContactsRouteTest, ASuppliersRatesPageThroughTheirRatesFromTheInspector) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kBayside, [&] { return laidOut("crm_inspector"); }));
  ASSERT_TRUE(
      clickOnScreenUntil("crm-inspector-supplier-rates-btn", [&] { return laidOut("contact_supplier_rates_screen"); }));
  EXPECT_TRUE(reads("contact_rates_contact", "Bayside Building Supplies"));
  // 120 rates at 50 a page make three pages: 1–50, 51–100 and a last one of 20, 101–120.
  EXPECT_TRUE(reads("contact_rates_range", "Showing 1–50 of 120"));
  EXPECT_TRUE(reads("contact_rates_page", "Page 1 of 3"));
  screenshot("contacts_rates_1280");
  // Each click waits for its page number before the next, so the second press acts on page 2 and
  // not on a page still changing.
  ASSERT_TRUE(clickOnScreenUntil("contact_rates_next", [&] { return textOf("contact_rates_page") == "Page 2 of 3"; }));
  ASSERT_TRUE(clickOnScreenUntil("contact_rates_next", [&] { return textOf("contact_rates_page") == "Page 3 of 3"; }));
  EXPECT_TRUE(reads("contact_rates_range", "Showing 101–120 of 120"));
  EXPECT_FALSE(find("contact_rates_next")->get_sensitive());
  // Typed while page 3 is shown: a search without matches must replace the rows with the empty
  // title, which quotes the search text.
  findAs<Gtk::Entry>("contact-rates-search")->set_text("zzz");
  EXPECT_TRUE(reads("contact_rates_empty_title", "No rate matches “zzz”."));
}

TEST_F(ContactsRouteTest, ADeepLinkToRatesNamesTheContactContact) {
  show(std::string("/contacts/") + kBayside + "/rates", false, 1280);
  shown("contact_supplier_rates_screen");
  // Opened by location, with no row selected first, the heading is the plain word "Contact", where
  // the route from the inspector shows the contact's name. The rates themselves still load, as the
  // range below shows.
  EXPECT_TRUE(reads("contact_rates_contact", "Contact"));
  EXPECT_TRUE(reads("contact_rates_range", "Showing 1–50 of 120"));
}

}  // namespace
}  // namespace tessarel::contacts_route_test
