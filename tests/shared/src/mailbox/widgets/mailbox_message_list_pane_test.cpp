/*
 * Runs the message list pane over a real controller and notifier with a fake backend behind them.
 * A test hands the pane a state through show() and inspects its widgets; clicks travel through the
 * controller to the notifier and, where needed, to the backend, whose request counts are then
 * checked. The state shown and the notifier's own state are separate, so a test that acts on
 * messages must keep in mind which of the two it has filled.
 */
#include "shared/src/mailbox/widgets/mailbox_message_list_pane.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/mailbox/state/mailbox_config.h"
#include "shared/src/mailbox/state/mailbox_controller.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// The pane over the screen's controller against the fake backend: its work reaches the mailbox notifier.
class MailboxMessageListPaneTest : public test::MailboxBackendTest, protected test::GtkFirst {
 protected:
  // The replies are registered before a pane exists. The message page is empty on purpose or not
  // needed: rows come from the state passed to show(), and these replies only let the requests
  // caused by clicks complete.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    listened(mailboxProvider);
    answer("GET", "/go-api/email-aliases/enquiries/messages", R"({"messages": [], "nextCursor": ""})");
    answer("GET", "/go-api/email-aliases/enquiries/counts", R"({"inboxUnread": 0})");
    answer("GET", "/go-api/email-aliases/enquiries/labels", R"({"labels": []})");
    answer("GET", "/go-api/email-messages/u1", R"({"messageId": "u1", "status": "UNREAD"})");
    answer("POST", "/go-api/email-messages/u1/read", "{}");
    answer("POST", "/go-api/email-aliases/enquiries/messages/batch", R"({"updated": 1})");
  }

  // Read and unread messages alternate, so grouping them visibly changes the order: r1, u1, r2,
  // u2, r3 becomes u1, u2 and then r1, r2, r3. The cursor stands for a further page and brings the
  // Load more row.
  static MailboxState inbox() {
    MailboxState state;
    state.localPart = "enquiries";
    state.nextCursor = "c2";
    for (const auto& [id, status] : std::vector<std::pair<std::string, std::string>>{
             {"r1", "READ"}, {"u1", "UNREAD"}, {"r2", "READ"}, {"u2", "UNREAD"}, {"r3", "READ"}}) {
      state.messages.push_back(
          {.messageId = id, .fromName = "Harbor Roofing", .subject = "About " + id, .status = status});
    }
    return state;
  }

  // Deleting forever is handed to the host instead of being carried out by the pane; here the
  // request is merely recorded.
  MailboxListPaneHost host() {
    return {.onDeleteForever = [this] { events_.push_back("delete forever"); }};
  }

  std::unique_ptr<MailboxMessageListPane> make() {
    return std::make_unique<MailboxMessageListPane>(controller_, config_, test::lightTheme(), host());
  }

  // A missing widget counts as not visible. GTK's is_visible also looks at the ancestors' visible
  // flags, but not at whether anything is mapped, so it can be asked before a frame is drawn.
  static bool visible(Gtk::Widget& root, const std::string& name) {
    Gtk::Widget* widget = test::findWidgetByName(root, name);
    return widget != nullptr && widget->is_visible();
  }

  // The initializer uses members of the base fixture, which are complete before this class's own
  // members are built.
  MailboxController& controller_ = listened(mailboxControllerProvider("enquiries"));
  MailboxConfig config_;
  std::vector<std::string> events_;
};

