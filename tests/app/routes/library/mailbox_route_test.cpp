// The mailbox, opened from the shell's "Mailbox" item over the development backend's seeded mail of the demo
// company: its sections, a thread and its assessment, a reply sent to the seeded sender and found in Sent, a batch
// and the labels dialog, the drawer and the full-screen composer of a narrow window, and the dark theme; a body that
// reaches for the backend shown without reaching it, and an attachment whose link expired opened once renewed.

#include "tests/app/routes/signed_in_window_fixture.h"

#include <gtkmm/entry.h>
#include <gtkmm/textview.h>

#include "app/widgets/interactive_html/interactive_html_view.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/platform/webview/web_view_driving.h"
#include "tests/support/web_page_inset.h"

namespace tessarel {
namespace {

using test::runLoopUntil;

// The row of the thread these tests open. The names of its other widgets, such as
// "thread_reply_msg-thread-3", end in the same message id, so another thread means changing those
// strings along with this one.
constexpr const char* kThreadRow = "mailbox_row_msg-thread-3";

// Searches depth first, a widget before its children and the children in their container's order,
// by C++ type and not by name. The result is null when no widget under the root has that type, and
// the root itself may be the answer.
template <class T>
T* firstOf(Gtk::Widget& root) {
  if (auto* hit = dynamic_cast<T*>(&root)) return hit;
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (T* found = firstOf<T>(*child)) return found;
    }
  }
  return nullptr;
}

class MailboxRouteTest : public test::SignedInWindowTest {
 protected:
  // The file preview's web view once its page has loaded; null when it never did.
  InteractiveHtmlView* loadedPreview() {
    // Set inside the first wait and kept from its last turn. The view does not exist until the
    // preview's route has been built, so it has to be looked up again on each turn.
    InteractiveHtmlView* view = nullptr;
    const bool mapped = runLoopUntil([&] {
      view = firstOf<InteractiveHtmlView>(*window_);
      // GTK gives a widget a width of 1 before its first real layout, so a width above 1 shows
      // that the view has been given its place.
      return view && view->webView() && view->get_mapped() && view->get_allocated_width() > 1;
    });
    // The order matters: the script is run only when the first wait has succeeded, because view
    // may otherwise be null. The expected text has quotes inside it because the page's answer
    // arrives as JSON.
    if (!mapped || !runLoopUntil([&] { return run(*view, "return document.readyState;") == "\"complete\""; })) {
      return nullptr;
    }
    // A page that is loaded but was never painted also gives null, so callers have a single test
    // to make before they take a picture.
    return test::waitForPaintedFrame(*Glib::wrap(view->webView()->widget())) ? view : nullptr;
  }
  // The text is the body of a function, so it needs its own return. The answer is JSON text: a
  // string keeps its quotes, and an empty title comes back as two quote marks and not as nothing.
  // The page lives in another process, hence the long limit.
  static std::string run(InteractiveHtmlView& view, const std::string& body) {
    return test::runUntilComplete(view.webView()->callFunction(body, {}), std::chrono::seconds(20));
  }
  // The window with the previewed page its web process drew, which the window's own drawing leaves out.
  void previewScreenshot(InteractiveHtmlView& view, const std::string& name) {
    // The picture is taken after a painted frame, so a resize or theme change made just before the
    // call is already visible in it.
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name, test::webPageInset(*view.webView())));
  }
};

