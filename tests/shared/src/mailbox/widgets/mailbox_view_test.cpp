/*
 * Exercises the whole mailbox view and the compose dialog in a real GTK window, with a fake
 * backend answering the requests. The first fixture opens the view in a slot inside an overlay and
 * waits for its first messages; the second derives from it and opens the composer over a plain
 * label instead. Tests click widgets by name and then look at three things: the widget tree, the
 * notifier's state with the request counts, and the list of toasts. Replies and callbacks have to
 * be in place before the view or dialog is opened.
 */
#include "shared/src/mailbox/widgets/mailbox_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/channels/file_selector_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/mailbox/providers/sending_identities_notifier.h"
#include "shared/src/mailbox/widgets/mailbox_compose_dialog.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

using test::runLoopUntil;

// Both addresses are active, and their order matters: a view opened without an alias takes the
// first.
constexpr const char* kAliases = R"({"aliases": [
  {"localPart": "enquiries", "address": "enquiries@mail.example.com", "status": "active", "target": "assessment"},
  {"localPart": "accounts", "address": "accounts@mail.example.com", "status": "active", "target": "supplier_invoice"}
], "domain": "mail.example.com", "scope": "company"})";

// Keeps the overlay around the slot, so that drawers, questions and dialogs laid over the content
// are found from the same window.
class MailboxWindowTest : public test::MailboxBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    answer("GET", "/go-api/email/sending-identities", R"({"identities": []})");
    // Both addresses get the same replies, so a test may open either one. The single message is
    // unread, which the test for marking as read relies on.
    for (const char* alias : {"enquiries", "accounts"}) {
      const std::string base = std::string("/go-api/email-aliases/") + alias;
      answer("GET", base + "/messages", R"({"messages": [
        {"messageId": "m1", "status": "UNREAD", "direction": "INBOUND", "subject": "Roof", "fromAddress": "a@x.example",
         "localPart": "enquiries", "textBody": "Hello"}], "nextCursor": ""})");
      answer("GET", base + "/counts", R"({"inboxUnread": 1})");
      answer("GET", base + "/labels", R"({"labels": []})");
    }
    answer("POST", "/go-api/email-aliases/enquiries/messages/batch", R"({"updated": 1})");
    overlay_.add(slot_);
    window_.add(overlay_);
  }

  // The view leaves its parent before it is destroyed, and the pending events run while the window
  // and the provider container still exist.
  void TearDown() override {
    if (view_) slot_.remove(*view_);
    view_.reset();
    test::pumpEvents();
  }

  // Toasts are kept as level and text, such as "MailboxToastLevel.success Message restored.";
  // delivery alerts get "alert" in front to tell the two ways apart. The settings callback is
  // copied at this moment, so a test that needs one sets onOpenSettings_ before opening anything.
  MailboxConfig config() {
    return {.onToast = [this](MailboxToastLevel level,
                              const std::string& text) { toasts_.push_back(toString(level) + " " + text); },
            .onDeliveryAlert =
                [this](MailboxToastLevel level, std::string text) {
                  toasts_.push_back("alert " + toString(level) + " " + text);
                  return platform::Future<void>::ready();
                },
            .onOpenSettings = onOpenSettings_};
  }

  // The default size serves the first showing, and resize covers a window that already has a size.
  void showWindow(int width, int height = 800) {
    window_.set_default_size(width, height);
    window_.resize(width, height);
    window_.show_all();
    test::pumpEvents();
  }

  // The address reply must be registered before the view is built, since the view starts loading
  // from it. Returning only once messages are there lets a test click straight away.
  void openView(int width, std::optional<std::string> alias = std::nullopt) {
    answer("GET", "/go-api/email-aliases", kAliases);
    view_ = std::make_unique<MailboxView>(container_, std::move(alias), config());
    slot_.pack_start(*view_, Gtk::PACK_EXPAND_WIDGET);
    showWindow(width);
    ASSERT_TRUE(runLoopUntil([&] { return !container_.read(mailboxProvider).messages.empty(); }));
    test::pumpEvents();
  }

  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(window_, name); }
  // Stricter than finding the widget: it must also be mapped, so one that exists inside a closed
  // drawer does not count as shown.
  bool isShown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->is_visible() && widget->get_mapped();
  }
  void click(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    test::pumpEvents();
  }
  // Compares the full text, level included. The list is never cleared, so a match tells that the
  // toast appeared at some time, not that it was the latest.
  [[nodiscard]] bool toasted(const std::string& text) const {
    return std::find(toasts_.begin(), toasts_.end(), text) != toasts_.end();
  }

  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Box slot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Label caller_{"caller"};
  std::unique_ptr<MailboxView> view_;
  std::vector<std::string> toasts_;
  std::function<void()> onOpenSettings_;
};

