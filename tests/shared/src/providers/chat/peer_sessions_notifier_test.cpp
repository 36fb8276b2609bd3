// The colleagues' sessions of an assessment against the fake backend in virtual time: the listing, the assessment's
// status stream with its heartbeat and reconnection, and a colleague session opened read-only with its own stream.

#include "shared/src/providers/chat/peer_sessions_notifier.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::peer_sessions_notifier_test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kListPath = "/go-api/agent/sessions/by-assessment/pa1";
constexpr const char* kStreamPath = "/go-api/agent/sessions/by-assessment/pa1/stream";
constexpr const char* kPeerStreamPath = "/go-api/agent/sessions/p2/stream";

// The active flag is separate from the status and defaults to false; it decides whether selecting
// the session opens a stream of its own.
Json sessionJson(const std::string& id, const char* status, bool active = false) {
  return Json{{"session_id", id}, {"user_uid", "u-" + id}, {"status", status}, {"is_active", active}};
}

// Holds the fake server's side of both kinds of stream next to the notifier under test. Handlers
// add a stream per connection, so the size of a stream list counts connections and its last
// element is the current one. The constructor registers the routes before it starts listening, so
// the first listing already finds its answer.
class PeerSessionsNotifierTest : public test::GoAgentSessionTest {
 protected:
  PeerSessionsNotifierTest() {
    // The body is built per request from the member, so a reload sends whatever the list holds at
    // that moment.
    backend_.on("GET", kListPath, [this](const test::FakeRequest&) {
      return test::FakeResponse{.body = Json{{"sessions", listed}}.dump()};
    });
    backend_.on("GET", kStreamPath, [this](const test::FakeRequest&) {
      streams.emplace_back();
      return test::FakeResponse::streaming(streams.back());
    });
    // Answers state reads for any session id beginning with p, and records path and query so that
    // tests can check the target and the read-only flag. The prefix also covers the path of p2's
    // stream, which has its own exact route below.
    backend_.onPrefix("GET", "/go-api/agent/sessions/p", [this](const test::FakeRequest& request) {
      stateReads.push_back(request.path + "?" + request.query);
      if (request.path.find("/p404/") != std::string::npos) {
        return test::FakeResponse{.status = 404, .body = R"({"error":"gone"})"};
      }
      // Version 3 and the text "Hi" are the baseline of the colleague tests: later diffs are
      // compared with 3, and tokens or snapshots with "Hi".
      return test::FakeResponse{.body = Json{{"version", 3}, {"status", "idle"}, {"streaming_text", "Hi"}}.dump()};
    });
    backend_.on("GET", kPeerStreamPath, [this](const test::FakeRequest& request) {
      peerStreamQueries.push_back(request.query);
      peerStreams.emplace_back();
      return test::FakeResponse::streaming(peerStreams.back());
    });
    // The callback does nothing; the subscription is there to keep the provider alive. Closing it
    // disposes of the notifier, which the last two tests use.
    watching_ =
        container_.listen(peerSessionsProvider("pa1"), [](const PeerSessionsState*, const PeerSessionsState&) {});
    settle();
  }

  PeerSessionsNotifier& notifier() { return container_.notifier(peerSessionsProvider("pa1")); }
  const PeerSessionsState& peers() { return container_.read(peerSessionsProvider("pa1")); }
  std::vector<std::string> statuses() {
    std::vector<std::string> shown;
    for (const PeerSession& session : peers().sessions) shown.emplace_back(session.status.toJson());
    return shown;
  }
  // Returns only when the fake server has a connected stream. Call it before write(), which takes
  // the last element and needs the list not to be empty.
  void connect() {
    notifier().enableLiveUpdates();
    waitFor([this] { return !streams.empty() && streams.back().connected(); }, "the assessment stream");
  }
  // The text goes out raw, so the caller supplies the blank line that ends an event. Settling lets
  // the notifier handle it before the next expectation.
  void write(const std::string& text) {
    streams.back().write(text);
    settle();
  }
  std::size_t lists() const { return backend_.requestCount("GET", kListPath); }
  std::size_t peerStateReads() const { return backend_.requestCount("GET", "/go-api/agent/sessions/p2/state"); }