TEST_F(MailboxRouteTest, TheShellsMailboxOpensAThreadAndAReplyIsSentAndFoundInSent) {
  show("/dashboard", false, 1280);
  // Only the beginning of the location is compared, so a query added after the path does not
  // matter.
  ASSERT_TRUE(clickOnScreenUntil("navigation_bar_item_/settings/email", [this] {
    return location().starts_with("/settings/email");
  })) << location();
  shown("email_alpha_banner");
  EXPECT_EQ(findAs<Gtk::Label>("email_alpha_banner_text")->get_text(), "Email is in alpha. We welcome bug reports.");
  shown(kThreadRow);
  EXPECT_NE(find("mailbox_section_Unread"), nullptr);
  EXPECT_NE(find("mailbox_section_Earlier"), nullptr);
  EXPECT_NE(find("mailbox_label_Urgent"), nullptr) << "the address's labels in the rail";
  ASSERT_TRUE(clickOnScreenUntil(kThreadRow, [this] { return find("thread_expanded_msg-thread-3") != nullptr; }));
  shown("mailbox_assessment_chip");
  shown("mailbox_open_assessment");
  EXPECT_TRUE(test::saveScreenshot(*window_, "mailbox_thread_1280"));

  ASSERT_TRUE(clickOnScreenUntil("thread_reply_msg-thread-3", [this] { return find("compose_to") != nullptr; }));
  shown("compose_send");
  // raw() gives the std::string inside the Glib::ustring, which has no starts_with of its own.
  EXPECT_TRUE(findAs<Gtk::Entry>("compose_subject")->get_text().raw().starts_with("Re: "));
  findAs<Gtk::TextView>("compose_body")->get_buffer()->set_text("Thanks, we will inspect on Friday.");
  EXPECT_TRUE(test::saveScreenshot(*window_, "mailbox_compose_1280"));
  ASSERT_TRUE(clickOnScreenUntil("compose_send", [this] { return find("mailbox_delivery_alert_ok") != nullptr; }));
  shown("mailbox_delivery_alert_ok");
  const std::string alert = findAs<Gtk::Label>("mailbox_delivery_alert_text")->get_text();
  // Only the fixed beginning is checked, because the recipient's address follows it. The whole
  // text is printed if the check fails.
  EXPECT_TRUE(alert.starts_with("Your message was sent to ")) << alert;
  EXPECT_EQ(findAs<Gtk::Label>("mailbox_delivery_alert_title")->get_text(), "Message sent");
  ASSERT_TRUE(clickOnScreenUntil("mailbox_delivery_alert_ok", [this] { return !find("mailbox_delivery_alert_ok"); }));

  // The state is read and not the rows: the folder may change before its messages have come, and
  // the checks below take the first message of the list, which must then exist and belong to Sent.
  ASSERT_TRUE(clickOnScreenUntil("mailbox_folder_sent", [this] {
    const MailboxState& state = container_.read(mailboxProvider);
    return state.folder == MailboxFolder::sent && !state.isLoadingMessages && !state.messages.empty();
  }));
  const MailboxState& sent = container_.read(mailboxProvider);
  ASSERT_FALSE(sent.messages.empty());
  // The reply has just been sent, so it is expected at the front of the list, with the newest
  // message first.
  EXPECT_TRUE(sent.messages.front().subject.starts_with("Re: ")) << sent.messages.front().subject;
  // The sentence is exactly 34 characters long, so only the beginning of the stored body is
  // compared and whatever the composer puts after the typed text is left open.
  EXPECT_EQ(sent.messages.front().textBody.substr(0, 34), "Thanks, we will inspect on Friday.");

  // The way back from Sent opens the thread again, since its link to the assessment is only there
  // while the thread is open.
  ASSERT_TRUE(clickOnScreenUntil("mailbox_folder_inbox", [this] { return find(kThreadRow) != nullptr; }));
  ASSERT_TRUE(clickOnScreenUntil(kThreadRow, [this] { return find("mailbox_open_assessment") != nullptr; }));
  ASSERT_TRUE(clickOnScreenUntil("mailbox_open_assessment", [this] { return location() == "/assessments/asm-1001"; }))
      << location();
}

TEST_F(MailboxRouteTest, TheRailsSettingsOpenOnTopOfTheInboxAndTheirBackReturnsToIt) {
  show("/settings/email", false, 1280);
  shown(kThreadRow);
  // The whole location is compared. "/settings/email" is already the beginning of the place the
  // test starts from, so a prefix would hold before the click had done anything.
  ASSERT_TRUE(clickOnScreenUntil("mailbox_settings_button", [this] {
    return location() == "/settings/email/preferences";
  })) << location();
  shown("email_aliases_card");
  EXPECT_EQ(findAs<Gtk::Label>("email_settings_title")->get_text(), "Email settings");
  // Again the whole location: the settings' own path starts with the inbox's, so a prefix would be
  // true without going back.
  ASSERT_TRUE(clickOnScreenUntil("email-settings-back", [this] { return location() == "/settings/email"; }))
      << location();
  shown(kThreadRow);
}

