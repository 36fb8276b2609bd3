// Every write of the mailbox, its settings, the contacts, the files browser and a file's share dialog, driven in the
// whole application over the development backend while its screen is rebuilt as a user rebuilds it: a resize across its
// breakpoint or a theme change. Each row holds the write's reply, presses its control again on the view shown then,
// types on and releases; one request, one outcome shown by the view there now, and the typed text kept.

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/channels/file_selector_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/mailbox/widgets/mailbox_message_list_pane.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/support/rebuild_during_write.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

using test::kBound;
using test::RebuildDuringWriteCase;
using test::runLoopUntil;

// The contact that the edit and delete cases work on. The id ends the name of its list row and the
// path of the awaited request, so one constant keeps the row that is pressed and the write that is
// held on the same contact.
constexpr const char* kHarbour = "6f1c2a9e-3b4d-4e8a-9c1f-2d7e5a8b0c11";

// How many widgets under `root` (itself included) are named `name` and shown.
std::size_t countShown(Gtk::Widget& root, const std::string& name) {
  // Mapped and not merely present: a copy that stays in the tree but is hidden adds nothing, while
  // two copies shown at once give 2. That is what lets a case tell one outcome from an outcome
  // repeated by the rebuilt view.
  std::size_t count = root.get_name() == name && root.get_mapped() ? 1 : 0;
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    // Gtk::Container::get_children() leaves out the children a composite widget keeps as internal,
    // so a name set on one of those is not counted.
    for (Gtk::Widget* child : container->get_children()) count += countShown(*child, name);
  }
  return count;
}

// Picked files answer the form's file dialog while they live.
class PickedFiles {
 public:
  explicit PickedFiles(std::vector<std::string> chosen) {
    // The answer is in place before the selector is installed, so a dialog opened right after
    // construction already finds its files.
    transport_.chosen = std::move(chosen);
    // What is installed is a bare pointer to a member. The object must therefore stay at its
    // address for as long as it is installed, which is why copying is deleted below and why the
    // destructor takes the pointer back before the members go.
    InstalledFileSelector::install(&selector_);
  }
  ~PickedFiles() { InstalledFileSelector::install(nullptr); }
  PickedFiles(const PickedFiles&) = delete;
  PickedFiles& operator=(const PickedFiles&) = delete;

 private:
  // Declared before selector_, which is built from it: members are constructed in this order and
  // destroyed in reverse, so the transport is there for the selector's whole life.
  test::ChosenFilesTransport transport_;
  platform::FileSelectorClient selector_{transport_};
};

// Named ahead of its definition because the two depend on each other: Row holds a pointer to one
// of the fixture's methods, and the fixture takes Row as its parameter type.
class RebuildDuringWriteTest;
using CaseOf = RebuildDuringWriteCase (RebuildDuringWriteTest::*)();

// One test parameter. It carries the method that makes the case and not a finished case, because
// the case's callbacks capture the fixture, and no fixture exists yet when the parameters are
// listed.
struct Row {
  // Becomes the last part of the test's name, so it has to be unique among the rows and made of
  // characters googletest accepts there, such as letters and digits.
  std::string name;
  CaseOf make;
};

// googletest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// Each case method returns a record of callbacks: open the screen, press the control, rebuild,
// type on, read the text back and count the outcomes. The callbacks look their widgets up by name
// every time they run, because a rebuild may have replaced them; a pointer kept from one step to
// the next could point to a widget that is gone.
class RebuildDuringWriteTest : public test::SignedInWindowTest, public testing::WithParamInterface<Row> {
 public:
  // The theme is applied to the screen and not to one window, so it would outlast this test. It
  // goes back to the default first, whatever the case did.
  void TearDown() override {
    (void)ThemeStyleProvider::applyToScreen({});
    // Uninstalls the picked files' selector while the window still stands. Left to the destructor,
    // it would go only after the base fixture's teardown. For cases that pick no file the pointer
    // is null and this does nothing.
    picked_.reset();
    test::SignedInWindowTest::TearDown();
  }

  // ---- How the screens are rebuilt.

