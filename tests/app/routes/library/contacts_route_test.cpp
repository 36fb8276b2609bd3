// The contacts page at "/contacts" over the development backend's seeded contacts of the demo account: the figures,
// the shell's "New contact", the inspector beside the list at 1280 and in a bottom sheet at 979, the icon action at
// 767, a contact's rates route and a delete, with screenshots.

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "app/screens/contacts/contacts_screen.h"
#include "app/screens/contacts/crm_view.h"
#include "platform/channels/file_selector_client.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/files/supported_upload_types.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/modal_bottom_sheet.h"
#include "shared/src/widgets/recycling_row_list.h"
#include "shared/src/widgets/styled_markup.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/shared/src/crm/persisted_contacts.h"
#include "tests/support/sandbox.h"
#include "tests/support/screen_pointer.h"

namespace tessarel::contacts_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Ids of two seeded contacts. Row names, routes and request paths are built from them, so a
// changed seed id breaks most tests here at loaded(). Harbour carries the certifications and the
// one contractor quote that the tests read, Bayside the 120 rates.
constexpr const char* kHarbour = "6f1c2a9e-3b4d-4e8a-9c1f-2d7e5a8b0c11";
constexpr const char* kBayside = "e2f4a6b8-0c1d-4e3f-9a5b-7c9d1e3f5a66";

// Helpers shared by the page's tests. Most of them poll the main loop up to kBound instead of
// checking once, because the page's reads, rebuilds and layout finish some time after the call
// that starts them.
class ContactsRouteTest : public test::SignedInWindowTest {
 protected:
  // GTK treats a resize as a request, and the new allocation comes later from the main loop, hence
  // the wait for the exact width. The ASSERT leaves only this helper, so a calling test carries on
  // after a failure here.
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
  }
  // Pending events run first and then a painted frame is awaited, so the picture shows the state
  // the test has just reached and not the frame before it. A picture that cannot be saved marks
  // the test failed without stopping it.
  void screenshot(const std::string& name) {
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_);
    EXPECT_TRUE(test::saveScreenshot(*window_, name)) << name;
  }
  // Gives the text without its markup. A missing label and an empty one both give "", so to prove
  // that a label is absent the tests use find() instead.
  std::string textOf(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    return label ? label->get_text().raw() : "";
  }
  // Looks the label up again in each pass, so it also works while the page replaces its widgets.
  // The result is returned, not asserted, and the caller decides whether a timeout ends the test.
  bool reads(const std::string& name, const std::string& text) {
    return runLoopUntil([&] { return textOf(name) == text; }, kBound);
  }
  // Dereferences the lookup without a check, so the page has to be built first. Call loaded()
  // before it, or test find("crm_view") as loaded() does.
  CrmView& view() { return *findAs<CrmView>("crm_view"); }
  // From here on the backend keeps what it is sent.
  void record() {
    backend_.rest().setRecording(true);
    // Drops what was kept earlier, so sent() counts from this call on and the reads of the page's
    // first load do not show up in the counts.
    backend_.rest().clearRequests();
  }
  // The requests of that method to that path of the marketing API since record().
  int sent(const std::string& method, const std::string& path) {
    // The path has to match in full: sent("GET", "/contacts") does not count a read of
    // "/contacts/funnel", which needs a call of its own.
    int count = 0;
    for (const test::RecordedRequest& request : backend_.rest().requests()) {
      // The comparison yields a bool that adds 1 or 0. The && binds tighter than the +=, so both
      // conditions are settled before anything is added.
      count += request.method == method && request.path == "/go-api/marketing" + path;
    }
    return count;
  }
  // Reads the widget's own flag, not that of its parents. A missing widget also gives false, so
  // where a disabled control is expected the tests first make sure that its surroundings are laid
  // out.
  bool sensitive(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_sensitive();
  }
  // Waits for the controller and for Harbour's row on screen, so a click on that row can follow at
  // once. Tests that serve contacts of their own have no such row and wait for one of theirs
  // instead.
  bool loaded() {
    return runLoopUntil(
        [&] {
          // The find() has to come first: view() dereferences the widget, and in the first passes
          // the page may not be built yet.
          return find("crm_view") && view().controller().loaded() &&
                 laidOut("crm-contact-row-" + std::string(kHarbour));
        },
        kBound);
  }
};

// At 1280 the inspector shares the window with the list. The page's own create button is hidden
// here because the shell shows one; the refresh test below builds the page without the shell and
// finds that button shown.
TEST_F(ContactsRouteTest, TheInspectorSitsBesideTheListWhenWideAndTheShellOffersNewContact) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  shown("contacts_menubar_create_contact_button");
  EXPECT_FALSE(laidOut("crm-create-btn")) << "the host shows the create control";
  EXPECT_EQ(find("crm_suggestions_title"), nullptr) << "no projects, no suggestions";
  shown("crm_kpi_Total");
  screenshot("contacts_1280");

  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  EXPECT_EQ(view().controller().selectedId(), kHarbour);
  screenshot("contacts_inspector_1280");

  // Closing the inspector also has to clear the controller's selection. Were only the panel
  // hidden, the id would stay set and this wait would run out.
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-close-btn", [&] { return !view().controller().selectedId(); }));
  EXPECT_FALSE(laidOut("crm_inspector"));
}