TEST_F(MailboxRouteTest, PreviewHtmlShowsTheBodyInTheFilePreview) {
  show("/settings/email", false, 1280);
  shown(kThreadRow);
  ASSERT_TRUE(clickOnScreenUntil(kThreadRow, [this] { return find("thread_html_msg-thread-3") != nullptr; }));
  EXPECT_EQ(findAs<Gtk::Button>("thread_html_msg-thread-3")->get_label(), "Preview HTML");
  ASSERT_TRUE(clickOnScreenUntil("thread_html_msg-thread-3", [this] { return location() == "/file-preview"; }))
      << location();
  // The location changes before the preview is on screen. The mailbox may afterwards be gone or
  // merely hidden, and both are accepted.
  ASSERT_TRUE(runLoopUntil([this] {
    Gtk::Widget* inbox = find("email_inbox_screen");
    return inbox == nullptr || !inbox->get_mapped();
  })) << "the preview covers the mailbox once its page is in";
  InteractiveHtmlView* view = loadedPreview();
  ASSERT_NE(view, nullptr) << "the body in the sandboxed view";
  previewScreenshot(*view, "mailbox_html_preview_1280");
  // One px below 768, for the narrow layout. The view found above is used again after this resize
  // and after the theme change, so both have to restyle it in place and not replace it.
  window_->resize(767, 1000);
  ASSERT_TRUE(runLoopUntil([this] { return window_->get_allocated_width() == 767; }));
  previewScreenshot(*view, "mailbox_html_preview_767");
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  // The theme belongs to the screen and not to this window, so the line after this picture
  // restores the default for the tests that follow.
  previewScreenshot(*view, "mailbox_html_preview_767_dark");
  (void)ThemeStyleProvider::applyToScreen({});
}

TEST_F(MailboxRouteTest, ABatchTakesALabelAndTheNarrowWindowHasTheDrawerAndAFullScreenComposer) {
  show("/settings/email?alias=accounts", false, 1280);
  shown("mailbox_row_msg-054");
  EXPECT_EQ(container_.read(mailboxProvider).localPart, "accounts") << "the route's address";
  // The message is selected through the notifier, without a click; from here on the test is about
  // the toolbar that the selection brings up.
  container_.notifier(mailboxProvider).toggleMessageSelection("msg-054");
  shown("mailbox_batch_toolbar");
  // The toolbar takes the place of the search, so the two must not be laid out together.
  EXPECT_FALSE(laidOut("mailbox_search"));
  // The toolbar's actions scroll sideways in the narrow list: "Labels" is pressed where it is.
  press("batch_label");
  shown("label_new_name");
  // The spaces around the name are there to be trimmed: the wait below looks for a label that is
  // exactly "Paid".
  findAs<Gtk::Entry>("label_new_name")->set_text("  Paid  ");
  ASSERT_TRUE(clickOnScreenUntil("label_create", [this] { return find("label_new_name") == nullptr; }));
  // The messages are read anew on each turn because the label arrives with a later state. A
  // message that is not in the list counts as not labelled yet, so the wait goes on.
  ASSERT_TRUE(runLoopUntil([this] {
    for (const MailboxMessage& message : container_.read(mailboxProvider).messages) {
      if (message.messageId == "msg-054") return std::ranges::find(message.labels, "Paid") != message.labels.end();
    }
    return false;
  }));

  // One px below the 980 px breakpoint, so the rail becomes a drawer and Compose a floating
  // button.
  window_->resize(979, 1000);
  shown("mailbox_compose_fab");
  ASSERT_TRUE(clickOnScreenUntil("mailbox_menu_button", [this] { return laidOut("mailbox_folder_inbox"); }));
  EXPECT_TRUE(test::saveScreenshot(*window_, "mailbox_drawer_979"));
  // Choosing a folder has to close the drawer as well, or it would cover the row that is clicked
  // next.
  ASSERT_TRUE(clickOnScreenUntil("mailbox_folder_inbox", [this] { return !laidOut("mailbox_drawer"); }));
  ASSERT_TRUE(clickOnScreenUntil("mailbox_row_msg-054", [this] { return laidOut("mailbox_thread_back"); }));
  EXPECT_TRUE(test::saveScreenshot(*window_, "mailbox_thread_compact_979"));
  // Compose sits over the list; the thread has its own Reply.
  ASSERT_TRUE(clickOnScreenUntil("mailbox_thread_back", [this] { return laidOut("mailbox_compose_fab"); }));
  ASSERT_TRUE(clickOnScreenUntil("mailbox_compose_fab", [this] { return laidOut("compose_to"); }));
  Gtk::Widget& dialog = shown("mailbox_compose_dialog");
  // The window is 979 px wide, so more than 900 can only be a composer that fills it, with some
  // room left for borders.
  EXPECT_GT(dialog.get_allocated_width(), 900) << "full screen below 980";
  EXPECT_TRUE(test::saveScreenshot(*window_, "mailbox_compose_979"));

  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  // Waits until the dark colours have been drawn; without it the picture could still show the
  // light frame.
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "mailbox_compose_979_dark"));
  (void)ThemeStyleProvider::applyToScreen({});
}

