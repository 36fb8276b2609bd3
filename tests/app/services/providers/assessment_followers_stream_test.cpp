// Everything that follows one assessment at once: the workspace, the tender, the chat panel's colleague sessions with
// one colleague opened, and a sub-agent timeline. The assessment's change stream is opened once for all of them; the
// colleague's and the sub-agent's own read-only streams carry their sessions' events and stay their own.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "shared/src/providers/chat/peer_sessions_notifier.h"
#include "shared/src/widgets/chat/state/chat_subagent_timeline_source.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"

namespace tessarel::assessment_followers_stream_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::FakeStream;
using test::runLoopUntil;
using test::runUntilComplete;

constexpr const char* kFollowersColleaguePath = "/go-api/agent/sessions/p2/stream";
constexpr const char* kFollowersSubagentPath = "/go-api/agent/sessions/c1/stream";

// Adds to the tender fixture the routes that the other followers need: the list with one running
// colleague, p2, that colleague's state, and the two session streams. The assessment's own stream
// and tree come from the base fixture.
class AssessmentFollowersStreamTest : public test::TenderAssessmentTest {
 protected:
  AssessmentFollowersStreamTest() {
    backend_.on("GET", "/go-api/agent/sessions/by-assessment/a1", [](const FakeRequest&) {
      const Json listed = Json::array({Json{{"session_id", "p2"}, {"status", "running"}, {"is_active", true}}});
      return FakeResponse{.body = Json{{"sessions", listed}}.dump()};
    });
    backend_.on("GET", "/go-api/agent/sessions/p2/state", [](const FakeRequest&) {
      return FakeResponse{.body = Json{{"version", 1}, {"status", "running"}}.dump()};
    });
    // A request on either path gets a stream of its own, so a connection opened twice shows up as
    // a second request and is not hidden by sharing.
    for (const char* path : {kFollowersColleaguePath, kFollowersSubagentPath}) {
      backend_.on("GET", path, [this](const FakeRequest&) {
        sessionStreams_.emplace_back();
        return FakeResponse::streaming(sessionStreams_.back());
      });
    }
  }
  // This body runs before the base fixture is torn down, so the timeline source, which was given
  // the container, is gone first. After a complete run both subscriptions are already closed, so
  // close has to bear a second call; after a failed assertion they may still be open.
  ~AssessmentFollowersStreamTest() override {
    subagents_.reset();
    peersWatch_.close();
    workspaceWatch_.close();
  }

  // The session id c1 has to match the one in kFollowersSubagentPath, or the wait for that
  // stream's request would never be met.
  [[nodiscard]] static ChatSubagentSessionEntry subagent() {
    SubagentRuntimeState runtime;
    runtime.subagentSessionId = "c1";
    runtime.backgroundTaskId = "t1";
    return {.entrySessionId = "c1", .ordinal = 1, .runtime = runtime};
  }
  // Counts the requests made for the stream, not the streams open now, so closing and reopening it
  // would also raise the number.
  [[nodiscard]] std::size_t assessmentStreams() const { return requestsTo("GET", test::kDetailStreamPath); }

  // A deque keeps references to earlier streams valid while new ones are appended, which a vector
  // does not promise.
  std::deque<FakeStream> sessionStreams_;
  platform::ProviderSubscription workspaceWatch_;
  platform::ProviderSubscription peersWatch_;
  std::unique_ptr<ChatSubagentTimelineSource> subagents_;
};

TEST_F(AssessmentFollowersStreamTest, TheWorkspaceTenderColleaguesAndSubagentShareOneAssessmentStream) {
  workspaceWatch_ = watch(assessmentDetailControllerProvider("a1"));
  runUntilComplete(
      container_.notifier(assessmentDetailControllerProvider("a1")).loadAssessment(std::make_shared<Assessment>("a1")));
  load();
  waitForStream();
  ASSERT_TRUE(tender().isStreamOpen());

  peersWatch_ = watch(peerSessionsProvider("a1"));
  // The colleagues' list comes from a request, so it is awaited before its size is asserted and
  // its first entry selected.
  settle();
  PeerSessionsNotifier& peers = container_.notifier(peerSessionsProvider("a1"));
  ASSERT_EQ(container_.read(peerSessionsProvider("a1")).sessions.size(), 1U);
  peers.selectPeer(container_.read(peerSessionsProvider("a1")).sessions[0]);
  ASSERT_TRUE(runLoopUntil([this] { return requestsTo("GET", kFollowersColleaguePath) == 1U; }));

  subagents_ = std::make_unique<ChatSubagentTimelineSource>(container_, "assessment:a1", [] {});
  subagents_->syncStream(subagent());
  ASSERT_TRUE(runLoopUntil([this] { return requestsTo("GET", kFollowersSubagentPath) == 1U; }));
  // Lets every follower finish connecting before the counts are taken; a surplus connection made
  // late would otherwise be missed.
  settle();

  EXPECT_EQ(assessmentStreams(), 1U) << "one connection serves the workspace, the tender and the colleagues";
  EXPECT_EQ(streams.size(), 1U);
  EXPECT_EQ(requestsTo("GET", kFollowersColleaguePath), 1U);
  EXPECT_EQ(requestsTo("GET", kFollowersSubagentPath), 1U);
  for (const FakeRequest& request : backend_.requests()) {
    // The prefix \"readonly=true\" is 13 characters long, so further query parameters may follow
    // it.
    if (request.path == kFollowersColleaguePath || request.path == kFollowersSubagentPath) {
      EXPECT_EQ(request.query.substr(0, 13), "readonly=true") << request.path;
    }
  }

  // Each follower hears the one stream: the colleagues' list and the tender's line items.
  watchTree();
  // The tree's first read has to be inside the baseline taken next. If it came later, it would
  // satisfy the wait for a higher count without the event having done anything.
  settle();
  const std::size_t treeReads = requestsTo("GET", test::kTreePath);
  // The list and the state route both report p2 as running, so idle can have come from nowhere but
  // this event.
  sendEvent("peer_status", {{"session_id", "p2"}, {"status", "idle"}});
  ASSERT_TRUE(runLoopUntil([this] {
    return container_.read(peerSessionsProvider("a1")).sessions.at(0).status.toJson() == std::string("idle");
  }));
  sendEvent("assessment_entity_changed", {{"assessmentId", "a1"}, {"entityType", "line_item"}, {"action", "updated"}});
  EXPECT_TRUE(runLoopUntil([&] { return requestsTo("GET", test::kTreePath) > treeReads; }));

  // The stream closes only when the last follower lets go.
  workspaceWatch_.close();
  settle();
  // In an event stream a line that starts with a colon is a comment. It puts traffic on the
  // connection without giving the followers an event to act on.
  streams.back().write(": still followed\n");
  settle();
  EXPECT_FALSE(streams.back().ended());
  peersWatch_.close();
  // Kept alive past its disposal, so that waiting for the disposal reads a live controller.
  const std::shared_ptr<TenderAssessmentController> keep = tender().shared_from_this();
  // The workspace and the colleagues have let go by now, which leaves the tender as the last
  // follower, and its going must end the stream.
  closeScreen(*keep);
  EXPECT_TRUE(streamEnded());
}

}  // namespace
}  // namespace tessarel::assessment_followers_stream_test