  // Opens the running colleague session p2 and waits for its stream; the state read first answers version 3.
  void openRunningPeer() {
    // Relies on the second listed session being p2, the active one. The server sees the connection
    // and the notifier reports it at separate points, hence two waits; events sent before the
    // second could meet a state still in transition.
    notifier().selectPeer(peers().sessions[1]);
    waitFor([this] { return !peerStreams.empty() && peerStreams.back().connected(); }, "the colleague stream");
    waitFor([this] { return peers().peerConnectionStatus == SseConnectionStatus::connected; }, "the status");
  }
  // The colleague's server writes one event.
  void peerSend(const std::string& type, const Json& data) {
    // Frames one complete event: dump() without indentation keeps the JSON on a single data line,
    // and the empty line dispatches it.
    peerStreams.back().write("event: " + type + "\ndata: " + data.dump() + "\n\n");
    settle();
  }
  // Forgets the state read of the opening, so that tokens may extend the answer again.
  void peerClear() { peerSend("clear_chat", Json::object()); }

  // The order matters, since tests pick p1 and p2 by index 0 and 1. p1 is inactive and p2 active.
  Json listed = Json::array({sessionJson("p1", "idle"), sessionJson("p2", "running", true)});
  // A deque keeps references to earlier streams valid when a reconnection appends another; a
  // vector could move them.
  std::deque<test::FakeStream> streams;
  std::vector<std::string> stateReads;
  std::deque<test::FakeStream> peerStreams;
  std::vector<std::string> peerStreamQueries;
  // Declared last and therefore destroyed first, before the stream lists and the listing that the
  // handlers reach through this.
  platform::ProviderSubscription watching_;
};

// A snapshot covers the whole list, so p2, which it leaves out, turns unknown; the single status
// event then sets p2 and leaves p1 running.
TEST_F(PeerSessionsNotifierTest, ListsTheSessionsAndFollowsTheirStatusOnTheStream) {
  ASSERT_EQ(peers().sessions.size(), 2u);
  connect();
  // The stream request is the latest one only because nothing else has been sent since connect().
  const test::FakeRequest& opened = backend_.requests().back();
  EXPECT_EQ(opened.path, kStreamPath);
  EXPECT_EQ(opened.headers.get("Accept"), "text/event-stream");
  EXPECT_EQ(opened.headers.get("Cache-Control"), "no-cache");

  write("event: snapshot\ndata: {\"sessions\":[{\"session_id\":\"p1\",\"status\":\"running\"}]}\n\n");
  EXPECT_EQ(statuses(), (std::vector<std::string>{"running", "unknown"}));
  write("event: peer_status\ndata: {\"session_id\":\"p2\",\"status\":\"idle\"}\n\n");
  EXPECT_EQ(statuses(), (std::vector<std::string>{"running", "idle"}));

  // The payload is valid JSON with a bad entry. It is logged and dropped whole; had it been
  // treated as an empty snapshot, both sessions would read unknown.
  write("event: snapshot\ndata: {\"sessions\":[7]}\n\n");
  EXPECT_EQ(statuses(), (std::vector<std::string>{"running", "idle"})) << "a number as an entry changes nothing";
  bool parseFailureLogged = false;
  for (const std::string& message : loggedMessages()) {
    parseFailureLogged |= message.starts_with("Failed to parse assessment SSE event: ");
  }
  EXPECT_TRUE(parseFailureLogged);
}

// Any accepted status must lead to reading the body, not 200 alone. Each pass uses its own
// assessment id, such as pa201, and so a separate notifier and pair of routes.
TEST_F(PeerSessionsNotifierTest, TheAssessmentStreamIsFollowedOnEverySuccessStatus) {
  for (const unsigned status : {201U, 202U}) {
    SCOPED_TRACE(status);
    const std::string id = "pa" + std::to_string(status);
    backend_.on("GET", "/go-api/agent/sessions/by-assessment/" + id, [this](const test::FakeRequest&) {
      return test::FakeResponse{.body = Json{{"sessions", listed}}.dump()};
    });
    backend_.on("GET", "/go-api/agent/sessions/by-assessment/" + id + "/stream",
                [this, status](const test::FakeRequest&) {
                  streams.emplace_back();
                  test::FakeResponse answer = test::FakeResponse::streaming(streams.back());
                  answer.status = status;
                  return answer;
                });
    const platform::ProviderSubscription watching =
        container_.listen(peerSessionsProvider(id), [](const PeerSessionsState*, const PeerSessionsState&) {});
    settle();
    container_.notifier(peerSessionsProvider(id)).enableLiveUpdates();
    waitFor([this] { return !streams.empty() && streams.back().connected(); }, "the assessment stream");
    // p1 is listed as idle, so reading "running" afterwards proves that the event came through
    // this stream.
    write("event: peer_status\ndata: {\"session_id\":\"p1\",\"status\":\"running\"}\n\n");
    EXPECT_EQ(container_.read(peerSessionsProvider(id)).sessions.at(0).status.toJson(), "running");
  }
}