TEST_F(MailboxWindowTest, At980TheThreePanesStandSideBySideAndBelowTheRailIsADrawer) {
  openView(980);
  // 980 is the narrowest width that still counts as wide; the test goes one pixel lower further
  // down.
  ASSERT_TRUE(runLoopUntil([&] { return view_->get_allocated_width() == 980 && view_->isWide(); }));
  test::pumpEvents();
  Gtk::Widget* rail = find("mailbox_nav_rail");
  Gtk::Widget* list = find("mailbox_message_list_pane");
  ASSERT_TRUE(rail && list);
  // The rail's grandparent is the card that is measured. A margin of 12 on both sides takes 24 off
  // the column's width.
  EXPECT_EQ(rail->get_parent()->get_parent()->get_allocated_width(), kMailboxRailWidth - 24) << "the card, 12 in";
  EXPECT_EQ(list->get_parent()->get_allocated_width(), kMailboxListWidth - 24);
  EXPECT_FALSE(isShown("mailbox_compose_fab"));
  EXPECT_EQ(view_->alias(), "enquiries") << "the first active address";
  // Resizing takes effect over later events, so both the mode and the compose button that belongs
  // to it are awaited.
  window_.resize(979, 800);
  ASSERT_TRUE(runLoopUntil([&] { return !view_->isWide() && isShown("mailbox_compose_fab"); }));
  EXPECT_FALSE(isShown("mailbox_drawer"));
  // Looked up again, because the narrow layout has its rail in the drawer and the earlier pointer
  // belongs to the wide one. It can be found while the drawer is closed.
  Gtk::Widget* drawerRail = find("mailbox_nav_rail");
  ASSERT_NE(drawerRail, nullptr);
  click("mailbox_menu_button");
  EXPECT_TRUE(isShown("mailbox_drawer"));
  // The opened drawer is laid out on a frame of its own, later on a loaded machine.
  Gtk::Widget* drawer = drawerRail->get_parent()->get_parent();
  // A width of 1 is what GTK 3 reports before the first allocation.
  ASSERT_TRUE(runLoopUntil([&] { return drawer->get_allocated_width() > 1; }));
  EXPECT_EQ(drawer->get_allocated_width(), kMailboxDrawerWidth);
  click("mailbox_folder_sent");
  EXPECT_FALSE(isShown("mailbox_drawer")) << "a folder choice closes the drawer";
  EXPECT_EQ(view_->folder(), MailboxFolder::sent);
}

TEST_F(MailboxWindowTest, TheRoutesAliasIsUsedTrimmedAndComposeOpensTheDialog) {
  // The spaces around the alias are part of the input; the view has to match it as "accounts" and
  // not fall back to the first address.
  openView(1280, "  accounts ");
  EXPECT_EQ(view_->alias(), "accounts");
  click("mailbox_compose_button");
  EXPECT_TRUE(isShown("mailbox_compose_dialog"));
  Gtk::Widget* dialog = find("mailbox_compose_dialog");
  // The dialog is mapped before it has a size, so measuring waits for the first allocation.
  ASSERT_TRUE(runLoopUntil([&] { return dialog->get_allocated_width() > 1; }));
  EXPECT_GE(dialog->get_allocated_width(), 600);
  EXPECT_LE(dialog->get_allocated_width(), 640);
  EXPECT_LE(dialog->get_allocated_height(), 720 + 32);
}