TEST_F(MailboxRouteTest, AnAddressInTheRouteLoadsItsMessagesOnceTheAddressListArrivesLate) {
  // The handler and each response take copies of this hold, yet the test waits on and releases the
  // one here, so all copies have to share one state.
  test::FakeHold hold;
  // The seed's list, answered late.
  backend_.rest().on("GET", "/go-api/email-aliases", [this, hold](const test::FakeRequest&) {
    Json list = Json::array();
    for (const Json* alias : backend_.store().select("emailAliases", {})) {
      list.push_back(*alias);
      // Acts on the copy just pushed into the list, so the stored alias keeps its id and only the
      // answer goes without it.
      list.back().erase("id");
    }
    return test::FakeResponse{.body = Json{{"aliases", list},
                                           {"domain", "mail.harbourline.example.com"},
                                           {"scope", "company"},
                                           {"canManage", true}}
                                          .dump(),
                              .hold = hold};
  });
  show("/settings/email?alias=accounts", false, 1280);
  // The request has to be waiting before the release further down. Then the loop runs until idle,
  // so the screen has dealt with the route's address while it still has no list, which is the
  // order this test is about.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() > 0; }));
  test::runUntilIdle();
  hold.release();
  shown("mailbox_row_msg-054");
  // The row alone could come from another mailbox's list, so the chosen address is checked too: it
  // must be the route's and not a default taken when the list arrived.
  EXPECT_EQ(container_.read(mailboxProvider).localPart, "accounts");
}

TEST_F(MailboxRouteTest, InTheCompactLayoutComposeSitsOverTheListAndNotOverAnOpenThreadsReply) {
  show("/settings/email?alias=accounts", false, 979);
  shown("mailbox_row_msg-054");
  shown("mailbox_compose_fab");
  ASSERT_TRUE(clickOnScreenUntil("mailbox_row_msg-054", [this] { return laidOut("mailbox_thread_back"); }));
  // The next check is that something is absent. The layout has to come to rest first, or the check
  // could look at a state halfway between list and thread.
  test::runUntilIdle();
  EXPECT_FALSE(laidOut("mailbox_compose_fab")) << "the thread has its own Reply where Compose would sit";
  EXPECT_TRUE(test::saveScreenshot(*window_, "mailbox_thread_979"));
  ASSERT_TRUE(clickOnScreenUntil("mailbox_thread_back", [this] { return laidOut("mailbox_compose_fab"); }));
}

// The thread is opened in the mailbox of "accounts", while the From field shows the default
// identity. The sent message must carry the office address, so the sender follows the field and
// not the mailbox in the route.
TEST_F(MailboxRouteTest, AReplySentFromTheIdentityTheFromFieldShowsIsStoredFromIt) {
  show("/settings/email?alias=accounts", false, 1280);
  ASSERT_TRUE(clickOnScreenUntil("mailbox_row_msg-054", [this] { return laidOut("thread_reply_msg-054"); }));
  ASSERT_TRUE(clickOnScreenUntil("thread_reply_msg-054", [this] { return laidOut("compose_send"); }));
  findAs<Gtk::TextView>("compose_body")->get_buffer()->set_text("Thanks, paid today.");
  ASSERT_TRUE(clickOnScreenUntil("compose_send", [this] { return find("mailbox_delivery_alert_ok") != nullptr; }));
  ASSERT_TRUE(clickOnScreenUntil("mailbox_delivery_alert_ok", [this] { return !find("mailbox_delivery_alert_ok"); }));
  ASSERT_TRUE(clickOnScreenUntil("mailbox_folder_sent", [this] {
    const MailboxState& state = container_.read(mailboxProvider);
    return state.folder == MailboxFolder::sent && !state.isLoadingMessages && !state.messages.empty();
  }));
  // A copy and not a reference into the notifier's state, so the checks do not depend on that
  // state staying as it is.
  const MailboxMessage sent = container_.read(mailboxProvider).messages.front();
  EXPECT_EQ(sent.subject, "Re: Invoice INV-4100");
  EXPECT_EQ(sent.fromAddress, "office@harbourline.example.com") << "the From field showed the default identity";
}