// Events for an unlisted session are gathered into one reload. The second arrives 300 ms after the
// first and restarts the wait: 400 ms later, 700 ms after the first, nothing has been read, and
// the reload comes at 500 ms after the second.
TEST_F(PeerSessionsNotifierTest, AnUnlistedSessionReloadsTheListOnce500msAfterTheLast) {
  connect();
  const std::size_t before = lists();
  write("event: peer_status\ndata: {\"session_id\":\"p9\",\"status\":\"running\"}\n\n");
  advance(300ms);
  write("event: peer_status\ndata: {\"session_id\":\"p9\",\"status\":\"running\"}\n\n");
  advance(400ms);
  EXPECT_EQ(lists(), before) << "restarted by the second event";
  advance(100ms);
  EXPECT_EQ(lists(), before + 1);
  // Two more seconds show that the reload is not repeated, even though the fetched list still
  // lacks p9.
  advance(2s);
  EXPECT_EQ(lists(), before + 1);
}

// The heartbeat allows 60 s without a line. The snapshot first gives both sessions a known status,
// so that the change to unknown can be seen.
TEST_F(PeerSessionsNotifierTest, ASilentStreamTimesOutMarksEverySessionUnknownAndConnectsAgain) {
  connect();
  write(
      "event: snapshot\ndata: "
      "[{\"session_id\":\"p1\",\"status\":\"idle\"},{\"session_id\":\"p2\",\"status\":\"idle\"}]\n\n");
  EXPECT_EQ(statuses(), (std::vector<std::string>{"idle", "idle"}));
  advance(59s);
  // A comment line with no blank line after it dispatches no event, yet it counts as a sign of
  // life. Without it the timeout would fall 1 s into the next 59 s step.
  write(": still here\n");
  advance(59s);
  EXPECT_EQ(streams.size(), 1u) << "every line restarts the heartbeat";
  // Completes 60 s since the comment line. The statuses are marked unknown at once, without
  // waiting for the reconnection to fail.
  advance(1s);
  EXPECT_TRUE(logged("SSE heartbeat timeout"));
  EXPECT_EQ(statuses(), (std::vector<std::string>{"unknown", "unknown"}));
  advance(1s);
  EXPECT_EQ(streams.size(), 1u) << "the stream's backoff starts at 2 s";
  // Now 3 s have passed since the timeout, beyond the initial 2 s backoff, so the second
  // connection is due.
  advance(2s);
  waitFor([this] { return streams.size() == 2u && streams.back().connected(); }, "the reconnection");
}

// Selecting triggers one state read with readonly=true, and selecting none must clear everything
// taken from that read, or the next colleague would start with foreign text.
TEST_F(PeerSessionsNotifierTest, SelectingASessionReadsItsStateOnceReadOnlyAndNoneRestoresTheDefaults) {
  notifier().selectPeer(peers().sessions[0]);
  // Loading is set before selectPeer returns, so the wait below cannot succeed on the earlier idle
  // state.
  EXPECT_TRUE(peers().isLoading);
  waitFor([this] { return !peers().isLoading; }, "the state read");
  ASSERT_EQ(stateReads.size(), 1u);
  EXPECT_NE(stateReads[0].find("/p1/state"), std::string::npos);
  EXPECT_NE(stateReads[0].find("readonly=true"), std::string::npos);
  ASSERT_TRUE(peers().stateBuffer);
  EXPECT_EQ(peers().streamingMessage, "Hi");
  EXPECT_EQ(peers().selectedPeer->sessionId, "p1");

  notifier().selectPeer(std::nullopt);
  settle();
  EXPECT_FALSE(peers().selectedPeer);
  EXPECT_FALSE(peers().stateBuffer);
  EXPECT_EQ(peers().streamingMessage, "");
  EXPECT_EQ(peers().peerConnectionStatus, SseConnectionStatus::disconnected);
  EXPECT_EQ(peers().runtimeStatus, SessionRuntimeStatus::unknown);

  // A copy with another id, so the listing itself is untouched. The fake answers 404 for it:
  // loading still ends, the miss is logged and no buffer is shown.
  PeerSession gone = peers().sessions[0];
  gone.sessionId = "p404";
  notifier().selectPeer(gone);
  waitFor([this] { return !peers().isLoading; }, "the missing state");
  EXPECT_TRUE(logged("State buffer not found for p404"));
  EXPECT_FALSE(peers().stateBuffer);
}

