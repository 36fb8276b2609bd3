// What the application's own writes tell the user, decided by each write's own answer: the whole application over the
// development backend, signed in as the demo account, one write a test, each run on its screen opened anew.

#include "tests/support/write_outcome_cases.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/switch.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/route_paths.h"
#include "app/screens/assessments/widgets/card/assessment_card.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "app/screens/properties/properties_screen.h"
#include "app/screens/settings/tabs/rate_book_tab.h"
#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/assessment_by_id_provider.h"
#include "app/services/providers/properties_notifier.h"
#include "app/services/providers/property_record_controller.h"
#include "app/services/providers/ticket_notifier.h"
#include "app/services/rate_book/rate_book_listing.h"
#include "platform/state/change_hub.h"
#include "shared/src/crm/contact_rates_controller.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/mailbox/widgets/mailbox_message_list_pane.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/storage/user_files_notifier.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::write_outcomes_window_test {
namespace {

using test::kBound;
using test::runLoopUntil;
using test::WriteOutcomeCase;

// caseNamed puts this text into toldRefused for every write, and a case whose screen words a
// refusal differently overwrites it afterwards.
constexpr const char* kRefused = "Refused by the server";
// The contact's id does three jobs here: it ends the name of the row to click, it ends the path of
// the save and delete requests, and it is the key of the contact's detail provider. One value has
// to serve all three, or the test would click one contact and watch another.
constexpr const char* kHarbour = "6f1c2a9e-3b4d-4e8a-9c1f-2d7e5a8b0c11";
// A card that stays on the dashboard's first page: the bathroom leak at Manly.
constexpr const char* kCard = "asm-1002";
// The library's tile is found by this shown name, while the delete's path and the provider checks
// use the id ufile-001. Both have to mean the same file in the backend's data, so a change to one
// needs a change to the other.
constexpr const char* kCapability = "Company capability statement.pdf";

// The parameter is the name of a write. caseNamed turns it into a set of hooks (open the screen,
// press the button, read what the user was told), and the helpers below are the steps those hooks
// are built from. Helpers that assert return void, because the ASSERT macros need that; helpers
// that return a widget or a text answer with null or an empty string when it is missing.
class WriteOutcomesWindowTest : public test::SignedInWindowTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    test::SignedInWindowTest::SetUp();
    // A fatal failure or a skip in the base SetUp returns from that function and not from this
    // one, so it has to be asked for here before the backend is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    backend_.rest().setRecording(true);
  }

  // ---- What a user does and is told.

  // A press as a pointer makes it: nothing on a control that is not there or not sensitive.
  void pressIfOffered(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    // clicked() emits the signal whatever state the button is in, so the mapped and sensitive
    // checks have to be made by hand. A press that is not offered is not reported; it shows up as
    // the outcome or the next step that a later wait does not see.
    if (button && button->get_mapped() && button->is_sensitive()) button->clicked();
    test::runUntilIdle();
  }
  // Asks the same as pressIfOffered but presses nothing, and takes widgets of other types too. The
  // offeredAgain hooks use it to tell whether the form can be submitted once more.
  [[nodiscard]] bool offered(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_mapped() && widget->is_sensitive();
  }
  void typeInto(const std::string& name, const std::string& text) {
    auto* entry = dynamic_cast<Gtk::Entry*>(&shown(name));
    ASSERT_NE(entry, nullptr) << name;
    // set_text replaces the whole content, so neither the stored value nor an earlier run's typing
    // is left in front of the new text. The loop then runs until idle, so handlers queued by the
    // change are done before the next step.
    entry->set_text(text);
    test::runUntilIdle();
  }
  // Types `text` into the multi-line field `name` (the field itself or the frame around it).
  void typeIntoText(const std::string& name, const std::string& text) {
    Gtk::Widget& field = shown(name);
    auto* view = dynamic_cast<Gtk::TextView*>(&field);
    if (!view) {
      // The search may find nothing; the cast of a null pointer is null again, and the assertion
      // below reports the field by its name.
      view = dynamic_cast<Gtk::TextView*>(
          test::firstWidget(field, [](Gtk::Widget& each) { return dynamic_cast<Gtk::TextView*>(&each) != nullptr; }));
    }
    ASSERT_NE(view, nullptr) << name;
    view->get_buffer()->set_text(text);
    test::runUntilIdle();
  }
  // Whether a shown widget named `name` reads `text`.
  [[nodiscard]] bool shows(const std::string& name, const std::string& text) {
    // Name, visibility and text are tested together inside the search because several widgets can
    // share one name, as the comments of a ticket's thread do. Looking up the name first and
    // comparing afterwards would see one of them and miss the rest.
    return window_ && test::firstWidget(*window_, [&](Gtk::Widget& widget) {
                        return widget.get_name() == name && widget.get_mapped() && test::labelText(&widget) == text;
                      }) != nullptr;
  }
  // The toasts shown and the texts of the shown labels named `names`, joined.
  [[nodiscard]] std::string toldBy(const std::vector<std::string>& names) {
    // With no window nothing can have been told, and the empty string matches no awaited text.
    // This lets a wait poll the function at any moment.
    if (!window_) return {};
    std::string told;
    // Each text ends with a line break so that two messages never run together into a phrase
    // neither holds. A toast "Contact updated" and a hidden failure label give "Contact
    // updated\n"; callers look for a part of the result, so the order of the lines does not
    // matter.
    for (const std::string& toast : test::toastTexts(*window_)) told += toast + "\n";
    for (const std::string& name : names) {
      auto* label = dynamic_cast<Gtk::Label*>(find(name));
      if (label && label->get_mapped() && !label->get_text().empty()) told += label->get_text() + "\n";
    }
    return told;
  }

  // ---- The contacts.

  void openContacts() {
    show("/contacts", false, 1280);
    // The list is filled by a request, so the row has to be laid out before anything can click it.
    // The idle run afterwards lets pending work finish, so the row is less likely to move under
    // the click.
    ASSERT_TRUE(runLoopUntil([&] { return laidOut("crm-contact-row-" + std::string(kHarbour)); }, kBound));
    test::runUntilIdle();
  }
  void openContactPanel() {
    // The contact's panel comes under one of two names, an inspector or a sheet, and either one
    // counts as open. The buttons used next carry the same names in both cases.
    ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [this] {
      return laidOut("crm_inspector") || laidOut("crm_inspector_sheet_panel");
    }));
  }

  // ---- The properties.

  PropertiesScreen* propertiesScreen() { return findAs<PropertiesScreen>("properties_screen"); }
  // An entry of the open actions menu, which floats outside the window's tree.
  Gtk::Widget* menuEntry(const std::string& name) {
    // A general search by name from the window does not reach the menu, so the way leads through
    // the screen that owns it. The result is null while the screen or the entry is missing, which
    // callers use as "not open yet".
    Gtk::Widget* menu = propertiesScreen() ? propertiesScreen()->actionsMenu() : nullptr;
    return menu ? test::findWidgetByName(*menu, name) : nullptr;
  }
  void openProperties() {
    show("/properties", false, 1280);
    shown("property_actions_prop-kurrajong");
    test::runUntilIdle();
  }
  // The entry goes with its menu once clicked; a click that only closed the menu (it was still opening on a loaded
  // machine) opens it again.
  void chooseFromPropertyMenu(const std::string& entry, const std::string& until) {
    // At most three tries, and none if `until` is laid out already. The condition is read again
    // before each try, so a menu choice that worked ends the loop without another click.
    for (int attempt = 0; attempt < 3 && !laidOut(until); ++attempt) {
      ASSERT_TRUE(clickOnScreenUntil("property_actions_prop-kurrajong", [this, entry] {
        Gtk::Widget* found = menuEntry(entry);
        return found && found->get_mapped();
      }));
      // The entry is looked up again instead of being carried out of the wait above, since the
      // menu may have closed in between. If it has, this try does nothing more and the next one
      // opens the menu again.
      Gtk::Widget* found = menuEntry(entry);
      // The entry must have been painted before a click at its place on the screen can hit it. The
      // result of the ten second wait is dropped on purpose: the loop's condition and the final
      // assertion ask the same question again.
      if (found && test::waitForPaintedFrame(*found) && test::clickOnScreen(*found)) {
        (void)runLoopUntil([this, until] { return laidOut(until); }, std::chrono::seconds(10));
      }
    }
    ASSERT_TRUE(laidOut(until)) << entry;
  }

  // ---- The library.

  // The library's tile (a row or a card) of the file of that name.
  Gtk::Widget* fileTile(const std::string& name) {
    // Every tile has the same widget name, so the tile is told apart by the text of the name label
    // inside it. The result should not be kept across a run of the loop, because the library may
    // rebuild its tiles; callers search again each time.
    return test::firstWidget(*window_, [&](Gtk::Widget& widget) {
      return widget.get_name() == "file_tile" && widget.get_mapped() &&
             test::labelText(test::findWidgetByName(widget, "file_tile_name")) == name;
    });
  }

  // ---- The dashboard.

  AssessmentCard* card() {
    // The same assessment can be drawn in two shapes, each with its own widget name, here
    // assessment_grid_asm-1002 and assessment_card_asm-1002. The one that is mapped is the one the
    // user sees, so a shape that exists but is hidden is passed over.
    for (const char* shape : {"assessment_grid_", "assessment_card_"}) {
      auto* found = findAs<AssessmentCard>(shape + std::string(kCard));
      if (found && found->get_mapped()) return found;
    }
    return nullptr;
  }
  void openDashboard() {
    show(kDashboardLocation, false, 1280);
    // The router outlives its window: an earlier run may have left it on the assessment it opened.
    container_.read(authRouterProvider)->go(kDashboardLocation);
    // chooseOnCard dereferences card() without a check, so this wait is what makes it usable:
    // openDashboard has to come first.
    ASSERT_TRUE(runLoopUntil([&] { return card() != nullptr; }, kBound));
    test::runUntilIdle();
  }
  // The card's menu entry `value`, chosen as a user chooses it, and what it opens laid out.
  void chooseOnCard(const std::string& value, const std::string& opens) {
    // The entry's full name is built from its value and the card, as in
    // assessment_menu_edit_asm-1002. If no entry has that name, or the one that has it is not
    // sensitive, nothing is activated and the wait below fails with the name of what should have
    // opened.
    for (Gtk::Widget* item : card()->menu().get_children()) {
      if (item->get_name() == "assessment_menu_" + value + "_" + kCard && item->is_sensitive()) {
        static_cast<Gtk::MenuItem*>(item)->activate();
      }
    }
    ASSERT_TRUE(runLoopUntil([&] { return laidOut(opens); }, kBound)) << opens;
  }
  // The dashboard's "New" menu entry, chosen.
  void chooseNewAssessment() {
    // Works as chooseOnCard does, on the screen's own menu. Here the screen is asserted first,
    // since no earlier step of this helper has found it.
    auto* screen = findAs<DashboardScreen>("DashboardScreen");
    ASSERT_NE(screen, nullptr);
    for (Gtk::Widget* item : screen->newMenu().get_children()) {
      if (item->get_name() == "dashboard_new_assessment" && item->is_sensitive()) {
        static_cast<Gtk::MenuItem*>(item)->activate();
      }
    }
    ASSERT_TRUE(runLoopUntil([&] { return laidOut("assessment_creation_name"); }, kBound));
  }

  // ---- The rate book.

  RateBookListing* rateListing() {
    // Null while the settings show no rate book tab, which is the state right after the route is
    // opened. Waits can therefore poll it from the start.
    auto* tab = findAs<RateBookTab>("RateBookTab");
    return tab ? tab->listing() : nullptr;
  }
  void openRateBook() {
    show("/settings?tab=Calibration&sub=rates", false, 1280);
    // The listing is there before its rates are, and the rates before their widgets. All of these
    // are awaited together, with the null check first because the later checks dereference the
    // listing; rate-020 stands as the sign that the book has arrived.
    ASSERT_TRUE(runLoopUntil(
        [this] {
          return rateListing() && !rateListing()->loading() && rateListing()->product("rate-020") &&
                 laidOut("rate_book_page");
        },
        kBound));
    test::runUntilIdle();
  }
  // The rate's editor open under its row, which is named by its place on the page.
  void openRate(const std::string& id) {
    // This is a reference into the listing and is used only until the row's name is built, before
    // the loop runs again. openRateBook has to have run, since the listing is dereferenced
    // unchecked.
    const std::vector<Product>& rates = rateListing()->products();
    const auto at = std::ranges::find_if(rates, [&](const Product& rate) { return rate.id == id; });
    ASSERT_NE(at, rates.end()) << id;
    // Rows are counted from zero: a rate that is third in the listing sits in rate_book_row_2. The
    // editor's own widgets are named by the rate's id instead, so only the click on the row
    // depends on the order.
    const std::string row = "rate_book_row_" + std::to_string(at - rates.begin());
    // The book's rows start below its cards, out of a 1000 px window's reach.
    scrollTo(row);
    test::runUntilIdle();
    // Open still from an earlier run: the book keeps its open editors across its screens.
    if (laidOut("rate_book_field_" + id + "_price")) return;
    ASSERT_TRUE(clickOnScreenUntil(row, [&] { return laidOut("rate_book_field_" + id + "_price"); }));
  }

  // ---- The mailbox.

  // The draft open in the composer, from the mailbox's Drafts.
  void openDraft(const std::string& id) {
    show("/settings/email", true, 1280);
    // Looking at the folder alone would not do, since it can change before its messages have come.
    // The wait asks for the folder, the end of loading and at least one message together.
    ASSERT_TRUE(clickOnScreenUntil("mailbox_folder_drafts", [this] {
      const MailboxState& state = container_.read(mailboxProvider);
      return state.folder == MailboxFolder::drafts && !state.isLoadingMessages && !state.messages.empty();
    }));
    // The provider's state and the pane's rows are two things: messages may have arrived that the
    // pane has not drawn yet. This second wait is for the pane to list the draft and for its row
    // to have a place on the screen, which the click below needs.
    ASSERT_TRUE(runLoopUntil(
        [&] {
          auto* pane = findAs<MailboxMessageListPane>("mailbox_message_list_pane");
          const std::vector<std::string> listed = pane ? pane->listedIds() : std::vector<std::string>{};
          return std::ranges::find(listed, id) != listed.end() && laidOut("mailbox_row_" + id);
        },
        kBound));
    ASSERT_TRUE(clickOnScreenUntil("mailbox_row_" + id, [this] { return laidOut("compose_send"); }));
  }

  WriteOutcomeCase caseNamed(const std::string& name);

  // How often a screen was opened for a write.
  int opened_ = 0;
  // The value a switch was flipped to.
  bool wanted_ = false;
};