// The seeded message's body asks this backend for a script, an image and a CSS background, and opens with a large
// javascript: link that would ask it once more: none of it reaches the backend and the link, clicked, leads nowhere.
TEST_F(MailboxRouteTest, AHostileBodyShowsWithoutReachingTheBackendAndItsLinkIsDead) {
  // Recording starts before the window is shown, so the checks at the end cover every request from
  // the first one on.
  backend_.rest().setRecording(true);
  show("/settings/email?alias=accounts", false, 1280);
  // The row can lie below the visible part of the list, and clickOnScreenUntil needs it on screen.
  scrollTo("mailbox_row_msg-062");
  ASSERT_TRUE(clickOnScreenUntil("mailbox_row_msg-062", [this] { return find("thread_html_msg-062") != nullptr; }));
  ASSERT_TRUE(clickOnScreenUntil("thread_html_msg-062", [this] { return location() == "/file-preview"; }))
      << location();
  InteractiveHtmlView* view = loadedPreview();
  ASSERT_NE(view, nullptr) << "the body in the sandboxed view";
  // The title is filled in after the page reports that it is loaded. An empty one reads as two
  // quote marks, hence the comparison with them.
  ASSERT_TRUE(runLoopUntil([&] { return run(*view, "return document.title;") != "\"\""; }));
  // Kept to compare with after the clicks: a link that worked could change the frame inside the
  // page without changing the application's location.
  const std::string frame = run(*view, "return document.querySelector('iframe').src;");
  GtkWidget* page = view->webView()->widget();
  previewScreenshot(*view, "mailbox_hostile_preview_1280");
  for (int attempt = 0; attempt < 3; ++attempt) {
    // A point near the top left, where the body's large opening link lies. It is clicked three
    // times with the events run in between, so the result does not hang on one click being
    // delivered.
    test::clickWebView(page, 120, 50);
    test::runPendingEvents();
  }
  // A round trip through the page: whatever the clicks started has run by now.
  EXPECT_EQ(run(*view, "return document.querySelector('iframe').src;"), frame);
  EXPECT_EQ(location(), "/file-preview");
  for (const test::RecordedRequest& request : backend_.rest().requests()) {
    EXPECT_FALSE(request.path.starts_with("/mail-content/beacon")) << request.path;
  }
  // The body itself was asked for exactly once. This also shows that the requests were being
  // recorded, without which the loop above would pass on an empty list.
  EXPECT_EQ(backend_.rest().requestCount("GET", "/mail-content/messages/msg-062.html"), 1u);
}

TEST_F(MailboxRouteTest, AnAttachmentWhoseLinkExpiredOpensOnceTheMessageIsReadAgain) {
  backend_.rest().setRecording(true);
  show("/settings/email?alias=accounts", false, 1280);
  scrollTo("mailbox_row_msg-063");
  ASSERT_TRUE(clickOnScreenUntil("mailbox_row_msg-063", [this] { return find("mailbox_attachment_card") != nullptr; }));
  // Counted after the message is open, so the check below does not depend on how many reads
  // opening it took: if it was 1, it must be 2 once the link has been renewed.
  const std::size_t reads = backend_.rest().requestCount("GET", "/go-api/email-messages/msg-063");
  ASSERT_TRUE(clickOnScreenUntil("mailbox_attachment_card", [this] { return location() == "/file-preview"; }))
      << location();
  // Both tries are for the same path, so a count of 2 is one refused and one answered. A third
  // would mean that the renewal was repeated.
  EXPECT_EQ(backend_.rest().requestCount("GET", "/mail-content/attachments/att-statement-march"), 2u)
      << "the expired link, then the renewed one";
  EXPECT_EQ(backend_.rest().requestCount("GET", "/go-api/email-messages/msg-063"), reads + 1);
  for (const test::RecordedRequest& request : backend_.rest().requests()) {
    if (request.path.starts_with("/mail-content/")) {
      // These links are fetched without the session's header, and this holds for the try with the
      // expired link as well as for the renewed one.
      EXPECT_FALSE(request.headers.has("Authorization")) << request.path;
    }
  }
  ASSERT_TRUE(runLoopUntil([this] {
    Gtk::Widget* inbox = find("email_inbox_screen");
    return inbox == nullptr || !inbox->get_mapped();
  }));
  EXPECT_TRUE(test::saveScreenshot(*window_, "mailbox_attachment_preview_1280"));
}