TEST_F(MailboxWindowTest, InTrashTheThreadsTrashRestoresAndDeleteForeverAsksWithTheCount) {
  openView(1280);
  click("mailbox_folder_trash");
  // Waits for folder and messages together, as the folder may have changed while its list is still
  // on the way.
  ASSERT_TRUE(runLoopUntil([&] {
    return container_.read(mailboxProvider).folder == MailboxFolder::trash &&
           !container_.read(mailboxProvider).messages.empty();
  }));
  answer("GET", "/go-api/email-messages/m1", R"({"messageId": "m1", "subject": "Roof", "textBody": "Hello"})");
  answer("GET", "/go-api/email-messages/m1/thread", R"({"messages": [{"messageId": "m1", "subject": "Roof"}]})");
  answer("POST", "/go-api/email-messages/m1/read", "{}");
  answer("POST", "/go-api/email-aliases/enquiries/messages/batch", R"({"updated": 1})");
  // The thread is loaded through the notifier instead of a click on the row, which keeps the list
  // out of this test.
  MailboxNotifier& mailbox = container_.notifier(mailboxProvider);
  (void)test::runUntilComplete(mailbox.loadThread("m1"));
  test::pumpEvents();
  click("thread_trash_m1");
  // In trash the same button does the opposite of what it does elsewhere: it restores the message.
  ASSERT_TRUE(runLoopUntil([&] { return toasted("MailboxToastLevel.success Message restored."); }));
  EXPECT_FALSE(container_.read(mailboxProvider).selectedMessage) << "the open thread showed that message";
}

TEST_F(MailboxWindowTest, OutsideTrashTheThreadsTrashMovesTheMessageAndSaysSo) {
  openView(1280);
  answer("GET", "/go-api/email-messages/m1", R"({"messageId": "m1", "subject": "Roof", "textBody": "Hello"})");
  answer("GET", "/go-api/email-messages/m1/thread", R"({"messages": [{"messageId": "m1", "subject": "Roof"}]})");
  (void)test::runUntilComplete(container_.notifier(mailboxProvider).loadThread("m1"));
  test::pumpEvents();
  // The widget name is the one used in the trash test; here the folder is not trash, so the
  // message is moved there.
  click("thread_trash_m1");
  ASSERT_TRUE(runLoopUntil([&] { return toasted("MailboxToastLevel.success Moved to trash."); }));
  EXPECT_FALSE(container_.read(mailboxProvider).selectedMessage);
}

