/*
 * Drives the timeline source against a fake agent service, covering both the stored state it
 * fetches and the live stream it follows. The fake routes record the queries they receive, and the
 * tests compare these with the parts returned and the number of change callbacks. Requests finish
 * asynchronously, so a test calls waitFor or settle before it looks at their outcome.
 */
#include "shared/src/widgets/chat/state/chat_subagent_timeline_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::chat_subagent_timeline_source_test {
namespace {

// Session and task together name a generation: ("c1", "t1") and ("c1", "t2") are the same teammate
// but two separate fetches.
ChatSubagentSessionEntry entry(const std::string& sessionId, const std::string& taskId) {
  SubagentRuntimeState runtime;
  runtime.subagentSessionId = sessionId;
  runtime.backgroundTaskId = taskId;
  return {.entrySessionId = sessionId, .ordinal = 1, .runtime = runtime};
}

class ChatSubagentTimelineSourceTest : public test::GoAgentSessionTest {
 protected:
  // The base fixture's init() runs before container_ is passed on. The callback captures the
  // fixture and just counts, which lets tests tell that new parts came in or that none did.
  void SetUp() override {
    init();
    source_ = std::make_unique<ChatSubagentTimelineSource>(container_, test::kChatKey, [this] { ++changes_; });
  }

  // The teammate's read-only routes: its stored state and one stream per request.
  void serveTeammate(const std::string& sessionId, unsigned stateStatus = 200) {
    // The handlers copy the session id and status because they run after this call has returned.
    // The stored message has content plus a tool part but no text part. A failing status keeps the
    // same body, so the status alone makes the difference.
    backend_.on(
        "GET", test::FakeAgentService::sessionPath(sessionId, "/state"),
        [this, sessionId, stateStatus](const test::FakeRequest& request) {
          // Recorded before the answer is built, so a fetch answered with 404 is counted too.
          stateQueries_.push_back(request.query);
          test::FakeResponse answer;
          answer.status = stateStatus;
          answer.body =
              nlohmann::ordered_json{
                  {"version", 1},
                  {"messages",
                   {{{"role", "assistant"},
                     {"content", "Measured 12 m2"},
                     {"parts",
                      {{{"id", "p1"}, {"type", "tool"}, {"tool", {{"tool_call_id", "call-1"}, {"name", "read"}}}}}}}}}}
                  .dump();
          return answer;
        });
    backend_.on("GET", test::FakeAgentService::sessionPath(sessionId, "/stream"),
                [this, sessionId](const test::FakeRequest& request) {
                  // One list serves several teammates, hence the session id in front of the query.
                  streamQueries_.push_back(sessionId + "?" + request.query);
                  return test::FakeResponse::streaming(streams_.emplace_back());
                });
  }
  // Counts by the start of the message, as the rest of a warning may vary. The log buffer belongs
  // to a shared instance, so the text passed should name the session under test.
  std::size_t warnings(const std::string& text) {
    std::size_t count = 0;
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
      count += record.value("message", std::string()).starts_with(text);
    }
    return count;
  }

  // Held by pointer so that it can be built after init() and destroyed in the middle of a test.
  std::unique_ptr<ChatSubagentTimelineSource> source_;
  int changes_ = 0;
  std::vector<std::string> stateQueries_;
  std::vector<std::string> streamQueries_;
  // Adding at the end of a deque keeps references to earlier elements valid, so a stream already
  // handed to a response stays usable when the next is created.
  std::deque<test::FakeStream> streams_;
};

