/*
 * Feeds hand-made mailbox states to the thread view and checks which rows, bodies and buttons it
 * draws. No backend is involved: a test builds messages, wraps them in a state and passes it to
 * show(), which may be called repeatedly on the same view. Reply and forward clicks go through the
 * compose callback into events_, where their order can be compared. The view also works with a
 * controller from the fixture's container, and that container outlives single views, which matters
 * where one view replaces another.
 */
#include "shared/src/mailbox/widgets/email_thread_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/mailbox/state/mailbox_config.h"
#include "shared/src/mailbox/state/mailbox_controller.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

// The id is copied and not moved because the snippet is built from it further down. Designated
// initialisers run in order, so a move here would leave the snippet without its id.
MailboxMessage message(std::string id, std::string thread, std::string body = "Hello") {
  return {.messageId = id,
          .fromAddress = "ops@harbor.example",
          .subject = "Roof survey",
          .snippet = "About " + id,
          .status = "READ",
          .textBody = std::move(body),
          .threadId = std::move(thread)};
}

// The opened message is passed separately from the list because it need not be the latest one in
// the thread.
MailboxState threadOf(const std::vector<MailboxMessage>& messages, const MailboxMessage& opened) {
  MailboxState state;
  state.threadMessages = messages;
  state.selectedMessage = opened;
  return state;
}

class EmailThreadViewTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // Records the action and the message id, for example "reply a", so a test can tell which message
  // a button acted on.
  EmailThreadCompose compose() {
    return [this](const MailboxMessage& m, bool forward) {
      events_.push_back((forward ? "forward " : "reply ") + m.messageId);
    };
  }

  std::unique_ptr<EmailThreadView> make(const MailboxConfig& config, bool compact) {
    return std::make_unique<EmailThreadView>(container_, controller_, config, test::lightTheme(), compose(), compact);
  }

  platform::ProviderContainer container_;
  // The listener stays registered as long as the fixture lives, because controller_ below is a
  // bare reference into the container. Members are initialised in declaration order, so
  // container_, keep_ and controller_ must stay in this order.
  platform::ProviderSubscription keep_ =
      container_.listen(mailboxControllerProvider(""), [](const std::uint64_t*, const std::uint64_t&) {});
  MailboxController& controller_ = container_.notifier(mailboxControllerProvider(""));
  MailboxConfig config_;
  std::vector<std::string> events_;
};

// A view that has never been given a state shows the placeholder. While loading, the spinner
// replaces the thread even though the state already holds a message, hence the missing subject.
TEST_F(EmailThreadViewTest, OnlyASpinnerWhileLoadingAndAPlaceholderWithoutAMessage) {
  const std::unique_ptr<EmailThreadView> made = make(config_, false);
  EmailThreadView& view = *made;
  EXPECT_NE(test::findWidgetByName(view, "mailbox_thread_empty"), nullptr);
  MailboxState loading = threadOf({message("a", "t1")}, message("a", "t1"));
  loading.isLoadingThread = true;
  view.show(loading);
  EXPECT_NE(test::findWidgetByName(view, "mailbox_thread_spinner"), nullptr);
  EXPECT_EQ(test::findWidgetByName(view, "mailbox_thread_subject"), nullptr);
}

TEST_F(EmailThreadViewTest, RowsOpenInPlaceAndTheBodyIsPlainText) {
  // Message b has only spaces as its body and is the one opened; c is the latest. That leaves a as
  // the only row that starts collapsed.
  const std::vector<MailboxMessage> thread{message("a", "t1"), message("b", "t1", "  "),
                                           message("c", "t1", "Latest words")};
  const std::unique_ptr<EmailThreadView> made = make(config_, true);
  EmailThreadView& view = *made;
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
  // The opened message can be collapsed again, unlike the latest.
  EXPECT_NE(test::findWidgetByName(view, "thread_collapse_b"), nullptr);
  EXPECT_EQ(test::findWidgetByName(view, "thread_html_c"), nullptr);
  auto* row = test::findWidgetByName(view, "thread_collapsed_a");
  ASSERT_NE(row, nullptr);
  // The click lands on the row itself at a fixed offset, since a collapsed row is opened by
  // clicking it and not through a button.
  test::clickAt(*row, 20, 10);
  test::pumpEvents();
  EXPECT_EQ(test::findWidgetByName(view, "thread_collapsed_a"), nullptr);
  EXPECT_NE(test::findWidgetByName(view, "thread_body_a"), nullptr);
  test::findWidgetAs<Gtk::Button>(view, "thread_reply_a")->clicked();
  test::findWidgetAs<Gtk::Button>(view, "thread_forward_c")->clicked();
  // The general reply button answers the latest message, c, although b is the one opened.
  test::findWidgetAs<Gtk::Button>(view, "thread_reply_open")->clicked();
  EXPECT_NE(test::findWidgetByName(view, "thread_trash_b"), nullptr);
  EXPECT_EQ(events_, (std::vector<std::string>{"reply a", "forward c", "reply c"}));
  static_cast<void>(test::saveScreenshot(view, "mailbox_thread_compact"));
}