// At 979 the same tap opens a bottom sheet in place of the side panel, so crm_inspector must stay
// away while crm_inspector_sheet is laid out.
TEST_F(ContactsRouteTest, NarrowWindowsOpenTheInspectorInASheetThatClearsTheSelectionWhenClosed) {
  show("/contacts", false, 979);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(
      clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector_sheet"); }));
  EXPECT_FALSE(laidOut("crm_inspector"));
  auto* sheet = findAs<ModalBottomSheetFrame>("crm_inspector_sheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_DOUBLE_EQ(sheet->fraction(), 0.7);
  // The sheet keeps its height between 0.4 and 0.95 of the space: asking for 0.1 leaves 0.4, and
  // 1.0 leaves 0.95. The last pair is within the range and puts the sheet back at its opening 0.7
  // for the screenshot.
  for (const auto& [asked, kept] : {std::pair{0.1, 0.4}, std::pair{1.0, 0.95}, std::pair{0.7, 0.7}}) {
    sheet->setFraction(asked);
    EXPECT_DOUBLE_EQ(sheet->fraction(), kept) << asked;
  }
  screenshot("contacts_sheet_979");
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-close-btn", [&] { return !laidOut("crm_inspector_sheet"); }));
  // The selection is polled separately, since the sheet can be gone from the screen before the
  // controller has dropped the id.
  EXPECT_TRUE(runLoopUntil([&] { return !view().controller().selectedId(); }, kBound));
}

// Typing goes to the window's focused widget, as from a keyboard. If a list update rebuilt the
// search field or took its focus, the later letters would be lost, which setting the text directly
// would not show.
TEST_F(ContactsRouteTest, TheSearchKeepsTheKeyboardWhileTheListFollowsWhatIsTyped) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil("crm-search-field", [&] { return find("crm-search-field")->has_focus(); }));
  test::typeText(*window_, "Harb");
  test::runUntilIdle();
  // This pointer is used again after the list has been filtered, so the test also relies on the
  // entry staying the same widget throughout.
  auto* search = findAs<Gtk::Entry>("crm-search-field");
  EXPECT_EQ(search->get_text(), "Harb");
  EXPECT_TRUE(search->has_focus());
  EXPECT_TRUE(runLoopUntil([&] { return !find(std::string("crm-contact-row-") + kBayside); }, kBound))
      << "the list follows the search";
  // No second click comes before these letters. "Harb" and "our" join into "Harbour" only if the
  // field kept both its focus and its caret at the end; a selected text would have been replaced
  // by "our".
  test::typeText(*window_, "our");
  EXPECT_EQ(search->get_text(), "Harbour");
  EXPECT_TRUE(search->has_focus());
  EXPECT_TRUE(runLoopUntil([&] { return laidOut(std::string("crm-contact-row-") + kHarbour); }, kBound));
}

TEST_F(ContactsRouteTest, AStageFiltersTheListAndAllStagesClearsIt) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  const std::string harbour = std::string("crm-contact-row-") + kHarbour;
  auto* stage = findAs<Gtk::ComboBoxText>("crm-stage-filter");
  ASSERT_NE(stage, nullptr);
  stage->set_active_id("LEAD");
  // The row is also missing while a read is under way, so its absence counts only together with
  // loaded(), when the filtered list has arrived.
  EXPECT_TRUE(runLoopUntil([&] { return !find(harbour) && view().controller().loaded(); }, kBound))
      << "a customer is not a lead";
  stage->set_active_text("All stages");
  // An empty id belongs to the "All stages" entry, but the combo box also gives it when nothing is
  // chosen. The row coming back in the next check is what proves that the filter is cleared.
  EXPECT_EQ(stage->get_active_id(), "");
  EXPECT_TRUE(runLoopUntil([&] { return laidOut(harbour); }, kBound));
}

// At 767 the create action keeps its widget name but carries its wording in a tooltip. A screen
// reader or a hovering pointer has only that text to go by.
TEST_F(ContactsRouteTest, BelowTabletWidthTheCreateActionIsAnIconButtonWithItsTooltip) {
  show("/contacts", false, 767);
  ASSERT_TRUE(loaded());
  Gtk::Widget& action = shown("contacts_menubar_create_contact_button");
  EXPECT_TRUE(runLoopUntil(
      [&] {
        // The button is looked up anew in each pass because the shell may replace it while the
        // page settles, and a pointer kept from before could then be stale.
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
  // The address has to contain the tapped contact's id, so a rates page opened for another contact
  // would not pass.
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-supplier-rates-btn",
                                 [&] { return location() == std::string("/contacts/") + kHarbour + "/rates"; }));
}

// A delete takes two steps: the inspector's button only opens the question, and the request goes
// out from its confirm button. The two tests further down cover a delete that fails and a question
// that is dismissed.
TEST_F(ContactsRouteTest, DeletingAsksFirstThenRemovesTheContact) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-delete-btn", [&] { return laidOut("crm_delete_contact_card"); }));
  auto* message = findAs<Gtk::Label>("crm_delete_contact_message");
  ASSERT_NE(message, nullptr);
  // The question quotes the contact's name, so this also shows that it was opened for the selected
  // row.
  EXPECT_EQ(message->get_text(), "Delete \"Harbour Roofing Co\"? This cannot be undone.");
  screenshot("contacts_delete_dialog");
  ASSERT_TRUE(clickOnScreenUntil("crm_delete_contact_confirm", [&] { return toasted("Contact deleted"); }));
  // The toast can come before the list has been refreshed, so the row's removal gets a wait of its
  // own.
  EXPECT_TRUE(runLoopUntil([&] { return !find(std::string("crm-contact-row-") + kHarbour); }, kBound));
}

// Runs the form twice: first with a name that is refused, then with a valid one. The first refusal
// has to leave the form open, or the second submit would find no button.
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
  // Three spaces count as no name, so the check has to look at the trimmed text. A test for an
  // empty string alone would let this contact through.
  findAs<Gtk::Entry>("contact-form-name-field")->set_text("   ");
  ASSERT_TRUE(clickOnScreenUntil("contact-form-submit-btn", [&] {
    auto* error = findAs<Gtk::Label>("contact-form-name-field-error");
    return error && error->get_visible() && error->get_text() == "Name is required";
  }));
  // Spaces around a real name do not stop the create, unlike the blanks above.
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
  // This switch is the difference between the two modes of the form: it is shown when editing and
  // was checked to be absent when creating.
  shown("contact-form-preferred-supplier-switch");
  screenshot("contacts_form_edit_1280");
  // Nothing was changed in the form, and the submit still saves and reports success; an edit does
  // not need a changed field.
  ASSERT_TRUE(clickOnScreenUntil("contact-form-submit-btn", [&] { return toasted("Contact updated"); }));

  // The follow-up button lies in the inspector, which has to be back in the layout after the form
  // closes before it can be clicked.
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("crm_inspector"); }, kBound));
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-followup-btn", [&] { return laidOut("log_followup_card"); }));
  shown("log_followup_next");
  screenshot("contacts_follow_up_dialog");
  ASSERT_TRUE(clickOnScreenUntil("log-followup-confirm-btn", [&] { return toasted("Follow-up logged"); }));
}