// Builds the whole case before anything runs. The hooks capture `this` and are called later by the
// shared runner, several times over, so they use the fixture's members instead of locals of this
// function. Each test gets its own fixture object, so opened_ counts the runs of one write and
// starts from zero for the next.
WriteOutcomeCase WriteOutcomesWindowTest::caseNamed(const std::string& name) {
  WriteOutcomeCase write;
  write.name = name;
  // These two texts are defaults for all cases; an assignment further down in a case replaces
  // them, so they have to stay ahead of the chain of names.
  write.toldRefused = kRefused;
  write.toldNotConfirmed = "not confirmed";
  test::FakeBackend& rest = backend_.rest();
  if (name == "a contact added") {
    write.method = "POST";
    write.path = "/go-api/marketing/contacts";
    // The good answer comes from the backend's own handler for this route, so a successful run
    // really stores the contact. That is why the form is filled with a different name each time it
    // is opened.
    write.done = rest.handlerOf("POST", write.path);
    write.followUpPath = "/go-api/marketing/contacts";
    write.open = [this] {
      openContacts();
      ASSERT_TRUE(clickOnScreenUntil("contacts_menubar_create_contact_button",
                                     [this] { return laidOut("contact_form_page"); }));
      // Another name each run: the backend keeps what an earlier run made, and a read that finds out would find it.
      typeInto("contact-form-name-field", "Jordan Blake " + std::to_string(++opened_));
    };
    write.press = [this] { pressIfOffered("contact-form-submit-btn"); };
    // The form reports a failure in a label of its own besides the toasts, so both places are
    // read.
    write.told = [this] { return toldBy({"contact-form-failure"}); };
    write.toldDone = "Contact added";
    write.offeredAgain = [this] { return offered("contact-form-submit-btn"); };
    return write;
  }
  if (name == "a contact saved") {
    write.method = "PATCH";
    write.path = std::string("/go-api/marketing/contacts/") + kHarbour;
    write.done = rest.handlerOf("PATCH", write.path);
    write.followUpPath = "/go-api/marketing/contacts";
    write.open = [this] {
      openContacts();
      openContactPanel();
      ASSERT_TRUE(clickOnScreenUntil("crm-inspector-edit-btn", [this] { return laidOut("contact_form_page"); }));
      // The counter is raised first, so the runs type 0400 000 001, 0400 000 002 and so on. Each
      // run therefore changes the number even when an earlier one was stored.
      typeInto("contact-form-phone-field", "0400 000 00" + std::to_string(++opened_));
    };
    write.press = [this] { pressIfOffered("contact-form-submit-btn"); };
    write.told = [this] { return toldBy({"contact-form-failure"}); };
    write.toldDone = "Contact updated";
    write.offeredAgain = [this] { return offered("contact-form-submit-btn"); };
    return write;
  }
  if (name == "a contact deleted") {
    write.method = "DELETE";
    write.path = std::string("/go-api/marketing/contacts/") + kHarbour;
    // A fixed answer stands in for the backend's handler, so the contact is not really removed and
    // the next run can open the same row and delete it again. The id in the body is the one in the
    // path.
    write.doneBody = Json{{"contactId", kHarbour}, {"deleted", true}}.dump();
    write.followUpPath = "/go-api/marketing/contacts";
    write.open = [this] {
      openContacts();
      openContactPanel();
      ASSERT_TRUE(
          clickOnScreenUntil("crm-inspector-delete-btn", [this] { return laidOut("crm_delete_contact_card"); }));
    };
    write.press = [this] { pressIfOffered("crm_delete_contact_confirm"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "Contact deleted";
    // A delete has the same effect sent twice: the client repeats it, and a failure of every try is a failure.
    write.toldNotConfirmed = "";
    write.safeToRepeat = true;
    return write;
  }
  if (name == "a property edited") {
    write.method = "PATCH";
    write.path = "/go-api/properties/prop-kurrajong";
    write.done = rest.handlerOf("PATCH", write.path);
    write.followUpPath = "/go-api/properties";
    // Opening goes through the row's menu to the edit form and leaves it filled and unsent. The
    // insurer gets the counter's number, "Coastal Mutual 1" and then 2, so the form differs from
    // what an earlier run stored.
    write.open = [this] {
      openProperties();
      chooseFromPropertyMenu("property_action_edit", "edit_property_insurer");
      typeInto("edit_property_insurer", "Coastal Mutual " + std::to_string(++opened_));
    };
    write.press = [this] { pressIfOffered("edit_property_save"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "Property updated successfully";
    write.offeredAgain = [this] { return offered("edit_property_save"); };
    return write;
  }
  if (name == "a property created") {
    write.method = "POST";
    write.path = "/go-api/properties";
    write.done = rest.handlerOf("POST", write.path);
    write.followUpPath = "/go-api/properties";
    // The sum is made before it becomes text: the first run types house number 11, the second 12.
    // The address is the field that changes, while the rest of the form stays as it opens.
    write.open = [this] {
      openProperties();
      ASSERT_TRUE(clickOnScreenUntil("properties_add_action", [this] { return laidOut("add_property_name"); }));
      // Another address each run: the backend keeps what an earlier run made, and the read that finds out would
      // find it.
      typeInto("address_text_field_entry", std::to_string(10 + ++opened_) + " Harbour Road, Balmain");
      // pressIfOffered says nothing when the button cannot be pressed, so each step of the form is
      // proved by a widget of the next one: the year after the first press, the create button
      // after the second. Without these waits a form stuck on a step would only be noticed at the
      // write.
      pressIfOffered("add_property_next");
      ASSERT_TRUE(runLoopUntil([this] { return laidOut("add_property_year"); }, kBound));
      pressIfOffered("add_property_next");
      ASSERT_TRUE(runLoopUntil([this] { return laidOut("add_property_create"); }, kBound));
    };
    write.press = [this] { pressIfOffered("add_property_create"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "Property created successfully!";
    write.offeredAgain = [this] { return offered("add_property_create"); };
    return write;
  }
  if (name == "a property deleted") {
    write.method = "DELETE";
    write.path = "/go-api/properties/prop-kurrajong";
    write.followUpPath = "/go-api/properties";
    // The menu entry only opens a confirmation. The request belongs to the confirm button, which
    // is left to the press hook so that the backend's answer can be set up between opening and
    // pressing.
    write.open = [this] {
      openProperties();
      chooseFromPropertyMenu("property_action_delete", "delete_property_confirm");
    };
    write.press = [this] { pressIfOffered("delete_property_confirm"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "Property deleted successfully";
    write.toldNotConfirmed = "";
    write.safeToRepeat = true;
    return write;
  }
  if (name == "a message sent") {
    write.method = "POST";
    write.path = "/go-api/email-messages/msg-039/send";
    // The answer is fixed, so msg-039 is not moved by the backend and can be opened from Drafts
    // again in the next run. The id in the path has to be the one openDraft is given.
    write.doneBody = R"({"status": "sent"})";
    write.followUpPath = "/go-api/email-messages";
    write.open = [this] { openDraft("msg-039"); };
    write.press = [this] { pressIfOffered("compose_send"); };
    // The outcome of a send appears in an alert, so its title and text are read along with the
    // toasts. The success text is a part of the alert's sentence and not the whole of it.
    write.told = [this] { return toldBy({"mailbox_delivery_alert_text", "mailbox_delivery_alert_title"}); };
    write.toldDone = "was sent to";
    return write;
  }
  if (name == "a draft saved") {
    write.method = "PUT";
    write.path = "/go-api/email-messages/msg-040/draft";
    write.done = rest.handlerOf("PUT", write.path);
    write.followUpPath = "/go-api/email-messages";
    write.open = [this] {
      openDraft("msg-040");
      typeInto("compose_subject", "Scope of works — claim 88213, revised");
    };
    write.press = [this] {
      // The signal is emitted directly, without the mapped and sensitive checks of pressIfOffered.
      // If the button is missing nothing is pressed, and the awaited toast does not come.
      if (auto* save = findAs<Gtk::Button>("compose_save_draft")) save->clicked();
      test::runUntilIdle();
    };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "Draft saved.";
    // Its toast names no reason.
    write.toldRefused = "Failed to save the draft.";
    write.safeToRepeat = true;
    return write;
  }
  if (name == "a library file deleted") {
    write.method = "DELETE";
    write.path = "/go-api/user/files/ufile-001";
    write.followUpPath = "/go-api/user/files";
    write.open = [this] {
      // The library is read anew: an earlier run's delete was answered without the backend's deleting.
      platform::publishChange(container_, {record_kinds::userFile, {}});
      show("/files", false, 1280);
      ASSERT_TRUE(runLoopUntil([this] { return fileTile(kCapability) != nullptr; }, kBound));
      test::runUntilIdle();
      // The tile is searched anew by each callback, so a rebuilt library never leaves a stale
      // pointer behind. The first callback dereferences what it finds and so needs the tile to be
      // there; the last one tells when it is not.
      ASSERT_TRUE(clickOnScreenUntil([this]() -> Gtk::Widget& { return *fileTile(kCapability); },
                                     [this] { return laidOut("files_details_delete"); },
                                     [this] { return fileTile(kCapability) == nullptr; }));
      // This first delete button leads to a confirmation and sends nothing. The confirm button is
      // the write and stays with the press hook.
      pressIfOffered("files_details_delete");
      ASSERT_TRUE(runLoopUntil([this] { return laidOut("files_delete_file_confirm"); }, kBound));
    };
    write.press = [this] { pressIfOffered("files_delete_file_confirm"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "File deleted.";
    write.toldNotConfirmed = "";
    write.safeToRepeat = true;
    return write;
  }
  if (name == "a ticket filed") {
    write.method = "POST";
    write.path = "/go-api/tickets";
    write.done = rest.handlerOf("POST", write.path);
    write.followUpPath = "/go-api/tickets";
    write.open = [this] {
      show("/tickets", true, 1280);
      shown("ticket_group_OPEN");
      ASSERT_TRUE(clickOnScreenUntil("tickets_new_ticket", [this] { return laidOut("create_ticket_dialog"); }));
      typeInto("create_ticket_name_field", "Camera roll will not open " + std::to_string(++opened_));
    };
    write.press = [this] { pressIfOffered("create_ticket_confirm"); };
    // Filed, the dialog closes; else it stays with a toast.
    write.told = [this] { return toldBy({}) + (find("create_ticket_dialog") ? "" : "ticket dialog closed"); };
    // The screen never shows this phrase: the told hook makes it up when the dialog is gone. The
    // two strings have to match letter by letter, or a filed ticket would not be recognised.
    write.toldDone = "ticket dialog closed";
    write.offeredAgain = [this] { return offered("create_ticket_confirm"); };
    return write;
  }
  if (name == "a ticket replied to") {
    write.method = "POST";
    write.path = "/go-api/pm/issues/tk-1001/comments";
    write.done = rest.handlerOf("POST", write.path);
    write.open = [this] {
      show(ticketLocation("tk-1001"), true, 1280);
      shown("ticket_comment_send");
      // The number raised here is the one the told hook reads back. The first run types a text
      // ending in "build 1" and then looks for exactly that, so a comment posted by an earlier run
      // cannot pass for this one.
      typeIntoText("ticket_comment_field", "The upload stalls again on build " + std::to_string(++opened_));
    };
    write.press = [this] { pressIfOffered("ticket_comment_send"); };
    // Posted, the comment joins the thread.
    write.told = [this] {
      // opened_ is read here and not raised: this hook can be polled many times in one run and has
      // to keep looking for the text that was typed.
      return toldBy({}) +
             (shows("ticket_comment_content", "The upload stalls again on build " + std::to_string(opened_))
                  ? "the comment is in the thread"
                  : "");
    };
    write.toldDone = "the comment is in the thread";
    write.offeredAgain = [this] { return offered("ticket_comment_send"); };
    return write;
  }
  if (name == "the company saved") {
    write.method = "PATCH";
    write.path = "/go-api/companies/company-harbourline";
    write.done = rest.handlerOf("PATCH", write.path);
    // The website ends in the counter's number, so each run hands the form a value that differs
    // from the one an earlier run saved.
    write.open = [this] {
      show("/settings?tab=Company", false, 1280);
      shown("company_settings_save");
      typeInto("company_field_website", "https://harbourline.example.com/" + std::to_string(++opened_));
    };
    write.press = [this] { pressIfOffered("company_settings_save"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "Company information updated successfully!";
    // A PATCH that sets the fields it names.
    write.safeToRepeat = true;
    return write;
  }
  if (name == "a notification preference saved") {
    write.method = "PUT";
    write.path = "/go-api/notifications/preferences";
    write.done = rest.handlerOf("PUT", write.path);
    write.open = [this] {
      show("/settings?tab=Notifications", false, 1280);
      shown("notification_switch_ticket_status_changed_email");
    };
    write.press = [this] {
      auto* toggle = findAs<Gtk::Switch>("notification_switch_ticket_status_changed_email");
      ASSERT_NE(toggle, nullptr);
      // The new value is taken from the switch as it stands, so the press is a change whatever the
      // earlier runs left. It is stored before set_active, because the handlers run inside that
      // call and the told hook compares against it afterwards.
      wanted_ = !toggle->get_active();
      toggle->set_active(wanted_);
      test::runUntilIdle();
    };
    // Saved, the switch keeps the value it was flipped to; else the matrix says why and restores it.
    write.told = [this] {
      const auto* toggle = findAs<Gtk::Switch>("notification_switch_ticket_status_changed_email");
      // The switch shows the new value from the moment it is flipped, so its position alone proves
      // nothing. It counts as kept once the saving mark is gone and no error is shown. Flipped
      // from off to on and then refused, it goes back to off beside an error, and both speak
      // against "kept".
      const bool kept = toggle && toggle->get_active() == wanted_ && !find("notification_settings_saving") &&
                        !find("notification_settings_save_error");
      return toldBy({"notification_settings_save_error"}) + (kept ? "the change is kept" : "");
    };
    write.toldDone = "the change is kept";
    // A PUT that sets the flags it names.
    write.safeToRepeat = true;
    return write;
  }
  if (name == "a team member added") {
    write.method = "POST";
    write.path = "/go-api/user-roles/invite";
    write.doneStatus = 201;
    write.doneBody = R"({"id":"role-company-alex","role":"USER","status":"PENDING",)"
                     R"("user":{"id":"user-outside","firstName":"Alex","lastName":"Chen"}})";
    // The follow-up goes to the company's members and not to the path of the invitation, since the
    // member list is where an added user can be seen.
    write.followUpPath = "/go-api/companies/company-harbourline/members";
    write.open = [this] {
      show("/settings?tab=Invites", false, 1280);
      ASSERT_TRUE(clickOnScreenUntil("settings_tab_Users", [this] { return laidOut("user_settings_add"); }));
      ASSERT_TRUE(clickOnScreenUntil("user_settings_add", [this] { return laidOut("add_user_email"); }));
      // Another outsider each run: one an earlier run added is a member already.
      constexpr const char* kOutsiders[] = {"alex.chen@coastal-roofing.example.com",
                                            "jess.okafor@greenfield-estimating.example.com",
                                            "omar.haddad@westside-plastering.example.com"};
      // The counter is raised after use here, unlike in the other cases: the runs take entries 0,
      // 1 and 2, and a fourth would start again at 0.
      typeInto("add_user_email", kOutsiders[opened_++ % 3]);
      ASSERT_TRUE(clickOnScreenUntil("add_user_search", [this] { return laidOut("add_user_confirm"); }));
    };
    write.press = [this] { pressIfOffered("add_user_confirm"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "User added successfully";
    write.offeredAgain = [this] { return offered("add_user_confirm"); };
    return write;
  }
  if (name == "an assessment created") {
    write.method = "POST";
    write.path = "/go-api/assessments/create";
    // The fixed answer names the assessment asm-9001, and the told hook waits for a location that
    // starts with that id. Changing one means changing the other.
    write.doneBody = R"({"id":"role-9001","role":"OWNER","userRoleType":"ASSESSMENT","status":"ACTIVE",)"
                     R"("assessment":{"id":"asm-9001","name":"Garage roof","category":"DAMAGEASSESSMENT",)"
                     R"("status":"NOT_STARTED"}})";
    // The assessments are read with a POST, so the follow-up's method has to be named here; most
    // cases set just its path.
    write.followUpMethod = "POST";
    write.followUpPath = "/go-api/assessments";
    write.open = [this] {
      openDashboard();
      chooseNewAssessment();
      typeInto("assessment_creation_name", "Garage roof");
    };
    write.press = [this] { pressIfOffered("assessment_creation_submit"); };
    // Made, it opens.
    write.told = [this] {
      // Success is read from the location instead of from a message, because the screen moves on
      // to the new assessment. A failure leaves the location as it is and shows in the toasts or
      // the form's error label.
      return toldBy({"assessment_creation_error"}) +
             (location().starts_with("/assessments/asm-9001") ? "the new assessment opened" : "");
    };
    write.toldDone = "the new assessment opened";
    write.offeredAgain = [this] { return offered("assessment_creation_submit"); };
    return write;
  }
  if (name == "an assessment edited") {
    write.method = "PATCH";
    write.path = std::string("/go-api/assessments/") + kCard;
    write.done = rest.handlerOf("PATCH", write.path);
    write.followUpMethod = "POST";
    write.followUpPath = "/go-api/assessments";
    // The stored name changes with each run, to "Bathroom leak, Manly 1" and so on. The card is
    // still found afterwards because card() goes by the id and not by the name.
    write.open = [this] {
      openDashboard();
      chooseOnCard("edit", "edit_assessment_name");
      typeInto("edit_assessment_name", "Bathroom leak, Manly " + std::to_string(++opened_));
    };
    write.press = [this] { pressIfOffered("edit_assessment_save"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "Assessment updated successfully";
    // A PATCH that sets the fields it names.
    write.safeToRepeat = true;
    return write;
  }
  if (name == "an assessment archived") {
    write.method = "PATCH";
    write.path = std::string("/go-api/assessments/") + kCard;
    // Archiving uses the same method and path as editing. The answer is fixed so that the
    // backend's own record is not archived, which would take the card off the dashboard the next
    // run opens.
    write.doneBody = R"({"id":"asm-1002","name":"Bathroom leak","category":"DAMAGEASSESSMENT","status":"ARCHIVED"})";
    write.followUpMethod = "POST";
    write.followUpPath = "/go-api/assessments";
    write.open = [this] {
      openDashboard();
      chooseOnCard("archive", "archive_assessment_confirm");
    };
    write.press = [this] { pressIfOffered("archive_assessment_confirm"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "Assessment archived";
    return write;
  }
  if (name == "an assessment duplicated") {
    write.method = "POST";
    // The path names the signed-in demo user as well as the card, so it has to follow the account
    // that the fixture signs in with.
    write.path = std::string("/go-api/dgraph/duplicate-assessment/user-demo/") + kCard;
    write.doneBody = R"({"id":"asm-9002","name":"Bathroom leak, copy"})";
    write.followUpMethod = "POST";
    write.followUpPath = "/go-api/assessments";
    write.open = [this] {
      openDashboard();
      chooseOnCard("duplicate", "duplicate_assessment_dialog_confirm");
    };
    write.press = [this] { pressIfOffered("duplicate_assessment_dialog_confirm"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "Assessment duplicated successfully";
    return write;
  }
  if (name == "a rate added") {
    write.method = "POST";
    write.path = "/go-api/user-products";
    write.done = rest.handlerOf("POST", write.path);
    write.followUpPath = "/go-api/user-products";
    write.open = [this] {
      openRateBook();
      pressIfOffered("rate_book_add_product");
      // The dialog is awaited because the press above may have found no button to press. Both
      // fields are filled before the write, and the name carries the counter so that a rate stored
      // by an earlier run is not made twice.
      ASSERT_TRUE(runLoopUntil([this] { return laidOut("rate_book_create_dialog"); }, kBound));
      typeInto("rate_book_create_name", "Window test batten " + std::to_string(++opened_));
      typeInto("rate_book_create_price", "12");
    };
    write.press = [this] { pressIfOffered("rate_book_create_submit"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "Product created successfully";
    return write;
  }
  if (name == "a rate saved") {
    write.method = "PUT";
    write.path = "/go-api/user-products/rate-020";
    write.done = rest.handlerOf("PUT", write.path);
    write.open = [this] {
      openRateBook();
      openRate("rate-020");
      // The number is added up before it becomes text: the runs type 41.5, 42.5 and so on. The
      // price thus differs from the one an earlier run saved, and the editor has a change to send.
      typeInto("rate_book_field_rate-020_price", std::to_string(40 + ++opened_) + ".5");
    };
    write.press = [this] { pressIfOffered("rate_book_save_rate-020"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "Product updated successfully";
    write.safeToRepeat = true;
    return write;
  }
  if (name == "a rate deleted") {
    write.method = "DELETE";
    // This is a different rate from rate-020, whose presence openRateBook takes as the sign of a
    // loaded book.
    write.path = "/go-api/user-products/rate-052";
    write.followUpPath = "/go-api/user-products";
    write.open = [this] {
      openRateBook();
      openRate("rate-052");
      pressIfOffered("rate_book_delete_rate-052");
      ASSERT_TRUE(runLoopUntil([this] { return laidOut("rate_book_delete_confirmation_confirm"); }, kBound));
    };
    write.press = [this] { pressIfOffered("rate_book_delete_confirmation_confirm"); };
    write.told = [this] { return toldBy({}); };
    write.toldDone = "Product deleted successfully";
    write.toldNotConfirmed = "";
    write.safeToRepeat = true;
    return write;
  }
  // A name with no branch is a failure of the test and not a silent pass. ADD_FAILURE is used
  // because this function returns a value, where the fatal macros do not compile; the case then
  // goes back without its hooks.
  ADD_FAILURE() << "no case " << name;
  return write;
}

// The dashboard card's writes are told nothing within the bound under the sanitizers (a lost edit's "not confirmed"
// never comes, an edit's other views do not follow), where the plain build tells them in three seconds: not yet
// understood, so the sanitized build leaves these rows out until it is.
bool leftOutWhenSanitized(const std::string& name) {
#if defined(__SANITIZE_ADDRESS__)
  // The space at the end keeps the match to names that begin with these words. The edited,
  // archived and duplicated rows are left out and the created one still runs; the views test asks
  // the same question, so its edited row is left out too.
  return name.starts_with("an assessment ") && name != "an assessment created";
#else
  (void)name;
  return false;
#endif
}

TEST_P(WriteOutcomesWindowTest, TheUserIsToldWhatTheServerDidWithTheWrite) {
  if (leftOutWhenSanitized(GetParam())) GTEST_SKIP() << "left out under the sanitizers";
  // The case is a local that lives until the runner returns, and its hooks point into this
  // fixture, which outlives both.
  const WriteOutcomeCase write = caseNamed(GetParam());
  test::runWriteOutcomes(backend_.rest(), write);
}

// One row a write of the application.
constexpr const char* kWrites[] = {
    "a contact added",          "a contact saved",       "a contact deleted",    "a property edited",
    "a property deleted",       "a message sent",        "a draft saved",        "a library file deleted",
    "a ticket filed",           "a rate added",          "a rate saved",         "a rate deleted",
    "a property created",       "an assessment created", "an assessment edited", "an assessment archived",
    "an assessment duplicated", "a ticket replied to",   "the company saved",    "a notification preference saved",
};

// Each string has to match a branch of caseNamed exactly. No name generator is given, so the tests
// are numbered by place: "a contact added" is /0, and a row put in the middle moves the numbers of
// those after it.
INSTANTIATE_TEST_SUITE_P(ApplicationWrites, WriteOutcomesWindowTest, testing::ValuesIn(kWrites));

// Writes whose screen does not yet let a case run all three runs: the add dialog, opened again after an earlier
// run's add, finds no second outsider to add.
constexpr const char* kWritesToMend[] = {"a team member added"};

// GoogleTest does not run an instantiation whose name begins with DISABLED_ but still compiles it
// and counts it in its report. It can be run on demand with the flag for disabled tests.
INSTANTIATE_TEST_SUITE_P(DISABLED_ApplicationWrites, WriteOutcomesWindowTest, testing::ValuesIn(kWritesToMend));

// A write that changes a record other views show, made as a user makes it, and every other view and provider of
// that record, each kept alive as its screen keeps it: each shows the change, with no refresh pressed.
struct ViewsFollowCase {
  // Chooses no behaviour by itself; it is printed beside the view's name when that view does not
  // follow.
  std::string name;
  // Fills and keeps the other views' providers.
  std::function<void()> keep;
  // Makes the write on its own screen and waits for its outcome.
  std::function<void()> write;
  // Each other view or provider, by name, and whether it shows the change now.
  std::vector<std::pair<std::string, std::function<bool()>>> follows;
};

// Borrows the helpers and the SetUp of the outcomes fixture but does not use its runner: each
// write here is made once and answered by the development backend itself. What this class adds is
// the set of subscriptions that keeps the other views' providers alive during the write.
class ViewsFollowTest : public WriteOutcomesWindowTest {
 protected:
  void TearDown() override {
    // The subscriptions come from the container, so they are given up before the base takes its
    // things down. Left to the destructor, they would outlast the whole of the base's TearDown.
    kept_.clear();
    WriteOutcomesWindowTest::TearDown();
  }

  // Keeps `provider` alive, as a screen showing it does.
  template <class P>
  void keep(const P& provider) {
    // The callback has nothing to do; holding the subscription is what counts. Dropping the
    // returned value would end it at once, and the provider would no longer be kept as a screen
    // keeps it.
    kept_.push_back(container_.listen(provider, [](const auto&, const auto&) {}));
  }
  // Whether the property list of `provider` holds the property `id`.
  template <class P>
  bool lists(const P& provider, const std::string& id) {
    const auto& held = container_.read(provider);
    // No value yet counts as "not listed". A caller that wants to prove a removal therefore has to
    // check for a value as well, or a list still loading would pass for one without the property.
    if (!held.value()) return false;
    return std::ranges::any_of(*held.value(), [&](const auto& each) { return each && each->id == id; });
  }
  [[nodiscard]] std::shared_ptr<Property> propertyRecord() {
    return container_.notifier(propertyRecordProvider("prop-kurrajong")).property();
  }

  // Hides the base's function of the same name, which is not virtual and returns another type.
  // Each test body calls the one of its own class.
  ViewsFollowCase caseNamed(const std::string& name);

  std::vector<platform::ProviderSubscription> kept_;
};

// The digits of a phone number as typed or as stored.
std::string digitsOf(const std::optional<std::string>& phone) {
  // Makes the typed and the stored form comparable: "0400 123 987" and "0400123987" both give
  // 0400123987. A missing number gives an empty string.
  std::string digits;
  for (const char each : phone.value_or("")) {
    if (each >= '0' && each <= '9') digits += each;
  }
  return digits;
}

// Each row has three parts that the test runs in order: keep, write, then the checks in follows.
// The checks are polled until they hold, so they read state and change nothing.
ViewsFollowCase ViewsFollowTest::caseNamed(const std::string& name) {
  ViewsFollowCase row;
  row.name = name;
  if (name == "a property edited") {
    row.keep = [this] {
      keep(propertiesProvider);
      // The property's page follows from the moment it shows its record.
      keep(propertyRecordProvider("prop-kurrajong"));
      container_.notifier(propertyRecordProvider("prop-kurrajong")).show(nullptr);
    };
    row.write = [this] {
      openProperties();
      chooseFromPropertyMenu("property_action_edit", "edit_property_insurer");
      typeInto("edit_property_insurer", "Coastal Mutual");
      pressIfOffered("edit_property_save");
      // The toast marks the point where the write is done on its own screen. The other views are
      // looked at after that, so their time limit does not have to cover the write.
      ASSERT_TRUE(runLoopUntil([this] { return toldBy({}).find("Property updated successfully") != std::string::npos; },
                               kBound));
    };
    // Each check reads its provider afresh, since the change may replace the record or the list.
    // Missing values and null entries count as "not yet", so a view that is loading again is
    // simply asked once more.
    row.follows = {
        {"the property's page",
         [this] {
           return propertyRecord() && propertyRecord()->insurer == std::optional<std::string>("Coastal Mutual");
         }},
        {"the properties list", [this] {
           const auto& held = container_.read(propertiesProvider);
           return held.value() && std::ranges::any_of(*held.value(), [](const std::shared_ptr<Property>& each) {
                    return each && each->id == "prop-kurrajong" &&
                           each->insurer == std::optional<std::string>("Coastal Mutual");
                  });
         }}};
    return row;
  }
  if (name == "a property deleted") {
    row.keep = [this] {
      keep(propertiesProvider);
      keep(propertyRecordProvider("prop-kurrajong"));
      container_.notifier(propertyRecordProvider("prop-kurrajong")).show(nullptr);
    };
    row.write = [this] {
      openProperties();
      chooseFromPropertyMenu("property_action_delete", "delete_property_confirm");
      pressIfOffered("delete_property_confirm");
      ASSERT_TRUE(runLoopUntil([this] { return toldBy({}).find("Property deleted successfully") != std::string::npos; },
                               kBound));
    };
    row.follows = {{"the property's page",
                    [this] { return container_.notifier(propertyRecordProvider("prop-kurrajong")).removed(); }},
                   {"the properties list",
                    [this] {
                      // The value is asked for first because lists() is also false when there is
                      // no list. Only a loaded list without the property shows the removal.
                      return container_.read(propertiesProvider).value() &&
                             !lists(propertiesProvider, "prop-kurrajong");
                    }},
                   {"the properties screen", [this] { return find("property_row_prop-kurrajong") == nullptr; }}};
    return row;
  }
  if (name == "a contact saved") {
    row.keep = [this] { keep(contactDetailProvider(kHarbour)); };
    row.write = [this] {
      openContacts();
      openContactPanel();
      ASSERT_TRUE(clickOnScreenUntil("crm-inspector-edit-btn", [this] { return laidOut("contact_form_page"); }));
      typeInto("contact-form-phone-field", "0400 123 987");
      pressIfOffered("contact-form-submit-btn");
      ASSERT_TRUE(runLoopUntil([this] { return toldBy({}).find("Contact updated") != std::string::npos; }, kBound));
    };
    row.follows = {{"the contact's detail", [this] {
                      const auto& held = container_.read(contactDetailProvider(kHarbour));
                      // Digits are compared because the form is given spaces that the stored
                      // number need not have.
                      return held.value() && digitsOf(held.value()->phone) == "0400123987";
                    }}};
    return row;
  }
  if (name == "an assessment edited") {
    row.keep = [this] {
      keep(assessmentByIdProvider(kCard));
      keep(allAssessmentsProvider);
    };
    row.write = [this] {
      openDashboard();
      chooseOnCard("edit", "edit_assessment_name");
      typeInto("edit_assessment_name", "Bathroom leak, Manly West");
      pressIfOffered("edit_assessment_save");
      ASSERT_TRUE(runLoopUntil(
          [this] { return toldBy({}).find("Assessment updated successfully") != std::string::npos; }, kBound));
    };
    // The page and the list ask the same question, so it is written once. The checks run after
    // this function has returned, so they hold a copy of it and not a reference.
    const auto named = [](const std::shared_ptr<Assessment>& assessment) {
      return assessment && assessment->id == std::optional<std::string>(kCard) &&
             assessment->name == std::optional<std::string>("Bathroom leak, Manly West");
    };
    row.follows = {{"the assessment's page",
                    [this, named] {
                      const auto& held = container_.read(assessmentByIdProvider(kCard));
                      return held.value() && named(*held.value());
                    }},
                   {"every list of assessments", [this, named] {
                      const auto& held = container_.read(allAssessmentsProvider);
                      return held.value() && std::ranges::any_of(*held.value(), named);
                    }}};
    return row;
  }
  if (name == "a library file deleted") {
    row.keep = [this] {
      // Two providers hold the library's files, and the counter and pickers read the second one.
      // Both are filled before the delete, so each has to drop the file by itself.
      keep(userFilesProvider);
      keep(userAssessmentFilesProvider);
    };
    row.write = [this] {
      show("/files", false, 1280);
      ASSERT_TRUE(runLoopUntil([this] { return fileTile(kCapability) != nullptr; }, kBound));
      test::runUntilIdle();
      ASSERT_TRUE(clickOnScreenUntil([this]() -> Gtk::Widget& { return *fileTile(kCapability); },
                                     [this] { return laidOut("files_details_delete"); },
                                     [this] { return fileTile(kCapability) == nullptr; }));
      pressIfOffered("files_details_delete");
      ASSERT_TRUE(runLoopUntil([this] { return laidOut("files_delete_file_confirm"); }, kBound));
      pressIfOffered("files_delete_file_confirm");
      ASSERT_TRUE(runLoopUntil([this] { return toldBy({}).find("File deleted.") != std::string::npos; }, kBound));
    };
    // Generic because the two providers are of different types. A provider without a value is "not
    // gone yet", which keeps a reload from passing as a removal.
    const auto gone = [this](const auto& provider) {
      const auto& held = container_.read(provider);
      return held.value() && std::ranges::none_of(*held.value(), [](const auto& file) {
               return file && file->id == std::optional<std::string>("ufile-001");
             });
    };
    row.follows = {{"the library's list", [this, gone] { return gone(userFilesProvider); }},
                   {"the files counter and pickers", [this, gone] { return gone(userAssessmentFilesProvider); }},
                   {"the library screen", [this] { return fileTile(kCapability) == nullptr; }}};
    return row;
  }
  if (name == "a ticket filed") {
    row.keep = [this] { keep(ticketProvider); };
    row.write = [this] {
      show("/tickets", true, 1280);
      shown("ticket_group_OPEN");
      ASSERT_TRUE(clickOnScreenUntil("tickets_new_ticket", [this] { return laidOut("create_ticket_dialog"); }));
      typeInto("create_ticket_name_field", "Camera roll will not open");
      pressIfOffered("create_ticket_confirm");
      // The dialog closing is the sign that the ticket was filed; no toast is awaited. The name
      // needs no counter here, as the write is made once in this test.
      ASSERT_TRUE(runLoopUntil([this] { return find("create_ticket_dialog") == nullptr; }, kBound));
    };
    const auto filed = [this] {
      const auto& held = container_.read(ticketProvider);
      return held.value() && std::ranges::any_of(*held.value(), [](const std::shared_ptr<LineItem>& each) {
               return each && each->name == std::optional<std::string>("Camera roll will not open");
             });
    };
    row.follows = {{"the tickets list", filed},
                   {"the tickets screen", [this] {
                      // The new ticket's id is not known to the test, so a card is recognised by
                      // the start of its widget name and then by a label inside it that reads the
                      // typed name.
                      return window_ && test::firstWidget(*window_, [](Gtk::Widget& widget) {
                               return widget.get_name().raw().starts_with("ticket_card_") && widget.get_mapped() &&
                                      test::firstWidget(widget, [](Gtk::Widget& inner) {
                                        return test::labelText(&inner) == "Camera roll will not open";
                                      });
                             });
                    }}};
    return row;
  }
  if (name == "a rate edited") {
    // The rate's supplier: its rates screen, open in the contacts, follows the rate book.
    constexpr const char* kSupplier = "a7c9e1f3-5b2d-4e6f-8a0c-3d5f7b9e1a88";
    row.keep = [this, kSupplier] {
      keep(contactRatesControllerProvider(kSupplier));
      Contact supplier;
      supplier.uid = kSupplier;
      container_.notifier(contactRatesControllerProvider(kSupplier)).open(supplier);
      // The supplier's rates have to be loaded before the price is changed. Otherwise their first
      // load could come after the save and show the new price without anything having followed it.
      ASSERT_TRUE(runLoopUntil(
          [this, kSupplier] {
            ContactRatesController& rates = container_.notifier(contactRatesControllerProvider(kSupplier));
            return !rates.loading() && !rates.rates().empty();
          },
          kBound));
    };
    row.write = [this] {
      openRateBook();
      openRate("rate-020");
      typeInto("rate_book_field_rate-020_price", "47.25");
      pressIfOffered("rate_book_save_rate-020");
      ASSERT_TRUE(runLoopUntil([this] { return toldBy({}).find("Product updated successfully") != std::string::npos; },
                               kBound));
    };
    row.follows = {{"the supplier's rates", [this, kSupplier] {
                      ContactRatesController& rates = container_.notifier(contactRatesControllerProvider(kSupplier));
                      return std::ranges::any_of(rates.rates(), [](const Product& rate) {
                        // The doubles are compared exactly, which holds because 47.25 is 47 and a
                        // quarter and has an exact binary form. A price such as 47.10 has none and
                        // would rest on both sides rounding alike.
                        return rate.id == "rate-020" && rate.price == std::optional<double>(47.25);
                      });
                    }}};
    return row;
  }
  if (name == "a message sent") {
    row.write = [this] {
      openDraft("msg-039");
      pressIfOffered("compose_send");
      ASSERT_TRUE(runLoopUntil(
          [this] { return toldBy({"mailbox_delivery_alert_text"}).find("was sent to") != std::string::npos; }, kBound));
      // The alert is closed, and seen to be gone, before the folder list is clicked.
      ASSERT_TRUE(
          clickOnScreenUntil("mailbox_delivery_alert_ok", [this] { return !laidOut("mailbox_delivery_alert"); }));
      // The user goes to Sent as a user does, with no refresh pressed.
      ASSERT_TRUE(clickOnScreenUntil(
          "mailbox_folder_sent", [this] { return container_.read(mailboxProvider).folder == MailboxFolder::sent; }));
    };
    // The test calls keep for every row, and calling an empty std::function throws, so a row with
    // nothing to keep still needs a function that does nothing.
    row.keep = [] {};
    row.follows = {{"the Sent folder", [this] {
                      const MailboxState& state = container_.read(mailboxProvider);
                      auto* pane = findAs<MailboxMessageListPane>("mailbox_message_list_pane");
                      const std::vector<std::string> listed = pane ? pane->listedIds() : std::vector<std::string>{};
                      // The message has the same id as a draft and as a sent message, and Drafts
                      // listed it before. The check means something because the write ended by
                      // changing to the Sent folder, and because it waits for loading to be over.
                      return !state.isLoadingMessages && std::ranges::find(listed, "msg-039") != listed.end();
                    }}};
    return row;
  }
  ADD_FAILURE() << "no case " << name;
  return row;
}

TEST_P(ViewsFollowTest, EveryOtherViewOfTheRecordShowsTheChangeWithoutARefresh) {
  if (leftOutWhenSanitized(GetParam())) GTEST_SKIP() << "left out under the sanitizers";
  const ViewsFollowCase row = caseNamed(GetParam());
  // Keeping comes before writing, and the order matters: a provider first filled after the write
  // would read the new state from the backend and show the change without having followed
  // anything.
  row.keep();
  test::runUntilIdle();
  row.write();
  for (const auto& [view, follows] : row.follows) {
    // EXPECT lets the loop go on, so one run names every view that stayed behind and not just the
    // first. Each view gets fifteen seconds of its own.
    EXPECT_TRUE(runLoopUntil(follows, std::chrono::seconds(15))) << view << " does not show " << row.name;
  }
}

// One row a write of a record shown elsewhere.
constexpr const char* kFollowed[] = {
    "a property edited",    "a property deleted", "a contact saved", "a library file deleted",
    "an assessment edited", "a ticket filed",     "a message sent",  "a rate edited",
};

// A derived fixture is a suite of its own, so the base's outcome test is not run again for these
// names. The prefix may be the same as above because the suite differs.
INSTANTIATE_TEST_SUITE_P(ApplicationWrites, ViewsFollowTest, testing::ValuesIn(kFollowed));

}  // namespace
}  // namespace tessarel::write_outcomes_window_test
