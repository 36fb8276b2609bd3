/*
 * Runs the operations of GoAgentRestService against a scripted backend and compares both the
 * request that went out and the result read from the reply. Most of them are rows of one table
 * given to runCases(): label, method, path, query and body, then the reply, the call and its
 * outcome as text, with the number of requests at the end where retries matter. Operations that
 * need a sequence of replies, or a closer look at the recorded requests, have their own tests
 * using backend_ and client_ from the fixture.
 */
#include "shared/src/services/chat/go_agent_rest_service.h"

#include <gtest/gtest.h>

#include <regex>

#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/chat/chat_sync_records.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::go_agent_rest_service_test {
namespace {

using namespace test::api_test_names;

constexpr const char* kSession = "/go-api/agent/sessions/s1";

// Reduces a session to a short text, so that success and failure can share one outcome column in
// the table.
std::string sessionText(const AgentSession& session) { return "session " + session.sessionId; }

class GoAgentRestServiceTest : public test::ApiClientTest {};

TEST_F(GoAgentRestServiceTest, EveryOperationSendsItsRequestAndReadsItsReply) {
  const std::string session = R"({"session_id":"s1","created_at":"2024-05-01T10:00:00Z",)"
                              R"("expires_at":"2024-05-02T10:00:00Z"})";
  // The state is in capitals here and in lower case in the createTrigger test; the reader has to
  // accept both.
  const std::string trigger = R"({"id":"t1","type":"delay","state":"ACTIVE","created_at":"2024-05-01T10:00:00Z",)"
                              R"("updated_at":"2024-05-01T10:00:00Z"})";
  // A std::string copy, because two character pointers could not be joined with + to form the
  // longer paths.
  const std::string path = kSession;
  // A success appears as whatever the row's function prints, a failure as the error's name and its
  // code or subject, as in "ServerError SERVER_ERROR". The paths in the rows are compared as the
  // backend reports them, so the id "s/1" shows its slash.
  runCases({
      {"createSession with no option sends only the agent type", "POST", "/go-api/agent/sessions", "",
       R"({"agent_type":"build"})", reply(200, session),
       [](ClientPtr c) { return described(GoAgentRestService(c).createSession(AgentType::build), sessionText); },
       "session s1"},
      {"createSession writes the given options in wire order", "POST", "/go-api/agent/sessions", "",
       R"({"agent_type":"plan","skill":"tender-assessment","assessment_uid":"a1","report_uid":"r1"})",
       reply(200, session),
       [](ClientPtr c) {
         // The options are named in the order in which C++ requires designated initialisers, the
         // order of declaration. The body puts skill ahead of both uids, so the service sets the
         // wire order itself.
         return described(
             GoAgentRestService(c).createSession(
                 AgentType::plan, {.assessmentUid = "a1", .reportUid = "r1", .skill = SkillType::tenderAssessment}),
             sessionText);
       },
       "session s1"},
      {"createSession is tried once", "POST", "/go-api/agent/sessions", "", R"({"agent_type":"build"})", reply(503),
       [](ClientPtr c) { return described(GoAgentRestService(c).createSession(AgentType::build), sessionText); },
       "ServerError SERVER_ERROR"},
      {"getSession puts the id into the path as one segment", "GET", "/go-api/agent/sessions/s/1", "", "",
       reply(200, session), [](ClientPtr c) { return described(GoAgentRestService(c).getSession("s/1"), sessionText); },
       "session s1"},
      {"sendMessage leaves out what was not given", "POST", path + "/messages", "",
       R"({"content":"hi","request_id":"r1"})", reply(200, ""),
       [](ClientPtr c) {
         // Agent, images and metadata are not given and leave no key in the body, not even a null
         // or an empty list. The empty reply body is accepted and simply yields no cursor.
         return described(GoAgentRestService(c).sendMessage("s1", "hi", std::nullopt, {}, std::nullopt, "r1"),
                          [](const QueueMessageResult& r) { return r.eventCursor.value_or("no cursor"); });
       },
       "no cursor"},
      {"sendMessage carries metadata, agent and images", "POST", path + "/messages", "",
       R"({"content":"hi","metadata":{"k":1},"agent":"plan","request_id":"r1","image_urls":["u"]})",
       reply(200, R"({"status":"queued","event_cursor":"v2:4"})"),
       [](ClientPtr c) {
         // The arguments come as agent, images, metadata and request id, while the body is written
         // as metadata, agent, request_id and image_urls.
         return described(GoAgentRestService(c).sendMessage("s1", "hi", "plan", {"u"}, Json{{"k", 1}}, "r1"),
                          [](const QueueMessageResult& r) { return r.eventCursor.value_or("no cursor"); });
       },
       "v2:4"},
      {"sendMessage answered with a mistyped position is still sent", "POST", path + "/messages", "",
       R"({"content":"x","request_id":"r"})", reply(200, R"({"position":"2","event_cursor":"v2:1"})"),
       [](ClientPtr c) {
         // Status 200 means the message was taken, so a reply that cannot be read must not look
         // like a failed send. The whole result is given up, though: "v2:1" is in the reply, and
         // the outcome is still "no cursor".
         return described(GoAgentRestService(c).sendMessage("s1", "x", std::nullopt, {}, std::nullopt, "r"),
                          [](const QueueMessageResult& r) { return r.eventCursor.value_or("no cursor"); });
       },
       "no cursor"},
      {"getMessages reads the read-only transcript", "GET", path + "/messages", "readonly=true", "",
       reply(200, R"({"messages":[{"id":"m1"}]})"),
       [](ClientPtr c) {
         return described(GoAgentRestService(c).getMessages("s1"),
                          [](const std::vector<AgentMessage>& m) { return std::to_string(m.size()); });
       },
       "1"},
      {"getMessageHistoryPage asks for the user's messages only when told", "GET", path + "/messages/history",
       "page=2&page_size=20&role=user&anchor_message_id=m+1", "", reply(200, R"({"total_count":5})"),
       [](ClientPtr c) {
         // The anchor comes before the page numbers in the call but last in the query, where its
         // space is written as a plus sign.
         return described(
             GoAgentRestService(c).getMessageHistoryPage("s1", "m 1", 2, 20, AgentMessageHistoryRole::user),
             [](const AgentMessageHistoryPage& p) { return std::to_string(p.totalCount); });
       },
       "5"},
      {"getState without options has no query", "GET", path + "/state", "", "", reply(200, "{}"),
       [](ClientPtr c) {
         // A parent id of blanks counts as none and readonly=false is left out, so no query
         // remains. The empty object in the reply then gives the default status "idle".
         return described(GoAgentRestService(c).getState("s1", false, "  "),
                          [](const SessionStateBuffer& b) { return b.agentStatus; });
       },
       "idle"},
      {"getState sends readonly and the trimmed parent", "GET", path + "/state", "readonly=true&parent_session_id=p+1",
       "", reply(200, "{}"),
       [](ClientPtr c) {
         // Outer blanks are trimmed and the inner one is encoded: " p 1 " becomes "p+1".
         return described(GoAgentRestService(c).getState("s1", true, " p 1 "),
                          [](const SessionStateBuffer& b) { return b.agentType; });
       },
       "build"},
      {"getState fails with the reader's error for a reply that is no object", "GET", path + "/state", "", "",
       reply(200, "[1]"),
       [](ClientPtr c) {
         // A list is valid JSON, so parsing succeeds and the failure comes from reading it as an
         // object; the word "reply" in the outcome names what had the wrong type.
         return described(GoAgentRestService(c).getState("s1"),
                          [](const SessionStateBuffer& b) { return b.agentType; });
       },
       "JsonTypeError reply"},
      {"getChatSyncBootstrap takes an empty body as an empty object", "GET", path + "/chat-sync/bootstrap",
       "messages_limit=100", "", reply(200),
       [](ClientPtr c) {
         // The call gives no limit, so the 100 in the query is the method's own default. An empty
         // body is read like "{}", which leaves protocolVersion at 0.
         return described(GoAgentRestService(c).getChatSyncBootstrap("s1"),
                          [](const ChatSyncBootstrap& b) { return "protocol " + std::to_string(b.protocolVersion); });
       },
       "protocol 0"},
      {"executeCommand posts the command and its arguments", "POST", path + "/command", "",
       R"({"command":"goal","args":{"text":"x"}})", reply(200, R"({"ok":true})"),
       [](ClientPtr c) {
         // The reply is handed back as it came, without being read into a record.
         return described(GoAgentRestService(c).executeCommand("s1", "goal", Json{{"text", "x"}}),
                          [](const Json& reply) { return reply.dump(); });
       },
       R"({"ok":true})"},
      {"cancelOperation is the cancel command; an empty answer is no failure", "POST", path + "/command", "",
       R"({"command":"cancel"})", reply(204),
       [](ClientPtr c) { return done(GoAgentRestService(c).cancelOperation("s1")); }, "done"},
      {"a command is not repeated after a server error", "POST", path + "/command", "", R"({"command":"compact"})",
       reply(500),
       [](ClientPtr c) {
         // After a 500 the command may already have run, and a repeat could run it twice. The next
         // row shows the contrast: a 503 is tried again.
         return described(GoAgentRestService(c).executeCommand("s1", "compact"),
                          [](const Json& reply) { return reply.dump(); });
       },
       "ServerError SERVER_ERROR"},
      {"a command refused as unavailable is tried again", "POST", path + "/command", "", R"({"command":"compact"})",
       reply(503),
       [](ClientPtr c) {
         // The 3 closing this row counts the requests: the first and two repeats. When the last
         // one is refused too, its error reaches the caller.
         return described(GoAgentRestService(c).executeCommand("s1", "compact"),
                          [](const Json& reply) { return reply.dump(); });
       },
       "ServerError SERVER_ERROR", 3},
      {"listSlashCommands skips entries that are no objects", "GET", "/go-api/agent/slash-commands", "", "",
       reply(200, R"({"commands":[{"name":"goal"},"x"]})"),
       [](ClientPtr c) {
         // The stray "x" is passed over and one command remains. listSessionsByAssessment treats a
         // bad entry differently and fails as a whole.
         return described(GoAgentRestService(c).listSlashCommands(),
                          [](const std::vector<AgentSlashCommandSpec>& l) { return std::to_string(l.size()); });
       },
       "1"},
      {"getSuggestions gives an empty list for a server error", "GET", path + "/suggestions", "", "", reply(500),
       [](ClientPtr c) {
         // Suggestions are optional for the caller, so the error ends as an empty list, but only
         // after three requests.
         return described(GoAgentRestService(c).getSuggestions("s1"),
                          [](const std::vector<std::string>& l) { return "count " + std::to_string(l.size()); });
       },
       "count 0", 3},
      {"getCompletion reads the completion text", "POST", path + "/completion", "", R"({"prefix":"a","suffix":"b"})",
       reply(200, R"({"completion":"xyz"})"),
       [](ClientPtr c) {
         // A default token stands in for a caller that does not cancel. The brackets make an empty
         // completion visible as "[]".
         return described(GoAgentRestService(c).getCompletion("s1", platform::CancellationToken(), "a", "b"),
                          [](const std::string& text) { return "[" + text + "]"; });
       },
       "[xyz]"},
      {"getCompletion gives the empty text for a refusal", "POST", path + "/completion", "",
       R"({"prefix":"a","suffix":"b"})", reply(429),
       [](ClientPtr c) {
         // The 429 becomes an empty text, which the caller sees as no completion and not as an
         // error.
         return described(GoAgentRestService(c).getCompletion("s1", platform::CancellationToken(), "a", "b"),
                          [](const std::string& text) { return "[" + text + "]"; });
       },
       "[]"},
      {"reportCompletionOutcome writes its keys in order and ignores failures", "POST", path + "/completion/telemetry",
       "",
       R"({"outcome":"accepted","prefixLength":1,"suffixLength":2,"completionLength":3,"acceptedLength":3,)"
       R"("latencyMs":40,"fromCache":true})",
       reply(400),
       [](ClientPtr c) {
         // The reply is a 400, yet the outcome is "done": a failed report does not reach the
         // caller. The reason and features are not set here and leave no key in the body.
         return done(GoAgentRestService(c).reportCompletionOutcome("s1", {.outcome = "accepted",
                                                                          .prefixLength = 1,
                                                                          .suffixLength = 2,
                                                                          .completionLength = 3,
                                                                          .acceptedLength = 3,
                                                                          .latencyMs = 40,
                                                                          .fromCache = true}));
       },
       "done"},
      {"reportCompletionOutcome puts the reason after the outcome and the features last", "POST",
       path + "/completion/telemetry", "",
       R"({"outcome":"suppressed","reason":"typing_fast","prefixLength":0,"suffixLength":0,"completionLength":0,)"
       R"("acceptedLength":0,"latencyMs":0,"fromCache":false,"features":{"ms_per_char":40.0}})",
       reply(204),
       [](ClientPtr c) {
         // Numbers and the flag that were not set are still written, as 0 and false; the optional
         // reason and features appear because they are given. The 40.0 must keep its decimal form
         // in the body.
         return done(GoAgentRestService(c).reportCompletionOutcome(
             "s1", {.outcome = "suppressed", .reason = "typing_fast", .features = Json{{"ms_per_char", 40.0}}}));
       },
       "done"},
      {"updateTrigger patches the trigger", "PATCH", path + "/triggers/t1", "", R"({"action":"resume"})",
       reply(200, trigger),
       [](ClientPtr c) {
         // The enum value travels as the text "resume" under "action".
         return described(GoAgentRestService(c).updateTrigger("s1", "t1", {AgentTriggerUpdateAction::resume}),
                          [](const AgentSessionTrigger& t) { return t.id; });
       },
       "t1"},
      {"deleteTrigger deletes the trigger", "DELETE", path + "/triggers/t1", "", "", reply(204),
       [](ClientPtr c) { return done(GoAgentRestService(c).deleteTrigger("s1", "t1")); }, "done"},
      {"deleteQueuedMessage answered 404 is false, not a failure", "DELETE", path + "/queue/q1", "", "", reply(404),
       [](ClientPtr c) {
         // A 404 means that the message is no longer in the queue, which a caller removing it can
         // treat as an ordinary answer.
         return described(GoAgentRestService(c).deleteQueuedMessage("s1", "q1"),
                          [](bool removed) { return removed ? "removed" : "gone"; });
       },
       "gone"},
      {"rewindSession names the message", "POST", path + "/rewind", "", R"({"fromMessageId":"m1"})", reply(200),
       [](ClientPtr c) { return done(GoAgentRestService(c).rewindSession("s1", "m1")); }, "done"},
      {"resolvePermission sends no empty rule", "POST", path + "/permission", "", R"({"id":"p1","decision":"approve"})",
       reply(200), [](ClientPtr c) { return done(GoAgentRestService(c).resolvePermission("s1", "approve", "p1", "")); },
       "done"},
      {"setAutoAnswer sends a JSON boolean", "POST", path + "/auto-answer", "", R"({"enabled":true})", reply(200),
       [](ClientPtr c) { return done(GoAgentRestService(c).setAutoAnswer("s1", true)); }, "done"},
      {"listSessionsByAssessment fails on an entry that is no object", "GET", "/go-api/agent/sessions/by-assessment/a1",
       "", "", reply(200, R"({"sessions":[{"session_id":"x"},3]})"),
       [](ClientPtr c) {
         // The first entry is valid, but the 3 after it makes the whole call fail; the error names
         // "sessions", the list in which it was found.
         return described(GoAgentRestService(c).listSessionsByAssessment("a1"),
                          [](const std::vector<PeerSession>& l) { return std::to_string(l.size()); });
       },
       "JsonTypeError sessions"},
  });
}

TEST_F(GoAgentRestServiceTest, AnAnswer410AsksForAFreshBootstrapWithTheServersReason) {
  const std::string path = std::string(kSession) + "/chat-sync/changes";
  backend_.respond("GET", path, 410, R"({"reason":"generation_changed"})");
  try {
    (void)test::runUntilComplete(GoAgentRestService(client_).getChatSyncChanges("s1", "v2:4"));
    // Reached only if the call returns normally. An exception of another type is not caught here
    // and fails the test as well.
    ADD_FAILURE() << "no reset";
  } catch (const ChatSyncResetRequiredException& reset) {
    EXPECT_EQ(reset.reason(), "generation_changed");
  }
  // The colon of the cursor is percent-encoded and the limit is the method's default. back() is
  // the request made last, which matters because the backend records them all.
  EXPECT_EQ(backend_.requests().back().query, "after=v2%3A4&limit=100");
  // The same status without a body: with no reason from the server to pass on, the exception
  // carries "cursor_gap".
  backend_.respond("GET", path, 410, "");
  try {
    (void)test::runUntilComplete(GoAgentRestService(client_).getChatSyncChanges("s1", "v2:4"));
    ADD_FAILURE() << "no reset";
  } catch (const ChatSyncResetRequiredException& reset) {
    EXPECT_EQ(reset.reason(), "cursor_gap");
  }
}

TEST_F(GoAgentRestServiceTest, TriggersArePagedByCursorAndAPageWithoutOneFails) {
  const std::string path = std::string(kSession) + "/triggers";
  const std::string item = R"({"id":"t","type":"delay","state":"ACTIVE","created_at":"2024-05-01T10:00:00Z",)"
                           R"("updated_at":"2024-05-01T10:00:00Z"})";
  // The first page holds a trigger and a stray "x", the second just a trigger, so two pages give
  // two triggers. The second reply has no has_more and thereby ends the listing.
  backend_.script("GET", path,
                  {reply(200, R"({"triggers":[)" + item + R"(,"x"],"has_more":true,"next_cursor":"c 2"})"),
                   reply(200, R"({"triggers":[)" + item + "]}")});
  const auto triggers = test::runUntilComplete(GoAgentRestService(client_).listTriggers("s1"));
  EXPECT_EQ(triggers.size(), 2U);
  ASSERT_EQ(backend_.requests().size(), 2U);
  EXPECT_EQ(backend_.requests()[0].query, "limit=200");
  EXPECT_EQ(backend_.requests()[1].query, "limit=200&cursor=c+2");

  // More pages are announced but the cursor is empty. Asking again would fetch the first page once
  // more, so the listing fails instead of returning a partial list.
  backend_.respond("GET", path, 200, R"({"has_more":true,"next_cursor":""})");
  EXPECT_EQ(outcomeOf(described(GoAgentRestService(client_).listTriggers("s1"),
                                [](const std::vector<AgentSessionTrigger>&) { return "listed"; })),
            "FormatError");
  // Forgets the requests made so far, so that the count at the end covers the endless listing
  // alone.
  backend_.clearRequests();
  // The same reply is served to each request, so by itself the listing would not end. The service
  // stops after 100 pages with an error; the missing "triggers" key is read as a page without
  // entries and does not stop it earlier.
  backend_.respond("GET", path, 200, R"({"has_more":true,"next_cursor":"again"})");
  EXPECT_EQ(outcomeOf(described(GoAgentRestService(client_).listTriggers("s1"),
                                [](const std::vector<AgentSessionTrigger>&) { return "listed"; })),
            "other Trigger pagination exceeded 100 pages.");
  EXPECT_EQ(backend_.requests().size(), 100U);
}

TEST_F(GoAgentRestServiceTest, ACreatedTriggerKeepsOneRequestIdAcrossRetries) {
  const std::string path = std::string(kSession) + "/triggers";
  // The 503 forces one repeat, and the 200 answers it, so exactly two requests are expected below.
  backend_.script(
      "POST", path,
      {reply(503), reply(200, R"({"id":"t1","type":"assessment_file_index_finished","state":"active",)"
                              R"("created_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00Z"})")});
  AgentTriggerMessage message;
  message.content = "run";
  const AgentSessionTrigger created = test::runUntilComplete(
      GoAgentRestService(client_).createTrigger("s1", AgentTriggerCreateRequest::assessmentFileIndexFinished(message)));
  EXPECT_EQ(created.id, "t1");
  ASSERT_EQ(backend_.requests().size(), 2U);
  const Json first = Json::parse(backend_.requests()[0].body);
  // A request id made anew for the second attempt would make the bodies differ. Parsed values are
  // compared, so the order of keys does not matter.
  EXPECT_EQ(first, Json::parse(backend_.requests()[1].body));
  EXPECT_EQ(first["type"], "assessment_file_index_finished");
}

TEST_F(GoAgentRestServiceTest, RequestIdsAndStreamUrlsHaveTheirFixedForms) {
  const std::regex idForm("[A-Za-z0-9_-]{11}");
  // regex_match has to cover the whole text, so an id of 10 or 12 characters fails as surely as
  // one with a foreign character.
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(std::regex_match(GoAgentRestService::newRequestId(), idForm));
  EXPECT_NE(GoAgentRestService::newRequestId(), GoAgentRestService::newRequestId());
  // The URL functions are static and are given no client, so the host they use comes from shared
  // configuration, which has to point at backend_ by now.
  const std::string base = backend_.baseUrl() + "/go-api/agent/sessions/";
  // With no options there is no trailing question mark.
  EXPECT_EQ(GoAgentRestService::getStreamUrl("s1"), base + "s1/stream");
  EXPECT_EQ(GoAgentRestService::getStreamUrl("s1", true, " p 1 "),
            base + "s1/stream?readonly=true&parentSessionId=p+1");
  // The parent's key is parentSessionId in stream URLs, unlike the parent_session_id that
  // getState() sends.
  EXPECT_EQ(GoAgentRestService::getStreamUrl("s1", false, "p"), base + "s1/stream?parentSessionId=p");
  // The sync stream shares its path with the plain stream; the version in the query is what sets
  // it apart.
  EXPECT_EQ(GoAgentRestService::getChatSyncStreamUrl("s1"), base + "s1/stream?sync_version=2");
  // The slash in the id is encoded as %2F, so the id stays one path segment and cannot be read as
  // two.
  EXPECT_EQ(GoAgentRestService::getAssessmentStreamUrl("a/1"), base + "by-assessment/a%2F1/stream");
}

}  // namespace
}  // namespace tessarel::go_agent_rest_service_test
