#include "app/widgets/email/mailbox_attachment_open.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

TEST(MailboxUrlForLogTest, TheSigningQueryIsDropped) {
  for (const auto& [url, shown] :
       {std::pair{"https://files.example/a/b.pdf?X-Sig=secret", "https://files.example/a/b.pdf"},
        std::pair{"https://files.example/a#part", "https://files.example/a"},
        std::pair{"https://files.example/a", "https://files.example/a"}}) {
    EXPECT_EQ(mailboxUrlForLog(url), shown);
  }
}

class MailboxAttachmentLoadTest : public test::MailboxBackendTest {
 protected:
  void SetUp() override { listened(mailboxProvider); }

  // The message m1 read again, its attachment a1 at `path`.
  void refreshedAt(const std::string& path) {
    answer("GET", "/go-api/email-messages/m1",
           R"({"messageId": "m1", "attachments": [{"id": "a1", "name": "plan.pdf", "downloadUrl": ")" +
               backend_.baseUrl() + path + R"("}]})");
  }

  std::string load(const std::string& path) {
    MailboxMessage message{.messageId = "m1"};
    MailboxAttachment attachment{.id = "a1", .name = "plan.pdf"};
    if (!path.empty()) attachment.downloadUrl = backend_.baseUrl() + path;
    return test::runUntilComplete(loadMailboxAttachment(container_, message, attachment));
  }
};

TEST_F(MailboxAttachmentLoadTest, WithoutAnAddressNothingIsSent) {
  EXPECT_THROW(load(""), MailboxAttachmentMissingError);
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(MailboxAttachmentLoadTest, AnExpiredAddressIsTriedOnceMoreWithTheRefreshedOne) {
  answer("GET", "/files/a1-old", "", 403);
  answer("GET", "/files/a1-new", "%PDF-1.4");
  refreshedAt("/files/a1-new");
  EXPECT_EQ(load("/files/a1-old?sig=1"), "%PDF-1.4");
  EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /files/a1-old?sig=1", "GET /go-api/email-messages/m1",
                                                      "GET /files/a1-new"}));
  for (const test::FakeRequest& request : backend_.requests()) {
    if (request.path.starts_with("/files/")) EXPECT_FALSE(request.headers.has("Authorization")) << request.path;
  }
}

TEST_F(MailboxAttachmentLoadTest, AnUnchangedAddressOrASecondFailureFails) {
  answer("GET", "/files/a1-old", "", 403);
  refreshedAt("/files/a1-old");
  EXPECT_THROW(load("/files/a1-old"), std::runtime_error);
  EXPECT_EQ(backend_.requestCount("GET", "/files/a1-old"), 1u);

  answer("GET", "/files/a1-new", "", 403);
  refreshedAt("/files/a1-new");
  EXPECT_THROW(load("/files/a1-old"), std::runtime_error);
  EXPECT_EQ(backend_.requestCount("GET", "/files/a1-new"), 1u);
}

TEST_F(MailboxAttachmentLoadTest, AnotherFailureOrALostAnswerIsNotRefreshed) {
  answer("GET", "/files/a1", "", 500);
  EXPECT_THROW(load("/files/a1"), std::runtime_error);
  // A transport failure, as a time-out ends: no answer to read a status from.
  backend_.on("GET", "/files/a2",
              [](const test::FakeRequest&) { return test::FakeResponse{.fault = test::FakeFault::closeBeforeHead}; });
  EXPECT_ANY_THROW(load("/files/a2"));
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/email-messages/m1"), 0u);
}

}  // namespace
}  // namespace tessarel