TEST_F(MailboxWindowTest, DeleteForeverSaysHowManyAndCancelDeletesNothing) {
  openView(1280);
  // One and two are the cases that matter: the noun changes from "1 message" to "2 messages".
  for (const auto& [ticks, text] : std::vector<std::pair<int, std::string>>{
           {1, "1 message will be permanently deleted. This cannot be undone."},
           {2, "2 messages will be permanently deleted. This cannot be undone."}}) {
    EXPECT_EQ(mailboxDeleteForeverText(static_cast<std::size_t>(ticks)), text);
  }
  click("mailbox_folder_trash");
  ASSERT_TRUE(runLoopUntil([&] {
    return container_.read(mailboxProvider).folder == MailboxFolder::trash &&
           !container_.read(mailboxProvider).messages.empty();
  }));
  // Ticks the message in the notifier, from which the view takes the selection and shows the batch
  // toolbar.
  container_.notifier(mailboxProvider).toggleMessageSelection("m1");
  test::pumpEvents();
  click("batch_delete_forever");
  auto* message = dynamic_cast<Gtk::Label*>(find("mailbox_confirm_delete_forever_dialog_message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->get_text(), "1 message will be permanently deleted. This cannot be undone.");
  // Counted before cancelling, so that the comparison holds whatever number of batch requests came
  // earlier.
  const std::size_t before = backend_.requestCount("POST", "/go-api/email-aliases/enquiries/messages/batch");
  click("mailbox_confirm_delete_forever_dialog_cancel");
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/email-aliases/enquiries/messages/batch"), before);
}

TEST_F(MailboxWindowTest, FiveQuickKeysReloadOnceAndAnOpenedUnreadMessageIsMarkedReadAndCountedAgain) {
  openView(1280);
  const std::string list = "/go-api/email-aliases/enquiries/messages";
  // The first load has to be finished, or its request could be mistaken for the reload caused by
  // typing.
  ASSERT_TRUE(runLoopUntil([&] { return !container_.read(mailboxProvider).isLoadingMessages; }));
  const std::size_t loads = backend_.requestCount("GET", list);
  auto* search = dynamic_cast<Gtk::Entry*>(find("mailbox_search"));
  ASSERT_NE(search, nullptr);
  // Events run after every change, so the search field reports five separate edits and not one
  // final text.
  for (const char* typed : {"r", "ro", "roo", "roof", "roofs"}) {
    search->set_text(typed);
    test::runPendingEvents();
  }
  ASSERT_TRUE(runLoopUntil([&] { return backend_.requestCount("GET", list) > loads; }));
  // More than one reload would still be under way when the wait above ends. Letting the loop run
  // idle brings such requests in before the exact count is taken.
  test::runUntilIdle();
  EXPECT_EQ(backend_.requestCount("GET", list), loads + 1);

  answer("GET", "/go-api/email-messages/m1", R"({"messageId": "m1", "subject": "Roof", "textBody": "Hello"})");
  answer("GET", "/go-api/email-messages/m1/thread", R"({"messages": [{"messageId": "m1", "subject": "Roof"}]})");
  answer("POST", "/go-api/email-messages/m1/read", "{}");
  // The number of count requests so far; opening the unread message must lead to another one,
  // since the unread total has changed.
  const std::size_t counts = backend_.requestCount("GET", "/go-api/email-aliases/enquiries/counts");
  ASSERT_TRUE(runLoopUntil([&] { return find("mailbox_row_m1") != nullptr; }));
  test::clickAt(*find("mailbox_row_m1"), 40, 20);
  // The new count is the last step awaited, so the read mark can be checked right after it.
  ASSERT_TRUE(
      runLoopUntil([&] { return backend_.requestCount("GET", "/go-api/email-aliases/enquiries/counts") > counts; }));
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/email-messages/m1/read"), 1u);
  EXPECT_TRUE(container_.read(mailboxProvider).selectedMessage);
}

// The composer over a plain overlay, its addresses loaded.
class MailboxComposeDialogTest : public MailboxWindowTest {
 protected:
  // Loads the addresses to the end before the dialog appears, so it starts with its sender already
  // known. The returned future completes when the composer closes: with a result after sending or
  // scheduling, empty when it was closed or discarded.
  platform::Future<std::optional<MailboxComposeResult>> open(MailboxComposeSource source = {}, int width = 1280,
                                                             const char* aliases = kAliases) {
    answer("GET", "/go-api/email-aliases", aliases);
    listened(emailAliasesProvider);
    listened(sendingIdentitiesProvider);
    listened(mailboxProvider);
    (void)test::runUntilComplete(container_.future(emailAliasesProvider));
    slot_.pack_start(caller_);
    showWindow(width);
    auto shown = showMailboxComposeDialog(caller_, container_, config(), std::move(source));
    test::pumpEvents();
    return shown;
  }

  // Replaces the whole text of the entry, so typing a second time corrects the first input instead
  // of adding to it.
  void type(const std::string& name, const std::string& text) {
    auto* entry = dynamic_cast<Gtk::Entry*>(find(name));
    ASSERT_NE(entry, nullptr) << name;
    entry->set_text(text);
  }
};

TEST_F(MailboxComposeDialogTest, SendClosesWithSentBeforeTheDraftIsPostedThenTheAlertTellsWhere) {
  // Sending takes two requests: the draft is created as d1 and then sent under that id.
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"message": {"messageId": "d1", "status": "DRAFT"}})");
  answer("POST", "/go-api/email-messages/d1/send", R"({"status": "sent"})");
  auto shown = open();
  click("compose_send");
  EXPECT_TRUE(toasted("MailboxToastLevel.warning Add at least one recipient."));
  // The semicolon separates addresses just as a comma does, so the warning can name b@y alone.
  type("compose_to", "a@x.example; b@y");
  click("compose_send");
  EXPECT_TRUE(toasted("MailboxToastLevel.warning Check the recipient address: b@y"));
  // The trailing comma adds no empty recipient: the final alert lists exactly two addresses.
  type("compose_to", "a@x.example, b@y.example,");
  type("compose_subject", "Quote");
  const std::size_t before = backend_.requests().size();
  std::size_t atClose = 0;
  // Takes the number of requests at the very moment the future completes. Counting after the click
  // would be too late, since pumping events may already have started the post.
  shown.onComplete([&](const auto&) { atClose = backend_.requests().size(); });
  click("compose_send");
  ASSERT_TRUE(shown.isReady());
  EXPECT_EQ(shown.get(), MailboxComposeResult::sent);
  EXPECT_EQ(atClose, before) << "nothing posted yet when the dialog closed";
  // The composer is gone by now, so the outcome arrives through the delivery alert and not as a
  // toast.
  ASSERT_TRUE(runLoopUntil(
      [&] { return toasted("alert MailboxToastLevel.success Your message was sent to a@x.example, b@y.example."); }));
}