TEST_F(MailboxMessageListPaneTest, AnInboxOfUnreadAndReadWithANextPageHasSectionsAndLoadMore) {
  const std::unique_ptr<MailboxMessageListPane> made = make();
  MailboxMessageListPane& pane = *made;
  pane.show({.state = inbox()});
  std::vector<std::string> rows;
  // The rows are readable before the pane is in a window. inbox() builds the same messages on
  // every call, so a row's index fits the fresh copy too.
  for (const MailboxListRow& row : pane.rows()) {
    rows.push_back(row.kind == MailboxListRow::Kind::message ? inbox().messages[row.messageIndex].messageId
                                                             : row.caption);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Unread", "u1", "u2", "Earlier", "r1", "r2", "r3", "Load more"}));

  Gtk::Window window;
  window.set_default_size(380, 900);
  window.add(pane);
  window.show_all();
  // The list lays its rows out on the frame after they change, and binds them on the next.
  for (int frame = 0; frame < 3 && test::findWidgetByName(pane, "mailbox_row_u1") == nullptr; ++frame) {
    // The loop gives up after three frames; the check for the row below then reports the failure
    // instead of the test hanging.
    ASSERT_TRUE(test::waitForPaintedFrame(pane));
    test::pumpEvents();
  }
  EXPECT_TRUE(visible(pane, "mailbox_search"));
  EXPECT_EQ(test::findWidgetByName(pane, "mailbox_batch_toolbar"), nullptr);
  auto* row = test::findWidgetByName(pane, "mailbox_row_u1");
  ASSERT_NE(row, nullptr);
  test::clickAt(*row, 200, 30);
  // Nothing is ticked, so the click opens the message, which shows as a request for its details.
  EXPECT_TRUE(test::runLoopUntil([&] { return backend_.requestCount("GET", "/go-api/email-messages/u1") == 1; }))
      << "the row opens its message";
  auto* more = test::findWidgetAs<Gtk::Button>(pane, "mailbox_load_more");
  ASSERT_NE(more, nullptr);
  more->clicked();
  // The first page was handed over rather than fetched, so the request made by the button is the
  // first one for this list.
  EXPECT_TRUE(test::runLoopUntil(
      [&] { return backend_.requestCount("GET", "/go-api/email-aliases/enquiries/messages") == 1; }));
  static_cast<void>(test::saveScreenshot(pane, "mailbox_list_pane_sections"));
}

TEST_F(MailboxMessageListPaneTest, OneTickSwapsTheSearchForTheBatchToolbarAndRowsThenToggle) {
  const std::unique_ptr<MailboxMessageListPane> made = make();
  MailboxMessageListPane& pane = *made;
  Gtk::Window window;
  window.set_default_size(380, 900);
  window.add(pane);
  window.show_all();
  MailboxState state = inbox();
  // One ticked message is enough to put the pane in its batch mode; the notifier's selection stays
  // empty.
  state.selection = {"u1"};
  pane.show({.state = state});
  // The list lays its rows out on the frame after they change, and binds them on the next.
  for (int frame = 0; frame < 3 && test::findWidgetByName(pane, "mailbox_row_r2") == nullptr; ++frame) {
    ASSERT_TRUE(test::waitForPaintedFrame(pane));
    test::pumpEvents();
  }
  EXPECT_FALSE(visible(pane, "mailbox_search"));
  EXPECT_TRUE(visible(pane, "mailbox_batch_toolbar"));
  EXPECT_TRUE(visible(pane, "batch_select_all"));
  auto* row = test::findWidgetByName(pane, "mailbox_row_r2");
  ASSERT_NE(row, nullptr);
  test::clickAt(*row, 200, 30);
  // The tap reaches the notifier, which had nothing ticked, so its selection is r2 alone and not
  // u1 with r2: u1 was ticked only in the state given to the pane.
  EXPECT_EQ(container_.read(mailboxProvider).selection, std::vector<std::string>{"r2"}) << "a tap ticks";
  static_cast<void>(test::saveScreenshot(pane, "mailbox_list_pane_batch"));

  // All five messages are ticked now, so there is nothing left to select and that button leaves
  // the tree.
  state.selection = {"r1", "u1", "r2", "u2", "r3"};
  pane.show({.state = state});
  EXPECT_EQ(test::findWidgetByName(pane, "batch_select_all"), nullptr);
  state.selection.clear();
  pane.show({.state = state});
  EXPECT_TRUE(visible(pane, "mailbox_search"));
  EXPECT_EQ(test::findWidgetByName(pane, "mailbox_batch_toolbar"), nullptr);
}

TEST_F(MailboxMessageListPaneTest, TrashOffersOnlyRestoreAndDeleteForever) {
  const std::unique_ptr<MailboxMessageListPane> made = make();
  MailboxMessageListPane& pane = *made;
  MailboxState state = inbox();
  state.folder = MailboxFolder::trash;
  state.selection = {"r1", "u1", "r2", "u2", "r3"};
  pane.show({.state = state});
  // No window is needed, as the checks look at the widget tree and the buttons are clicked by
  // signal.
  auto* toolbar = test::findWidgetByName(pane, "mailbox_batch_toolbar");
  ASSERT_NE(toolbar, nullptr);
  for (const char* key : {"batch_mark_read", "batch_archive", "batch_trash", "batch_move_to", "batch_unschedule"}) {
    EXPECT_EQ(test::findWidgetByName(*toolbar, key), nullptr) << key;
  }
  (void)test::runUntilComplete(
      container_.notifier(mailboxProvider).listMessages("enquiries", false, MailboxFolder::trash, "", "", false));
  // The buttons work on the notifier's state, not on the one passed to show(). The call above puts
  // the notifier in trash, and this gives it a message to restore.
  controller_.toggleSelection("r1");
  test::findWidgetAs<Gtk::Button>(*toolbar, "batch_restore")->clicked();
  test::findWidgetAs<Gtk::Button>(*toolbar, "batch_delete_forever")->clicked();
  // Both buttons were clicked, yet one batch request is expected: restoring posts, while deleting
  // forever goes to the host.
  ASSERT_TRUE(test::runLoopUntil(
      [&] { return backend_.requestCount("POST", "/go-api/email-aliases/enquiries/messages/batch") == 1; }));
  for (const test::FakeRequest& request : backend_.requests()) {
    if (request.path.ends_with("/batch")) EXPECT_NE(request.body.find("restore"), std::string::npos) << request.body;
  }
  EXPECT_EQ(events_, std::vector<std::string>{"delete forever"}) << "the screen asks before deleting";

  state.folder = MailboxFolder::scheduled;
  pane.show({.state = state});
  auto* unschedule = test::findWidgetAs<Gtk::Button>(pane, "batch_unschedule");
  ASSERT_NE(unschedule, nullptr);
  EXPECT_EQ(unschedule->get_tooltip_text(), "Cancel schedule (move to drafts)");
}

TEST_F(MailboxMessageListPaneTest, EveryBatchActionLiesInsideTheNarrowPane) {
  const std::unique_ptr<MailboxMessageListPane> made = make();
  MailboxMessageListPane& pane = *made;
  Gtk::Window window;
  window.set_default_size(380, 600);
  window.add(pane);
  window.show_all();
  MailboxState state = inbox();
  state.folder = MailboxFolder::scheduled;
  state.selection = {"u1"};
  pane.show({.state = state});
  // Allocations mean nothing until the pane has been laid out, so a painted frame comes before the
  // measuring.
  ASSERT_TRUE(test::waitForPaintedFrame(pane));
  for (const char* key : {"batch_clear", "batch_select_all", "batch_mark_read", "batch_mark_unread", "batch_archive",
                          "batch_star", "batch_label", "batch_move_to", "batch_unschedule", "batch_trash"}) {
    Gtk::Widget* control = test::findWidgetByName(pane, key);
    ASSERT_NE(control, nullptr) << key;
    int x = 0;
    int y = 0;
    // Brings the control's left edge into the pane's coordinates. In a pane 380 wide, a control 36
    // wide may start at 344 at the latest, since 344 + 36 = 380.
    ASSERT_TRUE(control->translate_coordinates(pane, 0, 0, x, y)) << key;
    EXPECT_GE(x, 0) << key;
    EXPECT_LE(x + control->get_allocated_width(), pane.get_allocated_width()) << key;
    // GTK 3 reports a width of 1 for a widget that has no allocation yet, so a larger one shows
    // that the control was really placed.
    EXPECT_GT(control->get_allocated_width(), 1) << key;
  }
  static_cast<void>(test::saveScreenshot(pane, "mailbox_list_pane_batch_scheduled"));
}

TEST_F(MailboxMessageListPaneTest, EmptyListsExplainThemselves) {
  const std::unique_ptr<MailboxMessageListPane> made = make();
  MailboxMessageListPane& pane = *made;
  // Looks the label up anew on each call, so no pointer is kept across show(). The marker keeps a
  // missing label apart from one with empty text.
  const auto subtitle = [&pane] {
    auto* label = test::findWidgetAs<Gtk::Label>(pane, "mailbox_empty_subtitle");
    return label == nullptr ? std::string("<none>") : std::string(label->get_text());
  };
  // Asked before the first show(), when the pane has no address yet.
  EXPECT_EQ(subtitle(), "Pick an address in the mailbox menu to see its messages.");
  MailboxState empty;
  empty.localPart = "enquiries";
  pane.show({.state = empty, .unreadOnly = true});
  EXPECT_EQ(subtitle(), "No unread messages match your filters.");
  pane.show({.state = empty});
  EXPECT_EQ(subtitle(), "Messages sent to this address will appear here.");
  // The list is still empty, but while it loads the pane shows its progress widgets.
  empty.isLoadingMessages = true;
  pane.show({.state = empty});
  EXPECT_NE(test::findWidgetByName(pane, "mailbox_list_spinner"), nullptr);
  EXPECT_NE(test::findWidgetByName(pane, "mailbox_list_progress"), nullptr);
}

}  // namespace
}  // namespace tessarel
