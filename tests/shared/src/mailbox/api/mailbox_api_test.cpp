#include "shared/src/mailbox/api/mailbox_api.h"

#include <gtest/gtest.h>

#include "platform/http/argument_error.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel {
namespace {

using namespace test::api_test_names;

class MailboxApiTest : public test::ApiClientTest {};

std::string messageIds(const std::vector<MailboxMessage>& messages) {
  std::string text;
  for (const MailboxMessage& message : messages) text += (text.empty() ? "" : " ") + message.messageId;
  return text;
}

Future<std::string> page(Future<MailboxMessagePage> listing) {
  return described(std::move(listing),
                   [](const MailboxMessagePage& page) { return messageIds(page.messages) + " | " + page.nextCursor; });
}

Future<std::string> sendOutcome(Future<MailboxSendResult> sending) {
  return described(std::move(sending), [](const MailboxSendResult& result) {
    return (result.message ? result.message->messageId : std::string("no message")) + " " + result.status;
  });
}

MailboxDraftInput draftTo(std::string address) {
  MailboxDraftInput input;
  input.toAddresses = {std::move(address)};
  input.subject = "Quote";
  return input;
}

constexpr const char* kDraftBody =
    R"({"toAddresses":["priya@example.com"],"ccAddresses":[],"bccAddresses":[],"replyToAddresses":[],)"
    R"("subject":"Quote","bodyText":"","bodyHtml":"","attachments":[]})";

TEST_F(MailboxApiTest, EachCallSendsItsRequestAndReadsItsAnswer) {
  runCases({
      {"a list query in its order, label and search trimmed, the cursor as given", "GET",
       "/go-api/email-aliases/enquiries/messages", "folder=starred&label=Quotes&unread=true&q=leak&after=++c2", "",
       reply(200, R"({"messages": [{"messageId": "m1"}, 3, {"messageId": "m2"}], "nextCursor": "c3"})"),
       [](ClientPtr c) {
         return page(
             MailboxApi(c).listMessages("enquiries", "  c2", MailboxFolder::starred, " Quotes ", "  leak ", true));
       },
       "m1 m2 | c3"},
      {"a blank label, no search, no cursor: the folder alone", "GET", "/go-api/email-aliases/enquiries/messages",
       "folder=inbox", "", reply(200, "{}"),
       [](ClientPtr c) {
         return page(MailboxApi(c).listMessages("enquiries", "", MailboxFolder::inbox, "   ", "", false));
       },
       " | "},
      {"a list answer that is no object", "GET", "/go-api/email-aliases/enquiries/messages", "folder=trash", "",
       reply(200, "[]"),
       [](ClientPtr c) {
         return page(MailboxApi(c).listMessages("enquiries", "", MailboxFolder::trash, "", "", false));
       },
       "JsonTypeError listMailbox"},
      {"a message", "GET", "/go-api/email-messages/m1", "", "", reply(200, R"({"messageId": "m1"})"),
       [](ClientPtr c) {
         return described(MailboxApi(c).getMessage("m1"), [](const MailboxMessage& m) { return m.messageId; });
       },
       "m1"},
      {"a thread under \"messages\"", "GET", "/go-api/email-messages/m1/thread", "", "",
       reply(200, R"({"messages": [{"messageId": "m0"}, {"messageId": "m1"}]})"),
       [](ClientPtr c) { return described(MailboxApi(c).getThread("m1"), messageIds); }, "m0 m1"},
      {"a read mark succeeds on any 2xx", "POST", "/go-api/email-messages/m1/read", "", R"({"read":true})",
       reply(204, ""), [](ClientPtr c) { return done(MailboxApi(c).markRead("m1")); }, "done"},
      {"labels without the nameless", "GET", "/go-api/email-aliases/enquiries/labels", "", "",
       reply(200, R"({"labels": [{"name": "", "count": 3}, {"name": "Quotes"}, "x"]})"),
       [](ClientPtr c) {
         return described(MailboxApi(c).labels("enquiries"), [](const std::vector<MailboxLabel>& labels) {
           std::string text;
           for (const MailboxLabel& label : labels) text += label.name + ":" + std::to_string(label.count) + " ";
           return text;
         });
       },
       "Quotes:0 "},
      {"counts", "GET", "/go-api/email-aliases/enquiries/counts", "", "",
       reply(200, R"({"inboxUnread": 4, "drafts": 2})"),
       [](ClientPtr c) {
         return described(MailboxApi(c).counts("enquiries"), [](const MailboxCounts& counts) {
           return std::to_string(counts.inboxUnread) + " " + std::to_string(counts.drafts) + " " +
                  std::to_string(counts.scheduled);
         });
       },
       "4 2 0"},
      {"a batch without label, \"updated\" missing", "POST", "/go-api/email-aliases/enquiries/messages/batch", "",
       R"({"messageIds":["m2","m1"],"op":"trash"})", reply(200, "{}"),
       [](ClientPtr c) {
         return described(MailboxApi(c).batch("enquiries", {"m2", "m1"}, MailboxBatchOp::trash),
                          [](std::int64_t updated) { return std::to_string(updated); });
       },
       "0"},
      {"a batch label goes as given", "POST", "/go-api/email-aliases/enquiries/messages/batch", "",
       R"({"messageIds":["m1"],"op":"addLabel","label":" Quotes "})", reply(200, R"({"updated": 1})"),
       [](ClientPtr c) {
         return described(MailboxApi(c).batch("enquiries", {"m1"}, MailboxBatchOp::addLabel, " Quotes "),
                          [](std::int64_t updated) { return std::to_string(updated); });
       },
       "1"},
      {"an empty label is not sent", "POST", "/go-api/email-aliases/enquiries/messages/batch", "",
       R"({"messageIds":["m1"],"op":"addLabel"})", reply(200, R"({"updated": 1})"),
       [](ClientPtr c) {
         return described(MailboxApi(c).batch("enquiries", {"m1"}, MailboxBatchOp::addLabel, ""),
                          [](std::int64_t updated) { return std::to_string(updated); });
       },
       "1"},
      {"an empty batch answer", "POST", "/go-api/email-aliases/enquiries/messages/batch", "",
       R"({"messageIds":["m1"],"op":"star"})", reply(200, ""),
       [](ClientPtr c) {
         return described(MailboxApi(c).batch("enquiries", {"m1"}, MailboxBatchOp::star),
                          [](std::int64_t updated) { return std::to_string(updated); });
       },
       "JsonTypeError mailboxBatch"},
      {"a draft answer without \"message\" is the draft", "POST", "/go-api/email-aliases/enquiries/drafts", "",
       kDraftBody, reply(200, R"({"messageId": "d1", "status": "DRAFT"})"),
       [](ClientPtr c) {
         return described(MailboxApi(c).createDraft("enquiries", draftTo("priya@example.com")),
                          [](const MailboxMessage& m) { return m.messageId + " " + m.status; });
       },
       "d1 DRAFT"},
      {"a draft answer whose \"message\" is no object", "PUT", "/go-api/email-messages/d1/draft", "", kDraftBody,
       reply(200, R"({"message": "stored"})"),
       [](ClientPtr c) {
         return described(MailboxApi(c).updateDraft("d1", draftTo("priya@example.com")),
                          [](const MailboxMessage& m) { return m.messageId; });
       },
       "JsonTypeError message"},
      {"an update answers the message under \"message\"", "PUT", "/go-api/email-messages/d1/draft", "", kDraftBody,
       reply(200, R"({"message": {"messageId": "d1", "subject": "Quote"}})"),
       [](ClientPtr c) {
         return described(MailboxApi(c).updateDraft("d1", draftTo("priya@example.com")),
                          [](const MailboxMessage& m) { return m.messageId + " " + m.subject; });
       },
       "d1 Quote"},
      {"a send now with only a status", "POST", "/go-api/email-messages/d1/send", "", "{}",
       reply(200, R"({"status": "SCHEDULED"})"), [](ClientPtr c) { return sendOutcome(MailboxApi(c).sendDraft("d1")); },
       "no message SCHEDULED"},
      {"a scheduled send in UTC with milliseconds, a text message and no status", "POST",
       "/go-api/email-messages/d1/send", "", R"({"scheduledAt":"2025-03-05T01:07:00.000Z"})",
       reply(200, R"({"message": "queued"})"),
       [](ClientPtr c) { return sendOutcome(MailboxApi(c).sendDraft("d1", DateTime::utc(2025, 3, 5, 1, 7, 0, 250))); },
       "NotConfirmedError NOT_CONFIRMED"},
      {"a send answered without a status but with the sent message", "POST", "/go-api/email-messages/d1/send", "", "{}",
       reply(200, R"({"message": {"messageId": "d1", "status": "SENT"}})"),
       [](ClientPtr c) { return sendOutcome(MailboxApi(c).sendDraft("d1")); }, "d1 sent"},
      {"a send whose 2xx body refuses", "POST", "/go-api/email-messages/d1/send", "", "{}",
       reply(200, R"({"success": false, "error": "Mailbox is full"})"),
       [](ClientPtr c) { return sendOutcome(MailboxApi(c).sendDraft("d1")); }, "RefusedError REFUSED"},
      {"a draft whose 2xx body refuses", "POST", "/go-api/email-aliases/enquiries/drafts", "", kDraftBody,
       reply(200, R"({"success": false})"),
       [](ClientPtr c) {
         return described(MailboxApi(c).createDraft("enquiries", draftTo("priya@example.com")),
                          [](const MailboxMessage& m) { return m.messageId; });
       },
       "RefusedError REFUSED"},
      {"a send answered with the sent message", "POST", "/go-api/email-messages/d1/send", "", "{}",
       reply(200, R"({"message": {"messageId": "s1"}, "status": "SENT"})"),
       [](ClientPtr c) { return sendOutcome(MailboxApi(c).sendDraft("d1")); }, "s1 SENT"},
      {"a send is made once, also on a 503", "POST", "/go-api/email-messages/d1/send", "", "{}", reply(503, "{}"),
       [](ClientPtr c) { return sendOutcome(MailboxApi(c).sendDraft("d1")); }, "ServerError SERVER_ERROR"},
  });
}

// The ids reach the server as one segment each, by the component rule of web clients.
TEST_F(MailboxApiTest, LocalPartsAndIdsAreEncodedAsOneSegment) {
  backend_.onPrefix("GET", "/go-api/", [](const FakeRequest&) { return reply(200, R"({"messages": []})"); });
  (void)test::runUntilComplete(MailboxApi(client_).listMessages("a b", "", MailboxFolder::inbox, "", "", false));
  (void)test::runUntilComplete(MailboxApi(client_).getThread("x/y"));
  (void)test::runUntilComplete(MailboxApi(client_).getThread("o'neil(1)!"));
  ASSERT_EQ(backend_.requests().size(), 3u);
  EXPECT_EQ(backend_.requests()[0].rawPath, "/go-api/email-aliases/a%20b/messages");
  EXPECT_EQ(backend_.requests()[1].rawPath, "/go-api/email-messages/x%2Fy/thread");
  EXPECT_EQ(backend_.requests()[2].rawPath, "/go-api/email-messages/o'neil(1)!/thread");
  EXPECT_THROW((void)MailboxApi(client_).getMessage(".."), platform::ArgumentError);
  EXPECT_EQ(backend_.requests().size(), 3u) << "a dot segment is refused before anything is sent";
}

TEST_F(MailboxApiTest, ASendWaitsNinetySecondsForItsOneAttempt) {
  backend_.on("POST", "/go-api/email-messages/d1/send",
              [](const FakeRequest&) { return FakeResponse{.status = 200, .body = "{}", .hold = test::FakeHold()}; });
  const platform::Clock::TimePoint start = clock_.now();
  // Its answer lost, the send may have gone: it is not confirmed, never failed.
  EXPECT_EQ(test::apiFailureOf(MailboxApi(client_).sendDraft("d1"), std::chrono::seconds(200))->code(),
            "NOT_CONFIRMED");
  EXPECT_EQ(clock_.now() - start, std::chrono::seconds(90));
  EXPECT_EQ(backend_.requests().size(), 1u);
}

}  // namespace
}  // namespace tessarel
