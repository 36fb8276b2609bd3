#include "app/widgets/email/mailbox_html_preview.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "shared/src/mailbox/models/mailbox_message.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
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
  answer("GET", "/html/m1", "<p>Hello</p>");
  MailboxMessage message{.messageId = "m1"};
  message.htmlUrl = backend_.baseUrl() + "/html/m1?sig=abc";
  EXPECT_EQ(test::runUntilComplete(loadMailboxHtml(message)), "<p>Hello</p>");
  ASSERT_EQ(backend_.requests().size(), 1u);
  EXPECT_FALSE(backend_.requests()[0].headers.has("Authorization"));
}

TEST_F(MailboxHtmlLoadTest, AMissingBodyFailsAndNoAddressShowsTheTextEscaped) {
  answer("GET", "/html/gone", "", 404);
  MailboxMessage message{.messageId = "m2"};
  message.htmlUrl = backend_.baseUrl() + "/html/gone";
  EXPECT_THROW(test::runUntilComplete(loadMailboxHtml(message)), std::runtime_error);
  message.htmlUrl.clear();
  message.textBody = "<b>x</b>";
  EXPECT_EQ(test::runUntilComplete(loadMailboxHtml(message)),
            R"(<pre style="white-space:pre-wrap">&lt;b&gt;x&lt;/b&gt;</pre>)");
}

}  // namespace
}  // namespace tessarel
