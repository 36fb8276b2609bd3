/*
 * Exercises the outbox, which stores a composed message as a draft, sends it, and reports the
 * outcome after the composer may have closed. A delivery without a draft id creates the draft
 * first, and one with an id updates it; the send then uses the id of that draft. Both deliveries
 * and draft saves are tracked by key, so a second request for the same one is ignored while the
 * first runs. Tests hold an answer back to look at that middle state, then release it and count
 * requests and reports. A lost answer and quitting in the middle of a send are covered at the end.
 */
#include "shared/src/mailbox/state/mailbox_outbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/save_scope.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runLoopUntil;

class MailboxOutboxTest : public test::MailboxBackendTest {
 protected:
  MailboxOutboxTest() : outbox_(listened(mailboxOutboxProvider)) {}

  // Sets both callbacks, so delivery reports land in alerts_ and the notices about saving a draft
  // in toasts_. The lambdas refer to the fixture and must not run after it is gone.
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
    // Compares with the count before the call, so the helper also works when earlier reports are
    // still in the list.
    const std::size_t before = alerts_.size();
    outbox_.deliver(config(), std::move(delivery));
    // A failed ASSERT leaves this helper but not the test that called it, whose own checks then
    // still run.
    ASSERT_TRUE(runLoopUntil([&] { return alerts_.size() > before; }));
  }

  MailboxOutbox& outbox_;
  std::vector<std::string> alerts_;
  std::vector<std::string> toasts_;
};

TEST(MailboxOutboxTextsTest, TheReportNamesTheRecipientsOrTheScheduleAndAFailureTheDrafts) {
  // Two recipients show the separator. The scheduled text names no one, so the addresses matter in
  // the first case alone.
  const MailboxDraftInput input{.toAddresses = {"a@x", "b@y"}};
  EXPECT_EQ(composeDeliveredText(input, false), "Your message was sent to a@x, b@y.");
  EXPECT_EQ(composeDeliveredText(input, true), "Your message is scheduled to send.");
  EXPECT_EQ(composeDeliveryFallback(false),
            "The message was not sent. It is saved in Drafts, so you can try again without retyping it.");
  EXPECT_EQ(composeDeliveryFallback(true), "The message could not be scheduled. It is saved in Drafts.");
}

TEST_F(MailboxOutboxTest, ANewMessageIsDraftedThenSentAndReported) {
  // The id in this answer decides the next path: d1 here leads to /d1/send. Creating wraps the
  // message in "message", while the update of an existing draft answers with it bare.
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"message": {"messageId": "d1", "status": "DRAFT"}})");
  answer("POST", "/go-api/email-messages/d1/send", R"({"status": "sent"})");
  // No draftId, so the draft is created under the alias named by fromLocalPart.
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
  // With a draftId no fromLocalPart is needed: the draft is updated by PUT instead of created. The
  // scheduled time changes the report, which no longer names the recipient.
  deliver({.input = {.toAddresses = {"a@x.example"}}, .draftId = "d7", .scheduledAt = DateTime::utc(2030, 1, 2, 9, 0)});
  EXPECT_EQ(requestLines(),
            (std::vector<std::string>{"PUT /go-api/email-messages/d7/draft", "POST /go-api/email-messages/d7/send"}));
  EXPECT_EQ(alerts_, std::vector<std::string>{"MailboxToastLevel.success Your message is scheduled to send."});
}

