/*
 * Runs the delivery of a composed message against canned backend answers and checks the requests
 * made and the alert the user gets. Delivery takes two steps: the message is stored as a draft,
 * then that draft is sent by its id. The fixture collects alerts in alerts_, and each test waits
 * for the whole delivery before comparing.
 */
#include "shared/src/mailbox/widgets/mailbox_compose_delivery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runUntilComplete;

class MailboxComposeDeliveryTest : public test::MailboxBackendTest {
 protected:
  // The callback captures the fixture and returns a finished future, so an alert never holds up
  // the delivery.
  MailboxConfig config() {
    return {.onDeliveryAlert = [this](MailboxToastLevel level, std::string message) {
      alerts_.push_back(toString(level) + " " + message);
      return platform::Future<void>::ready();
    }};
  }

  std::vector<std::string> alerts_;
};

TEST_F(MailboxComposeDeliveryTest, ANewMessageIsDraftedThenSentAndReported) {
  // The id d1 in this reply is what builds the path of the send request, so the draft has to be
  // created first.
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"message": {"messageId": "d1", "status": "DRAFT"}})");
  answer("POST", "/go-api/email-messages/d1/send", R"({"status": "sent"})");
  runUntilComplete(deliverComposedMessage(
      container_, config(),
      {.input = {.toAddresses = {"a@x.example", "b@y.example"}, .subject = "Quote"}, .fromLocalPart = "enquiries"}));
  EXPECT_EQ(requestLines(), (std::vector<std::string>{"POST /go-api/email-aliases/enquiries/drafts",
                                                      "POST /go-api/email-messages/d1/send"}));
  EXPECT_EQ(alerts_,
            std::vector<std::string>{"MailboxToastLevel.success Your message was sent to a@x.example, b@y.example."});
}

// With a draftId the existing draft is updated with PUT and no alias is needed. The alert's
// wording follows the "scheduled" outcome and names no recipients.
TEST_F(MailboxComposeDeliveryTest, AnOpenedDraftIsUpdatedAndScheduled) {
  // The updated message comes bare here, whereas creating a draft wraps it in "message".
  answer("PUT", "/go-api/email-messages/d7/draft", R"({"messageId": "d7", "status": "DRAFT"})");
  answer("POST", "/go-api/email-messages/d7/send", R"({"status": "scheduled"})");
  runUntilComplete(deliverComposedMessage(
      container_, config(),
      {.input = {.toAddresses = {"a@x.example"}}, .draftId = "d7", .scheduledAt = DateTime::utc(2030, 1, 2, 9, 0)}));
  EXPECT_EQ(requestLines(),
            (std::vector<std::string>{"PUT /go-api/email-messages/d7/draft", "POST /go-api/email-messages/d7/send"}));
  EXPECT_EQ(alerts_, std::vector<std::string>{"MailboxToastLevel.success Your message is scheduled to send."});
}

// The draft is created but sending answers 422. The text of the reply's error field becomes the
// alert, and the failure is logged as well.
TEST_F(MailboxComposeDeliveryTest, AFailedSendReportsTheBackendsReasonAndLeavesTheDraft) {
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"message": {"messageId": "d1", "status": "DRAFT"}})");
  answer("POST", "/go-api/email-messages/d1/send", R"({"error": "The sending identity needs reconnecting."})", 422);
  runUntilComplete(deliverComposedMessage(container_, config(),
                                          {.input = {.toAddresses = {"a@x.example"}}, .fromLocalPart = "enquiries"}));
  EXPECT_EQ(alerts_, std::vector<std::string>{"MailboxToastLevel.error The sending identity needs reconnecting."});
  EXPECT_TRUE(logged("Compose send failed: "));
  // One request only: a refused send is not tried again.
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/email-messages/d1/send"), 1u);
}

}  // namespace
}  // namespace tessarel