// p1 gets its state read but no stream. Switching straight to p2, without selecting none in
// between, opens exactly one stream, also read-only.
TEST_F(PeerSessionsNotifierTest, OnlyAnActiveSessionOpensItsOwnStreamReadOnly) {
  notifier().selectPeer(peers().sessions[0]);
  waitFor([this] { return !peers().isLoading; }, "the state read");
  EXPECT_TRUE(peerStreams.empty()) << "p1 is not active";

  openRunningPeer();
  ASSERT_EQ(peerStreamQueries.size(), 1u);
  EXPECT_NE(peerStreamQueries[0].find("readonly=true"), std::string::npos);
  ASSERT_TRUE(peers().stateBuffer);
  EXPECT_EQ(peers().stateBuffer->version, BigInteger(3));

  // Once the stream drops, the last known runtime status can no longer be relied on, so it becomes
  // unknown rather than staying at the old value.
  peerStreams.back().close();
  waitFor([this] { return peers().peerConnectionStatus != SseConnectionStatus::connected; }, "the drop");
  EXPECT_EQ(peers().runtimeStatus, SessionRuntimeStatus::unknown);

  notifier().selectPeer(std::nullopt);
  settle();
  // Counted after leaving, so a reconnection made during the drop does not matter; within the next
  // 60 s no further stream may appear.
  const std::size_t opened = peerStreams.size();
  advance(60s);
  EXPECT_EQ(peerStreams.size(), opened) << "leaving the session stops its stream's reconnection";
}

// Tokens append to the shown text only while no full state has been applied. After a state read, a
// diff or a typed snapshot the text already comes from that state, and appending would double it.
// A clear_chat event drops the buffer and allows tokens again.
TEST_F(PeerSessionsNotifierTest, TokensStopAfterAnAppliedStateOrTypedSnapshot) {
  openRunningPeer();
  peerSend("token", {{"content", "ignored"}});
  EXPECT_EQ(peers().streamingMessage, "Hi") << "the state read at version 3 was applied";

  peerClear();
  EXPECT_FALSE(peers().stateBuffer);
  // The pieces join in order without a separator, "Hel" and "lo" giving "Hello", and start from
  // empty text rather than from "Hi".
  peerSend("token", {{"content", "Hel"}});
  peerSend("token", {{"content", "lo"}});
  EXPECT_EQ(peers().streamingMessage, "Hello");

  // The content field carries the version as a string, here 4, and the diff sets the text itself.
  // The following "!" must not be appended.
  peerSend("state_changed", {{"content", "4"}, {"state_diff", {{"streaming_text", "Hello"}}}});
  peerSend("token", {{"content", "!"}});
  EXPECT_EQ(peers().streamingMessage, "Hello") << "after a state diff";

  peerClear();
  // Even an empty typed snapshot that brings no text blocks tokens: its arrival counts, not its
  // content.
  peerSend("board.snapshot", Json::object());
  peerSend("token", {{"content", "x"}});
  EXPECT_EQ(peers().streamingMessage, "") << "after a typed snapshot";
}

// After connected the notifier waits one second for a typed snapshot and reads the state itself if
// none comes. The steps of 999 ms and 1 ms pin that limit exactly.
TEST_F(PeerSessionsNotifierTest, ConnectedFallsBackToOneStateReadWhenNoSnapshotFollowsWithinASecond) {
  openRunningPeer();
  const std::size_t before = peerStateReads();
  peerSend("connected", {{"status", "running"}});
  advance(999ms);
  EXPECT_EQ(peerStateReads(), before);
  advance(1ms);
  EXPECT_EQ(peerStateReads(), before + 1);

  // Starts a new wait, which the transcript then cancels. Advancing 2 s goes well past the limit,
  // so an uncancelled timer would show as an extra read.
  peerSend("connected", {{"status", "running"}});
  peerSend("transcript.snapshot", {{"messages", Json::array()}});
  advance(2s);
  EXPECT_EQ(peerStateReads(), before + 1) << "a typed snapshot cancels the fallback";
}