TEST_F(MailboxOutboxTest, AFailedSendReportsTheBackendsReasonAndLeavesTheDraft) {
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"message": {"messageId": "d1", "status": "DRAFT"}})");
  // The server's reason replaces the general text about Drafts, and the draft, already stored by
  // then, is left for another try.
  answer("POST", "/go-api/email-messages/d1/send", R"({"error": "The sending identity needs reconnecting."})", 422);
  deliver({.input = {.toAddresses = {"a@x.example"}}, .fromLocalPart = "enquiries"});
  EXPECT_EQ(alerts_, std::vector<std::string>{"MailboxToastLevel.error The sending identity needs reconnecting."});
  EXPECT_TRUE(logged("Compose send failed: "));
  // The refused send is not repeated on its own; trying again is left to the user.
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
  // Checked before the loop has run at all, so the mark is set inside deliver() itself. Setting it
  // after the update was stored would leave a gap for a second press.
  EXPECT_TRUE(outbox_.sending("d7")) << "from the start, before its update is stored";
  // A held send means the PUT has been answered and the delivery is in its second stage.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() > 0; }));
  // Ignored entirely: it causes no second update, no second send and no report of its own, as the
  // counts below show.
  outbox_.deliver(config(), {.input = {.toAddresses = {"a@x.example"}}, .draftId = "d7"});
  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return !outbox_.sending("d7"); }));
  // Lets a wrongly accepted second delivery reach the backend before the requests are counted.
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
  // The caller gave no id, so the outbox can mark the draft only from the moment the creation
  // answer names it d1.
  EXPECT_TRUE(outbox_.sending("d1"));
  // The same draft, now passed by its id as if opened from Drafts. It must be recognised although
  // the running delivery started without one.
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
  // The first argument is the composer's key and the third the id of the draft. A composer on an
  // existing draft uses that id for both.
  outbox_.saveDraft("d7", config(), "d7", std::nullopt, {.subject = "First"});
  EXPECT_TRUE(outbox_.savingDraft("d7"));
  // Dropped rather than queued: one PUT and one toast follow, and the subject "Again" is not saved
  // by this call.
  outbox_.saveDraft("d7", config(), "d7", std::nullopt, {.subject = "Again"});
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() > 0; }));
  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return !outbox_.savingDraft("d7"); }));
  test::runUntilIdle();
  EXPECT_EQ(backend_.requestCount("PUT", "/go-api/email-messages/d7/draft"), 1u);
  EXPECT_EQ(toasts_, std::vector<std::string>{"MailboxToastLevel.success Draft saved."});
  // Hands the stored message over and forgets it, so the composer can close on it once and a later
  // call finds nothing.
  const std::optional<MailboxMessage> saved = outbox_.takeSavedDraft("d7");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->messageId, "d7");
  EXPECT_FALSE(outbox_.takeSavedDraft("d7")) << "taken once";
}

TEST_F(MailboxOutboxTest, AFailedSaveSaysSoAndStoresNothing) {
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"error": "nope"})", 500);
  // A new message has no draft id to be tracked by, so its composer needs a key that no other one
  // shares.
  const std::string composer = MailboxOutbox::newComposerKey();
  EXPECT_NE(composer, MailboxOutbox::newComposerKey());
  outbox_.saveDraft(composer, config(), std::nullopt, "enquiries", {.subject = "First"});
  // The key is freed on failure too; otherwise the composer could not save again.
  ASSERT_TRUE(runLoopUntil([&] { return !outbox_.savingDraft(composer); }));
  EXPECT_EQ(toasts_, std::vector<std::string>{"MailboxToastLevel.error Failed to save the draft."});
  EXPECT_FALSE(outbox_.takeSavedDraft(composer));
}

TEST_F(MailboxOutboxTest, ATwoHundredThatRefusesTheSendIsAFailureWithTheServersReason) {
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"message": {"messageId": "d1", "status": "DRAFT"}})");
  // The request itself succeeds, so the refusal shows in the body alone. Judging by the status
  // would report this message as sent.
  answer("POST", "/go-api/email-messages/d1/send", R"({"success": false, "error": "Daily sending limit reached"})");
  deliver({.input = {.toAddresses = {"a@x.example"}}, .fromLocalPart = "enquiries"});
  EXPECT_EQ(alerts_, std::vector<std::string>{"MailboxToastLevel.error Daily sending limit reached"});
  EXPECT_FALSE(outbox_.sending("d1")) << "the draft is offered again";
}

TEST_F(MailboxOutboxTest, ADraftTheServerRefusedIsNeverSaidToWaitInDrafts) {
  // Refused without a reason, and with no message id to send. The report therefore carries the
  // outbox's own text for the cause.
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"success": false})");
  deliver({.input = {.toAddresses = {"a@x.example"}}, .fromLocalPart = "enquiries"});
  ASSERT_EQ(alerts_.size(), 1u);
  // The usual failure text promises a copy in Drafts, which would be untrue here, so this one says
  // that saving failed as well.
  EXPECT_EQ(alerts_[0],
            "MailboxToastLevel.error The message was not sent, and it could not be saved in Drafts: "
            "The draft was not saved.");
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/email-aliases/enquiries/drafts"), 1u);
  EXPECT_EQ(backend_.requests().size(), 1u) << "nothing is sent without a draft";
}