  void resizeTo(int width) {
    // The height is the same in every call, so a case crosses its breakpoint by width alone: 1280
    // to 979 goes below 980, and 1280 to 700 goes below 768.
    window_->resize(width, 1000);
    // A resize is a request that the window system answers later. The allocated width is awaited
    // so that the next step acts on the new layout and not on the one about to go. A failure here
    // ends this method only, and the callback that called it goes on.
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
    settle();
  }
  void flipTheme() {
    // Flipped before it is applied: the first call gives dark, the second light, and so on, so two
    // calls in a row never apply the same brightness.
    dark_ = !dark_;
    (void)ThemeStyleProvider::applyToScreen({.brightness = dark_ ? Brightness::dark : Brightness::light});
    settle();
  }

  // The backend keeps what it is sent from here on, for the counts.
  void record() {
    // Recording is switched on first and the list emptied after it, so what was sent before this
    // point is not counted. The open steps call this before show(), so the requests a screen makes
    // as it loads are recorded too.
    backend_.rest().setRecording(true);
    backend_.rest().clearRequests();
  }

  // ---- What a user does.

  // A press as a pointer makes it: nothing on a control that is not there or not sensitive.
  void pressIfOffered(const std::string& name) {
    // An unknown name gives a null pointer, which the cast passes on as null, so a missing control
    // is handled by the same test as one of another type.
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    // clicked() emits the signal whatever state the button is in, so the state is tested here.
    // is_sensitive() also takes the parents into account, so a button inside a disabled form
    // counts as off. Being refused is no failure: while a write is held, the second press may
    // rightly find its button off.
    if (button && button->get_mapped() && button->is_sensitive()) button->clicked();
    settle();
  }
  void typeInto(const std::string& name, const std::string& text) {
    auto* entry = findAs<Gtk::Entry>(name);
    ASSERT_NE(entry, nullptr) << name;
    // Replaces the whole text and does not append: typing "other.example" over "Spam.example"
    // leaves "other.example". A missing field fails the test by name, unlike a press, because the
    // typed text is what the case compares later.
    entry->set_text(text);
    settle();
  }
  std::string textOf(const std::string& name) {
    auto* entry = findAs<Gtk::Entry>(name);
    // A missing field reads as a marker, such as "<no smtp_display_name>", and not as empty text,
    // so the failed comparison says which field the rebuilt view lacks.
    return entry ? entry->get_text().raw() : std::string("<no ") + name + ">";
  }
  std::size_t toastsReading(const std::string& start) {
    std::size_t count = 0;
    // Compared by its beginning, so "Address claimed and copied" also matches a toast that goes on
    // after those words. Only the toasts in the window at this moment are seen, and two alike
    // count as 2.
    for (const std::string& toast : test::toastTexts(*window_)) count += toast.starts_with(start) ? 1 : 0;
    return count;
  }
  void settle() { test::runUntilIdle(); }

  // ---- The mailbox.

  void openDrafts() {
    record();
    show("/settings/email", true, 1280);
    // The folder, the end of loading and a list with messages are all awaited together. The folder
    // alone could already read drafts while its rows are still on their way, and openDraft would
    // then find nothing to open.
    ASSERT_TRUE(clickOnScreenUntil("mailbox_folder_drafts", [this] {
      const MailboxState& state = container_.read(mailboxProvider);
      return state.folder == MailboxFolder::drafts && !state.isLoadingMessages && !state.messages.empty();
    }));
  }
  // Whether the widget is drawn inside the window, where a pointer reaches it: a list may keep a row it let go of
  // far above its rows while the press on it ends.
  bool onScreen(Gtk::Widget& widget) {
    int x = 0;
    int y = 0;
    // The translation fails when the two widgets share no window, for example once a row has been
    // taken out of the tree. That counts as not on screen.
    if (!widget.get_mapped() || !widget.translate_coordinates(*window_, 0, 0, x, y)) return false;
    // Only the top left corner is tested, and the upper bounds are exclusive: in a window 1000 px
    // high a row starting at 999 passes, one at 1000 or at -40 does not.
    return y >= 0 && y < window_->get_allocated_height() && x >= 0 && x < window_->get_allocated_width();
  }
  // Opens the draft in the composer when Drafts lists it.
  bool openDraft(const std::string& id) {
    // With the composer already open there is no row to click, and a click on the list beneath it
    // would go astray. This is how the second press of a case acts on the composer shown then.
    if (laidOut("mailbox_compose_dialog")) return true;
    // What the list shows: a row it let go of may linger under the rows it shows until the next layout.
    auto* pane = findAs<MailboxMessageListPane>("mailbox_message_list_pane");
    // Without a pane the list is empty, so the draft counts as not listed and the method returns
    // false instead of failing.
    const std::vector<std::string> listed = pane ? pane->listedIds() : std::vector<std::string>{};
    // False means there is nothing to press, which the callers accept: after the rebuild the draft
    // may have left the list, and then the second press has to send nothing.
    if (std::ranges::find(listed, id) == listed.end()) return false;
    Gtk::Widget* row = find("mailbox_row_" + id);
    if (!row || !onScreen(*row)) return false;
    return clickOnScreenUntil("mailbox_row_" + id, [this] { return laidOut("compose_send"); });
  }

