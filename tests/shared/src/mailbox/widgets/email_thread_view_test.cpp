#include "shared/src/mailbox/widgets/email_thread_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "shared/src/mailbox/widgets/mailbox_config.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

MailboxMessage message(std::string id, std::string thread, std::string body = "Hello") {
  return {.messageId = id,
          .fromAddress = "ops@harbor.example",
          .subject = "Roof survey",
          .snippet = "About " + id,
          .status = "READ",
          .textBody = std::move(body),
          .threadId = std::move(thread)};
}

MailboxState threadOf(const std::vector<MailboxMessage>& messages, const MailboxMessage& opened) {
  MailboxState state;
  state.threadMessages = messages;
  state.selectedMessage = opened;
  return state;
}

TEST(MailboxThreadExpansionTest, TheLatestTheOpenedAndHandExpandedOpenAndResetOnAnotherThread) {
  const std::vector<MailboxMessage> thread{message("a", "t1"), message("b", "t1"), message("c", "t1"),
                                           message("d", "t1")};
  MailboxThreadExpansion expansion;
  MailboxState state = threadOf(thread, thread[1]);
  expansion.resetFor(state);
  EXPECT_FALSE(expansion.isExpanded(state, "a"));
  EXPECT_TRUE(expansion.isExpanded(state, "b"));
  EXPECT_FALSE(expansion.isExpanded(state, "c"));
  EXPECT_TRUE(expansion.isExpanded(state, "d"));
  expansion.expand("a");
  expansion.expand("c");
  state = threadOf(thread, thread[2]);
  expansion.resetFor(state);
  EXPECT_TRUE(expansion.isExpanded(state, "a")) << "another message of the same thread keeps the hand-expanded";
  const std::vector<MailboxMessage> other{message("a", "t2"), message("x", "t2")};
  state = threadOf(other, other[1]);
  expansion.resetFor(state);
  EXPECT_FALSE(expansion.isExpanded(state, "a"));
  EXPECT_EQ(MailboxThreadExpansion::threadKeyOf(message("m", "")), "m");
  EXPECT_EQ(MailboxThreadExpansion::threadKeyOf(std::nullopt), std::nullopt);
}

class EmailThreadViewTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  EmailThreadActions actions() {
    return {.onReply = [this](const MailboxMessage& m) { events_.push_back("reply " + m.messageId); },
            .onForward = [this](const MailboxMessage& m) { events_.push_back("forward " + m.messageId); },
            .onTrash = [this](const MailboxMessage& m) { events_.push_back("trash " + m.messageId); }};
  }

  MailboxConfig config_;
  std::vector<std::string> events_;
};

TEST_F(EmailThreadViewTest, OnlyASpinnerWhileLoadingAndAPlaceholderWithoutAMessage) {
  EmailThreadView view(config_, test::lightTheme(), actions(), false);
  EXPECT_NE(test::findWidgetByName(view, "mailbox_thread_empty"), nullptr);
  MailboxState loading = threadOf({message("a", "t1")}, message("a", "t1"));
  loading.isLoadingThread = true;
  view.show(loading);
  EXPECT_NE(test::findWidgetByName(view, "mailbox_thread_spinner"), nullptr);
  EXPECT_EQ(test::findWidgetByName(view, "mailbox_thread_subject"), nullptr);
}

TEST_F(EmailThreadViewTest, RowsOpenInPlaceAndTheBodyIsPlainText) {
  const std::vector<MailboxMessage> thread{message("a", "t1"), message("b", "t1", "  "),
                                           message("c", "t1", "Latest words")};
  EmailThreadView view(config_, test::lightTheme(), actions(), true);
  Gtk::Window window;
  window.set_default_size(600, 900);
  window.add(view);
  view.show(threadOf(thread, thread[1]));
  window.show_all();
  test::pumpEvents();
  auto* count = test::findWidgetAs<Gtk::Label>(view, "mailbox_thread_count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->get_text(), "3");
  EXPECT_NE(test::findWidgetByName(view, "mailbox_thread_back"), nullptr);
  auto* blank = test::findWidgetAs<Gtk::Label>(view, "thread_body_b");
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->get_text(), "No plain-text body was included.");
  EXPECT_EQ(test::findWidgetByName(view, "thread_collapse_c"), nullptr) << "the latest never collapses";
  EXPECT_NE(test::findWidgetByName(view, "thread_collapse_b"), nullptr);
  EXPECT_EQ(test::findWidgetByName(view, "thread_html_c"), nullptr);
  auto* row = test::findWidgetByName(view, "thread_collapsed_a");
  ASSERT_NE(row, nullptr);
  test::clickAt(*row, 20, 10);
  test::pumpEvents();
  EXPECT_EQ(test::findWidgetByName(view, "thread_collapsed_a"), nullptr);
  EXPECT_NE(test::findWidgetByName(view, "thread_body_a"), nullptr);
  test::findWidgetAs<Gtk::Button>(view, "thread_reply_a")->clicked();
  test::findWidgetAs<Gtk::Button>(view, "thread_forward_c")->clicked();
  test::findWidgetAs<Gtk::Button>(view, "thread_reply_open")->clicked();
  test::findWidgetAs<Gtk::Button>(view, "thread_trash_b")->clicked();
  EXPECT_EQ(events_, (std::vector<std::string>{"reply a", "forward c", "reply c", "trash b"}));
  static_cast<void>(test::saveScreenshot(view, "mailbox_thread_compact"));
}

TEST_F(EmailThreadViewTest, WithoutAPreviewTheHtmlButtonOpensOutside) {
  MailboxMessage html = message("a", "");
  html.htmlUrl = "https://files.example/a.html";
  EmailThreadView plain(config_, test::lightTheme(), actions(), false);
  plain.show(threadOf({html}, html));
  auto* open = test::findWidgetAs<Gtk::Button>(plain, "thread_html_a");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->get_label(), "Open HTML");
  EXPECT_EQ(test::findWidgetByName(plain, "mailbox_thread_count"), nullptr);
  EXPECT_EQ(test::findWidgetByName(plain, "thread_collapse_a"), nullptr);

  MailboxConfig previewing{
      .onPreviewHtml = [](Gtk::Widget&, MailboxMessage) { return platform::Future<void>::ready(); }};
  EmailThreadView preview(previewing, test::lightTheme(), actions(), false);
  preview.show(threadOf({html}, html));
  auto* button = test::findWidgetAs<Gtk::Button>(preview, "thread_html_a");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->get_label(), "Preview HTML");
}

}  // namespace
}  // namespace tessarel