// A diff applies only if its version is above the shown one: 3 against 3 is dropped, while 5
// against 3 is taken although 4 never came. An applied status is written to the runtime status,
// the selected session and its entry in the list, which must agree.
TEST_F(PeerSessionsNotifierTest, StateChangesAreAppliedByVersionAndAStatusReachesTheListedSession) {
  openRunningPeer();
  const std::size_t before = peerStateReads();
  peerSend("state_changed", {{"content", "3"}, {"state_diff", {{"streaming_text", "old"}}}});
  EXPECT_EQ(peers().streamingMessage, "Hi") << "not newer than the state read";

  peerSend("state_changed",
           {{"content", "5"}, {"state_diff", {{"status", "waiting"}, {"streaming_text", "Thinking"}}}});
  EXPECT_EQ(peers().streamingMessage, "Thinking");
  EXPECT_EQ(peers().runtimeStatus, SessionRuntimeStatus::waiting);
  EXPECT_EQ(peers().selectedPeer->status, SessionRuntimeStatus::waiting);
  EXPECT_EQ(peers().sessions[1].status, SessionRuntimeStatus::waiting);

  // Without a diff the event only announces a version. Version 5 is already shown and costs no
  // request; 6 is newer and has to be fetched by one state read.
  peerSend("state_changed", {{"content", "5"}});
  EXPECT_EQ(peerStateReads(), before) << "a version already applied is not read";
  peerSend("state_changed", {{"content", "6"}});
  EXPECT_EQ(peerStateReads(), before + 1);

  peerSend("status_changed", {{"new_status", "idle"}});
  EXPECT_EQ(peers().runtimeStatus, SessionRuntimeStatus::idle);
  peerSend("status_changed", {{"new_status", "bogus"}});
  EXPECT_EQ(peers().runtimeStatus, SessionRuntimeStatus::idle) << "an unknown status changes nothing";
}

// Each typed snapshot replaces its own part of the state: the transcript brings the messages, and
// the runtime snapshot brings status, tool and text while keeping the message just received.
TEST_F(PeerSessionsNotifierTest, TypedSnapshotsReplaceTheShownStateAndLaterDiffsAreIgnored) {
  openRunningPeer();
  peerSend("transcript.snapshot",
           {{"messages", Json::array({{{"id", "m1"}, {"role", "assistant"}, {"content", "Hi"}}})}});
  ASSERT_TRUE(peers().stateBuffer);
  ASSERT_EQ(peers().stateBuffer->messages.size(), 1u);
  // The assistant message reads "Hi", the same as the streamed text, so the latter is cleared to
  // avoid showing the answer twice.
  EXPECT_EQ(peers().streamingMessage, "") << "the streamed answer has landed in the transcript";

  peerSend("runtime.snapshot", {{"status", "running"}, {"current_tool", "search"}, {"streaming_text", "Look"}});
  EXPECT_EQ(peers().runtimeStatus, SessionRuntimeStatus::running);
  EXPECT_EQ(peers().stateBuffer->currentTool, "search");
  EXPECT_EQ(peers().stateBuffer->messages.size(), 1u);
  EXPECT_EQ(peers().streamingMessage, "Look");

  // Version 9 is far above the shown one, so the version check alone would let this diff through;
  // the earlier snapshot is what blocks it.
  peerSend("state_changed", {{"content", "9"}, {"state_diff", {{"streaming_text", "diff"}}}});
  EXPECT_EQ(peers().streamingMessage, "Look") << "a snapshot was seen";
}

// Closing the only subscription disposes of the notifier. The 70 s cover the 60 s heartbeat and
// the 2 s backoff after it, so a timer left running would show up as a new request.
TEST_F(PeerSessionsNotifierTest, NothingHappensAfterDisposal) {
  connect();
  watching_.close();
  settle();
  EXPECT_FALSE(container_.exists(peerSessionsProvider("pa1")));
  const std::size_t requests = backend_.requests().size();
  advance(70s);
  EXPECT_EQ(backend_.requests().size(), requests) << "no reconnection, no reload";
}

// Same check for a selected colleague's stream. The token is written after closing, so it also
// exercises late data for a notifier that is gone, and the server side must see the connection
// ended.
TEST_F(PeerSessionsNotifierTest, AColleagueStreamStopsWithTheNotifier) {
  openRunningPeer();
  watching_.close();
  settle();
  const std::size_t requests = backend_.requests().size();
  peerStreams.back().write("event: token\ndata: {\"content\":\"x\"}\n\n");
  advance(70s);
  EXPECT_EQ(backend_.requests().size(), requests);
  EXPECT_FALSE(peerStreams.back().connected());
}

}  // namespace
}  // namespace tessarel::peer_sessions_notifier_test
