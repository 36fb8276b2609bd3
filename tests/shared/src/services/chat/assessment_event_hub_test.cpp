// The assessment's one change stream against the fake backend in virtual time: holders share one connection, the
// last release closes it, and a joiner never reopens what is open or reconnecting.

#include "shared/src/services/chat/assessment_event_hub.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel::assessment_event_hub_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::FakeStream;

// Watches how many streams are opened on the fake backend while holders of one assessment's hub
// come and go. Each opening adds a stream that the test can write to or close, so the last one in
// the queue is always the latest connection. Time moves only when a test advances it, which keeps
// a reconnection waiting until the test lets it happen.
constexpr const char* kHubStreamPath = "/go-api/agent/sessions/by-assessment/a1/stream";

class AssessmentEventHubTest : public test::ApiClientTest {
 protected:
  AssessmentEventHubTest() {
    // With automatic advance on, the backoff timer could fire by itself and the reconnecting phase
    // could not be held still for a joiner.
    clock_.setAutoAdvance(false);
    backend_.on("GET", kHubStreamPath, [this](const FakeRequest&) {
      // A deque leaves its existing elements in place when it grows at the end, so earlier streams
      // stay valid as new ones are added.
      streams_.emplace_back();
      return FakeResponse::streaming(streams_.back());
    });
  }

  static void settleHub() {
    // An idle main loop can receive more work from the sockets a moment later, so idleness is
    // awaited three times before a test counts anything.
    for (int round = 0; round < 3; ++round) test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  [[nodiscard]] std::size_t opened() const { return backend_.requestCount("GET", kHubStreamPath); }
  void connect(AssessmentEventHub& hub) {
    test::runUntilComplete(hub.connect());
    settleHub();
  }
  bool latestEnded() {
    return test::runLoopUntil([&] {
      // A closed connection may show only when something is written to it, so each round writes
      // again. A line starting with a colon is a comment in the event stream format and raises no
      // event.
      streams_.back().write(": probe\n");
      return streams_.back().ended();
    });
  }

  std::deque<FakeStream> streams_;
};

TEST_F(AssessmentEventHubTest, HoldersOfOneAssessmentShareOneConnectionAndEachGetsEveryEvent) {
  const std::shared_ptr<AssessmentEventHub> first = AssessmentEventHub::forAssessment(client_, "a1");
  const std::shared_ptr<AssessmentEventHub> second = AssessmentEventHub::forAssessment(client_, "a1");
  EXPECT_EQ(first, second);
  EXPECT_NE(AssessmentEventHub::forAssessment(client_, "a2"), first) << "another assessment has its own";
  std::vector<std::string> seenByFirst;
  std::vector<std::string> seenBySecond;
  const platform::Subscription one =
      first->events().listen([&](const GoAgentEvent& event) { seenByFirst.push_back(event.name); });
  const platform::Subscription two =
      second->events().listen([&](const GoAgentEvent& event) { seenBySecond.push_back(event.name); });
  connect(*first);
  connect(*second);
  EXPECT_EQ(opened(), 1U) << "joining does not reopen the open stream";
  // The blank line at the end completes the event; without it the client would keep waiting for
  // more fields.
  streams_.back().write("id: 4\nevent: peer_status\ndata: {\"session_id\":\"p1\",\"status\":\"idle\"}\n\n");
  ASSERT_TRUE(test::runLoopUntil([&] { return seenBySecond.size() == 1U; }));
  EXPECT_EQ(seenByFirst, (std::vector<std::string>{"peer_status"}));
}

TEST_F(AssessmentEventHubTest, TheLastReleaseClosesTheStreamAndALaterHolderOpensAFreshOne) {
  std::shared_ptr<AssessmentEventHub> first = AssessmentEventHub::forAssessment(client_, "a1");
  // Copying the pointer is all it takes to be a second holder.
  std::shared_ptr<AssessmentEventHub> second = first;
  connect(*first);
  first.reset();
  // This write gives a wrongly closed stream the chance to show itself before the check that it is
  // still open.
  streams_.back().write(": still held\n");
  settleHub();
  EXPECT_FALSE(streams_.back().ended());
  second.reset();
  EXPECT_TRUE(latestEnded());
  const std::shared_ptr<AssessmentEventHub> again = AssessmentEventHub::forAssessment(client_, "a1");
  connect(*again);
  EXPECT_EQ(opened(), 2U);
}

TEST_F(AssessmentEventHubTest, AJoinerWhileTheStreamReconnectsWaitsForTheOneReconnection) {
  const std::shared_ptr<AssessmentEventHub> hub = AssessmentEventHub::forAssessment(client_, "a1");
  std::vector<SseConnectionStatus> statuses;
  const platform::Subscription watching =
      hub->status().listen([&](SseConnectionStatus status) { statuses.push_back(status); });
  connect(*hub);
  // The backend ends the stream here, so the hub still has its holder and goes to reconnecting
  // instead of closing.
  streams_.back().close();
  ASSERT_TRUE(
      test::runLoopUntil([&] { return !statuses.empty() && statuses.back() == SseConnectionStatus::reconnecting; }));
  connect(*hub);
  EXPECT_EQ(opened(), 1U) << "the reconnection is the stream's own, after its backoff";
  // Only this step lets the backoff run out, so the second opening comes from the stream's own
  // timer and not from the joiner.
  ASSERT_TRUE(clock_.advanceToNextTimer());
  ASSERT_TRUE(test::runLoopUntil([&] { return opened() == 2U && hub->isStreamOpen(); }));
  // Settling once more gives a surplus connection time to appear before the final count.
  settleHub();
  EXPECT_EQ(opened(), 2U);
}

}  // namespace
}  // namespace tessarel::assessment_event_hub_test