// The same message is shown under two configurations; only the presence of onPreviewHtml changes
// the button's label.
TEST_F(EmailThreadViewTest, WithoutAPreviewTheHtmlButtonOpensOutside) {
  MailboxMessage html = message("a", "");
  html.htmlUrl = "https://files.example/a.html";
  const std::unique_ptr<EmailThreadView> madePlain = make(config_, false);
  EmailThreadView& plain = *madePlain;
  plain.show(threadOf({html}, html));
  auto* open = test::findWidgetAs<Gtk::Button>(plain, "thread_html_a");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->get_label(), "Open HTML");
  // A thread of one message shows neither a count nor a way to collapse it.
  EXPECT_EQ(test::findWidgetByName(plain, "mailbox_thread_count"), nullptr);
  EXPECT_EQ(test::findWidgetByName(plain, "thread_collapse_a"), nullptr);

  MailboxConfig previewing{
      .onPreviewHtml = [](Gtk::Widget&, MailboxMessage) { return platform::Future<void>::ready(); }};
  const std::unique_ptr<EmailThreadView> madePreview = make(previewing, false);
  EmailThreadView& preview = *madePreview;
  preview.show(threadOf({html}, html));
  auto* button = test::findWidgetAs<Gtk::Button>(preview, "thread_html_a");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->get_label(), "Preview HTML");
}

// First checks that a state differing only outside the thread redraws nothing, then that a new
// view restores unfolded rows, unfolded recipients and the scroll position.
TEST_F(EmailThreadViewTest, AMailboxChangeLeavesTheThreadAsItWasAndAPaneMadeAgainShowsItAsTheUserLeftIt) {
  std::vector<MailboxMessage> thread;
  for (const char* id : {"a", "b", "c"}) {
    MailboxMessage each = message(id, "t1", std::string(60, 'x') + "\n" + std::string(40, '\n') + "end");
    // Two recipients give the message a recipients line that can be unfolded.
    each.toAddresses = {"one@x.example", "two@x.example"};
    thread.push_back(std::move(each));
  }
  const MailboxState state = threadOf(thread, thread[2]);
  Gtk::Window window;
  window.set_default_size(600, 400);
  std::unique_ptr<EmailThreadView> view = make(config_, false);
  window.add(*view);
  view->show(state);
  window.show_all();
  test::pumpEvents();
  test::clickAt(*test::findWidgetByName(*view, "thread_collapsed_a"), 20, 10);
  test::pumpEvents();
  ASSERT_NE(test::findWidgetByName(*view, "thread_body_a"), nullptr);
  test::findWidgetAs<Gtk::Button>(*view, "mailbox_recipients_toggle")->clicked();
  test::pumpEvents();
  auto* scroller = test::findWidgetAs<Gtk::ScrolledWindow>(*view, "mailbox_thread_messages");
  ASSERT_NE(scroller, nullptr);
  // An adjustment clamps its value to upper minus page size, so setting 150 before the layout has
  // grown would store a smaller number.
  ASSERT_TRUE(test::runLoopUntil(
      [&] { return scroller->get_vadjustment()->get_upper() - scroller->get_vadjustment()->get_page_size() > 150; }));
  scroller->get_vadjustment()->set_value(150);
  // Kept as an address to compare with later: had the row been drawn again, the lookup would
  // normally return another widget.
  Gtk::Widget* body = test::findWidgetByName(*view, "thread_body_c");

  MailboxState elsewhere = state;
  elsewhere.counts = MailboxCounts{.inboxUnread = 4};
  elsewhere.messages = thread;
  elsewhere.isLoadingMessages = true;
  view->show(elsewhere);
  test::pumpEvents();
  EXPECT_EQ(test::findWidgetByName(*view, "thread_body_c"), body) << "nothing of the thread was drawn again";

  window.remove();
  // The new view is built before the assignment destroys the old one. Both share the fixture's
  // controller and container, and the state passed in is the original one, so what the user
  // changed must be remembered outside the view.
  view = make(config_, false);
  window.add(*view);
  view->show(state);
  window.show_all();
  test::pumpEvents();
  EXPECT_NE(test::findWidgetByName(*view, "thread_body_a"), nullptr) << "the message unfolded by hand";
  Gtk::Widget* first = test::findWidgetByName(*view, "thread_expanded_a");
  Gtk::Widget* latest = test::findWidgetByName(*view, "thread_expanded_c");
  ASSERT_TRUE(first && latest);
  // The folded line is gone for a but still there for c, so unfolding is remembered per message.
  EXPECT_EQ(test::findWidgetByName(*first, "mailbox_recipients_line"), nullptr) << "its recipients stay unfolded";
  EXPECT_NE(test::findWidgetByName(*latest, "mailbox_recipients_line"), nullptr);
  auto* again = test::findWidgetAs<Gtk::ScrolledWindow>(*view, "mailbox_thread_messages");
  ASSERT_NE(again, nullptr);
  // Waits because the position can only be reached once the new view has been laid out to its full
  // height.
  ASSERT_TRUE(test::runLoopUntil([&] { return again->get_vadjustment()->get_value() == 150; }))
      << "scrolled back to where the user left it";
}

}  // namespace
}  // namespace tessarel