TEST_F(MailboxRouteTest, AttachFromMyFilesPicksALibraryFileIntoTheComposer) {
  show("/settings/email", false, 1280);
  shown(kThreadRow);
  ASSERT_TRUE(clickOnScreenUntil("mailbox_compose_button", [this] { return laidOut("compose_to"); }));
  ASSERT_TRUE(clickOnScreenUntil("compose_add_library_attachment", [this] { return laidOut("file_picker_dialog"); }));
  // The assessments' container, then the folder of the assessment with the newest files.
  std::string assessments;
  // The picker names its folders by position, so the one wanted is found by its label among the
  // first ten. The loop ends at the first match and keeps the widget's name for the click.
  for (int i = 0; i < 10 && assessments.empty(); ++i) {
    const std::string folder = "file_picker_dialog_folder_" + std::to_string(i);
    auto* name = findAs<Gtk::Label>(folder + "_name");
    if (name && name->get_text() == "Assessments") assessments = folder;
  }
  ASSERT_FALSE(assessments.empty()) << "the picker offers the assessments' folder";
  ASSERT_TRUE(clickOnScreenUntil(assessments, [this] { return laidOut("file_picker_dialog_back"); }));
  ASSERT_TRUE(
      clickOnScreenUntil("file_picker_dialog_folder_0", [this] { return laidOut("file_picker_dialog_file_0"); }));
  // Confirm is off until a file is ticked, so its becoming sensitive is the sign that the tick was
  // taken.
  ASSERT_TRUE(clickOnScreenUntil("file_picker_dialog_file_0_check", [this] {
    auto* confirm = findAs<Gtk::Button>("file_picker_dialog_confirm");
    return confirm && confirm->get_sensitive();
  }));
  EXPECT_TRUE(test::saveScreenshot(*window_, "mailbox_compose_library_picker_1280"));
  ASSERT_TRUE(clickOnScreenUntil("file_picker_dialog_confirm", [this] { return laidOut("compose_attachment_0"); }));
  // Looked up in the whole tree and not just on screen: the picker has to be gone, while the
  // composer beneath it remains.
  EXPECT_EQ(find("file_picker_dialog"), nullptr);
  EXPECT_TRUE(laidOut("compose_to")) << "the composer stays open under the picker";
  EXPECT_TRUE(test::saveScreenshot(*window_, "mailbox_compose_library_file_1280"));
}

// A company whose addresses were all given up still sends a quote's reminder from its default identity; the composer
// says it has no address, and "Manage addresses" closes it before the e-mail settings open.
TEST_F(MailboxRouteTest, ManageAddressesFromAQuoteClosesTheComposerBeforeTheSettingsOpen) {
  // Both addresses are given up before the window is shown, so the application never reads them as
  // active. update returns null for an unknown alias, so a name that is no longer seeded fails
  // here and not at some later step.
  for (const char* alias : {"enquiries", "accounts"}) {
    ASSERT_NE(backend_.store().update("emailAliases", alias, Json{{"status", "revoked"}}), nullptr) << alias;
  }
  // As the application mounts its pages: the quote page has no shell, the chat panel's overlay holds its dialogs.
  show(std::string(test::kWorkspace) + "/customer-quotes/cq-1001-3", true, 1280);
  ASSERT_TRUE(clickOnScreenUntil("customer_quote_resend",
                                 [this] { return laidOut("customer_quote_resend_confirmation_confirm"); }));
  ASSERT_TRUE(clickOnScreenUntil("customer_quote_resend_confirmation_confirm",
                                 [this] { return laidOut("compose_manage_addresses"); }));
  EXPECT_TRUE(laidOut("compose_no_address_note"));
  EXPECT_TRUE(test::saveScreenshot(*window_, "quote_compose_no_address_1280"));
  ASSERT_TRUE(clickOnScreenUntil("compose_manage_addresses", [this] {
    return location().starts_with("/settings/email/preferences");
  })) << location();
  // The composer must be out of the tree altogether. One that is only hidden behind the settings
  // would fail this check.
  EXPECT_EQ(find("mailbox_compose_dialog"), nullptr) << "the composer closed first";
  shown("email_aliases_card");
  EXPECT_TRUE(test::saveScreenshot(*window_, "quote_manage_addresses_1280"));
}