TEST_F(MailboxComposeDialogTest, WithoutASubjectItAsksAndKeepEditingKeepsItOpen) {
  auto shown = open();
  type("compose_to", "a@x.example");
  click("compose_send");
  // The message has a recipient, so the missing subject is the only thing left to ask about.
  EXPECT_TRUE(isShown("compose_send_without_subject_dialog_card"));
  click("compose_send_without_subject_dialog_cancel");
  // Cancelling the question closes just the question; the composer's future stays pending.
  EXPECT_FALSE(shown.isReady());
}

TEST_F(MailboxComposeDialogTest, AReplyAlwaysAsksBeforeDiscardingAlsoOnATapOutside) {
  MailboxMessage replyTo{.messageId = "m1", .fromAddress = "a@x.example", .subject = "Roof"};
  replyTo.localPart = "enquiries";
  // Nothing is typed into this reply, and closing still asks, unlike an empty new message.
  auto shown = open({.replyTo = replyTo});
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(find("compose_subject"))->get_text(), "Re: Roof");
  click("compose_close");
  ASSERT_TRUE(isShown("compose_confirm_discard_dialog_card"));
  click("compose_confirm_discard_dialog_cancel");
  EXPECT_FALSE(shown.isReady());
  // A tap on the barrier runs the same question instead of dropping the text.
  ASSERT_TRUE(runLoopUntil([&] { return !isShown("compose_confirm_discard_dialog_card"); }));
  // The question has to be gone first: its card would otherwise satisfy the check below without
  // the tap having done anything.
  Gtk::Widget* barrier = find("overlay_dialog_barrier");
  ASSERT_NE(barrier, nullptr);
  // A point near the corner, well outside the dialog, which is at most 640 wide in this window of
  // 1280.
  test::clickAt(*barrier, 4, 4);
  test::pumpEvents();
  EXPECT_FALSE(shown.isReady());
  ASSERT_TRUE(isShown("compose_confirm_discard_dialog_card"));
  click("compose_confirm_discard_dialog_confirm");
  ASSERT_TRUE(shown.isReady());
  // Ready and empty, which tells discarding apart from having sent.
  EXPECT_FALSE(shown.get());
}

TEST_F(MailboxComposeDialogTest, WithoutAnActiveAddressSendIsOffAndTheNoteShows) {
  // The one address is revoked, so there is an address but none to send from.
  auto shown = open({}, 1280, R"({"aliases": [{"localPart": "old", "status": "revoked"}]})");
  EXPECT_TRUE(isShown("compose_no_address_note"));
  EXPECT_FALSE(find("compose_send")->get_sensitive());
  EXPECT_FALSE(find("compose_overflow")->get_sensitive());
  click("compose_close");
  // Being unable to send does not trap the user: with nothing written there is nothing to ask
  // about.
  ASSERT_TRUE(shown.isReady()) << "an empty message closes without asking";
}

TEST_F(MailboxComposeDialogTest, ManageAddressesClosesTheComposerBeforeTheSettingsOpen) {
  // Starts as true, so the last check also fails if the callback never runs.
  bool composerShownAtSettings = true;
  // Set before open(), because config() copies the callback when the dialog is created.
  onOpenSettings_ = [&] { composerShownAtSettings = isShown("mailbox_compose_dialog"); };
  auto shown = open({}, 1280, R"({"aliases": [{"localPart": "old", "status": "revoked"}]})");
  click("compose_manage_addresses");
  ASSERT_TRUE(shown.isReady());
  EXPECT_FALSE(shown.get());
  // Recorded inside the callback, so it shows the state at the moment the settings open and not
  // after everything has settled.
  EXPECT_FALSE(composerShownAtSettings);
}