  // The second press goes through openDraft again, so it reaches the Send of whichever composer is
  // shown at 979 px, or nothing at all. The text typed meanwhile goes into the mailbox's search,
  // outside the message being sent. The outcome is an alert and not a toast, so it is counted as
  // mapped widgets.
  RebuildDuringWriteCase mailboxSend() {
    return {.name = "the mailbox's send of a draft, across 980 px",
            .method = "POST",
            .path = "/go-api/email-messages/msg-039/send",
            .reply = {.body = R"({"status": "sent"})"},
            .open = [this] { openDrafts(); },
            .press =
                [this] {
                  if (openDraft("msg-039")) pressIfOffered("compose_send");
                },
            .rebuild = [this] { resizeTo(979); },
            .typeOn = [this] { typeInto("mailbox_search", "skylight"); },
            .typed = [this] { return textOf("mailbox_search"); },
            .typedAfter = "skylight",
            .outcomesShown = [this] { return static_cast<int>(countShown(*window_, "mailbox_delivery_alert_text")); }};
  }

  // Nothing is typed on in this case, so it only checks the single request and the single toast.
  // Both come from the draft that openDraft brings up, before the resize and after it.
  RebuildDuringWriteCase draftSave() {
    return {.name = "the composer's save of a draft, across 980 px",
            .method = "PUT",
            .path = "/go-api/email-messages/msg-040/draft",
            .reply = {.body = R"({"messageId": "msg-040", "status": "DRAFT", "localPart": "enquiries",
                                  "subject": "Scope of works — claim 88213"})"},
            .open = [this] { openDrafts(); },
            .press =
                [this] {
                  if (!openDraft("msg-040")) return;
                  // Its menu is off while the save runs: a pointer cannot reach the entry.
                  auto* menu = find("compose_overflow");
                  // The entry is looked up while its menu is closed and is therefore not mapped.
                  // pressIfOffered would refuse it for that reason, so the sensitivity of the menu
                  // button stands in for the test and the entry's signal is emitted directly.
                  auto* save = findAs<Gtk::Button>("compose_save_draft");
                  if (menu && menu->is_sensitive() && save) save->clicked();
                  settle();
                },
            .rebuild = [this] { resizeTo(979); },
            .outcomesShown = [this] { return static_cast<int>(toastsReading("Draft saved.")); }};
  }

  // The text typed on goes into the very field the write was sent from. "Spam.example" is
  // submitted, "other.example" replaces it while the reply is held, and the reply then lists
  // "@spam.example" as blocked. A success that emptied the field without looking would lose the
  // second text, which the comparison would show.
  RebuildDuringWriteCase blockSender() {
    return {.name = "blocking a sender, in a new theme",
            .method = "PATCH",
            .path = "/go-api/email-aliases/enquiries",
            .reply = {.body = R"({"localPart": "enquiries", "address": "enquiries@mail.harbourline.example.com",
                                  "status": "active", "target": "assessment", "blockedSenders": ["@spam.example"]})"},
            .open =
                [this] {
                  record();
                  show("/settings/email/preferences?tab=BLOCKED", true, 1280);
                  shown("blocked_sender_input");
                  typeInto("blocked_sender_input", "Spam.example");
                },
            .press = [this] { pressIfOffered("blocked_sender_block"); },
            .rebuild = [this] { flipTheme(); },
            .typeOn = [this] { typeInto("blocked_sender_input", "other.example"); },
            .typed = [this] { return textOf("blocked_sender_input"); },
            .typedAfter = "other.example",
            .outcomesShown = [this] { return static_cast<int>(toastsReading("Sender blocked.")); }};
  }

  // No text is typed on here. The local part is the value being claimed, and the toast is the
  // outcome that must come once.
  RebuildDuringWriteCase claimAddress() {
    return {.name = "claiming an address, in a new theme",
            .method = "POST",
            .path = "/go-api/email-aliases",
            .reply = {.body = R"({"localPart": "jobs", "address": "jobs@mail.harbourline.example.com",
                                  "status": "active", "target": "general"})"},
            .open =
                [this] {
                  record();
                  show("/settings/email/preferences?tab=general", true, 1280);
                  shown("mailbox_local_part");
                  typeInto("mailbox_local_part", "jobs");
                  // The claim is pressed only once the hint reads "Available". pressIfOffered
                  // passes over a button that is off without failing, so a press made too early
                  // could send nothing, and the case would then wait for a request that never
                  // comes.
                  ASSERT_TRUE(runLoopUntil(
                      [this] {
                        auto* hint = findAs<Gtk::Label>("mailbox_availability_text");
                        return hint != nullptr && hint->get_text() == "Available";
                      },
                      kBound));
                },
            .press = [this] { pressIfOffered("mailbox_claim"); },
            .rebuild = [this] { flipTheme(); },
            .outcomesShown = [this] { return static_cast<int>(toastsReading("Address claimed and copied")); }};
  }

  // The reply is a refusal, so the form has to outlive both the theme change and the error. The
  // display name is left out when the form is filled and typed only while the reply is held: if it
  // reads back afterwards, the form shown at the end still carries what came in during the write.
  RebuildDuringWriteCase addSmtpMailbox() {
    return {.name = "storing an SMTP mailbox, in a new theme",
            .method = "POST",
            .path = "/go-api/email/sending-identities",
            .reply = {.status = 422, .body = R"({"error": "That mailbox refused the sign-in."})"},
            .open =
                [this] {
                  record();
                  show("/settings/email/preferences?tab=send-from", true, 1280);
                  // The fields exist only after this press, so the first of them being laid out
                  // marks the form as ready for typeInto, which fails on a missing field.
                  ASSERT_TRUE(clickOnScreenUntil("add_smtp_mailbox", [this] { return laidOut("smtp_from"); }));
                  typeInto("smtp_from", "office@harbourline.example.com");
                  typeInto("smtp_host", "smtp.harbourline.example.com");
                  typeInto("smtp_port", "465");
                  typeInto("smtp_password", "app-password");
                },
            .press = [this] { pressIfOffered("smtp_save"); },
            .rebuild = [this] { flipTheme(); },
            .typeOn = [this] { typeInto("smtp_display_name", "Harbourline office"); },
            .typed = [this] { return textOf("smtp_display_name"); },
            .typedAfter = "Harbourline office",
            .outcomesShown = [this] { return static_cast<int>(countShown(*window_, "smtp_failure")); }};
  }

  // ---- The contacts.

  void openContacts() {
    record();
    show("/contacts", false, 1280);
    // The contact's own row is awaited and not just the screen, because openInspector clicks that
    // row and the list arrives after the screen does.
    ASSERT_TRUE(runLoopUntil([&] { return laidOut("crm-contact-row-" + std::string(kHarbour)); }, kBound));
    settle();
  }
  void openInspector() {
    // The details appear either as a panel or as a sheet, and both names are accepted, so the same
    // helper serves before and after the window crosses the breakpoint. When they are already open
    // the row is left alone.
    if (laidOut("crm_inspector") || laidOut("crm_inspector_sheet_panel")) return;
    ASSERT_TRUE(clickOnScreenUntil(std::string("crm-contact-row-") + kHarbour, [this] {
      return laidOut("crm_inspector") || laidOut("crm_inspector_sheet_panel");
    }));
  }

  RebuildDuringWriteCase createContact() {
    return {.name = "a contact created, refused, across 980 px",
            .method = "POST",
            .path = "/go-api/marketing/contacts",
            .reply = {.status = 409, .body = R"({"error": "A contact with that email exists."})"},
            .open =
                [this] {
                  openContacts();
                  ASSERT_TRUE(clickOnScreenUntil("contacts_menubar_create_contact_button",
                                                 [this] { return laidOut("contact_form_page"); }));
                  typeInto("contact-form-name-field", "Jordan Blake");
                },
            .press = [this] { pressIfOffered("contact-form-submit-btn"); },
            .rebuild = [this] { resizeTo(979); },
            .typeOn = [this] { typeInto("contact-form-email-field", "jordan@blake.example"); },
            .typed = [this] { return textOf("contact-form-name-field") + " " + textOf("contact-form-email-field"); },
            .typedAfter = "Jordan Blake jordan@blake.example",
            .outcomesShown = [this] { return static_cast<int>(countShown(*window_, "contact-form-failure")); }};
  }

  // As when creating, one field is changed before the press and another during the write, but the
  // form starts from a stored contact. A rebuilt form that read the contact again would show the
  // stored name in place of "Harbour Roofing & Co".
  RebuildDuringWriteCase editContact() {
    return {.name = "a contact edited, refused, in a new theme",
            .method = "PATCH",
            .path = std::string("/go-api/marketing/contacts/") + kHarbour,
            .reply = {.status = 409, .body = R"({"error": "The contact changed elsewhere."})"},
            .open =
                [this] {
                  openContacts();
                  openInspector();
                  ASSERT_TRUE(
                      clickOnScreenUntil("crm-inspector-edit-btn", [this] { return laidOut("contact_form_page"); }));
                  typeInto("contact-form-name-field", "Harbour Roofing & Co");
                },
            .press = [this] { pressIfOffered("contact-form-submit-btn"); },
            .rebuild = [this] { flipTheme(); },
            .typeOn = [this] { typeInto("contact-form-phone-field", "0400 000 000"); },
            .typed = [this] { return textOf("contact-form-name-field") + " " + textOf("contact-form-phone-field"); },
            .typedAfter = "Harbour Roofing & Co 0400 000 000",
            .outcomesShown = [this] { return static_cast<int>(countShown(*window_, "contact-form-failure")); }};
  }

  // The reply's body is built from kHarbour, so the id in the answer cannot drift from the id in
  // the path.
  RebuildDuringWriteCase deleteContact() {
    return {.name = "a contact deleted, across 980 px",
            .method = "DELETE",
            .path = std::string("/go-api/marketing/contacts/") + kHarbour,
            .reply = {.body = Json{{"contactId", kHarbour}, {"deleted", true}}.dump()},
            .open = [this] { openContacts(); },
            .press =
                [this] {
                  // The second press may come when the row has already gone from the list. That is
                  // a correct state, so the callback leaves quietly before openInspector, which
                  // asserts that the row can be clicked.
                  if (!find(std::string("crm-contact-row-") + kHarbour)) return;
                  openInspector();
                  auto* remove = find("crm-inspector-delete-btn");
                  // A delete under way may have turned its button off. Leaving here keeps the
                  // assertion below for the press that must work, instead of having it wait for a
                  // card that will not open.
                  if (!remove || !remove->is_sensitive()) return;
                  ASSERT_TRUE(clickOnScreenUntil("crm-inspector-delete-btn",
                                                 [this] { return laidOut("crm_delete_contact_card"); }));
                  pressIfOffered("crm_delete_contact_confirm");
                },
            .rebuild = [this] { resizeTo(979); },
            .typeOn = [this] { typeInto("crm-search-field", "harbour"); },
            .typed = [this] { return textOf("crm-search-field"); },
            .typedAfter = "harbour",
            .outcomesShown = [this] { return static_cast<int>(toastsReading("Contact deleted")); }};
  }

  // The method prepares its file and selector as it makes the case, so both are there before any
  // callback runs. The reply's id "cert-new-1" ends the name of the chip that is counted, so the
  // chip shown must come from this reply.
  RebuildDuringWriteCase uploadCertification() {
    const std::filesystem::path path = test::sandboxDir() / "certifications" / "Insurance 2027.pdf";
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the content is on disk
    // before any dialog hands out the path.
    std::ofstream(path, std::ios::binary) << "%PDF-1.4 insurance";
    // Kept in the fixture and not in this method, because the file dialog is opened by the press
    // callback, long after the method has returned.
    picked_ = std::make_unique<PickedFiles>(std::vector<std::string>{path.string()});
    return {.name = "a certification uploaded into the contact form, in a new theme",
            .method = "POST",
            .path = "/go-api/user/files",
            .reply = {.body = R"({"assessment_file_uid": "cert-new-1"})"},
            .open =
                [this] {
                  openContacts();
                  openInspector();
                  ASSERT_TRUE(
                      clickOnScreenUntil("crm-inspector-edit-btn", [this] { return laidOut("contact_form_page"); }));
                },
            .press = [this] { pressIfOffered("contact-form-insurance-certification-add-btn"); },
            .rebuild = [this] { flipTheme(); },
            .typeOn = [this] { typeInto("contact-form-name-field", "Harbour Roofing Co Pty"); },
            .typed = [this] { return textOf("contact-form-name-field"); },
            .typedAfter = "Harbour Roofing Co Pty",
            .outcomesShown =
                [this] { return static_cast<int>(countShown(*window_, "contact-certification-chip-cert-new-1")); }};
  }

  // ---- The files browser.

  RebuildDuringWriteCase refreshFiles() {
    // The one case whose request is a read. The file named in the reply stands for the outcome,
    // and the text typed into the search, "survey", is part of "Fresh survey.pdf", so a list
    // narrowed by that text still shows it.
    return {.name = "the files browser's refresh, in a new theme",
            .method = "GET",
            .path = "/go-api/user/files",
            .reply = {.body = R"({"files": [{"id": "fresh-1", "name": "Fresh survey.pdf", "folder": "",
                                             "content_type": "application/pdf", "file_size": 100,
                                             "created_at": "2025-03-01T09:00:00.000Z"}]})"},
            .open =
                [this] {
                  record();
                  show("/files", false, 1280);
                  shown("files_refresh_button");
                  settle();
                },
            .press = [this] { pressIfOffered("files_refresh_button"); },
            .rebuild = [this] { flipTheme(); },
            .typeOn = [this] { typeInto("files_search", "survey"); },
            .typed = [this] { return textOf("files_search"); },
            .typedAfter = "survey",
            .outcomesShown =
                [this] {
                  // The pointer test becomes a number, 1 when a mapped label has that text and 0
                  // when none has, to fit the count the other cases return.
                  return static_cast<int>(test::firstWidget(*window_, [](Gtk::Widget& each) {
                                            return test::labelText(&each) == "Fresh survey.pdf" && each.get_mapped();
                                          }) != nullptr);
                }};
  }

  // The seeded file's details panel over the library.
  void openFileDetails() {
    // All tiles share one widget name, so the label inside tells them apart. The lookup is a
    // function and not a stored pointer because the tiles may be built anew between two tries.
    const auto tile = [this] {
      return test::firstWidget(*window_, [](Gtk::Widget& widget) {
        return widget.get_name() == "file_tile" && widget.get_mapped() &&
               test::labelText(test::findWidgetByName(widget, "file_tile_name")) == "Company capability statement.pdf";
      });
    };
    // This wait has to come first: the click below dereferences what tile() returns, which is null
    // until the library has listed the file.
    ASSERT_TRUE(runLoopUntil([&] { return tile() != nullptr; }, kBound));
    settle();
    ASSERT_TRUE(clickOnScreenUntil([&]() -> Gtk::Widget& { return *tile(); },
                                   [this] { return laidOut("files_details_delete"); }));
  }

  RebuildDuringWriteCase deleteLibraryFile() {
    return {.name = "a library file deleted, the files screen left and opened again",
            .method = "DELETE",
            .path = "/go-api/user/files/ufile-001",
            .reply = {.body = "{}"},
            .open =
                [this] {
                  record();
                  show("/files", false, 1280);
                  openFileDetails();
                },
            .press =
                [this] {
                  // Leaving the route closes the details, so the press after the rebuild opens
                  // them again. openFileDetails asserts the file's tile, so the file must still be
                  // listed while its delete is held.
                  if (!laidOut("files_details_delete")) openFileDetails();
                  pressIfOffered("files_details_delete");
                  // An if and not an assertion: with a delete already under way the question may
                  // not be asked a second time, and then there is nothing to confirm.
                  if (runLoopUntil([this] { return laidOut("files_delete_file_confirm"); }, kBound)) {
                    pressIfOffered("files_delete_file_confirm");
                  }
                  settle();
                },
            // A stack change: the screen goes with its route and a new one is made for the same library.
            .rebuild =
                [this] {
                  // The other route in between is what takes the files screen down. Showing
                  // "/files" twice in a row would not force a new one.
                  show("/dashboard", false, 1280);
                  settle();
                  show("/files", false, 1280);
                  (void)shown("files_search");
                },
            .typeOn = [this] { typeInto("files_search", "capability"); },
            .typed = [this] { return textOf("files_search"); },
            .typedAfter = "capability",
            .outcomesShown = [this] { return static_cast<int>(toastsReading("File deleted.")); }};
  }

  // ---- A library file's share dialog.

  // The seeded file's share dialog over the library, its colleague's row shown.
  void openFileShare() {
    record();
    show("/files", false, 1280);
    const auto tile = [this] {
      return test::firstWidget(*window_, [](Gtk::Widget& widget) {
        return widget.get_name() == "file_tile" && widget.get_mapped() &&
               test::labelText(test::findWidgetByName(widget, "file_tile_name")) == "Company capability statement.pdf";
      });
    };
    // tile() is dereferenced by the click further down, so the file has to be listed before that
    // line is reached.
    ASSERT_TRUE(runLoopUntil([&] { return tile() != nullptr; }, kBound));
    settle();
    ASSERT_TRUE(clickOnScreenUntil([&]() -> Gtk::Widget& { return *tile(); },
                                   [this] { return laidOut("files_details_share"); }));
    // A press that finds no button passes silently, so the wait on the next line is what fails
    // when the dialog did not open.
    pressIfOffered("files_details_share");
    ASSERT_TRUE(runLoopUntil([this] { return laidOut(kColleagueRole); }, kBound));
  }
  // Ends in the same role id that the change and the removal have in their paths, so the widget
  // awaited here belongs to the person the write is about.
  static constexpr const char* kColleagueRole = "user_role_team_panel_role_urole-ufile-001-priya";

  // The text typed on goes into the field for adding people, in the same dialog as the role being
  // changed, so the dialog has to keep its input through the theme change and through the answer.
  RebuildDuringWriteCase changeFileRole() {
    return {.name = "a library file's colleague given another role, in a new theme",
            .method = "PATCH",
            .path = "/go-api/user-roles/urole-ufile-001-priya/role",
            .reply = {.body = R"({"id": "urole-ufile-001-priya", "role": "VIEWER"})"},
            .open = [this] { openFileShare(); },
            .press =
                [this] {
                  auto* role = findAs<Gtk::ComboBoxText>(kColleagueRole);
                  // Setting the active id emits the combo's change signal, as a choice by hand
                  // does. A combo that already shows VIEWER emits nothing when set to it again, so
                  // a second press sends no further request from there.
                  if (role && role->get_mapped() && role->is_sensitive()) role->set_active_id("VIEWER");
                  settle();
                },
            .rebuild = [this] { flipTheme(); },
            .typeOn = [this] { typeInto("add_people_field_input", "tom"); },
            .typed = [this] { return textOf("add_people_field_input"); },
            .typedAfter = "tom",
            .outcomesShown = [this] { return static_cast<int>(toastsReading("User role updated successfully")); }};
  }

  // The 204 reply carries no body, so the removal has to succeed on the status alone.
  RebuildDuringWriteCase removeFileUser() {
    return {.name = "a library file's colleague removed, in a new theme",
            .method = "DELETE",
            .path = "/go-api/user-roles/urole-ufile-001-priya",
            .reply = {.status = 204},
            .open = [this] { openFileShare(); },
            .press =
                [this] {
                  auto* menu = findAs<Gtk::MenuButton>("user_role_team_panel_remove_urole-ufile-001-priya");
                  // The popup is tested too because the next line dereferences it, and a menu
                  // button without a menu returns null.
                  if (!menu || !menu->get_mapped() || !menu->is_sensitive() || !menu->get_popup()) return;
                  // GTK puts a popup menu in a window of its own, so a search through the main
                  // window would not reach this item. It starts from the popup instead.
                  auto* item = dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(
                      *menu->get_popup(), "user_role_team_panel_remove_item_urole-ufile-001-priya"));
                  if (item) item->activate();
                  settle();
                  // Choosing the item only asks the question; the request goes out with this
                  // confirmation. If the item was missing, no question is up and the press does
                  // nothing.
                  pressIfOffered("user_role_team_panel_remove_question_confirm");
                },
            .rebuild = [this] { flipTheme(); },
            .typeOn = [this] { typeInto("add_people_field_input", "tom"); },
            .typed = [this] { return textOf("add_people_field_input"); },
            .typedAfter = "tom",
            .outcomesShown = [this] { return static_cast<int>(toastsReading("User removed successfully")); }};
  }

  // Ends in the user id of the person found by typing "tom", the same id the invite's reply
  // carries.
  static constexpr const char* kTomsTick = "add_people_field_user_user-tom";

  RebuildDuringWriteCase grantFileAccess() {
    return {.name = "a library file shared with a colleague picked in its dialog, across 768 px",
            .method = "POST",
            .path = "/go-api/user-roles/invite",
            .reply = {.body = R"({"id": "urole-ufile-001-tom", "role": "ADMIN", "userRoleType": "FILE",
                                  "status": "ACTIVE", "user": {"id": "user-tom",
                                  "email": "tom.baxter@harbourline.example.com", "firstName": "Tom",
                                  "lastName": "Baxter"}})"},
            .open =
                [this] {
                  openFileShare();
                  typeInto("add_people_field_input", "tom");
                  // The tick exists only once the search has answered, and the press callback
                  // passes over a missing tick without a word, so it is awaited here.
                  ASSERT_TRUE(runLoopUntil([this] { return laidOut(kTomsTick); }, kBound));
                },
            .press =
                [this] {
                  auto* tick = findAs<Gtk::CheckButton>(kTomsTick);
                  // Ticked only when it is not ticked yet, so the second press leaves Tom picked
                  // and goes straight on to Done.
                  if (tick && tick->get_mapped() && tick->is_sensitive() && !tick->get_active()) tick->set_active(true);
                  settle();
                  pressIfOffered("share_dialog_done");
                },
            .rebuild = [this] { resizeTo(700); },
            // The dialog closes as its Done ends: the toast is counted as it comes, not looked for after.
            .outcomesShown = [this] { return static_cast<int>(toasts_.count("User added successfully")); }};
  }

  // The brightness flipTheme applied last. It starts as false, so the first flip of a test goes to
  // dark.
  bool dark_ = false;
  std::unique_ptr<PickedFiles> picked_;
  // Lives as long as the fixture, so it can still answer for a toast that has gone. toastsReading
  // sees only those in the window when it is called.
  test::ToastWatch toasts_;
};

