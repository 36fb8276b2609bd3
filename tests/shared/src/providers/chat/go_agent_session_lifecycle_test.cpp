/*
 * Drives a Go agent session controller against a fake agent service and a clock that the tests
 * advance by hand, then checks the published phases, the requests that arrived, the log records
 * and the final state. A test first scripts the fake (queued sessions, stream failures, held
 * answers), then starts the session with init() or initSession(), then moves time with advance()
 * or waits with waitFor(). That order matters, because a script has to be in place before the
 * request it answers. Poll tests count the reads or probes that took place, so a stopped poll
 * shows as a count that stays the same while time passes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/state/state_error.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::go_agent_session_lifecycle_test {
namespace {

using namespace std::chrono_literals;
using Phase = GoAgentSessionPhase;
using test::FakeAgentService;

// Adds two things to the shared fixture: a record of a value seen in passing during creation, and
// a stream end that looks like the server's own.
class GoAgentSessionLifecycleTest : public test::GoAgentSessionTest {
 protected:
  // The agent status while the session was being created.
  void recordAgentStatusWhileCreating() {
    // The subscription is kept in a member so that listening outlasts this call and covers the
    // init() that follows.
    watching_ = container_.listen(goAgentSessionControllerProvider(test::kChatKey),
                                  [this](const GoAgentSessionState*, const GoAgentSessionState& next) {
                                    // The value is copied out here because later phases replace
                                    // the state. If creatingSession is published more than once,
                                    // the last status wins.
                                    if (next.phase == Phase::creatingSession) statusWhileCreating = next.agentStatus;
                                  });
  }
  // Ends the session's stream as the server does after a "close" event.
  void closeStreamFromServer(const std::string& sessionId) {
    // The event has to go out while the stream is still open. The stream closed next is the newest
    // one, so after a reconnect this ends the current stream; the session needs at least one
    // stream before this is called.
    agent_.sendEvent(sessionId, "close", {{"reason", "done"}});
    agent_.streams(sessionId).back().close();
  }

  // Stays empty when creatingSession is never published, and an empty optional compares unequal to
  // any status, so a skipped phase fails the check too.
  std::optional<AgentStatus> statusWhileCreating;
  platform::ProviderSubscription watching_;
};

TEST_F(GoAgentSessionLifecycleTest, ANewSessionGoesFromIdleThroughCreationToReadyWithItsWorker) {
  // Must come before init(), since the status under test exists only in a state that is passed
  // through.
  recordAgentStatusWhileCreating();
  EXPECT_EQ(state().phase, Phase::idle);
  init();
  // The whole sequence is compared, so an extra, repeated or reordered phase fails just as a
  // missing one does.
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::idle, Phase::creatingSession, Phase::sessionCreated,
                                        Phase::connectingStream, Phase::ready}));
  EXPECT_EQ(statusWhileCreating, AgentStatus::sending);
  EXPECT_EQ(agent_.creations(), (std::vector<Json>{Json{{"agent_type", "build"}, {"assessment_uid", "a1"}}}));
  ASSERT_TRUE(state().session);
  EXPECT_EQ(state().session->sessionId, "s1");
  EXPECT_TRUE(state().isConnected);
  EXPECT_TRUE(state().workerConnected);
  EXPECT_EQ(state().connectionStatus, SseConnectionStatus::connected);
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::unknown) << "until the stream tells";
  const Json* created = lastRecordWith("Session created");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ((*created)["sessionId"], "s1");
  // The creation request has no skill key when there is no skill, whereas the log record spells
  // the absence out as "none".
  EXPECT_EQ((*created)["skill"], "none");
  EXPECT_EQ((*created)["messageCount"], 0);
  const Json* initializing = lastRecordWith("Initializing Go agent session");
  ASSERT_NE(initializing, nullptr);
  EXPECT_EQ((*initializing)["agentType"], "build");
  EXPECT_EQ((*initializing)["assessmentUid"], "a1");
  EXPECT_EQ((*initializing)["sessionKey"], "a1");
}

TEST_F(GoAgentSessionLifecycleTest, TheSessionIsCreatedFromTheAdaptersParameters) {
  // Registering under the same key again replaces the fixture's adapter, so "a1" must turn up
  // neither in the request nor in the log record.
  registry().registerAdapter(test::kChatKey, std::make_shared<test::TestChatAdapter>(ChatSessionParams{
                                                 .assessmentCategory = "record", .recordFileUid = "f1"}));
  init();
  EXPECT_EQ(
      agent_.creations(),
      (std::vector<Json>{Json{{"agent_type", "build"}, {"assessment_category", "record"}, {"record_file_uid", "f1"}}}));
  EXPECT_EQ(lastRecordWith("Initializing Go agent session")->count("assessmentUid"), 0U);
}

TEST_F(GoAgentSessionLifecycleTest, ASessionWithoutWorkerIsStreamConnected) {
  // An open stream alone is not enough for ready: isConnected becomes true, but the phase stops
  // one step short until a worker is there.
  agent_.queueSession({.id = "s1", .workerConnected = false});
  init();
  EXPECT_EQ(phases.back(), Phase::streamConnected);
  EXPECT_TRUE(state().isConnected);
  EXPECT_FALSE(state().workerConnected);
}

TEST_F(GoAgentSessionLifecycleTest, WithoutAnAdapterInitSessionFailsWithTheExactMessageAndChangesNothing) {
  const std::string key = "user-files";
  auto& other = container_.notifier(goAgentSessionControllerProvider(key));
  // Held by reference, because the later check compares the state's address; comparing contents
  // would miss an equal state published anew.
  const GoAgentSessionState& before = container_.read(goAgentSessionControllerProvider(key));
  const std::string message = test::failureMessageOf<platform::StateError>(other.initSession());
  EXPECT_EQ(message,
            "GoAgentSessionController: no adapter registered for \"user-files\". Call ChatAdapterRegistry.register() "
            "before initSession().");
  EXPECT_EQ(&container_.read(goAgentSessionControllerProvider(key)), &before) << "no new state was published";
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(GoAgentSessionLifecycleTest, TwoCallsAtOnceCreateOneSessionAndTheSecondWaitsForIt) {
  // Both calls are made before the loop runs to completion, so the second finds the first one's
  // creation in progress. It waits, then goes on to the check for an existing session, which finds
  // the stream in place and opens no other.
  platform::Future<void> first = controller().initSession();
  platform::Future<void> second = controller().initSession();
  test::runUntilComplete(first);
  test::runUntilComplete(second);
  settle();
  EXPECT_EQ(agent_.creations().size(), 1U);
  EXPECT_EQ(agent_.streamRequests("s1"), 1U);
  EXPECT_TRUE(logged("initSession: Waiting for in-progress session creation..."));
  EXPECT_TRUE(logged("Session exists for a1, checking connection..."));
  EXPECT_EQ(state().phase, Phase::ready);
}

TEST_F(GoAgentSessionLifecycleTest, InitSessionOnAConnectedSessionMakesNoRequest) {
  init();
  // Forgets the requests of the first init(), so that the empty list below speaks for the second
  // one alone.
  backend_.clearRequests();
  init();
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_EQ(state().phase, Phase::ready);
}

// Message count, then whether the state was read before the stream opened.
class StateBeforeStreamTest : public GoAgentSessionLifecycleTest,
                              public testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(StateBeforeStreamTest, AnExistingTranscriptIsLoadedBeforeTheStreamOpens) {
  const auto [messageCount, readsState] = GetParam();
  agent_.queueSession({.id = "s1", .messageCount = messageCount});
  init();
  std::vector<std::string> paths;
  for (const auto& request : backend_.requests()) paths.push_back(request.method + " " + request.path);
  // The list is built in the order the requests must arrive. With {0, false} it is creation,
  // bootstrap, stream; with {1, true} the state read comes between creation and bootstrap, making
  // four requests.
  std::vector<std::string> expected = {"POST /go-api/agent/sessions"};
  if (readsState) expected.push_back("GET /go-api/agent/sessions/s1/state");
  expected.push_back("GET /go-api/agent/sessions/s1/chat-sync/bootstrap");
  expected.push_back("GET /go-api/agent/sessions/s1/stream");
  EXPECT_EQ(paths, expected) << "message count " << messageCount;
  EXPECT_EQ(logged("Loading existing worker state"), readsState);
}

// 0 and 1 are the two sides of the boundary; 7 shows that a longer transcript still causes a
// single state read.
INSTANTIATE_TEST_SUITE_P(MessageCounts, StateBeforeStreamTest,
                         testing::Values(std::pair{0, false}, std::pair{1, true}, std::pair{7, true}));

TEST_F(GoAgentSessionLifecycleTest, AStreamThatAnswers404RecreatesTheSessionWithTheOldSkillAndTheCurrentParameters) {
  agent_.queueSession({.id = "s1", .skill = "tender-assessment"});
  init();
  // This message is in the local state only as far as the test goes, so finding it at the end
  // shows that the new session took over the old message list.
  controller().addSystemMessage("Kept across the new session");
  // Swapped after "s1" was created, so the second creation has to mix two sources: the skill from
  // the old session and "a2" from the adapter registered now.
  registry().registerAdapter(test::kChatKey,
                             std::make_shared<test::TestChatAdapter>(ChatSessionParams{.assessmentUid = "a2"}));
  // Set after init(), so the first stream has already succeeded and the 404 meets the reconnect
  // that the close sets off.
  agent_.failStreams("s1", {404});
  agent_.queueSession({.id = "s2"});
  // Without this the search below would find the sessionCreated of the first session.
  phases.clear();
  closeStreamFromServer("s1");
  // The id is checked along with the phase, because "s1" may still read as ready until its close
  // has been handled.
  waitFor([&] { return state().phase == Phase::ready && state().session->sessionId == "s2"; }, "the new session");

  EXPECT_TRUE(logged("SSE connection failed with 404, recreating session"));
  EXPECT_EQ(lastRecordWith("Session recreated successfully")->value("sessionId", ""), "s2");
  EXPECT_EQ(agent_.creations().back(),
            (Json{{"agent_type", "build"}, {"skill", "tender-assessment"}, {"assessment_uid", "a2"}}));
  ASSERT_EQ(state().messages.size(), 1U);
  EXPECT_EQ(state().messages[0].content, "Kept across the new session");
  const auto created = std::find(phases.begin(), phases.end(), Phase::sessionCreated);
  ASSERT_NE(created, phases.end());
  // There is an entry after sessionCreated, since the wait above ended only once ready was
  // reached. The check shows that no transcript step or other phase comes between creation and the
  // new stream.
  EXPECT_EQ(*std::next(created), Phase::connectingStream);
  EXPECT_EQ(agent_.streamRequests("s2"), 1U);
}

TEST_F(GoAgentSessionLifecycleTest, ASecond404DuringTheRecoveryFailsTheInitialisation) {
  agent_.queueSession({.id = "s1"});
  agent_.queueSession({.id = "s2"});
  // The 404 of "s1" leads to one recreation; the 404 of "s2" falls inside that recovery and is not
  // recovered again. Hence two creations, not three, and the same text reaches the caller, the log
  // and the state.
  agent_.failStreams("s1", {404});
  agent_.failStreams("s2", {404});
  platform::Future<void> starting = controller().initSession();
  const std::string message = test::failureMessageOf<std::runtime_error>(starting);
  EXPECT_EQ(message, "SSE connection failed with status 404");
  EXPECT_EQ(agent_.creations().size(), 2U);
  EXPECT_TRUE(logged("Failed to recreate session"));
  EXPECT_EQ(lastRecordWith("Failed to initialize session")->value("error", ""), message);
  EXPECT_EQ(state().error, message);
}

TEST_F(GoAgentSessionLifecycleTest, WithoutASignedInUserInitSessionEndsSilently) {
  container_.notifier(test::fakeAuthControllerProvider).signOut();
  settle();
  // The future completes normally although no session exists, so a caller cannot take completion
  // as proof of a session.
  test::runUntilComplete(controller().initSession());
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_FALSE(state().error);
  EXPECT_FALSE(logged("Failed to initialize session"));
}

TEST_F(GoAgentSessionLifecycleTest, AFailedCreationIsLoggedStoredAsTheErrorAndPassedOn) {
  agent_.failCreations(500);
  platform::Future<void> starting = controller().initSession();
  // Waits for readiness alone, so that the failure can then be examined through hasError().
  EXPECT_TRUE(test::runLoopUntil([&] { return starting.isReady(); }));
  EXPECT_TRUE(starting.hasError());
  ASSERT_TRUE(state().error);
  EXPECT_EQ(lastRecordWith("Failed to initialize session")->value("error", ""), *state().error);
  // The phase by itself does not reveal a failed start; the error field has to be read with it.
  EXPECT_EQ(state().phase, Phase::creatingSession) << "the state keeps what the failed step left";
}

// The worker poll.

TEST_F(GoAgentSessionLifecycleTest, ASessionThatNeedsItsOwnWorkerGoesOfflineAfterTheFifthEmptyPoll) {
  agent_.queueSession({.id = "s1", .workerConnected = false, .dispatchPolicy = "byo_required"});
  // One scripted answer serves all five polls, so the worker stays absent throughout.
  agent_.scriptWorker("s1", {false});
  init();
  // Time moves one interval per pass so that the phase can be checked between polls. Polls 1 to 4
  // leave it alone, and the fifth, after the loop, turns it to workerOffline.
  for (int poll = 1; poll <= 4; ++poll) {
    advance(GoAgentSessionController::kWorkerPollInterval);
    EXPECT_EQ(agent_.sessionReads("s1"), static_cast<std::size_t>(poll));
    EXPECT_EQ(state().phase, Phase::streamConnected) << "after poll " << poll;
  }
  advance(GoAgentSessionController::kWorkerPollInterval);
  EXPECT_EQ(state().phase, Phase::workerOffline);
  advance(30s);
  EXPECT_EQ(agent_.sessionReads("s1"), 5U) << "no more polls";
}

TEST_F(GoAgentSessionLifecycleTest, ASessionWithoutThatPolicyStaysStreamConnectedAndAlsoStopsAfterFivePolls) {
  agent_.queueSession({.id = "s1", .workerConnected = false});
  agent_.scriptWorker("s1", {false});
  init();
  // Ten ticks yield five reads: the limit holds with or without the policy, which decides only the
  // phase the session ends in.
  for (int tick = 0; tick < 10; ++tick) advance(3s);
  EXPECT_EQ(agent_.sessionReads("s1"), 5U);
  EXPECT_EQ(state().phase, Phase::streamConnected);
}

TEST_F(GoAgentSessionLifecycleTest, AWorkerFoundAtTheThirdPollMakesTheSessionReadyAndStopsThePoll) {
  agent_.queueSession({.id = "s1", .workerConnected = false});
  agent_.scriptWorker("s1", {false, false, true});
  init();
  // Nine seconds cover three polls in one advance. Each answer has to arrive before the next tick,
  // or that tick would be skipped and the third answer, the true one, would not be reached.
  advance(9s);
  EXPECT_EQ(state().phase, Phase::ready);
  EXPECT_TRUE(state().workerConnected);
  advance(30s);
  EXPECT_EQ(agent_.sessionReads("s1"), 3U);
}

TEST_F(GoAgentSessionLifecycleTest, AWorkerPollStillWaitingForItsAnswerSkipsTheNextTicks) {
  agent_.queueSession({.id = "s1", .workerConnected = false});
  agent_.scriptWorker("s1", {false, true});
  test::FakeHold hold;
  agent_.holdSessionReads(hold);
  init();
  // The tick at 3 s sends a read that is held, so the ticks at 6 s and 9 s find it open and send
  // none. After the release its answer is false; the tick at 12 s reads again, gets true and makes
  // the session ready.
  advance(3s);
  advance(3s);
  advance(3s);
  EXPECT_EQ(agent_.sessionReads("s1"), 1U) << "one pass at a time";
  hold.release();
  settle();
  EXPECT_EQ(state().phase, Phase::streamConnected);
  advance(3s);
  EXPECT_EQ(agent_.sessionReads("s1"), 2U);
  EXPECT_EQ(state().phase, Phase::ready);
}

TEST_F(GoAgentSessionLifecycleTest, AFailedWorkerPollIsLoggedAndThePollGoesOn) {
  agent_.queueSession({.id = "s1", .workerConnected = false});
  agent_.failSessionReads(404);
  init();
  advance(3s);
  EXPECT_EQ(agent_.sessionReads("s1"), 1U);
  const std::vector<std::string> messages = loggedMessages();
  // Matched by prefix, because the rest of the message carries the error's own text.
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [](const auto& m) { return m.starts_with("Failed to refresh worker status: "); }));
  EXPECT_EQ(state().phase, Phase::streamConnected);
  // A second read shows that the failure neither ended the poll nor left it marked as still
  // waiting.
  advance(3s);
  EXPECT_EQ(agent_.sessionReads("s1"), 2U);
}

// The fingerprint poll.

class FingerprintPollTest : public GoAgentSessionLifecycleTest {
 protected:
  // Installs the probe before a test body runs, hence before init(). It reads the members at each
  // call, so a test can change the outcome between ticks. A held completer comes first, then a
  // single failure, then the current value; the count goes up before any of these, so held and
  // failed calls are counted as well.
  FingerprintPollTest() {
    adapter_->probe = [this](platform::Ref) -> platform::Future<Json> {
      ++probes;
      if (held) return held->future();
      if (failNext) {
        failNext = false;
        return platform::Future<Json>::failed(std::make_exception_ptr(std::runtime_error("probe broke")));
      }
      return platform::Future<Json>::ready(value);
    };
  }
  // Call this after init(), which leaves the runtime status unknown; unforced ticks probe only
  // while it is running.
  void run() { setState({.runtimeStatus = SessionRuntimeStatus::running}); }

  Json value = "v1";
  // Good for one call: the probe resets it, so the tick after a failure succeeds again.
  bool failNext = false;
  // While set, a probe stays open until the test completes it.
  std::optional<platform::Completer<Json>> held;
  int probes = 0;
};

TEST_F(FingerprintPollTest, TheFirstResultIsABaselineAndAChangeIsLoggedAndHandedToTheAdapter) {
  init();
  run();
  controller().startFingerprintPoll();
  advance(GoAgentSessionController::kFingerprintPollInterval);
  EXPECT_EQ(probes, 1);
  EXPECT_EQ(*adapter_->changes, 0) << "a baseline";
  // The second tick compares "v2" with the baseline "v1" and reports a change; the third sees "v2"
  // again and reports nothing, so the stored value moved on with the change.
  value = "v2";
  advance(20s);
  EXPECT_EQ(*adapter_->changes, 1);
  const Json* changed = lastRecordWith("Fingerprint changed, triggering refresh");
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ((*changed)["sessionKey"], "a1");
  EXPECT_EQ((*changed)["prev"], "v1");
  EXPECT_EQ((*changed)["next"], "v2");
  advance(20s);
  EXPECT_EQ(*adapter_->changes, 1) << "the same value is no change";
}

TEST_F(FingerprintPollTest, AFailedProbeIsLoggedAndKeepsTheLastValue) {
  init();
  run();
  controller().startFingerprintPoll();
  advance(20s);
  // The ticks give "v1", a failure, then "v2". Had the failure cleared the stored value, "v2"
  // would count as a new baseline and no change would be reported.
  failNext = true;
  advance(20s);
  const std::vector<std::string> messages = loggedMessages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Fingerprint poll failed: probe broke"), messages.end());
  value = "v2";
  advance(20s);
  EXPECT_EQ(*adapter_->changes, 1) << "compared with the value before the failure";
  EXPECT_EQ(lastRecordWith("Fingerprint changed, triggering refresh")->value("prev", ""), "v1");
}

TEST_F(FingerprintPollTest, ThePollProbesOnlyWhileTheAgentRunsUnlessForced) {
  init();
  controller().startFingerprintPoll();
  advance(40s);
  EXPECT_EQ(probes, 0) << "idle";
  // The argument true overrides the running check, so the count goes from 0 to 1 while the agent
  // is idle.
  test::runUntilComplete(controller().pollFingerprint(true));
  EXPECT_EQ(probes, 1);
  // Also probes without a running agent. Its result is not awaited here, so settle() lets the
  // probe run before the count is read.
  controller().pollFingerprintOnceAfterIdle();
  settle();
  EXPECT_EQ(probes, 2);
}

TEST_F(FingerprintPollTest, WithoutAProbeNoPollStarts) {
  // The status is set to running below, which leaves the missing probe as the one reason for the
  // silence.
  adapter_->probe = nullptr;
  init();
  run();
  controller().startFingerprintPoll();
  advance(40s);
  EXPECT_EQ(probes, 0);
}

TEST_F(FingerprintPollTest, AProbeStillRunningSkipsTheNextTicks) {
  init();
  run();
  held.emplace();
  controller().startFingerprintPoll();
  advance(20s);
  advance(20s);
  advance(20s);
  EXPECT_EQ(probes, 1);
  held->complete("v1");
  // Cleared after completing, so that the next probe falls through to the plain value and does not
  // ask the finished completer again.
  held.reset();
  settle();
  advance(20s);
  EXPECT_EQ(probes, 2);
}

// The cancel-suppression gate.

TEST_F(GoAgentSessionLifecycleTest, AfterACancelARunningStatusReadsIdleForFiveSeconds) {
  GoAgentSessionController& session = controller();
  session.suppressRunningAfterCancel();
  // 4 s lies within the window, so running reads as idle; 2 s more makes 6 s, past its end, and
  // running is let through.
  advance(4s);
  EXPECT_EQ(session.gateRuntimeStatus(SessionRuntimeStatus::running), SessionRuntimeStatus::idle);
  advance(2s);
  EXPECT_EQ(session.gateRuntimeStatus(SessionRuntimeStatus::running), SessionRuntimeStatus::running);

  session.suppressRunningAfterCancel();
  // This call is a step as well as a check: passing idle through the gate closes the window, so
  // the running status right after it is let through although no time has passed.
  EXPECT_EQ(session.gateRuntimeStatus(SessionRuntimeStatus::idle), SessionRuntimeStatus::idle);
  EXPECT_EQ(session.gateRuntimeStatus(SessionRuntimeStatus::running), SessionRuntimeStatus::running)
      << "an idle status ended the window early";

  session.suppressRunningAfterCancel();
  session.clearCancelSuppression();
  EXPECT_EQ(session.gateRuntimeStatus(SessionRuntimeStatus::running), SessionRuntimeStatus::running);
}

// The stream's status.

TEST_F(GoAgentSessionLifecycleTest, AStreamThatIsNotConnectedMakesTheRuntimeAndEverySubagentUnknown) {
  init();
  SubagentRuntimeState child{.subagentSessionId = "c1", .runtimeStatus = SessionRuntimeStatus::running};
  // Both statuses are set to running first, because a session fresh from init() is already unknown
  // and the reset would not show.
  setState({.runtimeStatus = SessionRuntimeStatus::running, .subagentRuntimeStates = {{{"c1", child}}}});
  agent_.streams("s1").back().close();  // lost: the stream client retries by itself
  waitFor([&] { return state().phase == Phase::reconnecting; }, "reconnecting");
  EXPECT_FALSE(state().isConnected);
  EXPECT_EQ(state().connectionStatus, SseConnectionStatus::reconnecting);
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::unknown);
  EXPECT_EQ(state().subagentRuntimeStates.at("c1").runtimeStatus, SessionRuntimeStatus::unknown);
  // Advancing by the longest delay covers whatever wait the stream client has chosen. The two
  // stream requests in the end are the first connection and this retry, so the controller added
  // none of its own.
  clock_.advance(GoAgentSseService::kMaxReconnectDelay);
  waitFor([&] { return state().phase == Phase::ready; }, "the stream client's own retry connected it again");
  EXPECT_EQ(agent_.streamRequests("s1"), 2U);
}

TEST_F(GoAgentSessionLifecycleTest, AnUnaskedDisconnectReconnectsTheSession) {
  agent_.greetStreams();  // the "close" event left no worker until the new stream says so
  init();
  closeStreamFromServer("s1");
  // The second request is awaited first, since the phase may still be the old ready until the
  // close is handled.
  waitFor([&] { return agent_.streamRequests("s1") == 2U; }, "a second stream");
  waitFor([&] { return state().phase == Phase::ready; }, "ready again");
  EXPECT_TRUE(logged("SSE disconnected, reconnecting session..."));
  EXPECT_NE(std::find(phases.begin(), phases.end(), Phase::reconnecting), phases.end());
}

TEST_F(GoAgentSessionLifecycleTest, AFailedReconnectLeavesTheSessionDisconnected) {
  init();
  // A 500 and not a 404, because a 404 would lead to a new session instead of a failed reconnect.
  agent_.failStreams("s1", {500});
  closeStreamFromServer("s1");
  waitFor([&] { return logged("Failed to reconnect SSE"); }, "the failure");
  EXPECT_EQ(state().phase, Phase::disconnected);
  EXPECT_EQ(state().connectionStatus, SseConnectionStatus::disconnected);
  EXPECT_FALSE(state().isConnected);
}

TEST_F(GoAgentSessionLifecycleTest, AfterDisconnectNothingReconnectsUntilReconnect) {
  // Without a worker the poll is active when disconnect() comes; with one, the zero reads below
  // would prove nothing about stopping it.
  agent_.queueSession({.id = "s1", .workerConnected = false});
  init();
  controller().disconnect();
  settle();
  EXPECT_EQ(state().phase, Phase::disconnected);
  EXPECT_FALSE(state().workerConnected);
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::unknown);
  advance(60s);
  EXPECT_EQ(agent_.streamRequests("s1"), 1U);
  EXPECT_EQ(agent_.sessionReads("s1"), 0U) << "the worker poll stopped";
  EXPECT_FALSE(logged("SSE disconnected, reconnecting session..."));

  // An explicit reconnect() lifts the stop and opens a second stream on the same session. There is
  // still no worker, so the phase is streamConnected and not ready.
  test::runUntilComplete(controller().reconnect());
  settle();
  EXPECT_EQ(agent_.streamRequests("s1"), 2U);
  EXPECT_EQ(state().phase, Phase::streamConnected);
}

TEST_F(GoAgentSessionLifecycleTest, ReconnectWithoutASessionFails) {
  EXPECT_EQ(test::failureMessageOf<platform::StateError>(controller().reconnect()), "No session to reconnect to.");
}

// Disposal.

TEST_F(GoAgentSessionLifecycleTest, DisposingDuringInitSessionLeavesNoErrorNoTimerAndSendsNothingMore) {
  // A session without a worker would start the worker poll if initSession() went on after
  // disposal, and its timer would then show up below.
  agent_.queueSession({.id = "s1", .workerConnected = false});
  test::FakeHold hold;
  agent_.holdCreations(hold);
  platform::Future<void> starting = controller().initSession();
  // Waits until the creation request has reached the fake, so that disposal falls in the middle of
  // initSession() and not before it.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  container_.dispose();
  hold.release();
  settle();
  advance(60s);
  EXPECT_EQ(backend_.requests().size(), 1U) << "only the creation";
  EXPECT_FALSE(clock_.hasPendingTimers());
  // The caller's future still completes, and without an error, so code awaiting it is not left
  // hanging when the container goes away.
  EXPECT_TRUE(starting.isReady());
  EXPECT_FALSE(starting.hasError());
  EXPECT_FALSE(logged("Session created"));
  EXPECT_FALSE(logged("Failed to initialize session"));
}

}  // namespace
}  // namespace tessarel::go_agent_session_lifecycle_test
