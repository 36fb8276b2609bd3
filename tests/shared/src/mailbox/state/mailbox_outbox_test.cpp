#include "shared/src/mailbox/state/mailbox_outbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runLoopUntil;

class MailboxOutboxTest : public test::MailboxBackendTest {
 protected:
  MailboxOutboxTest() : outbox_(listened(mailboxOutboxProvider)) {}

  MailboxConfig config() {
    return {.onToast = [this](MailboxToastLevel level,
                              const std::string& message) { toasts_.push_back(toString(level) + " " + message); },
            .onDeliveryAlert =
                [this](MailboxToastLevel level, std::string message) {
                  alerts_.push_back(toString(level) + " " + message);
                  return platform::Future<void>::ready();
                }};
  }

  // Delivers and waits for the report.
  void deliver(MailboxComposeDelivery delivery) {
    const std::size_t before = alerts_.size();
    outbox_.deliver(config(), std::move(delivery));
    ASSERT_TRUE(runLoopUntil([&] { return alerts_.size() > before; }));
  }

  MailboxOutbox& outbox_;
  std::vector<std::string> alerts_;
  std::vector<std::string> toasts_;
};

TEST(MailboxOutboxTextsTest, TheReportNamesTheRecipientsOrTheScheduleAndAFailureTheDrafts) {
  const MailboxDraftInput input{.toAddresses = {"a@x", "b@y"}};
  EXPECT_EQ(composeDeliveredText(input, false), "Your message was sent to a@x, b@y.");
  EXPECT_EQ(composeDeliveredText(input, true), "Your message is scheduled to send.");
  EXPECT_EQ(composeDeliveryFallback(false),
            "The message was not sent. It is saved in Drafts, so you can try again without retyping it.");
  EXPECT_EQ(composeDeliveryFallback(true), "The message could not be scheduled. It is saved in Drafts.");
}

TEST_F(MailboxOutboxTest, ANewMessageIsDraftedThenSentAndReported) {
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"message": {"messageId": "d1", "status": "DRAFT"}})");
  answer("POST", "/go-api/email-messages/d1/send", R"({"status": "sent"})");
  deliver({.input = {.toAddresses = {"a@x.example", "b@y.example"}, .subject = "Quote"}, .fromLocalPart = "enquiries"});
  EXPECT_EQ(requestLines(), (std::vector<std::string>{"POST /go-api/email-aliases/enquiries/drafts",
                                                      "POST /go-api/email-messages/d1/send"}));
  EXPECT_EQ(alerts_,
            std::vector<std::string>{"MailboxToastLevel.success Your message was sent to a@x.example, b@y.example."});
  EXPECT_TRUE(outbox_.sendingDrafts().empty());
}

TEST_F(MailboxOutboxTest, AnOpenedDraftIsUpdatedAndScheduled) {
  answer("PUT", "/go-api/email-messages/d7/draft", R"({"messageId": "d7", "status": "DRAFT"})");
  answer("POST", "/go-api/email-messages/d7/send", R"({"status": "scheduled"})");
  deliver({.input = {.toAddresses = {"a@x.example"}}, .draftId = "d7", .scheduledAt = DateTime::utc(2030, 1, 2, 9, 0)});
  EXPECT_EQ(requestLines(),
            (std::vector<std::string>{"PUT /go-api/email-messages/d7/draft", "POST /go-api/email-messages/d7/send"}));
  EXPECT_EQ(alerts_, std::vector<std::string>{"MailboxToastLevel.success Your message is scheduled to send."});
}

TEST_F(MailboxOutboxTest, AFailedSendReportsTheBackendsReasonAndLeavesTheDraft) {
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"message": {"messageId": "d1", "status": "DRAFT"}})");
  answer("POST", "/go-api/email-messages/d1/send", R"({"error": "The sending identity needs reconnecting."})", 422);
  deliver({.input = {.toAddresses = {"a@x.example"}}, .fromLocalPart = "enquiries"});
  EXPECT_EQ(alerts_, std::vector<std::string>{"MailboxToastLevel.error The sending identity needs reconnecting."});
  EXPECT_TRUE(logged("Compose send failed: "));
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/email-messages/d1/send"), 1u);
  EXPECT_FALSE(outbox_.sending("d1")) << "a failed draft may be sent again";
}