TEST_P(RebuildDuringWriteTest, AWriteReachesTheBackendOnceAndItsOutcomeShowsOnceWithWhatWasTypedKept) {
  // The case is made inside the running test, where the fixture its callbacks capture exists. It
  // is a local that outlasts the run below, so the callbacks stay valid until the last count.
  const RebuildDuringWriteCase write = (this->*GetParam().make)();
  test::runRebuildDuringWrite(backend_.rest(), write);
}

// A new case needs a method that returns it and a row here; without the row it never runs. The
// function at the end puts the row's name into the test's name, so a single case can be picked
// with a filter ending in "/DraftSave", for example.
INSTANTIATE_TEST_SUITE_P(Writes, RebuildDuringWriteTest,
                         testing::Values(Row{"MailboxSend", &RebuildDuringWriteTest::mailboxSend},
                                         Row{"DraftSave", &RebuildDuringWriteTest::draftSave},
                                         Row{"BlockSender", &RebuildDuringWriteTest::blockSender},
                                         Row{"ClaimAddress", &RebuildDuringWriteTest::claimAddress},
                                         Row{"AddSmtpMailbox", &RebuildDuringWriteTest::addSmtpMailbox},
                                         Row{"CreateContact", &RebuildDuringWriteTest::createContact},
                                         Row{"EditContact", &RebuildDuringWriteTest::editContact},
                                         Row{"DeleteContact", &RebuildDuringWriteTest::deleteContact},
                                         Row{"UploadCertification", &RebuildDuringWriteTest::uploadCertification},
                                         Row{"RefreshFiles", &RebuildDuringWriteTest::refreshFiles},
                                         Row{"DeleteLibraryFile", &RebuildDuringWriteTest::deleteLibraryFile},
                                         Row{"ChangeFileRole", &RebuildDuringWriteTest::changeFileRole},
                                         Row{"RemoveFileUser", &RebuildDuringWriteTest::removeFileUser},
                                         Row{"GrantFileAccess", &RebuildDuringWriteTest::grantFileAccess}),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
}  // namespace tessarel