// The 120 seeded rates come 50 to a page: 1 to 50, 51 to 100 and 101 to 120, which makes three
// pages with 20 rows on the last.
TEST_F(ContactsRouteTest, ASuppliersRatesPageThroughTheirRatesFromTheInspector) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kBayside, [&] { return laidOut("crm_inspector"); }));
  ASSERT_TRUE(
      clickOnScreenUntil("crm-inspector-supplier-rates-btn", [&] { return laidOut("contact_supplier_rates_screen"); }));
  EXPECT_TRUE(reads("contact_rates_contact", "Bayside Building Supplies"));
  EXPECT_TRUE(reads("contact_rates_range", "Showing 1–50 of 120"));
  EXPECT_TRUE(reads("contact_rates_page", "Page 1 of 3"));
  auto* glyph = dynamic_cast<Gtk::Label*>(findAs<Gtk::Button>("contact-rates-direction")->get_child());
  ASSERT_NE(glyph, nullptr);
  // get_label() returns the markup, in which the icon font's family must appear. get_text() would
  // give the same glyph text with or without the font, and so could not tell an icon from its bare
  // name.
  EXPECT_NE(glyph->get_label().raw().find(kMaterialIconsFamily), std::string::npos)
      << "the direction shows its icon, not the icon's name: " << glyph->get_label();
  screenshot("contacts_rates_1280");
  // Each step waits for its own page text before the next click, so that a slow read cannot turn
  // two clicks into one step.
  ASSERT_TRUE(clickOnScreenUntil("contact_rates_next", [&] { return textOf("contact_rates_page") == "Page 2 of 3"; }));
  ASSERT_TRUE(clickOnScreenUntil("contact_rates_next", [&] { return textOf("contact_rates_page") == "Page 3 of 3"; }));
  EXPECT_TRUE(reads("contact_rates_range", "Showing 101–120 of 120"));
  // Page 3 is the last, so Next is disabled there and paging cannot run past the 120th rate.
  EXPECT_FALSE(find("contact_rates_next")->get_sensitive());
  // The empty state quotes the search text, which tells "nothing matches" apart from a contact
  // that has no rates at all.
  findAs<Gtk::Entry>("contact-rates-search")->set_text("zzz");
  EXPECT_TRUE(reads("contact_rates_empty_title", "No rate matches “zzz”."));
}

// Each round opens the list afresh, visits one subpage and comes back with its back button. The
// selection has to survive the trip, so the inspector is open again without another tap on the
// row.
TEST_F(ContactsRouteTest, TheQuoteHistoryAndRatesPagesGoBackToTheContactStillPicked) {
  for (const auto& [open, page, back] :
       {std::tuple{"crm-inspector-quote-history-btn", "contact_quote_history_screen", "contact_quote_history_back"},
        std::tuple{"crm-inspector-supplier-rates-btn", "contact_supplier_rates_screen", "contact_rates_back"}}) {
    show("/contacts", false, 1280);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(
        clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
    ASSERT_TRUE(clickOnScreenUntil(open, [&] { return laidOut(page); })) << page;
    // Both conditions are needed: the address changes as soon as the route does, while the
    // inspector returns only once the list page has been laid out.
    ASSERT_TRUE(clickOnScreenUntil(back, [&] { return location() == "/contacts" && laidOut("crm_inspector"); }))
        << page;
    EXPECT_EQ(view().controller().selectedId(), kHarbour) << page;
  }
}

// Opened by its address, the page shows the plain word "Contact", where the same page reached from
// the inspector shows "Bayside Building Supplies". The rates themselves load the same either way.
TEST_F(ContactsRouteTest, ADeepLinkToRatesNamesTheContactContact) {
  show(std::string("/contacts/") + kBayside + "/rates", false, 1280);
  shown("contact_supplier_rates_screen");
  EXPECT_TRUE(reads("contact_rates_contact", "Contact"));
  EXPECT_TRUE(reads("contact_rates_range", "Showing 1–50 of 120"));
}

TEST_F(ContactsRouteTest, TheFormFitsA600WideWindowWithTheNameFieldInView) {
  show("/contacts", false, 600);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(
      clickOnScreenUntil("contacts_menubar_create_contact_button", [&] { return laidOut("contact_form_page"); }));
  Gtk::Widget& name = shown("contact-form-name-field");
  // A GTK window cannot be narrower than its content's minimum width, so a form that needs more
  // room would show here as a window wider than 600.
  EXPECT_EQ(window_->get_allocated_width(), 600);
  int x = 0;
  int y = 0;
  // Turns the field's own top left corner into window coordinates. It fails when the two widgets
  // have no common toplevel or are not realized, and x and y would then mean nothing, hence the
  // ASSERT.
  ASSERT_TRUE(name.translate_coordinates(*window_, 0, 0, x, y));
  EXPECT_GE(x, 0);
  EXPECT_GE(y, 0);
  // Position plus size gives the right edge, and the next check does the same for the bottom edge.
  // Together with the two lower bounds the whole field lies inside the window, not just its
  // corner.
  EXPECT_LE(x + name.get_allocated_width(), 600);
  EXPECT_LE(y + name.get_allocated_height(), window_->get_allocated_height());
  screenshot("contacts_form_600");
}

// One contact with a status the check does not accept fails the whole page: the first item is
// valid, yet no list is shown. The answer is registered before show(), since the page reads as
// soon as it opens.
TEST_F(ContactsRouteTest, APageWithALowerCaseStatusShowsTheChecksMessage) {
  backend_.rest().on("GET", "/go-api/marketing/contacts", [](const test::FakeRequest&) {
    const Json items =
        Json::array({test::persistedContact(), test::persistedContact({{"uid", "c-2"}, {"status", "new"}})});
    test::FakeResponse response;
    response.body = Json{{"items", items}, {"total", 2}, {"offset", 0}, {"limit", 100}}.dump();
    return response;
  });
  show("/contacts", false, 1280);
  EXPECT_TRUE(reads("crm_error_title", "Could not load contacts"));
  EXPECT_EQ(textOf("crm_error_text"), "listContacts response missing items, pagination, or valid contact fields");
  EXPECT_EQ(find("contacts_menubar_create_contact_button"), nullptr) << "no create action while failed";
  screenshot("contacts_error_1280");
}

// Serves `items` as the contacts' one page.
void serveContacts(devbackend::DevBackend& backend, Json items) {
  // The handler outlives this call, so it takes the items over by move and answers each read with
  // the same page. The total equals the number of items, which tells the page that nothing is left
  // to fetch, even with more items than the limit of 100.
  backend.rest().on("GET", "/go-api/marketing/contacts", [items = std::move(items)](const test::FakeRequest&) {
    test::FakeResponse response;
    response.body = Json{{"items", items}, {"total", items.size()}, {"offset", 0}, {"limit", 100}}.dump();
    return response;
  });
}

TEST_F(ContactsRouteTest, ANameOfTenMegabytesShowsCutAndTheWindowStillTakesAResize) {
  // The name is 8 bytes of "Harbour " and 10,485,760 of 'w', without a single place to break the
  // line. Laying out all of it as text would stall the window.
  const std::string name = "Harbour " + std::string(10 * 1024 * 1024, 'w');
  serveContacts(backend_, Json::array({test::persistedContact({{"uid", "c-long"}, {"displayName", name}}),
                                       test::persistedContact({{"uid", "c-2"}})}));
  show("/contacts", false, 1280);
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("crm_contact_name_c-long"); }, kBound));
  const std::string shown = textOf("crm_contact_name_c-long");
  EXPECT_LE(shown.size(), 1'100u) << "the row lays out a cut name";
  // Nine bytes are "Harbour " and the first 'w', so the start of the name is kept and the cut
  // falls at its end.
  EXPECT_EQ(shown.substr(0, 9), "Harbour w");
  // The ellipsis takes three bytes in UTF-8, so the last three bytes of the string are compared.
  EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
  // A new width makes the rows lay out their text again. The step passes only if that finishes
  // within kBound.
  resizeTo(979);
}

