/*
 * Checks how a message's HTML body is obtained and shown. A message with an address is loaded with
 * a plain GET, one without falls back to its text, escaped inside a pre element, and a failure
 * reaches the user as a toast. The load tests need only the fake backend and its clock, while the
 * toast test adds a window whose overlay carries the toasts.
 */
#include "app/widgets/email/mailbox_html_preview.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/http/transport_error.h"
#include "shared/src/mailbox/models/mailbox_message.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

TEST(MailboxTextBodyHtmlTest, TheTextIsEscapedInsideAWrappingPre) {
  for (const auto& [text, html] : {
           std::pair{"<b>x</b>", R"(<pre style="white-space:pre-wrap">&lt;b&gt;x&lt;/b&gt;</pre>)"},
           std::pair{"Tom & \"Jo\"", R"(<pre style="white-space:pre-wrap">Tom &amp; &quot;Jo&quot;</pre>)"},
           std::pair{"", R"(<pre style="white-space:pre-wrap"></pre>)"},
       }) {
    EXPECT_EQ(mailboxTextBodyHtml(text), html) << text;
  }
}

class MailboxHtmlLoadTest : public test::MailboxBackendTest {};

TEST_F(MailboxHtmlLoadTest, TheBodyIsOnePlainGetWithoutTheUsersToken) {
  // Answered by path alone, though the address below also carries a query.
  answer("GET", "/html/m1", "<p>Hello</p>");
  MailboxMessage message{.messageId = "m1"};
  message.htmlUrl = backend_.baseUrl() + "/html/m1?sig=abc";
  EXPECT_EQ(test::runUntilComplete(loadMailboxHtml(message)), "<p>Hello</p>");
  ASSERT_EQ(backend_.requests().size(), 1u);
  EXPECT_FALSE(backend_.requests()[0].headers.has("Authorization"));
}

TEST_F(MailboxHtmlLoadTest, ABodyThatDoesNotComeFailsAfterFifteenSeconds) {
  // The response is held back, so only the time limit can end the load.
  backend_.on("GET", "/html/slow",
              [](const test::FakeRequest&) { return test::FakeResponse{.hold = test::FakeHold()}; });
  MailboxMessage message{.messageId = "m3"};
  message.htmlUrl = backend_.baseUrl() + "/html/slow";
  const auto start = clock_.now();
  (void)test::failureOf<platform::TimeoutError>(loadMailboxHtml(message));
  // Compared exactly, so clock_ has to stand at the deadline itself when the failure arrives, not
  // a little past it.
  EXPECT_EQ(std::chrono::duration<double>(clock_.now() - start).count(), 15.0);
}

TEST_F(MailboxHtmlLoadTest, AMissingBodyFailsAndNoAddressShowsTheTextEscaped) {
  answer("GET", "/html/gone", "", 404);
  MailboxMessage message{.messageId = "m2"};
  message.htmlUrl = backend_.baseUrl() + "/html/gone";
  EXPECT_THROW(test::runUntilComplete(loadMailboxHtml(message)), std::runtime_error);
  // The same message without an address no longer fails: the load gives the text body instead.
  message.htmlUrl.clear();
  message.textBody = "<b>x</b>";
  EXPECT_EQ(test::runUntilComplete(loadMailboxHtml(message)),
            R"(<pre style="white-space:pre-wrap">&lt;b&gt;x&lt;/b&gt;</pre>)");
}

// The preview's toasts over a window's overlay, as the thread's "Preview HTML" meets them.
class MailboxHtmlToastTest : public test::MailboxBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    overlay_.add(thread_);
    window_.add(overlay_);
    window_.show_all();
    test::pumpEvents();
  }

  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Label thread_{"thread"};
};

TEST_F(MailboxHtmlToastTest, AMissingBodyAnUnusableAddressAndNothingToShowToastTheirTexts) {
  answer("GET", "/html/gone", "", 404);
  MailboxMessage message{.messageId = "m2", .subject = "Roof"};
  message.htmlUrl = backend_.baseUrl() + "/html/gone";
  test::runUntilComplete(previewMailboxHtml(thread_, message));
  // The whole list is compared here because this is the first toast; later checks read only the
  // last, as earlier toasts may still be showing.
  EXPECT_EQ(test::toastTexts(window_), std::vector<std::string>{"Failed to load the email HTML."});

  message.htmlUrl = "no uri";
  // Emptied so that the check below covers this call alone: an address that cannot be used is
  // never requested.
  backend_.clearRequests();
  test::runUntilComplete(previewMailboxHtml(thread_, message));
  EXPECT_EQ(test::toastTexts(window_).back(), "Unable to open the email preview.");
  EXPECT_TRUE(backend_.requests().empty());

  message.htmlUrl.clear();
  // Spaces and a line break count as no text, so nothing is left to preview.
  message.textBody = "  \n ";
  backend_.clearRequests();
  test::runUntilComplete(previewMailboxHtml(thread_, message));
  EXPECT_EQ(test::toastTexts(window_).back(), "No preview is available for this email.");
  EXPECT_TRUE(backend_.requests().empty());
}

}  // namespace
}  // namespace tessarel