// The composer's menu answers the mouse: each entry, chosen by pointer clicks through the X server, does its work;
// the dialog's focus trap leaves the focus in the menu, which the toolkit keeps outside the dialog's tree.
TEST_F(MailboxRouteTest, TheComposersMenuEntriesTakePointerClicks) {
  struct Entry {
    // The widget name of the menu's entry, also used to see that the menu has closed again.
    const char* name;
    // What the entry brings up.
    const char* shows;
  };
  // As the application mounts it.
  show("/settings/email?alias=accounts", true, 1280);
  shown("mailbox_row_msg-054");
  // Each round starts with a new composer and has to leave none behind, or the first click of the
  // next round would not reach the compose button.
  for (const Entry& entry : {Entry{"compose_schedule_send", "compose_schedule_date_picker"},
                             Entry{"compose_discard", "compose_confirm_discard_dialog_card"}}) {
    ASSERT_TRUE(clickOnScreenUntil("mailbox_compose_button", [this] { return laidOut("compose_to"); }));
    // The fields are filled so that there is a message to lose; both ways out of the composer
    // below expect to be asked before it is discarded.
    findAs<Gtk::Entry>("compose_to")->set_text("roofer@example.com");
    findAs<Gtk::Entry>("compose_subject")->set_text("Gutter quote");
    ASSERT_TRUE(clickOnScreenUntil("compose_overflow", [&] { return laidOut(entry.name); })) << entry.name;
    ASSERT_TRUE(clickOnScreenUntil(entry.name, [&] { return laidOut(entry.shows); })) << entry.name;
    EXPECT_FALSE(laidOut(entry.name)) << "the menu closes as its entry runs";
    // Out again, the message lost on purpose.
    const std::string leave = std::string(entry.shows) == "compose_schedule_date_picker"
                                  ? "compose_schedule_date_cancel"
                                  : "compose_confirm_discard_dialog_confirm";
    ASSERT_TRUE(clickOnScreenUntil(leave, [&] { return !laidOut(entry.shows); })) << entry.name;
    // After the date picker is cancelled the composer is still open and has to be closed, with the
    // question answered. After a confirmed discard it has already gone and this part is skipped.
    // Either way the round ends without a composer.
    if (laidOut("compose_close")) {
      ASSERT_TRUE(
          clickOnScreenUntil("compose_close", [this] { return laidOut("compose_confirm_discard_dialog_confirm"); }));
      ASSERT_TRUE(
          clickOnScreenUntil("compose_confirm_discard_dialog_confirm", [this] { return !laidOut("compose_to"); }));
    }
  }
  // Save draft stores the message and closes the composer.
  ASSERT_TRUE(clickOnScreenUntil("mailbox_compose_button", [this] { return laidOut("compose_to"); }));
  findAs<Gtk::Entry>("compose_to")->set_text("roofer@example.com");
  findAs<Gtk::Entry>("compose_subject")->set_text("Gutter quote");
  ASSERT_TRUE(clickOnScreenUntil("compose_overflow", [this] { return laidOut("compose_save_draft"); }));
  ASSERT_TRUE(clickOnScreenUntil("compose_save_draft", [this] { return !laidOut("compose_to"); }));
  bool saved = false;
  ASSERT_TRUE(runLoopUntil([&] {
    // Once seen, the toast stays counted: saved is never set back, so a toast that goes before the
    // next turn does not undo the result.
    for (const std::string& toast : test::toastTexts(*window_)) saved = saved || toast.starts_with("Draft saved.");
    return saved;
  }));
}

}  // namespace
}  // namespace tessarel