TEST_F(MailboxOutboxTest, ASendWhoseAnswerWasLostIsReadBackBeforeItIsOfferedAgain) {
  // Once the answer to a send is lost, the stored status decides: DRAFT means it did not go, SENT
  // means it did, and a failed read leaves it open, which is a warning and neither an error nor a
  // success.
  const struct {
    const char* label;
    unsigned readStatus;
    std::string readBody;
    std::string alert;
  } cases[] = {
      {"still a draft", 200, R"({"messageId": "d7", "status": "DRAFT"})",
       "MailboxToastLevel.error " + composeNotSentText(false)},
      {"it went", 200, R"({"messageId": "d7", "status": "SENT"})",
       "MailboxToastLevel.success Your message was sent to a@x.example."},
      {"the read failed too", 404, R"({"error": "gone"})", "MailboxToastLevel.warning " + composeNotFoundOutText()},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    alerts_.clear();
    // The rows share one fixture, so alerts and requests are cleared to make the counts below hold
    // for each row alone.
    backend_.clearRequests();
    answer("PUT", "/go-api/email-messages/d7/draft", R"({"messageId": "d7", "status": "DRAFT"})");
    // The connection closes before any status arrives, so the client cannot know whether the
    // server accepted the send.
    backend_.on("POST", "/go-api/email-messages/d7/send",
                [](const test::FakeRequest&) { return test::FakeResponse{.fault = test::FakeFault::closeBeforeHead}; });
    // A fresh hold for each row, since the one before has been released.
    test::FakeHold reading;
    backend_.on("GET", "/go-api/email-messages/d7", [&row, reading](const test::FakeRequest&) {
      return test::FakeResponse{.status = row.readStatus, .body = row.readBody, .hold = reading};
    });
    outbox_.deliver(config(), {.input = {.toAddresses = {"a@x.example"}}, .draftId = "d7"});
    // The held GET shows that the outbox reads the message back by itself. Until it is answered
    // the outcome is unknown, and so d7 must stay marked.
    ASSERT_TRUE(runLoopUntil([&] { return reading.held() > 0; }));
    EXPECT_TRUE(outbox_.sending("d7")) << "Send is not offered while the read runs";
    EXPECT_TRUE(alerts_.empty()) << "nothing is said before the read found out";
    reading.release();
    ASSERT_TRUE(runLoopUntil([&] { return !alerts_.empty(); }));
    EXPECT_EQ(alerts_, std::vector<std::string>{row.alert});
    EXPECT_FALSE(outbox_.sending("d7"));
    // Holds for the DRAFT row too: even when the message is known not to have gone, the outbox
    // leaves the next try to the user.
    EXPECT_EQ(backend_.requestCount("POST", "/go-api/email-messages/d7/send"), 1u) << "a send is never repeated";
  }
}

TEST_F(MailboxOutboxTest, QuittingWhileASendRunsWaitsForItInTheApplicationsSaves) {
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"message": {"messageId": "d1", "status": "DRAFT"}})");
  test::FakeHold hold;
  backend_.on("POST", "/go-api/email-messages/d1/send", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"status": "sent"})", .hold = hold};
  });
  outbox_.deliver(config(), {.input = {.toAddresses = {"a@x.example"}}, .fromLocalPart = "enquiries"});
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() > 0; }));
  // The scope belongs to the whole application, not to the outbox, so a delivery counts as
  // unfinished work even when no screen shows it.
  EXPECT_FALSE(platform::SaveScope::application().idle()) << "the delivery is among the saves quit waits for";
  // The composer and the mailbox that asked went; quitting drains the saves.
  subscriptions_.clear();
  // Started while the send is still held, so it has to wait. The five seconds bound that wait.
  platform::Future<std::vector<std::string>> draining =
      platform::SaveScope::application().drain(std::chrono::seconds(5));
  hold.release();
  // The drain gives back what had not finished in time; an empty list means the delivery ended
  // within the limit.
  const std::vector<std::string> left = test::runUntilComplete(draining);
  EXPECT_TRUE(left.empty()) << "nothing was left behind";
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/email-messages/d1/send"), 1u);
  // The report still arrives after the subscriptions were dropped, because the delivery carries
  // its own configuration and does not rely on a listener.
  EXPECT_EQ(alerts_, std::vector<std::string>{"MailboxToastLevel.success Your message was sent to a@x.example."});
}

}  // namespace
}  // namespace tessarel