TEST_F(ContactsRouteTest, APageOfThousandsOfContactsMakesCardsOnlyForTheRowsInViewAndTheLastAtTheListsEnd) {
  Json items = Json::array();
  // Ids run from c-0 to c-4999, so the last row's widget name tells whether the very end of the
  // list was reached.
  for (int i = 0; i < 5000; ++i) items.push_back(test::persistedContact({{"uid", "c-" + std::to_string(i)}}));
  serveContacts(backend_, std::move(items));
  show("/contacts", false, 1280);
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("crm-contact-row-c-0"); }, kBound));
  auto* rows = findAs<RecyclingRowList>("crm_contact_rows");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->rowCount(), 5000u);
  // rowCount() covers the whole list, boundCount() only the rows that hold a card at the moment.
  // Keeping the second small is what lets 5000 contacts open without building 5000 cards.
  EXPECT_LT(rows->boundCount(), 100u);
  EXPECT_EQ(find("crm-contact-row-c-4999"), nullptr);
  EXPECT_TRUE(runLoopUntil(
      [&] {
        const Glib::RefPtr<Gtk::Adjustment> adjustment = rows->scrollAdjustment();
        // The furthest scroll position is the upper bound less one page. It is set again in each
        // pass because the upper bound can move while newly shown rows are measured, and a single
        // jump might then stop short of the last row.
        adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
        return laidOut("crm-contact-row-c-4999");
      },
      kBound))
      << "the list's end is reached by scrolling";
  // After the jump to the end the number of cards is still below 100, so the cards that left the
  // view were given up or reused and did not pile up.
  EXPECT_LT(rows->boundCount(), 100u);
  resizeTo(979);
}

TEST_F(ContactsRouteTest, ACreatedContactWhoseEchoDropsATagKeepsTheFormWithItsInputAndTheErrorAndReadsNothingAgain) {
  backend_.rest().on("POST", "/go-api/marketing/contacts", [](const test::FakeRequest& request) {
    // The echo is a stored contact with the submitted fields laid over it, so it matches in every
    // field sent until the next line empties the tags. The form submits one tag, and a status of
    // 201 does not save an echo that lost it.
    Json echo = test::withChanges(test::persistedContact({{"uid", "c-new"}}), Json::parse(request.body));
    echo["tags"] = Json::array();
    test::FakeResponse response;
    response.status = 201;
    response.body = Json{{"contact", echo}}.dump();
    return response;
  });
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(
      clickOnScreenUntil("contacts_menubar_create_contact_button", [&] { return laidOut("contact_form_page"); }));
  findAs<Gtk::Entry>("contact-form-name-field")->set_text("Jordan Blake");
  // The chips sit below the fold of the form; the toggle is what a tap on one does.
  findAs<Gtk::ToggleButton>("contact-tag-chip-roofing")->set_active(true);
  // Recording starts after the page and the form have loaded, so the counts below hold only what
  // the submit causes.
  record();
  ASSERT_TRUE(clickOnScreenUntil("contact-form-submit-btn", [&] { return laidOut("contact-form-failure"); }));
  EXPECT_EQ(textOf("contact-form-failure"), "createContact response missing matching submitted contact fields");
  EXPECT_TRUE(laidOut("contact_form_page")) << "a failed create leaves the form open";
  EXPECT_EQ(findAs<Gtk::Entry>("contact-form-name-field")->get_text(), "Jordan Blake") << "with what was typed";
  EXPECT_TRUE(findAs<Gtk::ToggleButton>("contact-tag-chip-roofing")->get_active());
  EXPECT_TRUE(sensitive("contact-form-submit-btn")) << "to be sent again";
  EXPECT_FALSE(toasted("Contact added"));
  EXPECT_EQ(sent("POST", "/contacts"), 1);
  // Counts cannot be negative, so a sum of 0 means that none of the three reads happened.
  EXPECT_EQ(sent("GET", "/contacts") + sent("GET", "/contacts/funnel") + sent("GET", "/contact-tags"), 0)
      << "a refused echo reads nothing again";
}

