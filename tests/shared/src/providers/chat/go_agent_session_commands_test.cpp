/*
 * Runs the chat session controller's commands against a fake agent service and checks the request
 * each test provokes, the state left behind, the log records and the way a failure comes back. A
 * typical test opens session s1 with init, scripts the backend's reply, calls a command and drives
 * its future with runUntilComplete. Where the moment before the reply matters, a FakeHold keeps
 * the reply back, settle lets the command run up to that point, and release lets it finish.
 * Parameterised tables cover metadata, slash commands, compaction and permissions, and two closing
 * tables put the commands side by side for a refused request and for a missing session.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/state/state_error.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/services/chat/error_message_formatter.h"
#include "tests/shared/src/api/http_test_support.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/support/uuid_text.h"

namespace tessarel::go_agent_session_commands_test {
namespace {

using namespace std::chrono_literals;
using test::FakeAgentService;
using test::FakeResponse;
using test::runUntilComplete;

// The body is 19 bytes long, which is where the "19 bytes" in the text below comes from. A change
// to this body must change that number too.
constexpr const char* kRefused = R"({"error":"refused"})";
// The error text names the reply's length and status but not its content: the word "refused" here
// belongs to the fixed sentence, not to the body.
constexpr const char* kRefusedText = "ApiError: The agent service refused the request (19 bytes) (code: HTTP_409)";

// Counts its metadata calls; gives {"from": "adapter"} and the draft's attachment ids.
class MetadataAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return test::kChatKey; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {.assessmentUid = "a1"}; }
  [[nodiscard]] std::optional<Json> buildMessageMetadata(const platform::Ref&,
                                                         const ChatMessageDraft& draft) const override {
    // The method is const, so the counter sits behind a shared_ptr: the pointer stays the same
    // while the number it points to may change.
    ++*calls;
    return Json{{"from", "adapter"}, {"draft", draft.attachmentUids}};
  }

  std::shared_ptr<int> calls = std::make_shared<int>(0);
};

// Helpers shared by the tests below, including the parameterised suites that derive from this
// class. They are tied to session s1, so a test that scripts another session cannot use them.
class GoAgentSessionCommandsTest : public test::GoAgentSessionTest {
 protected:
  static std::string path(const std::string& tail) { return FakeAgentService::sessionPath("s1", tail); }
  // Sets a 409 reply for one method and path. A later respond for the same pair replaces it, which
  // is how tests move from a refused command to one that works.
  void refuse(const std::string& method, const std::string& tail) {
    backend_.respond(method, path(tail), 409, kRefused);
  }
  std::vector<Json> bodies(const std::string& method, const std::string& tail) const {
    return agent_.bodies(method, "s1", tail);
  }
  // Picks out the messages the user would see as notices. Some tests add one themselves through
  // addSystemMessage, so a count here includes those.
  std::vector<ChatMessage> systemMessages() {
    std::vector<ChatMessage> found;
    for (const ChatMessage& message : state().messages) {
      if (message.role == "system") found.push_back(message);
    }
    return found;
  }
  // The buffered records with the message that carry `key`: the controller's lines, beside the REST client's lines
  // of the same message.
  static std::vector<Json> recordsWith(const std::string& message, const std::string& key) {
    std::vector<Json> found;
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
      if (record["message"] == message && record.contains(key)) found.push_back(record);
    }
    return found;
  }
  // Lists the keys in the order the record yields them, so comparing with an exact list catches an
  // extra key, a lacking one and a changed order at once.
  static std::vector<std::string> propertyKeys(const Json& record) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items()) keys.push_back(key);
    return keys;
  }
  // The queue, to-dos, plan, goal and suggestions that a local clear keeps.
  void fillKeptSlices() {
    // One entry or object per slice is enough, since expectKeptSlices only asks for sizes of one
    // and for pointers that are set. The two helpers must be changed together.
    setState({.suggestions = SharedList<std::string>{"Next?"},
              .queuedMessages = SharedList<QueuedMessageData>{QueuedMessageData{.id = "q1", .content = "later"}},
              .todos = SharedList<GoAgentTodoItem>{GoAgentTodoItem{}},
              .plan = std::make_shared<const GoAgentPlanSummary>(),
              .goal = std::make_shared<const GoAgentGoalSummary>()});
  }
  void expectKeptSlices() {
    EXPECT_EQ(state().queuedMessages.size(), 1U);
    EXPECT_EQ(state().todos.size(), 1U);
    EXPECT_EQ(state().suggestions.size(), 1U);
    EXPECT_TRUE(state().plan);
    EXPECT_TRUE(state().goal);
  }
  // Puts a question in the state directly, without a server event. A second call replaces the
  // first question, which the tests use to imitate a newer one arriving.
  void question(const std::string& id) {
    setState({.pendingQuestion = std::make_shared<const PendingQuestion>(PendingQuestion{.id = id, .question = "?"})});
  }
};

// Sending.

TEST_F(GoAgentSessionCommandsTest, SendingWithoutASessionFailsAtOnceAndSendsNothing) {
  // The missing session is noticed before anything reaches the network, so the caller gets a
  // StateError rather than an ApiError.
  EXPECT_EQ(test::failureMessageOf<platform::StateError>(controller().sendMessage("Hello")),
            "Session not ready. Call initSession first.");
  EXPECT_TRUE(backend_.requests().empty());
}

// A send on a lost stream first tries to reconnect, once. Here that attempt meets a 503, so the
// message is never posted and the caller gets the transport exception.
TEST_F(GoAgentSessionCommandsTest, AStreamStillDownAfterOneReconnectBlocksTheSendWithoutShowingIt) {
  init();
  controller().disconnect();
  agent_.failStreams("s1", {503});
  // Dropping the requests made by init leaves the reconnect as the one stream request counted
  // below.
  backend_.clearRequests();
  const AgentTransportUnavailableException failure =
      test::failureOf<AgentTransportUnavailableException>(controller().sendMessage("Hello"));
  EXPECT_STREQ(failure.what(), "Could not reach the assistant. Check your connection and try again.");
  EXPECT_EQ(agent_.streamRequests("s1"), 1U) << "one reconnect";
  EXPECT_TRUE(bodies("POST", "/messages").empty());
  const Json* blocked = lastRecordWith("Send blocked: session event stream is not connected");
  ASSERT_NE(blocked, nullptr);
  EXPECT_EQ((*blocked)["sessionId"], "s1");
  EXPECT_EQ((*blocked)["phase"], "disconnected");
  EXPECT_EQ((*blocked)["connectionStatus"], "disconnected");
  // The record holds these flags as the texts "false", not as JSON booleans, so a comparison with
  // false would not match.
  EXPECT_EQ((*blocked)["transportConnected"], "false");
  EXPECT_EQ((*blocked)["workerConnected"], "false");
  // A blocked send is reported to the caller and the log only. A send the server refuses is
  // different: it also adds a system message and sets the error.
  EXPECT_TRUE(systemMessages().empty());
  EXPECT_FALSE(state().error);
}

// The counterpart with no scripted stream failure: the reconnect succeeds, and the same
// sendMessage call goes on to post the message without the caller having to retry.
TEST_F(GoAgentSessionCommandsTest, AStreamThatComesBackOnTheReconnectLetsTheMessageGo) {
  init();
  controller().disconnect();
  runUntilComplete(controller().sendMessage("Hello"));
  EXPECT_EQ(bodies("POST", "/messages").size(), 1U);
  EXPECT_TRUE(state().isConnected);
}

// A connected stream is not enough to send; a worker must be there too. The send reads the session
// again once before it gives up, so a worker that arrived since the last read is noticed.
TEST_F(GoAgentSessionCommandsTest, NoWorkerAfterOneRefreshBlocksTheSend) {
  agent_.queueSession({.id = "s1", .workerConnected = false});
  init();
  // init saw the session without a worker; this sets what the refresh made by the send will
  // report, again no worker.
  agent_.scriptWorker("s1", {false});
  const std::size_t reads = agent_.sessionReads("s1");
  EXPECT_EQ(test::failureMessageOf<platform::StateError>(controller().sendMessage("Hello")),
            "Session connected, but no worker is available yet.");
  // Exactly one more read shows that the send does not loop while waiting for a worker.
  EXPECT_EQ(agent_.sessionReads("s1"), reads + 1);
  EXPECT_TRUE(bodies("POST", "/messages").empty());

  agent_.scriptWorker("s1", {true});
  runUntilComplete(controller().sendMessage("Hello"));
  EXPECT_EQ(bodies("POST", "/messages").size(), 1U) << "a worker came with the refresh";
}

TEST_F(GoAgentSessionCommandsTest, TheMessageCarriesItsContentAFreshRequestIdTheAgentAndOnlyWhatIsGiven) {
  init();
  runUntilComplete(controller().sendMessage("Hello"));
  runUntilComplete(controller().sendMessage(
      "Look",
      {.attachments = {{.uid = "f1", .name = "a.pdf"}}, .imageUrls = {"https://x/1.png"}, .messageSubtype = "voice"}));
  const std::vector<Json> sent = bodies("POST", "/messages");
  ASSERT_EQ(sent.size(), 2U);
  // The plain message has no image_urls and no metadata key at all. An empty list or map sent in
  // their place would fail this comparison.
  EXPECT_EQ(propertyKeys(sent[0]), (std::vector<std::string>{"content", "agent", "request_id"}));
  EXPECT_EQ(sent[0]["content"], "Hello");
  EXPECT_EQ(sent[0]["agent"], "build");
  for (const Json& body : sent) EXPECT_TRUE(test::isCanonicalUuidV4(body["request_id"].get<std::string>()));
  // Request ids must differ between sends, otherwise two messages could not be told apart by their
  // id.
  EXPECT_NE(sent[0]["request_id"], sent[1]["request_id"]);
  EXPECT_EQ(sent[1]["image_urls"], Json::array({"https://x/1.png"}));
  // Only the attachment's uid travels; its name "a.pdf" does not appear in the body.
  EXPECT_EQ(sent[1]["metadata"], (Json{{"attachment_uids", {"f1"}}, {"message_subtype", "voice"}}));
  const std::vector<Json> counted = recordsWith("Sending message to agent", "attachmentCount");
  // Two messages were sent but one record carries attachmentCount. Its contentLength of 4 is that
  // of "Look", so the plain "Hello" was logged without the count.
  ASSERT_EQ(counted.size(), 1U);
  EXPECT_EQ(counted[0]["attachmentCount"], 1);
  EXPECT_EQ(counted[0]["contentLength"], 4);
}

// Covers both branches of a send. While the agent runs, the message joins the work in progress, so
// the status must not jump back to sending and no new poll starts. From idle, the send shows
// sending and starts the fingerprint poll.
TEST_F(GoAgentSessionCommandsTest, AnIdleSessionShowsSendingAndPollsTheFingerprintWhileARunningOneOnlyClearsTheError) {
  int probes = 0;
  // Returns a number that rises with each call, so no two fingerprints are equal, and counts the
  // polls at the same time.
  adapter_->probe = [&probes](platform::Ref) {
    ++probes;
    return platform::Future<Json>::ready(Json(probes));
  };
  init();
  // Opens the window in which a running status is read as idle. No time passes before the gate is
  // checked below, so only the send can have closed it.
  controller().suppressRunningAfterCancel();
  setState({.runtimeStatus = SessionRuntimeStatus::running, .agentStatus = AgentStatus::toolCalling, .error = "old"});
  runUntilComplete(controller().sendMessage("Also this"));
  EXPECT_EQ(state().agentStatus, AgentStatus::toolCalling);
  EXPECT_FALSE(state().error);
  EXPECT_EQ(controller().gateRuntimeStatus(SessionRuntimeStatus::running), SessionRuntimeStatus::running)
      << "the send ended the cancel window";
  advance(GoAgentSessionController::kFingerprintPollInterval);
  // A full poll interval has passed, so a poll started by the first send would have probed by now.
  EXPECT_EQ(probes, 0) << "no poll started";

  setState({.runtimeStatus = SessionRuntimeStatus::idle, .error = "old"});
  runUntilComplete(controller().sendMessage("Next"));
  EXPECT_EQ(state().agentStatus, AgentStatus::sending);
  EXPECT_FALSE(state().error);
  setState({.runtimeStatus = SessionRuntimeStatus::running});
  advance(GoAgentSessionController::kFingerprintPollInterval);
  EXPECT_EQ(probes, 1) << "the poll the send started";
}

// With durable sync the reply to the post names the cursor its effects reach, and the send is
// complete only when the client has read that far. The session starts at v2:5 and the reply says
// v2:6, so one change page from v2:5 has to arrive first.
TEST_F(GoAgentSessionCommandsTest, UnderDurableChatSyncASendCompletesWhenTheCatchUpToItsCursorHasEnded) {
  agent_.setChatSyncBootstrap("s1", Json{{"protocol_version", 2},
                                         {"event_cursor", "v2:5"},
                                         {"projection_revisions", {{"event", 5}}},
                                         {"transcript", {{"messages", Json::array()}}}});
  init();
  test::FakeHold catchUp;
  // Holding the change page separates the two moments: the post has been answered, the catch-up
  // has not.
  agent_.holdChatSyncChanges(catchUp);
  // The page requested from v2:5 ends at v2:6 with has_more false, so a single page reaches the
  // cursor in the reply.
  agent_.setChatSyncChanges("s1", "v2:5",
                            Json{{"changes", {{{"revisions", {{"event", 6}}}}}},
                                 {"projection_revisions", {{"event", 6}}},
                                 {"next_cursor", "v2:6"},
                                 {"has_more", false}});
  backend_.respond("POST", path("/messages"), 200, R"({"status":"accepted","event_cursor":"v2:6"})");
  platform::Future<void> sending = controller().sendMessage("Hello");
  settle();
  EXPECT_EQ(agent_.chatSyncChangeCursors("s1"), (std::vector<std::string>{"v2:5"})) << "the catch-up to v2:6";
  // A send that finished on the post's reply alone would already be ready here.
  EXPECT_FALSE(sending.isReady()) << "waits for the catch-up";
  catchUp.release();
  runUntilComplete(sending);
}

// One failure takes three ways: a formatted notice in the transcript, the raw text in the error
// field and the exception to the caller. The formatter is applied only to the notice.
TEST_F(GoAgentSessionCommandsTest, AFailedSendIsShownAsASystemMessageAndTheRawErrorThenPassedOn) {
  init();
  refuse("POST", "/messages");
  const ApiError failure = test::failureOf<ApiError>(controller().sendMessage("Hello"));
  EXPECT_EQ(failure.code(), "HTTP_409");
  // The count is of attempts, so a silent retry after the 409 would show up as 2.
  EXPECT_EQ(bodies("POST", "/messages").size(), 1U) << "a refused send is not repeated";
  ASSERT_EQ(systemMessages().size(), 1U);
  EXPECT_EQ(systemMessages()[0].content, ErrorMessageFormatter::format(kRefusedText));
  EXPECT_EQ(state().error, kRefusedText);
  EXPECT_EQ(state().agentStatus, AgentStatus::sending);
  EXPECT_EQ((*lastRecordWith("Failed to send message"))["error"], kRefusedText);
}

// A server may quote the user's message in its refusal. The error text must then be built without
// the reply's content, because it goes on to the log, the state and the caller.
TEST_F(GoAgentSessionCommandsTest, ARefusalThatEchoesTheMessageLeavesNoneOfItInARecordALogLineOrAnErrorText) {
  test::LogCapture::install();
  init();
  // Marks where the log stood after init, so that only lines written by the sends are searched.
  const std::size_t firstLine = test::LogCapture::lines().size();
  const std::string sentence = "Meet me by the blue door on Harbour Lane at nine";
  // The sentence comes back once inside a JSON error field, between escaped quotes, and once as
  // the whole plain-text body. That covers a reply that parses and one that does not.
  for (const std::string& reply : {R"({"error":"could not queue \")" + sentence + R"(\""})", sentence}) {
    backend_.respond("POST", path("/messages"), 409, reply);
    const ApiError failure = test::failureOf<ApiError>(controller().sendMessage(sentence));
    EXPECT_EQ(failure.code(), "HTTP_409");
    // Three fragments from different places in the sentence, so that a shortened quote is found as
    // well as a full one.
    for (const char* part : {"blue door", "Harbour", "at nine"}) {
      EXPECT_EQ(std::string(failure.what()).find(part), std::string::npos) << failure.what();
      EXPECT_EQ(state().error.value_or("").find(part), std::string::npos) << state().error.value_or("");
      EXPECT_FALSE(test::recordedOrLogged(part, firstLine)) << part << " after " << reply;
    }
  }
  // Also shows that the search looks at real output: without any captured text, the checks for
  // absent fragments would pass for nothing.
  EXPECT_TRUE(test::recordedOrLogged("bytes)", firstLine)) << "the reply's length is recorded";
}

// The refusal arrives when the controller that sent the message has been replaced. The caller
// still holds the future and must learn of it, but the new session must not show an error that is
// not its own.
TEST_F(GoAgentSessionCommandsTest, ASendThatFailsAfterTheSessionWasReplacedIsPassedOnAndShownNowhere) {
  init();
  test::FakeHold hold;
  backend_.script("POST", path("/messages"), {FakeResponse{.status = 409, .body = kRefused, .hold = hold}});
  platform::Future<void> sending = controller().sendMessage("Hello");
  // The request has to be in flight before the provider is invalidated; otherwise the test would
  // cover a send that never started.
  settle();
  container_.invalidate(goAgentSessionControllerProvider(test::kChatKey));
  settle();
  hold.release();
  EXPECT_EQ(test::failureOf<ApiError>(sending).code(), "HTTP_409");
  EXPECT_TRUE(systemMessages().empty());
  EXPECT_FALSE(state().error);
  EXPECT_FALSE(logged("Failed to send message"));
}

// The outgoing message.

struct OutgoingCase {
  const char* label;
  OutgoingMessageOptions options;
  Json metadata;
  int adapterCalls;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the struct's
// raw bytes. It must stay in the same namespace as the type.
void PrintTo(const OutgoingCase& c, std::ostream* out) { *out << c.label; }

class OutgoingMessageTest : public GoAgentSessionCommandsTest, public testing::WithParamInterface<OutgoingCase> {};

// Calls the builder directly, so neither a session nor a request is needed.
TEST_P(OutgoingMessageTest, TheMetadataIsTheGivenMapOrTheAdaptersWithTheAttachmentsAndSubtypeOnTop) {
  const OutgoingCase& row = GetParam();
  const auto metadataAdapter = std::make_shared<MetadataAdapter>();
  registry().registerAdapter(test::kChatKey, metadataAdapter);
  // Sets an agent other than the "build" that a message carries when no type was set, so the check
  // on agent below shows that the state is read.
  setState({.currentAgentType = "plan"});
  const AgentTriggerMessage message = controller().buildOutgoingMessage("Text", row.options);
  EXPECT_EQ(message.content, "Text") << row.label;
  EXPECT_EQ(message.metadata, row.metadata) << row.label;
  EXPECT_EQ(message.imageUrls, row.options.imageUrls) << row.label;
  EXPECT_EQ(message.agent, "plan") << row.label;
  EXPECT_FALSE(message.label) << row.label;
  EXPECT_EQ(*metadataAdapter->calls, row.adapterCalls) << row.label;
}

// Given metadata replaces the adapter's, even when it is an empty object, hence the rows with 0
// calls. Attachments and subtype are then written over the result: {"k": 1, "attachment_uids":
// ["old"]} with attachment f1 keeps k and ends with ["f1"]. The labels contain spaces and
// punctuation that GoogleTest does not allow in test names, so the names use the row index.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutgoingMessageTest,
    testing::Values(
        OutgoingCase{"nothing given: the adapter's", {}, Json{{"from", "adapter"}, {"draft", Json::array()}}, 1},
        OutgoingCase{"attachments: the adapter sees their ids, which are set on top",
                     {.attachments = {{.uid = "f1"}, {.uid = "f2"}}},
                     Json{{"from", "adapter"}, {"draft", {"f1", "f2"}}, {"attachment_uids", {"f1", "f2"}}},
                     1},
        OutgoingCase{"given metadata: the adapter is not asked, the attachments still go on top",
                     {.attachments = {{.uid = "f1"}}, .metadata = Json{{"k", 1}, {"attachment_uids", {"old"}}}},
                     Json{{"k", 1}, {"attachment_uids", {"f1"}}},
                     0},
        OutgoingCase{"a subtype",
                     {.messageSubtype = "voice", .metadata = Json::object()},
                     Json{{"message_subtype", "voice"}},
                     0},
        OutgoingCase{
            "an empty subtype adds no key", {.messageSubtype = "", .metadata = Json::object()}, Json::object(), 0},
        OutgoingCase{"image URLs go beside the metadata",
                     {.imageUrls = {"https://x/1.png"}, .metadata = Json::object()},
                     Json::object(),
                     0}),
    [](const testing::TestParamInfo<OutgoingCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(GoAgentSessionCommandsTest, WithoutAnAdapterTheMetadataIsEmptyAndTheCallersMapIsNotChanged) {
  // No adapter is registered under this key, so the builder starts from an empty object rather
  // than from null.
  auto& other = container_.notifier(goAgentSessionControllerProvider("user-files"));
  EXPECT_EQ(other.buildOutgoingMessage("Text").metadata, Json::object());
  const OutgoingMessageOptions options{.attachments = {{.uid = "f1"}}, .metadata = Json{{"k", 1}}};
  (void)other.buildOutgoingMessage("Text", options);
  // The attachment id was merged into the outgoing message, yet the options keep only k: the
  // builder must work on its own copy of the map, as callers may use their options again.
  EXPECT_EQ(options.metadata, (Json{{"k", 1}}));
}

// Clearing and slash commands.

TEST_F(GoAgentSessionCommandsTest, ClearingRunsTheServersClearThenEmptiesTheTranscriptAndKeepsTheWorkSlices) {
  init();
  controller().addSystemMessage("Before");
  fillKeptSlices();
  setState({.streamingMessage = "stream",
            .isStreaming = true,
            .currentTool = "search",
            .error = "old",
            .autoAnswer = true,
            .stateLoaded = true});
  runUntilComplete(controller().clearSession());
  EXPECT_EQ(bodies("POST", "/command"), (std::vector<Json>{Json{{"command", "clear"}}}));
  EXPECT_TRUE(state().messages.empty());
  EXPECT_EQ(state().streamingMessage, "");
  EXPECT_FALSE(state().isStreaming);
  EXPECT_FALSE(state().currentTool);
  EXPECT_FALSE(state().error);
  // The flag drops to false, so the state counts as not loaded after the clear.
  EXPECT_FALSE(state().stateLoaded);
  EXPECT_TRUE(state().autoAnswer) << "statuses stay";
  expectKeptSlices();
}

// The local clear does not depend on the server's answer. The future also ends normally, as
// runUntilComplete would otherwise throw here.
TEST_F(GoAgentSessionCommandsTest, AFailedServerClearIsLoggedAndTheLocalClearStillHappens) {
  init();
  controller().addSystemMessage("Before");
  refuse("POST", "/command");
  runUntilComplete(controller().clearSession());
  EXPECT_TRUE(state().messages.empty());
  EXPECT_EQ((*lastRecordWith("Failed to clear session"))["error"], kRefusedText);
}

// One slash command: the text typed, the success flag in the server's reply, and whether the
// transcript must be empty afterwards.
struct SlashCase {
  const char* input;
  bool success;
  bool clears;
};

void PrintTo(const SlashCase& c, std::ostream* out) { *out << '"' << c.input << "\", success " << c.success; }

class SlashCommandTest : public GoAgentSessionCommandsTest, public testing::WithParamInterface<SlashCase> {};

// The message added beforehand makes the check meaningful: an empty transcript can then only come
// from a clear.
TEST_P(SlashCommandTest, OnlyASuccessfulClearOrResetClearsAndTheStateIsReadEitherWay) {
  const SlashCase& row = GetParam();
  init();
  controller().addSystemMessage("Before");
  const Json reply = {{"success", row.success}, {"output", "done"}};
  backend_.respond("POST", path("/slash-command"), 200, reply.dump());
  const std::size_t reads = agent_.stateReads("s1");
  EXPECT_EQ(runUntilComplete(controller().executeSlashCommand(row.input)), reply) << row.input;
  // The text goes to the server as typed, leading spaces and capitals included. Any normalising
  // serves only the local decision whether to clear.
  EXPECT_EQ(bodies("POST", "/slash-command")[0]["input"], row.input);
  EXPECT_EQ(state().messages.empty(), row.clears) << row.input;
  // One more state read in each row, also for a command that reports failure.
  EXPECT_EQ(agent_.stateReads("s1"), reads + 1) << row.input;
}

// The first word decides, without regard to case or leading spaces: "/CLEAR more words" and "
// /reset" clear. "/clearance" does not, so a prefix match would be wrong, and "/clear" with
// success false leaves the transcript alone.
INSTANTIATE_TEST_SUITE_P(Inputs, SlashCommandTest,
                         testing::Values(SlashCase{"/CLEAR more words", true, true}, SlashCase{"  /reset", true, true},
                                         SlashCase{"/clear", false, false}, SlashCase{"/clearance", true, false},
                                         SlashCase{"/compact", true, false}));

// Compaction.

struct CompactCase {
  const char* label;
  std::string reply;
  GoAgentCompactionResult result;
  bool note;
  std::optional<std::string> error;
};
void PrintTo(const CompactCase& c, std::ostream* out) { *out << c.label; }

class CompactionTest : public GoAgentSessionCommandsTest, public testing::WithParamInterface<CompactCase> {};

// A result is returned in each row, also when the server says no. The state is read again only
// after success, since a refused compaction changed nothing to fetch.
TEST_P(CompactionTest, TheReplyBecomesTheResultANoteOrTheError) {
  const CompactCase& row = GetParam();
  init();
  backend_.respond("POST", path("/command"), 200, row.reply);
  const std::size_t reads = agent_.stateReads("s1");
  EXPECT_EQ(runUntilComplete(controller().compactSession()), row.result) << row.label;
  EXPECT_EQ(bodies("POST", "/command")[0], (Json{{"command", "compact"}})) << row.label;
  EXPECT_EQ(systemMessages().size(), row.note ? 1U : 0U) << row.label;
  if (row.note) {
    EXPECT_EQ(systemMessages()[0].content, row.result.message) << row.label;
  }
  EXPECT_EQ(state().error, row.error) << row.label;
  EXPECT_EQ(agent_.stateReads("s1"), reads + (row.result.success ? 1 : 0)) << row.label;
}

// A note appears only when the command succeeded without compacting anything; a lacking data
// object counts like compacted false. Success must be the JSON boolean: the text "true" in the
// last row counts as a failure, and its message "Busy" becomes the error. Replies without a
// message get a default text, "Nothing to compact." or "Compaction failed".
INSTANTIATE_TEST_SUITE_P(
    Replies, CompactionTest,
    testing::Values(
        CompactCase{"compacted: no note",
                    R"({"success":true,"message":"Compacted 12 messages","data":{"compacted":true}})",
                    {true, "Compacted 12 messages"},
                    false,
                    std::nullopt},
        CompactCase{
            "nothing done, no message", R"({"success":true})", {true, "Nothing to compact."}, true, std::nullopt},
        CompactCase{"nothing done, the server's message",
                    R"({"success":true,"message":"Too short","data":{"compacted":false}})",
                    {true, "Too short"},
                    true,
                    std::nullopt},
        CompactCase{
            "refused, no message", R"({"success":false})", {false, "Compaction failed"}, false, "Compaction failed"},
        CompactCase{
            "refused with a message", R"({"success":"true","message":"Busy"})", {false, "Busy"}, false, "Busy"}),
    [](const testing::TestParamInfo<CompactCase>& info) { return "Case" + std::to_string(info.index); });

// compactSession does not throw for a missing session or a refused request; both come back as a
// result with success false, so callers have to look at the flag.
TEST_F(GoAgentSessionCommandsTest, CompactionWithoutASessionOrWithAFailedRequestReturnsTheFailure) {
  EXPECT_EQ(runUntilComplete(controller().compactSession()),
            (GoAgentCompactionResult{false, "No active chat session to compact."}));
  EXPECT_TRUE(backend_.requests().empty());
  init();
  refuse("POST", "/command");
  const std::string message = std::string("Failed to compact: ") + kRefusedText;
  EXPECT_EQ(runUntilComplete(controller().compactSession()), (GoAgentCompactionResult{false, message}));
  EXPECT_EQ(state().error, message);
  // The log record keeps the bare error text, while the state and the result carry it with the
  // "Failed to compact: " prefix.
  EXPECT_EQ((*lastRecordWith("Failed to compact session"))["error"], kRefusedText);
}

// The queue.

TEST_F(GoAgentSessionCommandsTest, ARemovedQueuedMessageLeavesTheQueueAlsoWhenTheServerHadItNoLonger) {
  init();
  setState({.queuedMessages = SharedList<QueuedMessageData>{
                QueuedMessageData{.id = "q1"}, QueuedMessageData{.id = "q2"}, QueuedMessageData{.id = "q3"}}});
  runUntilComplete(controller().removeQueuedMessage("q1"));
  EXPECT_EQ(backend_.requestCount("DELETE", path("/queue/q1")), 1U);
  backend_.respond("DELETE", path("/queue/q2"), 404, "");
  runUntilComplete(controller().removeQueuedMessage("q2"));
  ASSERT_EQ(state().queuedMessages.size(), 1U);
  EXPECT_EQ(state().queuedMessages[0].id, "q3");
}

// Unlike a 404, a 409 leaves open whether the message will still run, so the entry must stay
// visible.
TEST_F(GoAgentSessionCommandsTest, AFailedDequeueIsLoggedAndPassedOnAndTheQueueStays) {
  init();
  setState({.queuedMessages = SharedList<QueuedMessageData>{QueuedMessageData{.id = "q1"}}});
  refuse("DELETE", "/queue/q1");
  EXPECT_EQ(test::failureOf<ApiError>(controller().removeQueuedMessage("q1")).code(), "HTTP_409");
  EXPECT_EQ(state().queuedMessages.size(), 1U);
  EXPECT_TRUE(logged(std::string("Failed to dequeue message: ") + kRefusedText));
}

// Cancelling.

TEST_F(GoAgentSessionCommandsTest, CancellingWithoutASessionOrWhileIdleSendsNothing) {
  runUntilComplete(controller().cancelAgent());
  EXPECT_TRUE(logged("No session to cancel"));
  init();
  setState({.runtimeStatus = SessionRuntimeStatus::idle});
  // init made requests of its own; without this the check for an empty list could not hold.
  backend_.clearRequests();
  runUntilComplete(controller().cancelAgent());
  EXPECT_TRUE(logged("Agent is not processing, nothing to cancel"));
  EXPECT_TRUE(backend_.requests().empty());
}

// The user sees the stop before the server confirms it. Late running statuses would undo that
// look, so they are read as idle for a while, and the test pins down when that while begins.
TEST_F(GoAgentSessionCommandsTest, CancellingShowsIdleAtOnceAndReadsRunningAsIdleForFiveSecondsFromTheReply) {
  init();
  setState({.runtimeStatus = SessionRuntimeStatus::running,
            .streamingMessage = "Half",
            .isStreaming = true,
            .currentReasoning = "hmm",
            .agentStatus = AgentStatus::toolCalling,
            .currentTool = "search"});
  test::FakeHold hold;
  // With the reply held, the state checked next can only come from the local part of the cancel.
  backend_.script("POST", path("/command"), {FakeResponse{.body = "{}", .hold = hold}});
  platform::Future<void> cancelling = controller().cancelAgent();
  settle();
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::idle);
  EXPECT_EQ(state().agentStatus, AgentStatus::idle);
  EXPECT_FALSE(state().isStreaming);
  EXPECT_EQ(state().streamingMessage, "");
  EXPECT_FALSE(state().currentReasoning);
  EXPECT_FALSE(state().currentTool);
  // Time spent waiting for the reply must not use up the window. Counted from the call, the five
  // seconds would end 2 s after the reply, and the check at 4 s would read running.
  advance(3s);
  hold.release();
  runUntilComplete(cancelling);
  EXPECT_EQ(bodies("POST", "/command"), (std::vector<Json>{Json{{"command", "cancel"}}}));
  EXPECT_TRUE(logged("Agent operation cancelled"));
  advance(4s);
  EXPECT_EQ(controller().gateRuntimeStatus(SessionRuntimeStatus::running), SessionRuntimeStatus::idle)
      << "4 s after the reply";
  // Now 5 s after the reply and 8 s after the call: the window is over and a running status counts
  // again.
  advance(1s);
  EXPECT_EQ(controller().gateRuntimeStatus(SessionRuntimeStatus::running), SessionRuntimeStatus::running);
}

// If the cancel failed, the agent may well still be running, so the next running status has to be
// believed at once. The idle look stays until such a status comes.
TEST_F(GoAgentSessionCommandsTest, AFailedCancelSetsTheErrorKeepsTheIdleLookAndEndsTheWindow) {
  init();
  setState({.runtimeStatus = SessionRuntimeStatus::running});
  refuse("POST", "/command");
  runUntilComplete(controller().cancelAgent());
  EXPECT_EQ(state().error, std::string("Failed to cancel: ") + kRefusedText);
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::idle);
  // No time was advanced, so the window was closed by the failure and did not run out.
  EXPECT_EQ(controller().gateRuntimeStatus(SessionRuntimeStatus::running), SessionRuntimeStatus::running);
  EXPECT_EQ((*lastRecordWith("Failed to cancel agent"))["error"], kRefusedText);
}

// Rewinding, questions and permissions.

TEST_F(GoAgentSessionCommandsTest, RewindingSendsTheMessageIdAndLeavesTheTranscriptToTheServer) {
  init();
  controller().addSystemMessage("Kept");
  runUntilComplete(controller().rewindSession("m7"));
  EXPECT_EQ(bodies("POST", "/rewind"), (std::vector<Json>{Json{{"fromMessageId", "m7"}}}));
  EXPECT_EQ(state().messages.size(), 1U);
  EXPECT_EQ((*lastRecordWith("Session rewound"))["messageId"], "m7");
}

// The question is taken away before the request goes out, so a second tap cannot send a second
// answer. The later call fails with a StateError while the first is still waiting.
TEST_F(GoAgentSessionCommandsTest, AnAnswerClearsTheQuestionBeforeItGoesAndLogsOnlyItsLength) {
  init();
  question("q1");
  test::FakeHold hold;
  backend_.script("POST", path("/answer"), {FakeResponse{.body = "{}", .hold = hold}});
  platform::Future<void> answering = controller().answerQuestion("Yes, the north wall");
  settle();
  EXPECT_FALSE(state().pendingQuestion) << "cleared before the answer";
  EXPECT_EQ(state().agentStatus, AgentStatus::sending);
  EXPECT_EQ(test::failureMessageOf<platform::StateError>(controller().answerQuestion("Again")),
            "No pending question to answer.");
  hold.release();
  runUntilComplete(answering);
  EXPECT_EQ(bodies("POST", "/answer"), (std::vector<Json>{Json{{"answer", "Yes, the north wall"}}}));
  const std::vector<Json> records = recordsWith("Answering agent question", "questionId");
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0]["questionId"], "q1");
  // "Yes, the north wall" has 19 characters; the length stands in the record in place of the text.
  EXPECT_EQ(records[0]["answerLength"], 19);
  // Goes through all buffered records, not just the controller's own, so a line by the REST client
  // that quoted the body would fail as well.
  for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
    EXPECT_EQ(record.dump().find("north wall"), std::string::npos) << "the user's text stays out of the log";
  }
}

// Since the question is cleared early, a failure has to put it back, or the user could not try
// again. It is put back only if no other question has taken its place in the meantime.
TEST_F(GoAgentSessionCommandsTest, AFailedAnswerSetsTheErrorAndAsksTheQuestionAgain) {
  init();
  question("q1");
  refuse("POST", "/answer");
  EXPECT_EQ(test::failureOf<ApiError>(controller().answerQuestion("Yes")).code(), "HTTP_409");
  EXPECT_EQ(state().error, kRefusedText);
  ASSERT_TRUE(state().pendingQuestion);
  EXPECT_EQ(state().pendingQuestion->id, "q1");
  backend_.respond("POST", path("/answer"), 200, "{}");
  runUntilComplete(controller().answerQuestion("Yes, again"));
  EXPECT_EQ(bodies("POST", "/answer").back(), (Json{{"answer", "Yes, again"}})) << "it can be answered anew";
  EXPECT_FALSE(state().pendingQuestion);

  question("q2");
  test::FakeHold hold;
  backend_.script("POST", path("/answer"), {FakeResponse{.status = 409, .body = kRefused, .hold = hold}});
  platform::Future<void> answering = controller().answerQuestion("No");
  settle();
  // Arrives while the answer to q2 is in flight. Restoring q2 after the refusal would overwrite
  // it.
  question("q3");
  hold.release();
  EXPECT_EQ(test::failureOf<ApiError>(std::move(answering)).code(), "HTTP_409");
  EXPECT_EQ(state().pendingQuestion->id, "q3") << "a question that came meanwhile stays";

  refuse("POST", "/permission");
  EXPECT_EQ(test::failureOf<ApiError>(controller().resolvePermission("Approve", "p1", {})).code(), "HTTP_409");
  ASSERT_TRUE(state().pendingQuestion);
  EXPECT_EQ(state().pendingQuestion->id, "q3") << "a failed permission is asked again too";
}

// A button label, the rule offered with it, and the exact body that must reach the server.
struct PermissionCase {
  const char* label;
  std::optional<std::string> rule;
  Json body;
};

void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.label << ", rule " << c.rule.value_or("none"); }

class PermissionTest : public GoAgentSessionCommandsTest, public testing::WithParamInterface<PermissionCase> {};

// Compares the whole list of bodies, so a rule sent along with the wrong decision fails, and so
// does a second request.
TEST_P(PermissionTest, TheLabelGivesTheDecisionAndOnlyAlwaysAllowSendsTheRule) {
  const PermissionCase& row = GetParam();
  init();
  question("q1");
  runUntilComplete(controller().resolvePermission(row.label, "p1", row.rule));
  EXPECT_EQ(bodies("POST", "/permission"), (std::vector<Json>{row.body})) << row.label;
  EXPECT_FALSE(state().pendingQuestion);
}

// Three labels are known; another one, such as "Allow once", falls to deny, so an unknown label
// never grants anything. The rule is sent only with allow_always and only when it is not empty:
// "Approve" with "Bash(ls)" drops it, and "Always allow" with an empty rule leaves the key out.
INSTANTIATE_TEST_SUITE_P(
    Labels, PermissionTest,
    testing::Values(PermissionCase{"Approve", "Bash(ls)", Json{{"id", "p1"}, {"decision", "approve"}}},
                    PermissionCase{"Deny", std::nullopt, Json{{"id", "p1"}, {"decision", "deny"}}},
                    PermissionCase{"Always allow", "Bash(ls)",
                                   Json{{"id", "p1"}, {"decision", "allow_always"}, {"rule", "Bash(ls)"}}},
                    PermissionCase{"Always allow", "", Json{{"id", "p1"}, {"decision", "allow_always"}}},
                    PermissionCase{"Allow once", "Bash(ls)", Json{{"id", "p1"}, {"decision", "deny"}}}),
    [](const testing::TestParamInfo<PermissionCase>& info) { return "Case" + std::to_string(info.index); });

// The session exists here but its stream is closed, and that alone is enough to turn the command
// down before a request is made.
TEST_F(GoAgentSessionCommandsTest, APermissionNeedsAConnectedSession) {
  init();
  controller().disconnect();
  EXPECT_EQ(test::failureMessageOf<platform::StateError>(controller().resolvePermission("Approve", "p1", {})),
            "Session not ready to resolve permission.");
  EXPECT_TRUE(bodies("POST", "/permission").empty());
}

// Auto-answer and the goal.

TEST_F(GoAgentSessionCommandsTest, AutoAnswerFlipsAtOnceAndFlipsBackWhenTheServerRefuses) {
  init();
  test::FakeHold hold;
  backend_.script("POST", path("/auto-answer"), {FakeResponse{.body = "{}", .hold = hold}});
  platform::Future<void> toggling = controller().toggleAutoAnswer();
  settle();
  EXPECT_TRUE(state().autoAnswer);
  hold.release();
  runUntilComplete(toggling);
  EXPECT_TRUE(state().autoAnswer);
  refuse("POST", "/auto-answer");
  runUntilComplete(controller().toggleAutoAnswer());
  EXPECT_TRUE(state().autoAnswer) << "back to before the toggle";
  EXPECT_EQ(bodies("POST", "/auto-answer"), (std::vector<Json>{Json{{"enabled", true}}, Json{{"enabled", false}}}));
  EXPECT_TRUE(logged(std::string("Failed to set auto-answer: ") + kRefusedText));
}

// The three commands share one endpoint and differ only in args.action. The order is compared too.
TEST_F(GoAgentSessionCommandsTest, TheGoalCommandsSendTheirActionAndLeaveTheGoalToTheServer) {
  init();
  runUntilComplete(controller().pauseGoal());
  runUntilComplete(controller().resumeGoal());
  runUntilComplete(controller().clearGoal());
  std::vector<Json> expected;
  for (const char* action : {"pause", "resume", "clear"}) {
    expected.push_back(Json{{"command", "goal"}, {"args", {{"action", action}}}});
  }
  EXPECT_EQ(bodies("POST", "/command"), expected);
  // No goal was set before, and the accepted commands do not invent one locally.
  EXPECT_FALSE(state().goal);
}

// Every command's failure route.

enum class Route { rethrown, errorField, rethrownWithError, neither };

// One command with the request it makes, a callable that starts it, and the route and error text
// expected when that request is refused. The callable returns a void future, so commands with
// different result types fit in one table.
struct FailureRoute {
  const char* command;
  std::string method;
  std::string tail;
  std::function<platform::Future<void>(GoAgentSessionController&)> run;
  Route route;
  std::optional<std::string> error;
};

// Awaits a result and drops it, so the command can be run as a void future. The parameter is taken
// by value because the coroutine may suspend: a by-value parameter lives in the coroutine's frame,
// whereas a reference could outlive its target. A failure passes through the await.
platform::Future<void> discard(platform::Future<GoAgentCompactionResult> compacting) { (void)co_await compacting; }
platform::Future<void> discardJson(platform::Future<Json> running) { (void)co_await running; }

// A std::string copy, because two C strings cannot be joined with +, as the rows below do with
// their prefixes.
const std::string kPrefixed = kRefusedText;

// The commands differ in the text as well as the route: sendMessage and answerQuestion store the
// bare error, while the others that set the field put "Failed to ..." in front. A new command that
// sends a request should get a row here.
std::vector<FailureRoute> failureRoutes() {
  using C = GoAgentSessionController&;
  return {
      {"sendMessage", "POST", "/messages", [](C c) { return c.sendMessage("Hi"); }, Route::rethrownWithError,
       kRefusedText},
      {"clearSession", "POST", "/command", [](C c) { return c.clearSession(); }, Route::neither, std::nullopt},
      {"executeSlashCommand", "POST", "/slash-command", [](C c) { return discardJson(c.executeSlashCommand("/help")); },
       Route::rethrown, std::nullopt},
      {"compactSession", "POST", "/command", [](C c) { return discard(c.compactSession()); }, Route::errorField,
       "Failed to compact: " + kPrefixed},
      {"removeQueuedMessage", "DELETE", "/queue/q1", [](C c) { return c.removeQueuedMessage("q1"); }, Route::rethrown,
       std::nullopt},
      {"cancelAgent", "POST", "/command", [](C c) { return c.cancelAgent(); }, Route::errorField,
       "Failed to cancel: " + kPrefixed},
      {"rewindSession", "POST", "/rewind", [](C c) { return c.rewindSession("m1"); }, Route::rethrownWithError,
       "Failed to rewind: " + kPrefixed},
      {"answerQuestion", "POST", "/answer", [](C c) { return c.answerQuestion("Yes"); }, Route::rethrownWithError,
       kRefusedText},
      {"resolvePermission", "POST", "/permission", [](C c) { return c.resolvePermission("Approve", "p1", {}); },
       Route::rethrown, std::nullopt},
      {"toggleAutoAnswer", "POST", "/auto-answer", [](C c) { return c.toggleAutoAnswer(); }, Route::neither,
       std::nullopt},
      {"pauseGoal", "POST", "/command", [](C c) { return c.pauseGoal(); }, Route::errorField,
       "Failed to pause goal: " + kPrefixed},
      {"resumeGoal", "POST", "/command", [](C c) { return c.resumeGoal(); }, Route::errorField,
       "Failed to resume goal: " + kPrefixed},
      {"clearGoal", "POST", "/command", [](C c) { return c.clearGoal(); }, Route::errorField,
       "Failed to clear goal: " + kPrefixed},
  };
}

// All rows run in one session, so each pass first restores what the command needs and removes the
// error left by the row before.
TEST_F(GoAgentSessionCommandsTest, EachCommandReportsARefusedRequestInItsOwnWay) {
  init();
  for (const FailureRoute& row : failureRoutes()) {
    // cancelAgent sends nothing while the status is idle, and the row before may have left it so.
    setState({.runtimeStatus = SessionRuntimeStatus::running, .clearError = true});
    // Without a pending question answerQuestion would fail with a StateError, which the catch
    // below does not take.
    question("q1");
    setState({.queuedMessages = SharedList<QueuedMessageData>{QueuedMessageData{.id = "q1"}}});
    refuse(row.method, row.tail);
    platform::Future<void> running = row.run(controller());
    bool rethrown = false;
    try {
      runUntilComplete(running);
    } catch (const ApiError& error) {
      // Checks the code as well, so an ApiError from some other cause does not count as the
      // expected one.
      rethrown = error.code() == "HTTP_409";
    }
    const bool expectRethrow = row.route == Route::rethrown || row.route == Route::rethrownWithError;
    EXPECT_EQ(rethrown, expectRethrow) << row.command;
    EXPECT_EQ(state().error, row.error) << row.command;
    // Ends the refusal with its row. Several commands post to the same path, so a refusal left in
    // place would reach beyond the row that asked for it.
    backend_.respond(row.method, path(row.tail), 200, "{}");
  }
}

// A command called when no session exists, with the sentence of the StateError it must throw.
struct GuardCase {
  const char* command;
  std::function<platform::Future<void>(GoAgentSessionController&)> run;
  std::optional<std::string> stateError;  // none: ends quietly
};

// init is not called here. Commands that the user must hear about throw; the rest finish normally
// and do nothing.
TEST_F(GoAgentSessionCommandsTest, WithoutASessionEachCommandFailsWithItsSentenceOrEndsQuietlyAndSendsNothing) {
  using C = GoAgentSessionController&;
  const std::vector<GuardCase> rows = {
      {"sendMessage", [](C c) { return c.sendMessage("Hi"); }, "Session not ready. Call initSession first."},
      {"clearSession", [](C c) { return c.clearSession(); }, std::nullopt},
      {"executeSlashCommand", [](C c) { return discardJson(c.executeSlashCommand("/help")); },
       "No active chat session."},
      {"compactSession", [](C c) { return discard(c.compactSession()); }, std::nullopt},
      {"removeQueuedMessage", [](C c) { return c.removeQueuedMessage("q1"); }, std::nullopt},
      {"cancelAgent", [](C c) { return c.cancelAgent(); }, std::nullopt},
      {"rewindSession", [](C c) { return c.rewindSession("m1"); }, "No active chat session."},
      {"answerQuestion", [](C c) { return c.answerQuestion("Yes"); }, "No pending question to answer."},
      {"resolvePermission", [](C c) { return c.resolvePermission("Approve", "p1", {}); },
       "Session not ready to resolve permission."},
      {"toggleAutoAnswer", [](C c) { return c.toggleAutoAnswer(); }, std::nullopt},
      {"pauseGoal", [](C c) { return c.pauseGoal(); }, std::nullopt},
  };
  // A question is pending, yet answerQuestion still answers "No pending question to answer.", so
  // that sentence covers a missing session as well.
  question("q1");
  for (const GuardCase& row : rows) {
    std::optional<std::string> failure;
    try {
      runUntilComplete(row.run(controller()));
    } catch (const platform::StateError& error) {
      failure = error.what();
    }
    EXPECT_EQ(failure, row.stateError) << row.command;
    EXPECT_FALSE(state().error) << row.command;
    // toggleAutoAnswer flips its value before the request when there is a session; without one it
    // must not flip at all.
    EXPECT_FALSE(state().autoAnswer) << row.command;
  }
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_TRUE(logged("No session for goal command"));
}

}  // namespace
}  // namespace tessarel::go_agent_session_commands_test
