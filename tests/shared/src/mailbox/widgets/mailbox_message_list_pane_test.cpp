#include "shared/src/mailbox/widgets/mailbox_message_list_pane.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "shared/src/mailbox/widgets/mailbox_config.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

class MailboxMessageListPaneTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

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

  MailboxListPaneActions actions() {
    return {.onLoadMore = [this] { events_.push_back("more"); },
            .onOpenMessage = [this](const MailboxMessage& message) { events_.push_back("open " + message.messageId); },
            .onBatch = [this](MailboxBatchOp op) { events_.push_back(std::string(op.op())); },
            .onDeleteForever = [this] { events_.push_back("delete forever"); },
            .onToggleSelection = [this](const std::string& id) { events_.push_back("tick " + id); },
            .onSelectAll = [this] { events_.push_back("all"); }};
  }

  static bool visible(Gtk::Widget& root, const std::string& name) {
    Gtk::Widget* widget = test::findWidgetByName(root, name);
    return widget != nullptr && widget->is_visible();
  }

  MailboxConfig config_;
  std::vector<std::string> events_;
};

TEST_F(MailboxMessageListPaneTest, AnInboxOfUnreadAndReadWithANextPageHasSectionsAndLoadMore) {
  MailboxMessageListPane pane(config_, test::lightTheme(), actions());
  pane.show({.state = inbox()});
  std::vector<std::string> rows;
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
    ASSERT_TRUE(test::waitForPaintedFrame(pane));
    test::pumpEvents();
  }
  EXPECT_TRUE(visible(pane, "mailbox_search"));
  EXPECT_EQ(test::findWidgetByName(pane, "mailbox_batch_toolbar"), nullptr);
  auto* row = test::findWidgetByName(pane, "mailbox_row_u1");
  ASSERT_NE(row, nullptr);
  test::clickAt(*row, 200, 30);
  auto* more = test::findWidgetAs<Gtk::Button>(pane, "mailbox_load_more");
  ASSERT_NE(more, nullptr);
  more->clicked();
  EXPECT_EQ(events_, (std::vector<std::string>{"open u1", "more"}));
  static_cast<void>(test::saveScreenshot(pane, "mailbox_list_pane_sections"));
}

TEST_F(MailboxMessageListPaneTest, OneTickSwapsTheSearchForTheBatchToolbarAndRowsThenToggle) {
  MailboxMessageListPane pane(config_, test::lightTheme(), actions());
  Gtk::Window window;
  window.set_default_size(380, 900);
  window.add(pane);
  window.show_all();
  MailboxState state = inbox();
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
  EXPECT_EQ(events_, std::vector<std::string>{"tick r2"});
  static_cast<void>(test::saveScreenshot(pane, "mailbox_list_pane_batch"));

  state.selection = {"r1", "u1", "r2", "u2", "r3"};
  pane.show({.state = state});
  EXPECT_EQ(test::findWidgetByName(pane, "batch_select_all"), nullptr);
  state.selection.clear();
  pane.show({.state = state});
  EXPECT_TRUE(visible(pane, "mailbox_search"));
  EXPECT_EQ(test::findWidgetByName(pane, "mailbox_batch_toolbar"), nullptr);
}

TEST_F(MailboxMessageListPaneTest, TrashOffersOnlyRestoreAndDeleteForever) {
  MailboxMessageListPane pane(config_, test::lightTheme(), actions());
  MailboxState state = inbox();
  state.folder = MailboxFolder::trash;
  state.selection = {"r1", "u1", "r2", "u2", "r3"};
  pane.show({.state = state});
  auto* toolbar = test::findWidgetByName(pane, "mailbox_batch_toolbar");
  ASSERT_NE(toolbar, nullptr);
  for (const char* key : {"batch_mark_read", "batch_archive", "batch_trash", "batch_move_to", "batch_unschedule"}) {
    EXPECT_EQ(test::findWidgetByName(*toolbar, key), nullptr) << key;
  }
  test::findWidgetAs<Gtk::Button>(*toolbar, "batch_restore")->clicked();
  test::findWidgetAs<Gtk::Button>(*toolbar, "batch_delete_forever")->clicked();
  EXPECT_EQ(events_, (std::vector<std::string>{"restore", "delete forever"}));

  state.folder = MailboxFolder::scheduled;
  pane.show({.state = state});
  auto* unschedule = test::findWidgetAs<Gtk::Button>(pane, "batch_unschedule");
  ASSERT_NE(unschedule, nullptr);
  EXPECT_EQ(unschedule->get_tooltip_text(), "Cancel schedule (move to drafts)");
}

TEST_F(MailboxMessageListPaneTest, EveryBatchActionLiesInsideTheNarrowPane) {
  MailboxMessageListPane pane(config_, test::lightTheme(), actions());
  Gtk::Window window;
  window.set_default_size(380, 600);
  window.add(pane);
  window.show_all();
  MailboxState state = inbox();
  state.folder = MailboxFolder::scheduled;
  state.selection = {"u1"};
  pane.show({.state = state});
  ASSERT_TRUE(test::waitForPaintedFrame(pane));
  for (const char* key : {"batch_clear", "batch_select_all", "batch_mark_read", "batch_mark_unread", "batch_archive",
                          "batch_star", "batch_label", "batch_move_to", "batch_unschedule", "batch_trash"}) {
    Gtk::Widget* control = test::findWidgetByName(pane, key);
    ASSERT_NE(control, nullptr) << key;
    int x = 0;
    int y = 0;
    ASSERT_TRUE(control->translate_coordinates(pane, 0, 0, x, y)) << key;
    EXPECT_GE(x, 0) << key;
    EXPECT_LE(x + control->get_allocated_width(), pane.get_allocated_width()) << key;
    EXPECT_GT(control->get_allocated_width(), 1) << key;
  }
  static_cast<void>(test::saveScreenshot(pane, "mailbox_list_pane_batch_scheduled"));
}

TEST_F(MailboxMessageListPaneTest, EmptyListsExplainThemselves) {
  MailboxMessageListPane pane(config_, test::lightTheme(), actions());
  const auto subtitle = [&pane] {
    auto* label = test::findWidgetAs<Gtk::Label>(pane, "mailbox_empty_subtitle");
    return label == nullptr ? std::string("<none>") : std::string(label->get_text());
  };
  EXPECT_EQ(subtitle(), "Pick an address in the mailbox menu to see its messages.");
  MailboxState empty;
  empty.localPart = "enquiries";
  pane.show({.state = empty, .unreadOnly = true});
  EXPECT_EQ(subtitle(), "No unread messages match your filters.");
  pane.show({.state = empty});
  EXPECT_EQ(subtitle(), "Messages sent to this address will appear here.");
  empty.isLoadingMessages = true;
  pane.show({.state = empty});
  EXPECT_NE(test::findWidgetByName(pane, "mailbox_list_spinner"), nullptr);
  EXPECT_NE(test::findWidgetByName(pane, "mailbox_list_progress"), nullptr);
}

}  // namespace
}  // namespace tessarel