TEST_F(ContactsRouteTest, AWriteUnderWayDisablesTheWritesButNotTheLinks) {
  // The handler's copy and this one steer the same hold: held() tells when the delete has reached
  // the backend and waits there, and release() lets the answer go. That keeps the page busy for as
  // long as the checks need.
  test::FakeHold hold;
  backend_.rest().onPrefix("DELETE", "/go-api/marketing/contacts/", [hold](const test::FakeRequest&) {
    test::FakeResponse response;
    response.status = 500;
    response.body = "{}";
    response.hold = hold;
    return response;
  });
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-delete-btn", [&] { return laidOut("crm_delete_contact_card"); }));
  ASSERT_TRUE(clickOnScreenUntil("crm_delete_contact_confirm", [&] { return hold.held() == 1; }));
  // The question has to close and the inspector to settle into its busy state before the controls
  // are read one by one below, where nothing waits any more.
  ASSERT_TRUE(runLoopUntil(
      [&] { return view().controller().busy() && laidOut("crm_inspector") && !sensitive("crm-inspector-edit-btn"); },
      kBound));
  struct Control {
    const char* name;
    bool enabled;
  };
  // The three controls that write are disabled, while quote history and rates only open other
  // pages and stay usable.
  for (const Control& each :
       {Control{"crm-inspector-edit-btn", false}, Control{"crm-inspector-followup-btn", false},
        Control{"crm-inspector-delete-btn", false}, Control{"crm-inspector-quote-history-btn", true},
        Control{"crm-inspector-supplier-rates-btn", true}}) {
    EXPECT_EQ(sensitive(each.name), each.enabled) << each.name;
  }
  EXPECT_TRUE(runLoopUntil(
      [&] {
        return laidOut("contacts_menubar_create_contact_progress") &&
               !sensitive("contacts_menubar_create_contact_button");
      },
      kBound))
      << "the shell's New contact spins and is disabled";
  screenshot("contacts_busy_1280");
  // The held answer is a 500, so the delete ends in failure. The controls have to come back after
  // a failed write too, and the row stays in the list.
  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return !view().controller().busy(); }, kBound));
  EXPECT_TRUE(runLoopUntil([&] { return sensitive("crm-inspector-edit-btn"); }, kBound));
  EXPECT_TRUE(runLoopUntil([&] { return sensitive("contacts_menubar_create_contact_button"); }, kBound));
  EXPECT_NE(find(std::string("crm-contact-row-") + kHarbour), nullptr) << "a failed delete keeps the contact";
}

TEST_F(ContactsRouteTest, ATapOutsideTheDeleteQuestionIsCancel) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-delete-btn", [&] { return laidOut("crm_delete_contact_card"); }));
  // Recording starts before the tap, so a delete request sent by the dismissal would be counted
  // below.
  record();
  // Far from the card, in the barrier's top left corner.
  bool closed = false;
  // A tap can miss while the dialog is still settling, so up to five are tried. Each round looks
  // the barrier up again and waits up to 20 seconds; once the card is gone the loop stops.
  for (int attempt = 0; attempt < 5 && !closed; ++attempt) {
    Gtk::Widget& barrier = shown("overlay_dialog_barrier");
    closed = test::waitForPaintedFrame(barrier) && test::clickOnScreen(barrier, 12, 12) &&
             runLoopUntil([&] { return !find("crm_delete_contact_card"); }, std::chrono::seconds(20));
  }
  ASSERT_TRUE(closed);
  EXPECT_EQ(sent("DELETE", std::string("/contacts/") + kHarbour), 0);
  EXPECT_FALSE(toasted("Contact deleted"));
  EXPECT_TRUE(runLoopUntil([&] { return !view().controller().busy() && laidOut("crm_inspector"); }, kBound));
  EXPECT_NE(find(std::string("crm-contact-row-") + kHarbour), nullptr);
}

TEST_F(ContactsRouteTest, TheAppBarsRefreshReadsTheListAndTheFunnelAgainButNotTheTags) {
  int extra = 0;
  // The page is placed in a plain window without the shell, so it has to show its own title,
  // refresh and create controls.
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1280, 1000);
  // The window takes the managed screen over when it is added, so the test does not delete it.
  // Both share the fixture's container_ and with it the signed-in state and backend.
  auto* screen = Gtk::make_managed<ContactsScreen>(
      container_, ContactsScreenOptions{.showAppBar = true, .onRefresh = [&extra] { ++extra; }});
  window_->add(*screen);
  window_->show_all();
  ASSERT_TRUE(loaded());
  EXPECT_EQ(textOf("contacts_title"), "Contacts");
  shown("crm-create-btn");
  record();
  ASSERT_TRUE(clickOnScreenUntil("refresh_crm", [&] { return extra == 1; }));
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // Exactly one read of each is wanted, so a refresh that reads the list twice would run
        // into the timeout. The counts are printed on failure to show which condition was missed.
        return sent("GET", "/contacts") == 1 && sent("GET", "/contacts/funnel") == 1 && view().controller().loaded();
      },
      kBound))
      << sent("GET", "/contacts") << " " << sent("GET", "/contacts/funnel") << " " << view().controller().loaded();
  EXPECT_EQ(sent("GET", "/contact-tags"), 0);
  EXPECT_EQ(extra, 1);
}