TEST_F(MailboxOutboxTest, ADraftWhoseSendRunsIsSentOnceAndReportedOnce) {
  answer("PUT", "/go-api/email-messages/d7/draft", R"({"messageId": "d7", "status": "DRAFT"})");
  test::FakeHold hold;
  backend_.on("POST", "/go-api/email-messages/d7/send", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"status": "sent"})", .hold = hold};
  });
  outbox_.deliver(config(), {.input = {.toAddresses = {"a@x.example"}}, .draftId = "d7"});
  EXPECT_TRUE(outbox_.sending("d7")) << "from the start, before its update is stored";
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() > 0; }));
  outbox_.deliver(config(), {.input = {.toAddresses = {"a@x.example"}}, .draftId = "d7"});
  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return !outbox_.sending("d7"); }));
  test::runUntilIdle();
  EXPECT_EQ(backend_.requestCount("PUT", "/go-api/email-messages/d7/draft"), 1u);
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/email-messages/d7/send"), 1u);
  EXPECT_EQ(alerts_, std::vector<std::string>{"MailboxToastLevel.success Your message was sent to a@x.example."});
}

TEST_F(MailboxOutboxTest, ANewDraftIsAmongTheSendingOnesFromItsCreationToItsSend) {
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"message": {"messageId": "d1", "status": "DRAFT"}})");
  test::FakeHold hold;
  backend_.on("POST", "/go-api/email-messages/d1/send", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"status": "sent"})", .hold = hold};
  });
  outbox_.deliver(config(), {.input = {.toAddresses = {"a@x.example"}}, .fromLocalPart = "enquiries"});
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() > 0; }));
  EXPECT_TRUE(outbox_.sending("d1"));
  outbox_.deliver(config(), {.input = {.toAddresses = {"a@x.example"}}, .draftId = "d1"});
  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return !alerts_.empty(); }));
  test::runUntilIdle();
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/email-messages/d1/send"), 1u);
  EXPECT_EQ(alerts_.size(), 1u);
  EXPECT_FALSE(outbox_.sending("d1"));
}

TEST_F(MailboxOutboxTest, AComposerSavesItsDraftOnceAtATimeAndClosesOnTheStoredOne) {
  test::FakeHold hold;
  backend_.on("PUT", "/go-api/email-messages/d7/draft", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"messageId": "d7", "status": "DRAFT"})", .hold = hold};
  });
  outbox_.saveDraft("d7", config(), "d7", std::nullopt, {.subject = "First"});
  EXPECT_TRUE(outbox_.savingDraft("d7"));
  outbox_.saveDraft("d7", config(), "d7", std::nullopt, {.subject = "Again"});
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() > 0; }));
  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return !outbox_.savingDraft("d7"); }));
  test::runUntilIdle();
  EXPECT_EQ(backend_.requestCount("PUT", "/go-api/email-messages/d7/draft"), 1u);
  EXPECT_EQ(toasts_, std::vector<std::string>{"MailboxToastLevel.success Draft saved."});
  const std::optional<MailboxMessage> saved = outbox_.takeSavedDraft("d7");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->messageId, "d7");
  EXPECT_FALSE(outbox_.takeSavedDraft("d7")) << "taken once";
}

TEST_F(MailboxOutboxTest, AFailedSaveSaysSoAndStoresNothing) {
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"error": "nope"})", 500);
  const std::string composer = MailboxOutbox::newComposerKey();
  EXPECT_NE(composer, MailboxOutbox::newComposerKey());
  outbox_.saveDraft(composer, config(), std::nullopt, "enquiries", {.subject = "First"});
  ASSERT_TRUE(runLoopUntil([&] { return !outbox_.savingDraft(composer); }));
  EXPECT_EQ(toasts_, std::vector<std::string>{"MailboxToastLevel.error Failed to save the draft."});
  EXPECT_FALSE(outbox_.takeSavedDraft(composer));
}

}  // namespace
}  // namespace tessarel