TEST_F(MailboxComposeDialogTest, BelowTheWideLayoutItFillsTheWindow) {
  // 900 lies below the 980 at which the wide layout begins.
  auto shown = open({}, 900);
  Gtk::Widget* dialog = find("mailbox_compose_dialog");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(runLoopUntil([&] { return dialog->get_allocated_width() > 1; }));
  // Compared with the overlay rather than with 900, so the check holds for whatever width the
  // window really got.
  EXPECT_EQ(dialog->get_allocated_width(), overlay_.get_allocated_width());
}

TEST_F(MailboxComposeDialogTest, ScheduleSendTakesTomorrowAtNineAndClosesWithScheduled) {
  auto shown = open();
  type("compose_to", "a@x.example");
  click("compose_schedule_send");
  auto* calendar = dynamic_cast<Gtk::Calendar*>(find("compose_schedule_calendar"));
  ASSERT_NE(calendar, nullptr);
  guint year = 0;
  guint month = 0;
  guint day = 0;
  calendar->get_date(year, month, day);
  // Adds 86,400,000,000 microseconds, 24 hours, to the present and reads the result back as local
  // calendar fields.
  const std::optional<LocalDateTimeFields> tomorrow = localDateTimeFields(
      DateTime::fromMicrosecondsSinceEpoch(localNow().microsecondsSinceEpoch() + 86'400'000'000LL, false));
  ASSERT_TRUE(tomorrow);
  // The day alone is compared, which leaves out the calendar's months, counted from 0.
  EXPECT_EQ(static_cast<int>(day), tomorrow->day) << "tomorrow is offered first";
  click("compose_schedule_date_ok");
  auto* hour = dynamic_cast<Gtk::SpinButton*>(find("compose_schedule_hour"));
  ASSERT_NE(hour, nullptr);
  // Nine and zero are the values offered at the start; the test accepts them without touching the
  // fields.
  EXPECT_EQ(hour->get_value_as_int(), 9);
  EXPECT_EQ(dynamic_cast<Gtk::SpinButton*>(find("compose_schedule_minute"))->get_value_as_int(), 0);
  click("compose_schedule_time_ok");
  ASSERT_TRUE(shown.isReady());
  // The subject was left empty, and scheduling completes without the question that sending asks.
  EXPECT_EQ(shown.get(), MailboxComposeResult::scheduled) << "no question about the empty subject";
}

TEST_F(MailboxComposeDialogTest, ATimeAlreadyPastTodayIsRefusedAndTheMessageStaysOpen) {
  auto shown = open();
  type("compose_to", "a@x.example");
  click("compose_schedule_send");
  auto* calendar = dynamic_cast<Gtk::Calendar*>(find("compose_schedule_calendar"));
  ASSERT_NE(calendar, nullptr);
  const std::optional<LocalDateTimeFields> today = localDateTimeFields(localNow());
  ASSERT_TRUE(today);
  // Gtk::Calendar counts months from 0 and the fields count from 1, so March goes in as 2. The
  // month is chosen before the day, because the day is marked within the month shown.
  calendar->select_month(static_cast<guint>(today->month - 1), static_cast<guint>(today->year));
  calendar->select_day(static_cast<guint>(today->day));
  click("compose_schedule_date_ok");
  auto* hour = dynamic_cast<Gtk::SpinButton*>(find("compose_schedule_hour"));
  ASSERT_NE(hour, nullptr);
  // Hour and minute zero make the very start of today, which has passed whenever the test runs.
  hour->set_value(0);
  dynamic_cast<Gtk::SpinButton*>(find("compose_schedule_minute"))->set_value(0);
  // Taken after all the dialog's own loading, so an equal count at the end means that the refused
  // time caused no request.
  const std::size_t before = backend_.requests().size();
  click("compose_schedule_time_ok");
  ASSERT_TRUE(runLoopUntil([&] { return toasted("MailboxToastLevel.warning Pick a time in the future."); }));
  EXPECT_FALSE(shown.isReady());
  EXPECT_TRUE(isShown("mailbox_compose_dialog"));
  EXPECT_EQ(backend_.requests().size(), before);
}

TEST_F(MailboxComposeDialogTest, ADeviceFileOverTheLimitIsRefusedBeforeItIsReadAndThoseAfterItAreLeftOut) {
  const std::filesystem::path folder = test::sandboxDir() / "picked";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "notes.txt") << "notes";
  // A quarter gigabyte that takes no room on the disk: read whole, it would take as much memory.
  const std::filesystem::path big = folder / "survey.bin";
  // Creates the file empty, because resize_file needs one that exists.
  std::ofstream(big).close();
  // 256 shifted left by 20 is 268,435,456 bytes, far above the limit of 10 MB.
  std::filesystem::resize_file(big, std::uintmax_t{256} << 20);
  std::ofstream(folder / "after.txt") << "after";
  test::ChosenFilesTransport transport;
  // The order is the point: one file that fits, then the one too large, then another small one
  // that would fit by itself.
  transport.chosen = {(folder / "notes.txt").string(), big.string(), (folder / "after.txt").string()};
  platform::FileSelectorClient selector(transport);
  InstalledFileSelector::install(&selector);
  auto shown = open();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux this is the highest memory use so far, in kilobytes, and it never falls. Even a
  // buffer that was freed again would show in the difference.
  const long peakBefore = usage.ru_maxrss;
  click("compose_add_attachment");
  ASSERT_TRUE(test::runLoopUntil(
      [this] { return toasted("MailboxToastLevel.warning Attachments are limited to 10 MB in total."); }));
  getrusage(RUSAGE_SELF, &usage);
  // 64 shifted left by 10 is 65,536 kilobytes. Reading the large file whole would add about
  // 262,144, so the bound leaves room for ordinary use and still catches it.
  EXPECT_LT(usage.ru_maxrss - peakBefore, 64L << 10) << "kilobytes more at the peak";
  EXPECT_NE(find("compose_attachment_0"), nullptr) << "the file before it is kept";
  EXPECT_EQ(find("compose_attachment_1"), nullptr) << "the file over the limit and the one after it are left out";
  // The selector is a local object, so it is taken out again before it goes out of scope.
  InstalledFileSelector::install(nullptr);
}

TEST_F(MailboxComposeDialogTest, LibraryFilesFillTenMegabytesAndOneMoreByteIsRefusedKeepingTheEarlierOnes) {
  // The first two sizes add up to 10,485,760 bytes, exactly 10 * 1024 * 1024. The third file is a
  // single byte, the smallest amount that can go over.
  std::vector<MailboxLibraryFile> files{{.fileId = "f1", .name = "plan.pdf", .sizeBytes = 10'485'000},
                                        {.fileId = "f2", .name = "notes", .sizeBytes = 760},
                                        {.fileId = "f3", .name = "photo.png", .sizeBytes = 1}};
  // open() uses the fixture's plain config, so this test repeats its steps with a config that also
  // offers library files.
  MailboxConfig withLibrary = config();
  // Gives back a finished future, so the files are added while the click's events are pumped and
  // no waiting is needed.
  withLibrary.onPickLibraryFiles = [&files](Gtk::Widget&) {
    return platform::Future<std::optional<std::vector<MailboxLibraryFile>>>::ready(files);
  };
  answer("GET", "/go-api/email-aliases", kAliases);
  listened(emailAliasesProvider);
  listened(sendingIdentitiesProvider);
  listened(mailboxProvider);
  (void)test::runUntilComplete(container_.future(emailAliasesProvider));
  slot_.pack_start(caller_);
  showWindow(1280);
  auto shown = showMailboxComposeDialog(caller_, container_, withLibrary, {});
  test::pumpEvents();
  click("compose_add_library_attachment");
  EXPECT_TRUE(toasted("MailboxToastLevel.warning Attachments are limited to 10 MB in total."));
  // Indexes start at 0, so this is the second file: reaching the limit exactly is allowed.
  EXPECT_NE(find("compose_attachment_1"), nullptr) << "10,485,760 bytes pass";
  EXPECT_EQ(find("compose_attachment_2"), nullptr) << "the byte over is left out";
  // The total counts the accepted files only; the refused byte is not part of it.
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(find("compose_total_size"))->get_text(), "10 MB");
  click("compose_close");
  EXPECT_TRUE(isShown("compose_confirm_discard_dialog_card")) << "attachments make the message dirty";
}

}  // namespace
}  // namespace tessarel