TEST_F(ContactsRouteTest, QuoteHistoryListsTheContactsContractorQuotesFromTheInspector) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  ASSERT_TRUE(
      clickOnScreenUntil("crm-inspector-quote-history-btn", [&] { return laidOut("contact_quote_history_screen"); }));
  EXPECT_EQ(location(), std::string("/contacts/") + kHarbour + "/quote-history");
  EXPECT_TRUE(reads("contact_quote_history_contact", "Harbour Roofing Co"));
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("contact_quote_0"); }, kBound));
  EXPECT_EQ(find("contact_quote_1"), nullptr) << "one quote of theirs in the seed";
  // Widget names carry the quote's index and, below it, the line's index, both from 0. Amounts
  // show two decimals and no thousands separator, as in "$2032.00".
  const std::vector<std::pair<std::string, std::string>> texts{
      {"contact_quote_0_status_text", "SUBMITTED"},
      {"contact_quote_0_contractor", "Harbour Roofing Co"},
      {"contact_quote_0_total", "$2032.00"},
      {"contact_quote_0_line_count", "5 line items"},
      {"contact_quote_0_line_0_name", "Scope item"},
      {"contact_quote_0_line_0_price", "$980.00"},
      {"contact_quote_0_exclusions", "Structural repairs to battens"},
  };
  for (const auto& [name, text] : texts) EXPECT_EQ(textOf(name), text) << name;
  // rfind with position 0 is a prefix test. The day of the month is left open and printed if the
  // month does not match.
  EXPECT_EQ(textOf("contact_quote_0_submitted").rfind("Submitted 2025-03-", 0), 0U)
      << textOf("contact_quote_0_submitted");
  EXPECT_EQ(find("contact_quote_0_line_0_ad_hoc"), nullptr);
  screenshot("contacts_quote_history_1280");
}

TEST_F(ContactsRouteTest, QuoteHistoryShowsTheEmptyNoteAndAFailureWithRetry) {
  int asked = 0;
  backend_.rest().on("GET", std::string("/go-api/marketing/contacts/") + kBayside + "/contractor-quotes",
                     [&asked](const test::FakeRequest&) {
                       test::FakeResponse response;
                       // The counter is raised before the comparison: the first read gets 200 with
                       // an empty object, which the page takes as no quotes, and each later read
                       // gets 403.
                       response.status = ++asked == 1 ? 200 : 403;
                       response.body = "{}";
                       return response;
                     });
  show(std::string("/contacts/") + kBayside + "/quote-history", false, 1280);
  EXPECT_TRUE(reads("contact_quote_history_contact", "Contact")) << "a deep link names the contact Contact";
  EXPECT_TRUE(reads("contact_quote_history_empty_title", "No contractor quotes linked to this contact yet."));
  screenshot("contacts_quote_history_empty_1280");
  // Makes the provider read again while its page is open. This is the second request, so it gets
  // the 403 and the empty note gives way to the error.
  container_.invalidate(contactQuoteHistoryProvider(kBayside));
  EXPECT_TRUE(reads("contact_quote_history_error_title", "Failed to load quote history"));
  EXPECT_FALSE(textOf("contact_quote_history_error_text").empty());
  // Request one gave the empty note and two the error, so a count of three proves that Retry asked
  // again. The answer is another 403, so the error itself is not expected to go away.
  ASSERT_TRUE(clickOnScreenUntil("contact_quote_history_retry", [&] { return asked >= 3; }));
}

// Picked files answer the form's file dialog while the test runs.
class PickedFiles {
 public:
  // The chosen paths are set before the selector is installed, so the first dialog the form opens
  // already has its answer.
  explicit PickedFiles(std::vector<std::string> chosen) {
    transport_.chosen = std::move(chosen);
    InstalledFileSelector::install(&selector_);
  }
  // The installed selector is a member of this object, so it has to be taken out before the
  // members are destroyed, or the app would keep a dangling pointer.
  ~PickedFiles() { InstalledFileSelector::install(nullptr); }
  // A copy would have a selector that is not the installed one, and its destructor would uninstall
  // the original's.
  PickedFiles(const PickedFiles&) = delete;
  PickedFiles& operator=(const PickedFiles&) = delete;

 private:
  // Declared before selector_, which is built with a reference to it. Members are destroyed in
  // reverse order, so the transport also outlives the selector.
  test::ChosenFilesTransport transport_;
  platform::FileSelectorClient selector_{transport_};
};

std::string certificationFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = test::sandboxDir() / "certifications" / name;
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
  // before the path is returned. Binary mode keeps them unchanged.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

TEST_F(ContactsRouteTest, APickedCertificationIsUploadedShownAsAChipAndSavedWithTheContact) {
  // Two files are picked at once, one of a supported type and one that is refused. The batch has
  // to upload the first and name the second in a message.
  PickedFiles picked(
      {certificationFile("Insurance 2027.pdf", "%PDF-1.4 insurance"), certificationFile("notes.xyz", "notes")});
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-edit-btn", [&] { return laidOut("contact_form_page"); }));
  EXPECT_TRUE(sensitive("contact-certification-open-cert-harbour-pl")) << "a stored certification opens";
  const std::size_t before = backend_.store().select("userFiles", {}).size();
  press("contact-form-insurance-certification-add-btn");

  std::string added;
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // The file is looked up by its name because the backend gives it its id. That id is kept
        // in `added` once the file exists, and the chip named after it may need further passes to
        // appear.
        const auto files = backend_.store().select("userFiles", {{"name", Json("Insurance 2027.pdf")}});
        if (files.empty()) return false;
        added = files.front()->value("id", "");
        return laidOut("contact-certification-chip-" + added);
      },
      kBound));
  EXPECT_FALSE(sensitive("contact-certification-open-" + added)) << "a new certification opens once saved";
  EXPECT_EQ(backend_.store().select("userFiles", {}).size(), before + 1) << "the refused file is not uploaded";
  EXPECT_EQ(backend_.store().find("userFiles", added)->value("path", ""), "contacts/certifications");
  EXPECT_TRUE(toasted(SupportedUploadTypes::rejectionMessage({"notes.xyz"}, SupportedUploadTypes::kDefaultSummary)));
  EXPECT_TRUE(runLoopUntil(
      [&] {
        auto* button = findAs<Gtk::Button>("contact-form-insurance-certification-add-btn");
        // While an upload runs, a BusyButton stands under the same name. Being a Gtk::Button as
        // well, it would pass the first lookup, so the cast is needed to see that the plain button
        // is back.
        return button && button->get_sensitive() && !dynamic_cast<BusyButton*>(button);
      },
      kBound))
      << "Add certification again once the batch is done";
  press("contact-certification-remove-cert-harbour-wc");
  ASSERT_TRUE(runLoopUntil([&] { return !find("contact-certification-chip-cert-harbour-wc"); }, kBound));
  scrollTo("contact-form-insurance-certification-add-btn");
  screenshot("contacts_form_certification_1280");

  record();
  ASSERT_TRUE(clickOnScreenUntil("contact-form-submit-btn", [&] { return toasted("Contact updated"); }));
  std::vector<std::string> sentIds;
  for (const test::RecordedRequest& request : backend_.rest().requests()) {
    if (request.method != "PATCH" || request.path != std::string("/go-api/marketing/contacts/") + kHarbour) continue;
    const Json body = Json::parse(request.body);
    // A certification in the request may be a bare id or an object with an id, and both are
    // reduced to the id.
    for (const Json& each : body.at("insurance").at("certifications")) {
      sentIds.push_back(each.is_string() ? each.get<std::string>() : each.value("id", ""));
    }
  }
  // The kept certification comes first and the new one last, and the removed cert-harbour-wc is
  // gone. The list gathers the ids of each matching PATCH, so a second save would also make it
  // differ.
  EXPECT_EQ(sentIds, (std::vector<std::string>{"cert-harbour-pl", added}));
}