TEST_F(ChatSubagentTimelineSourceTest, OneFetchPerGenerationReadOnlyUnderTheParentSession) {
  serveTeammate("c1");
  // The second call comes before the first answer has arrived and must not send a request of its
  // own.
  source_->maybeFetch(entry("c1", "t1"));
  source_->maybeFetch(entry("c1", "t1"));
  waitFor([&] { return changes_ > 0; }, "the state arrives");
  EXPECT_EQ(stateQueries_, (std::vector<std::string>{"readonly=true&parent_session_id=s1"}));
  // The message's content becomes a text part placed ahead of its tool part, which makes two parts
  // out of one message.
  const std::vector<Part> parts = source_->partsFor("c1", {}, {});
  ASSERT_EQ(parts.size(), 2U);
  EXPECT_EQ(parts[0].text, "Measured 12 m2");
  EXPECT_EQ(parts[1].tool->toolCallId, "call-1");
  // A generation already loaded is not fetched again, so of these two calls only the one for t2
  // adds a query, bringing the total from one to two.
  source_->maybeFetch(entry("c1", "t1"));
  source_->maybeFetch(entry("c1", "t2"));
  settle();
  EXPECT_EQ(stateQueries_.size(), 2U) << "a new task is a new generation";
}

TEST_F(ChatSubagentTimelineSourceTest, AFailedFetchIsLoggedOnceAndNeverRetried) {
  serveTeammate("c2", 404);
  source_->maybeFetch(entry("c2", "t1"));
  // The query is recorded before the answer is handled, so settle() must follow before the warning
  // can be counted.
  waitFor([&] { return stateQueries_.size() == 1; }, "the fetch");
  settle();
  EXPECT_EQ(warnings("Failed to load subagent timeline for c2: "), 1U);
  // A failed generation stays marked as fetched: the same entry sends nothing more, and no change
  // is reported.
  source_->maybeFetch(entry("c2", "t1"));
  settle();
  EXPECT_EQ(stateQueries_.size(), 1U);
  EXPECT_EQ(changes_, 0);
}

TEST_F(ChatSubagentTimelineSourceTest, TheStreamFollowsTheSelectionOneAtATime) {
  serveTeammate("c1");
  serveTeammate("c3");
  source_->syncStream(entry("c1", "t1"));
  EXPECT_FALSE(source_->streamOpen()) << "not before the frame";
  waitFor([&] { return streams_.size() == 1 && streams_[0].connected(); }, "the first stream");
  // The stream route takes parentSessionId, whereas the state route takes parent_session_id.
  EXPECT_EQ(streamQueries_, (std::vector<std::string>{"c1?readonly=true&parentSessionId=s1"}));
  streams_[0].write(
      "event: part\ndata: {\"part\": {\"id\": \"r1\", \"type\": \"reasoning\", \"text\": \"Checking\"}}\n\n");
  waitFor([&] { return changes_ == 1; }, "the streamed part");
  const std::vector<Part> parts = source_->partsFor("c1", {}, {});
  ASSERT_EQ(parts.size(), 1U);
  // The event carried no metadata, so the mark naming the session was added on the way in.
  EXPECT_EQ((*parts[0].metadata)["subagent_session_id"], "c1");

  // Repeating the current selection opens nothing new; c3 accounts for the second stream.
  source_->syncStream(entry("c1", "t1"));
  source_->syncStream(entry("c3", "t1"));
  EXPECT_FALSE(source_->streamOpen()) << "the first closes before the next opens";
  waitFor([&] { return streams_.size() == 2 && streams_[1].connected(); }, "the second stream");
  // Written to the stream of the earlier selection, so c1 must stay at its one part.
  streams_[0].write("event: part\ndata: {\"part\": {\"id\": \"late\", \"type\": \"reasoning\", \"text\": \"x\"}}\n\n");
  settle();
  EXPECT_EQ(source_->partsFor("c1", {}, {}).size(), 1U) << "the closed stream brings nothing";

  source_.reset();
  settle();
  // A line starting with a colon is a comment in an event stream, so this puts traffic on the
  // connection without delivering an event.
  streams_[1].write(": ping\n\n");
  settle();
  EXPECT_TRUE(streams_[1].ended()) << "closed with the source";
}

// Opening is put off to the next frame, and clearing the selection before then cancels it, so not
// even a request is sent.
TEST_F(ChatSubagentTimelineSourceTest, ASelectionDroppedBeforeTheFrameOpensNothing) {
  serveTeammate("c1");
  source_->syncStream(entry("c1", "t1"));
  source_->syncStream(std::nullopt);
  settle();
  EXPECT_TRUE(streamQueries_.empty());
}

}  // namespace
}  // namespace tessarel::chat_subagent_timeline_source_test