TEST_F(ContactsRouteTest, ANegativeAmountABadEmailAndABadPhoneAreRefusedAtTheirFieldsAndTheFormKeepsItsInput) {
  PickedFiles picked({certificationFile("Cover 2028.pdf", "%PDF-1.4 cover")});
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-edit-btn", [&] { return laidOut("contact_form_page"); }));
  press("contact-form-insurance-certification-add-btn");
  std::string added;
  ASSERT_TRUE(runLoopUntil(
      [&] {
        const auto files = backend_.store().select("userFiles", {{"name", Json("Cover 2028.pdf")}});
        if (files.empty()) return false;
        added = files.front()->value("id", "");
        return laidOut("contact-certification-chip-" + added);
      },
      kBound));
  // Three fields are made invalid together, so one submit has to report all of them and not stop
  // at the first.
  findAs<Gtk::Entry>("contact-form-insurance-amount-field")->set_text("-5");
  findAs<Gtk::Entry>("contact-form-email-field")->set_text("not-an-email");
  findAs<Gtk::Entry>("contact-form-phone-field")->set_text("abcdef-5");

  record();
  // Checks that the label is mapped and not only that its text is set, since a message kept in a
  // hidden label would not be seen.
  const auto says = [&](const std::string& name, const std::string& text) {
    auto* error = findAs<Gtk::Label>(name + "-error");
    return error != nullptr && error->get_mapped() && error->get_text() == text;
  };
  ASSERT_TRUE(clickOnScreenUntil("contact-form-submit-btn", [&] {
    return says("contact-form-insurance-amount-field", "Amount cannot be negative");
  }));
  EXPECT_TRUE(says("contact-form-email-field", "Enter a valid email address"));
  EXPECT_TRUE(says("contact-form-phone-field", "Enter a valid phone number"));
  // Work queued by the submit runs before the count, so a request that was only scheduled would
  // still be noticed.
  test::runUntilIdle();
  EXPECT_EQ(sent("PATCH", std::string("/contacts/") + kHarbour), 0) << "nothing is sent";
  EXPECT_TRUE(laidOut("contact_form_page")) << "the form stays open";
  EXPECT_TRUE(laidOut("contact-certification-chip-" + added)) << "the certification just uploaded stays";
  EXPECT_EQ(findAs<Gtk::Entry>("contact-form-insurance-amount-field")->get_text(), "-5");
  scrollTo("contact-form-insurance-amount-field");
  screenshot("contacts_form_field_errors_1280");

  // A new theme builds the fields again: the messages stay with them.
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  test::runUntilIdle();
  EXPECT_TRUE(says("contact-form-email-field", "Enter a valid email address"));
  (void)ThemeStyleProvider::applyToScreen({});
  test::runUntilIdle();

  // With the three values corrected the same form saves. Recording has run since before the
  // refused submit, so the single PATCH counted below covers both attempts.
  findAs<Gtk::Entry>("contact-form-insurance-amount-field")->set_text("5000");
  findAs<Gtk::Entry>("contact-form-email-field")->set_text("office@harbourroofing.example.com");
  findAs<Gtk::Entry>("contact-form-phone-field")->set_text("+61 2 9876 5432");
  ASSERT_TRUE(clickOnScreenUntil("contact-form-submit-btn", [&] { return toasted("Contact updated"); }));
  EXPECT_EQ(sent("PATCH", std::string("/contacts/") + kHarbour), 1);
  EXPECT_FALSE(laidOut("contact_form_page"));
}

TEST_F(ContactsRouteTest, TheContactsPagesTakeANewThemeWhileShown) {
  // What a page needs for the theme check: the widget that shows it has loaded, the label to
  // compare and its text, and the name of the dark picture.
  struct Page {
    std::string location;
    const char* shownFirst;
    const char* label;
    std::string text;
    const char* screenshot;
  };
  const std::vector<Page> pages{
      {"/contacts", "crm_inspector_name", "crm_inspector_name", "Harbour Roofing Co", "contacts_inspector_1280_dark"},
      {std::string("/contacts/") + kBayside + "/rates", "contact_rates_title", "contact_rates_title", "Rates",
       "contacts_rates_1280_dark"},
      {std::string("/contacts/") + kHarbour + "/quote-history", "contact_quote_0", "contact_quote_history_title",
       "Quote history", "contacts_quote_history_1280_dark"},
  };
  // The label reads its text in the current theme's title colour, as the page made it anew.
  const auto inTheme = [&](const char* name, const std::string& text) {
    return runLoopUntil(
        [&] {
          auto* label = findAs<Gtk::Label>(name);
          if (!label) return false;
          // Read in each pass, so the comparison follows the theme in force at that moment and one
          // lambda serves the light and the dark checks.
          const ThemeData& theme = ThemeStyleProvider::currentTheme();
          const TextStyle& style =
              std::string(name) == "crm_inspector_name" ? theme.textTheme.titleMedium : theme.textTheme.titleLarge;
          // Compares the markup, which carries the colour and text style. The plain text is the
          // same in both themes and would prove nothing.
          return label->get_label() == styledText(text, style, theme.colorScheme.onSurface);
        },
        kBound);
  };
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  for (const Page& page : pages) {
    SCOPED_TRACE(page.location);
    // The list page is already open with its contact picked, so only the other pages are navigated
    // to.
    if (page.location != "/contacts") container_.read(authRouterProvider)->go(page.location);
    shown(page.shownFirst);
    ASSERT_TRUE(inTheme(page.label, page.text));
    (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
    EXPECT_TRUE(inTheme(page.label, page.text)) << "in the dark theme";
    screenshot(page.screenshot);
    (void)ThemeStyleProvider::applyToScreen({});
    // The light theme has to be back before the next page opens, because that page's first check
    // and its switch to dark start from it.
    EXPECT_TRUE(inTheme(page.label, page.text)) << "back in the light theme";
  }
}

TEST_F(ContactsRouteTest, TheFormTakesANewThemeKeepingWhatWasTyped) {
  show("/contacts", false, 1280);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [&] { return laidOut("crm_inspector"); }));
  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-edit-btn", [&] { return laidOut("contact_form_page"); }));
  // An ampersand has a meaning in Pango markup, so this name also shows whether the text is
  // escaped: the inspector must read exactly "Harbour Roofing & Co" at the end.
  findAs<Gtk::Entry>("contact-form-name-field")->set_text("Harbour Roofing & Co");
  record();
  for (const Brightness brightness : {Brightness::dark, Brightness::light}) {
    SCOPED_TRACE(brightness == Brightness::dark ? "dark" : "light");
    (void)ThemeStyleProvider::applyToScreen({.brightness = brightness});
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    // The title in the new colours is the sign that the form has been rebuilt. Checking the field
    // earlier could still read the old widget and pass without proof.
    ASSERT_TRUE(runLoopUntil(
        [&] {
          auto* title = findAs<Gtk::Label>("contact_form_title");
          return title && title->get_label() ==
                              styledText("Edit contact", theme.textTheme.titleLarge, theme.colorScheme.onSurface);
        },
        kBound));
    EXPECT_EQ(findAs<DecoratedBox>("contact_form_page")->decoration().color, theme.colorScheme.surface);
    Gtk::Widget& name = shown("contact-form-name-field");
    EXPECT_EQ(dynamic_cast<Gtk::Entry&>(name).get_text(), "Harbour Roofing & Co");
    shown("contact-certification-chip-cert-harbour-pl");
    if (brightness == Brightness::dark) screenshot("contacts_form_edit_1280_dark");
  }
  // The look-up belongs to opening the form, before record(). Two theme changes have rebuilt the
  // fields since, and a count of 0 shows that a rebuild does not repeat it.
  EXPECT_EQ(backend_.rest().requestCount("GET", "/go-api/default-configs/AU"), 0U) << "the tax name is looked up once";
  ASSERT_TRUE(clickOnScreenUntil("contact-form-submit-btn", [&] { return toasted("Contact updated"); }));
  EXPECT_TRUE(runLoopUntil([&] { return textOf("crm_inspector_name") == "Harbour Roofing & Co"; }, kBound));
}

TEST_F(ContactsRouteTest, QuoteHistoryMarksAdHocLinesAndShowsNoTermsWhenBlank) {
  // The first quote has blank inclusions and one line with neither name nor source id. The second
  // has no status and no total, and its lines are one with a source id, one with a source id but
  // no name, and one marked as not ad hoc.
  const Json quotes = Json::array(
      {Json{{"contractorName", "Harbour Roofing Co"},
            {"status", "APPLIED"},
            {"totalAmount", 34.5},
            {"submittedAt", "2025-03-07T10:00:00Z"},
            {"inclusions", "   "},
            {"quoteLines", Json::array({Json{{"totalPrice", 34.5}}})}},
       Json{{"contractorName", "Harbour Roofing Co"},
            {"status", ""},
            {"quoteLines",
             Json::array({Json{{"name", "Tiles"}, {"sourceLineItemId", "li-1"}, {"totalPrice", 10}},
                          Json{{"sourceLineItemId", "li-2"}}, Json{{"name", "Flashing"}, {"isAdHoc", false}}})}}});
  backend_.rest().on("GET", std::string("/go-api/marketing/contacts/") + kHarbour + "/contractor-quotes",
                     [quotes](const test::FakeRequest&) {
                       test::FakeResponse response;
                       response.body = Json{{"quotes", quotes}}.dump();
                       return response;
                     });
  show(std::string("/contacts/") + kHarbour + "/quote-history", false, 1280);
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("contact_quote_1"); }, kBound));
  // A line without a source id counts as ad hoc and, when nameless, reads "Additional item"; a
  // nameless line with a source id reads "Scope item". A blank status and a missing price show a
  // dash, and the submitted time is cut to its date.
  const std::vector<std::pair<std::string, std::string>> texts{
      {"contact_quote_0_status_text", "APPLIED"},
      {"contact_quote_0_submitted", "Submitted 2025-03-07"},
      {"contact_quote_0_total", "$34.50"},
      {"contact_quote_0_line_count", "1 line item"},
      {"contact_quote_0_line_0_ad_hoc_text", "AD-HOC"},
      {"contact_quote_0_line_0_name", "Additional item"},
      {"contact_quote_0_line_0_price", "$34.50"},
      {"contact_quote_1_status_text", "\u2014"},
      {"contact_quote_1_line_count", "3 line items"},
      {"contact_quote_1_line_0_name", "Tiles"},
      {"contact_quote_1_line_1_name", "Scope item"},
      {"contact_quote_1_line_1_price", "\u2014"},
  };
  for (const auto& [name, text] : texts) EXPECT_EQ(textOf(name), text) << name;
  for (const char* absent : {"contact_quote_0_inclusions", "contact_quote_1_total", "contact_quote_1_line_0_ad_hoc",
                             "contact_quote_1_line_2_ad_hoc"}) {
    EXPECT_EQ(find(absent), nullptr) << absent;
  }
  screenshot("contacts_quote_history_ad_hoc_1280");
}

}  // namespace
}  // namespace tessarel::contacts_route_test
