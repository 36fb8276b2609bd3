/*
 * Drives the SSE client through a real HTTP exchange with a fake backend while a virtual clock
 * decides when its timers fire. The fixture records what the client does in three lists: statuses,
 * decoded events and the time of each request to the default path. A test usually connects, writes
 * raw stream text or queues an error answer, waits for a recorded effect, then steps the clock to
 * the next timer and checks the gap and headers of the following request. Waiting and stepping
 * must alternate in that order, because socket input is handled only while the loop runs and
 * delays pass only when the clock is moved.
 */
#include "shared/src/services/chat/go_agent_sse_service.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::go_agent_sse_service_test {
namespace {

using namespace std::chrono_literals;
using test::FakeRequest;
using test::FakeResponse;
using test::FakeStream;

// The first test expects "s1" as an event's sessionId although the event's data holds no such
// field.
constexpr const char* kStreamPath = "/go-api/agent/sessions/s1/stream";
// A wall time whose millisecond of the second is 400, so the first jitter is known.
constexpr std::int64_t kStartWall = 1714557600400;

// The stream client against the fake backend in virtual time. Time moves only when a test moves it: real I/O waits
// for real sockets while the heartbeat and reconnect timers stay where they are.
class GoAgentSseServiceTest : public testing::Test {
 protected:
  GoAgentSseServiceTest() : scoped_(clock_) {
    clock_.setAutoAdvance(false);
    const auto token = [] { return platform::Future<std::optional<std::string>>::ready("token-1"); };
    client_ = std::make_shared<HttpClientWrapper>(token, token);
    service_ = GoAgentSseService::create(client_);
    // Cuts the first 20 characters off the status text, so that tests compare bare words such as
    // "connecting". If the text before that word changes length, every status comparison in these
    // tests breaks.
    statusListening_ = service_->status().listen(
        [this](SseConnectionStatus status) { statuses_.push_back(toString(status).substr(20)); });
    eventListening_ = service_->events().listen([this](const GoAgentEvent& event) { events_.push_back(event); });
    // Default answer for the stream path. Queued answers are used up first, one per request; once
    // the queue is empty each request opens a new stream, and streams_.back() is the server end of
    // the latest one. A test that registers its own handler for this path also stops requestTimes_
    // from filling.
    backend_.on("GET", kStreamPath, [this](const FakeRequest&) {
      requestTimes_.push_back(clock_.now());
      if (!answers_.empty()) {
        FakeResponse answer = answers_.front();
        answers_.pop_front();
        if (!answer.stream) return answer;
      }
      streams_.emplace_back();
      return FakeResponse::streaming(streams_.back());
    });
  }

  // The destructor body runs before any member is destroyed, so the service is disposed while the
  // clock, the backend and the lists its listeners write to still exist.
  ~GoAgentSseServiceTest() override { service_->dispose(); }

  [[nodiscard]] std::string url(const char* path = kStreamPath) const { return backend_.baseUrl() + path; }

  // A failed first attempt comes out of here as an exception, which the 503 and 401 tests rely on.
  // The service may go on retrying after the throw.
  void connect() { test::runUntilComplete(service_->connect(url())); }

  // Runs the loop until nothing is ready: what the server wrote has been read and handled.
  static void settle() { test::runUntilIdle(); }

  // The count is the total since the fixture was built, not the number of new requests. The settle
  // afterwards lets the client handle the answer, so that the latest status is no longer the
  // "reconnecting" from before the request. A failed assertion here leaves only this helper, not
  // the calling test.
  void waitForRequests(std::size_t count) {
    ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requests().size() >= count; })) << "requests: " << count;
    settle();
  }
  // Returns as soon as the count is reached, so later events may still be on their way.
  void waitForEvents(std::size_t count) {
    ASSERT_TRUE(test::runLoopUntil([&] { return events_.size() >= count; })) << "events: " << count;
  }
  // Looks at the latest status only: a status left over from an earlier step satisfies it at once,
  // and one that was quickly replaced can be missed.
  void waitForStatus(const std::string& status) {
    ASSERT_TRUE(test::runLoopUntil([&] { return !statuses_.empty() && statuses_.back() == status; })) << status;
  }
  // The server side of the latest request saw the client go (shown once it writes again).
  bool latestStreamEnded() {
    // The probe is an SSE comment line, so a client that is still connected gets no event from it.
    // It is written again on each check until the closed connection shows.
    return test::runLoopUntil([&] {
      streams_.back().write(": probe\n");
      return streams_.back().ended();
    });
  }

  // The argument is the index of the later request, so 1 means the time between the first and the
  // second. It must be at least 1 and below the number of recorded requests, since nothing checks
  // the range.
  [[nodiscard]] std::int64_t gapMillis(std::size_t later) const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(requestTimes_[later] - requestTimes_[later - 1])
        .count();
  }
  [[nodiscard]] std::optional<std::string> lastEventIdOf(std::size_t request) const {
    return backend_.requests()[request].headers.get("Last-Event-ID");
  }

  // Declaration order matters. Members are destroyed in reverse, so the subscriptions go before
  // the lists their callbacks append to, and the service goes before the client, the backend and
  // the clock.
  platform::VirtualClock clock_{kStartWall};
  platform::ScopedClock scoped_;
  test::FakeBackend backend_;
  std::shared_ptr<HttpClientWrapper> client_;
  std::shared_ptr<GoAgentSseService> service_;
  std::deque<FakeResponse> answers_;
  std::deque<FakeStream> streams_;
  std::vector<platform::Clock::TimePoint> requestTimes_;
  std::vector<std::string> statuses_;
  std::vector<GoAgentEvent> events_;
  platform::Subscription statusListening_;
  platform::Subscription eventListening_;
};

TEST_F(GoAgentSseServiceTest, AnEventSplitAcrossChunksAndACommentOnlyHeartbeatAreReadRight) {
  connect();
  const FakeRequest& request = backend_.requests().front();
  EXPECT_EQ(request.headers.get("Accept"), "text/event-stream");
  EXPECT_EQ(request.headers.get("Cache-Control"), "no-cache");
  EXPECT_EQ(request.headers.get("Authorization"), "Bearer token-1");
  EXPECT_FALSE(request.headers.has("Last-Event-ID"));
  // The cuts fall inside the event name, inside a JSON string and between the CR and LF of one
  // line ending. Joined, the data reads {"content":"hi","stream_offset":3}.
  for (const char* chunk : {"event: tok", "en\ndata: {\"content\":\"h", "i\",\"stream_offset\":3}\r", "\n", "\r\n"}) {
    streams_.back().write(chunk);
    // Settling after each write makes the client read every piece by itself; otherwise several
    // could arrive in one read and the cuts would test nothing.
    settle();
  }
  streams_.back().write(": keepalive\n\n");
  streams_.back().write("event: mystery\ndata: {}\n\n");
  streams_.back().write("event: heartbeat\ndata: {}\n\n");
  // Three events from four blocks: the keepalive comment publishes nothing. If it did, the unknown
  // event and the heartbeat would not sit at indexes 1 and 2.
  waitForEvents(3);
  EXPECT_EQ(events_[0].type, GoAgentEventType::token);
  EXPECT_EQ(events_[0].content, "hi");
  EXPECT_EQ(events_[0].streamOffset, 3);
  EXPECT_EQ(events_[0].sessionId, "s1");
  EXPECT_EQ(events_[1].type, GoAgentEventType::stateUpdate) << "an unknown event is no failure";
  EXPECT_EQ(events_[2].type, GoAgentEventType::heartbeat);
  EXPECT_EQ(statuses_, (std::vector<std::string>{"connecting", "connected"}));
  EXPECT_TRUE(service_->isStreamOpen());
}

TEST_F(GoAgentSseServiceTest, EverySuccessStatusOpensTheStreamAndOneWithoutContentIsNoFailure) {
  for (const unsigned status : {200U, 201U, 202U, 204U}) {
    SCOPED_TRACE(status);
    backend_.on("GET", kStreamPath, [this, status](const FakeRequest&) {
      if (status == 204) return FakeResponse{.status = 204};
      streams_.emplace_back();
      FakeResponse answer = FakeResponse::streaming(streams_.back());
      answer.status = status;
      return answer;
    });
    const std::shared_ptr<GoAgentSseService> service = GoAgentSseService::create(client_);
    // For 204 this call is the whole check: a failed connect would throw here. The other statuses
    // must also leave the stream open.
    test::runUntilComplete(service->connect(url()));
    if (status != 204) {
      EXPECT_TRUE(service->isStreamOpen());
    }
    service->dispose();
  }
}

TEST_F(GoAgentSseServiceTest, ASilentStreamIsDroppedAfterSixtySecondsAndReopened) {
  connect();
  clock_.advance(59s);
  streams_.back().write(": ping\n");
  // The ping has to be read while the clock stands at 59 s. Unread, it would not re-arm the
  // watchdog, which would then fire during the next advance.
  settle();
  clock_.advance(59s);
  EXPECT_TRUE(service_->isStreamOpen()) << "a comment re-arms the watchdog";
  // This makes 60 s since the ping and 119 s since the connect, hence the 119000 in the gap
  // checked below, to which the first reconnect wait of 2000 to 2499 ms is added.
  clock_.advance(1s);
  EXPECT_FALSE(service_->isStreamOpen());
  EXPECT_EQ(statuses_.back(), "reconnecting");
  EXPECT_TRUE(latestStreamEnded());
  ASSERT_TRUE(clock_.advanceToNextTimer());
  waitForRequests(2);
  waitForStatus("connected");
  EXPECT_GE(gapMillis(1), 119000 + 2000);
  EXPECT_LT(gapMillis(1), 119000 + 2500);
}

TEST_F(GoAgentSseServiceTest, ReconnectsWaitTwoSecondsDoublingToThirtyPlusUpToAQuarter) {
  // Nine failures cover the first attempt and eight reconnects, which gives the eight gaps
  // measured below.
  for (int i = 0; i < 9; ++i) answers_.push_back(FakeResponse{.status = 503});
  EXPECT_THROW(connect(), std::runtime_error);
  for (std::size_t attempt = 1; attempt <= 8; ++attempt) {
    ASSERT_TRUE(clock_.advanceToNextTimer());
    waitForRequests(attempt + 1);
  }
  // The jitter is the wall clock's millisecond of the second when each wait starts: 400, 600, 200, ...
  EXPECT_EQ(gapMillis(1), 2200);
  // Each wait is the base plus a quarter of it scaled by the millisecond of the second. The first
  // is 2000 + 500 * 400 / 1000 = 2200, which moves the clock to millisecond 600, so the second is
  // 4000 + 1000 * 600 / 1000 = 4600. That leads to millisecond 200 and 8000 + 2000 * 200 / 1000 =
  // 8400.
  EXPECT_EQ(gapMillis(2), 4600);
  EXPECT_EQ(gapMillis(3), 8400);
  const std::int64_t bases[] = {2000, 4000, 8000, 16000, 30000, 30000, 30000, 30000};
  for (std::size_t attempt = 1; attempt <= 8; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_GE(gapMillis(attempt), bases[attempt - 1]);
    EXPECT_LT(gapMillis(attempt), bases[attempt - 1] * 5 / 4);
  }
  // The attempt counts from 0, and the spread is rounded down: 500 * 999 / 1000 gives 499.
  EXPECT_EQ(GoAgentSseService::reconnectDelay(0, 999).count(), 2499);
  // Attempt 4 would double to 32000 and is held at 30000. Only the remainder of the second
  // argument by 1000 counts, so 1000 adds nothing.
  EXPECT_EQ(GoAgentSseService::reconnectDelay(4, 1000).count(), 30000);
  // A large attempt number stays at the 30000 cap, and 1999 acts as 999: 7500 * 999 / 1000 rounds
  // down to 7492.
  EXPECT_EQ(GoAgentSseService::reconnectDelay(40, 1999).count(), 37492);
  // One for each failure, including the ninth, whose wait has started but is not run out here.
  EXPECT_EQ(std::count(statuses_.begin(), statuses_.end(), "reconnecting"), 9);
}

TEST_F(GoAgentSseServiceTest, A401GetsOneImmediateRetryAndASecondOneInARowWaitsForTheBackoff) {
  answers_ = {FakeResponse{.status = 401}, FakeResponse{.status = 401}};
  EXPECT_THROW(connect(), SseAuthenticationException);
  // The second request must arrive without the clock being moved, which shows that the first retry
  // does not depend on a timer's delay.
  waitForRequests(2);
  EXPECT_EQ(gapMillis(1), 0);
  ASSERT_TRUE(clock_.hasPendingTimers());
  ASSERT_TRUE(clock_.advanceToNextTimer());
  waitForRequests(3);
  waitForStatus("connected");
  EXPECT_GE(gapMillis(2), 2000);
  EXPECT_EQ(statuses_, (std::vector<std::string>{"connecting", "reconnecting", "reconnecting", "connected"}));
}

TEST_F(GoAgentSseServiceTest, AResumeSendsTheLastEventIdAndDurableCursorsOnlyMoveForward) {
  connect();
  streams_.back().write("id: 17\nevent: token\ndata: {}\n\n");
  // The two kinds of id are treated differently. The plain 17 moves both the last event id and the
  // durable cursor on arrival, while v2:30 only shows up as the event's sequence; a v2 cursor
  // counts once it is acknowledged.
  streams_.back().write("id: v2:30\nevent: token\ndata: {}\n\n");
  waitForEvents(2);
  EXPECT_EQ(events_[1].sequence, 30);
  EXPECT_EQ(service_->lastEventId(), 17);
  EXPECT_EQ(service_->durableCursor(), "17");
  streams_.back().close();
  waitForStatus("reconnecting");
  ASSERT_TRUE(clock_.advanceToNextTimer());
  waitForRequests(2);
  EXPECT_EQ(lastEventIdOf(1), "17");

  // A v2 cursor replaces the plain 17 although 10 is the smaller number. After that v2:9 is
  // refused because 9 is below 10, where comparing text would rank it higher, and the plain 11
  // cannot displace a v2 cursor.
  service_->acknowledgeDurableCursor("v2:10");
  service_->acknowledgeDurableCursor("v2:9");
  service_->acknowledgeDurableCursor("11");
  EXPECT_EQ(service_->durableCursor(), "v2:10");
  // Surrounding blanks are stripped before the comparison, and the next request sends the trimmed
  // form.
  service_->acknowledgeDurableCursor(" v2:11 ");
  streams_.back().close();
  waitForStatus("reconnecting");
  ASSERT_TRUE(clock_.advanceToNextTimer());
  waitForRequests(3);
  EXPECT_EQ(lastEventIdOf(2), "v2:11");

  FakeStream other;
  backend_.on("GET", "/go-api/agent/sessions/s2/stream",
              [other](const FakeRequest&) { return FakeResponse::streaming(other); });
  // Connecting to another session's URL discards the resume position, since ids from s1 mean
  // nothing in s2.
  test::runUntilComplete(service_->connect(url("/go-api/agent/sessions/s2/stream")));
  EXPECT_FALSE(service_->durableCursor());
  EXPECT_EQ(service_->lastEventId(), 0);
}

TEST_F(GoAgentSseServiceTest, DisconnectLeavesNoTimerAndNoRequest) {
  connect();
  service_->disconnect();
  settle();
  EXPECT_EQ(statuses_.back(), "disconnected");
  EXPECT_FALSE(service_->isStreamOpen());
  EXPECT_FALSE(clock_.hasPendingTimers());
  EXPECT_TRUE(latestStreamEnded());
  // 120 s is longer than both the 60 s silence limit and the longest reconnect wait of under 37.5
  // s, so a timer left behind would have shown itself as a second request.
  clock_.advance(120s);
  settle();
  EXPECT_EQ(backend_.requests().size(), 1U);

  // Also while a reconnect is waiting.
  connect();
  streams_.back().close();
  waitForStatus("reconnecting");
  ASSERT_TRUE(clock_.hasPendingTimers());
  service_->disconnect();
  EXPECT_FALSE(clock_.hasPendingTimers());
  clock_.advance(120s);
  settle();
  EXPECT_EQ(backend_.requests().size(), 2U);
}

TEST_F(GoAgentSseServiceTest, ACloseEventEndsTheStreamForGood) {
  connect();
  streams_.back().write("event: close\ndata: {}\n\n");
  waitForEvents(1);
  // The same server-side close leads to "reconnecting" in other tests; here the close event
  // received before it turns the end into "disconnected" with no timer.
  streams_.back().close();
  waitForStatus("disconnected");
  EXPECT_FALSE(clock_.hasPendingTimers());
}

TEST_F(GoAgentSseServiceTest, MalformedEventsDropTheStreamButASnapshotListIsAccepted) {
  connect();
  streams_.back().write("event: snapshot\ndata: [{\"session_id\":\"a\"}]\n\n");
  waitForEvents(1);
  EXPECT_EQ(events_[0].type, GoAgentEventType::stateUpdate);
  // An array is accepted as the data of a snapshot but not of a token. The failing event also
  // carries an id, so the test can tell whether the position moves before or after decoding.
  streams_.back().write("id: 9\nevent: token\ndata: [1]\n\n");
  waitForStatus("reconnecting");
  EXPECT_EQ(events_.size(), 1U);
  EXPECT_EQ(service_->lastEventId(), 0) << "the bad event does not move the resume position";
  ASSERT_TRUE(clock_.advanceToNextTimer());
  waitForRequests(2);
  // One unit over the limit, and no blank line follows: the stream is dropped for the size of the
  // data before the event is even complete.
  streams_.back().write("event: token\ndata: " + std::string(SseEventBuilder::kMaxDataUnits + 1, 'x') + "\n");
  waitForStatus("reconnecting");
}

// Before, the NUL broke the whole read as bad UTF-8: both events were lost, no resume position was kept, and a
// server replaying them made the client reconnect for ever.
TEST_F(GoAgentSseServiceTest, AnIdHoldingNulIsIgnoredAloneAndTheEventsOfTheSameReadArrive) {
  connect();
  const char kOneRead[] =
      "id: 6\nevent: token\ndata: {\"content\":\"a\"}\n\n"
      "id: 7\nid: 8\0\nevent: token\ndata: {\"content\":\"b\"}\n\n";
  // The length is passed explicitly because building the string from the pointer alone would stop
  // at the NUL after "id: 8". The subtracted 1 leaves out only the literal's own terminator.
  streams_.back().write(std::string(kOneRead, sizeof kOneRead - 1));
  waitForEvents(2);
  EXPECT_EQ(events_[1].content, "b");
  // The line "id: 8" with its NUL is skipped as a whole, so the 7 from the line before it stays in
  // force for the event and for the resume.
  EXPECT_EQ(service_->lastEventId(), 7);
  EXPECT_EQ(statuses_, (std::vector<std::string>{"connecting", "connected"}));
  streams_.back().close();
  waitForStatus("reconnecting");
  ASSERT_TRUE(clock_.advanceToNextTimer());
  waitForRequests(2);
  EXPECT_EQ(lastEventIdOf(1), "7");
}

// A 64 MB line arrives in 64 KiB reads; the client drops the stream once the line passes its limit, so the rest is
// never read (the server gets rid of little more than the limit and what the sockets buffer), and reconnects.
TEST_F(GoAgentSseServiceTest, ALineThatNeverEndsIsDroppedOnceItPassesItsLimitAndTheRestIsNotRead) {
  constexpr std::uint64_t kSixtyFourMegabytes = std::uint64_t{64} * 1024 * 1024;
  constexpr std::uint64_t kSocketSlack = std::uint64_t{16} * 1024 * 1024;
  // The limit has to hold for a comment line too, although a comment never becomes an event.
  for (const char* start : {"event: token\ndata: ", ": "}) {
    SCOPED_TRACE(start);
    const test::FakeLargeBody line(kSixtyFourMegabytes, 'x', start, false);
    answers_.push_back(FakeResponse{.contentType = "text/event-stream", .largeBody = line});
    // Without this, the "reconnecting" left by the first round could satisfy the wait in the
    // second.
    statuses_.clear();
    test::runUntilComplete(service_->connect(url()));
    waitForStatus("reconnecting");
    EXPECT_TRUE(test::runLoopUntil([&] { return line.ended(); })) << "the connection stays open";
    // sent() counts what the server handed over, including bytes the client never read but the
    // sockets had buffered, so the bound needs slack above the limit itself.
    EXPECT_LT(line.sent(), SseEventBuilder::kMaxDataUnits + kSocketSlack);
    EXPECT_TRUE(clock_.hasPendingTimers()) << "a reconnect is scheduled";
  }
  EXPECT_TRUE(events_.empty());
}

// Before, every opening started the waits over: a backend that opened the stream and then broke it had it reopened
// every 2 s for ever, reading up to the line bound each time.
TEST_F(GoAgentSseServiceTest, AStreamThatOpensAndThenBreaksItsProtocolWaitsLongerEachTimeUntilAnEventDecodes) {
  constexpr std::uint64_t kTwentyMegabytes = std::uint64_t{20} * 1024 * 1024;
  const struct {
    const char* label;
    bool longLine;
  } cases[] = {{"a 20 MB line", true}, {"a NUL in an event's data", false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    // Each row gets a new service, so its backoff starts from the first delay and is not carried
    // over from the row before.
    const std::shared_ptr<GoAgentSseService> service = GoAgentSseService::create(client_);
    std::vector<std::string> statuses;
    std::vector<GoAgentEvent> events;
    const platform::Subscription listening =
        service->status().listen([&](SseConnectionStatus status) { statuses.push_back(toString(status).substr(20)); });
    const platform::Subscription eventsListening =
        service->events().listen([&](const GoAgentEvent& event) { events.push_back(event); });
    const auto times = [&](const char* status) {
      return std::size_t(std::count(statuses.begin(), statuses.end(), status));
    };
    // Cleared so that gapMillis(1) refers to this row's first two requests. The backend's own
    // request list keeps growing, which is why the row's counts are taken relative to
    // requestsBefore.
    requestTimes_.clear();
    // Each row starts at millisecond 400 of a second, so that its spreads are known.
    clock_.advance(std::chrono::milliseconds(1400 - clock_.wallMillis() % 1000));
    const std::size_t requestsBefore = backend_.requests().size();
    std::vector<test::FakeLargeBody> lines;
    for (int opening = 0; opening < 7; ++opening) {
      // The NUL row queues nothing and so gets ordinary streams from the fixture's handler, into
      // which the loop below writes the bad event.
      if (!row.longLine) continue;
      lines.emplace_back(kTwentyMegabytes, 'x', "event: token\ndata: ", false);
      answers_.push_back(FakeResponse{.contentType = "text/event-stream", .largeBody = lines.back()});
    }
    test::runUntilComplete(service->connect(url()));
    for (std::size_t opening = 1; opening <= 7; ++opening) {
      // Counts occurrences instead of looking at the latest status, so each round is matched to
      // its own opening and an earlier "connected" cannot stand in for it.
      ASSERT_TRUE(test::runLoopUntil([&] { return times("connected") == opening; })) << opening;
      if (!row.longLine) {
        const char kNul[] = "event: token\ndata: {\"content\":\"a\0b\"}\n\n";
        streams_.back().write(std::string(kNul, sizeof kNul - 1));
      }
      ASSERT_TRUE(test::runLoopUntil([&] { return times("reconnecting") == opening; })) << opening;
      // Leaves the seventh wait pending; it is run out further down to reach the eighth opening,
      // the one that gets a good event.
      if (opening == 7) break;
      ASSERT_TRUE(clock_.advanceToNextTimer());
      waitForRequests(requestsBefore + opening + 1);
    }
    EXPECT_TRUE(events.empty());
    // 2 s doubling to 30 s, each plus up to a quarter: they grow, and they are not all the same part of their delay.
    const std::int64_t bases[] = {2000, 4000, 8000, 16000, 30000, 30000};
    std::vector<std::int64_t> extras;
    for (std::size_t wait = 1; wait <= 6; ++wait) {
      EXPECT_GE(gapMillis(wait), bases[wait - 1]) << wait;
      EXPECT_LT(gapMillis(wait), bases[wait - 1] * 5 / 4) << wait;
      // The spread in thousandths of its base, so that waits of different length can be compared.
      // Gaps of 2200, 4600 and 8400 give 100, 150 and 50.
      extras.push_back((gapMillis(wait) - bases[wait - 1]) * 1000 / bases[wait - 1]);
    }
    EXPECT_NE(*std::min_element(extras.begin(), extras.end()), *std::max_element(extras.begin(), extras.end()));
    for (const test::FakeLargeBody& line : lines) {
      EXPECT_TRUE(test::runLoopUntil([&] { return line.ended(); }));
      EXPECT_LT(line.sent(), SseEventBuilder::kMaxDataUnits + std::uint64_t{16} * 1024 * 1024);
    }

    // An event that decodes starts the waits over.
    ASSERT_TRUE(clock_.advanceToNextTimer());
    // The seven queued long lines are used up by now, so the eighth request gets a writable stream
    // in both rows.
    waitForRequests(requestsBefore + 8);
    ASSERT_TRUE(test::runLoopUntil([&] { return times("connected") == 8; }));
    streams_.back().write("event: heartbeat\ndata: {}\n\n");
    ASSERT_TRUE(test::runLoopUntil([&] { return events.size() == 1; }));
    streams_.back().close();
    ASSERT_TRUE(test::runLoopUntil([&] { return times("reconnecting") == 8; }));
    ASSERT_TRUE(clock_.advanceToNextTimer());
    waitForRequests(requestsBefore + 9);
    // Opening alone did not shorten the waits, but the decoded heartbeat did: without it this gap
    // would be at least 30000.
    EXPECT_LT(gapMillis(8), 2500);
    // The clock is shared and the next row steps from timer to timer, so this service has to be
    // finished before another one starts.
    service->dispose();
  }
}

// Before, every event of what was read was decoded and published ahead of anything of lower priority, so a flood
// of events kept the window from being laid out and drawn until the whole backlog was worked off.
TEST_F(GoAgentSseServiceTest, AFloodOfEventsLetsTheWindowDrawBetweenBatchesAndEveryEventArrivesInOrder) {
  connect();
  constexpr int kEvents = 10000;
  std::string flood;
  for (int event = 0; event < kEvents; ++event) {
    flood += "event: token\ndata: {\"content\":\"" + std::to_string(event) + "\"}\n\n";
  }
  // Carries the test's state through the callback's untyped pointer, as a lambda passed to GLib as
  // a plain function cannot capture. It lives on the stack, and the test waits for the callback
  // before going on.
  struct Frame {
    const std::vector<GoAgentEvent>* events;
    std::optional<std::size_t> publishedWhenDrawn;
  } frame{&events_, std::nullopt};
  streams_.back().write(flood);
  // What the toolkit does to lay out and draw a window after a resize: an idle call at its redraw priority.
  g_idle_add_full(
      G_PRIORITY_HIGH_IDLE + 20,
      +[](gpointer data) -> gboolean {
        // GLib runs this source only when no source with a lower priority number is ready, so the
        // number of events seen here tells how many were published before the loop got round to
        // drawing.
        auto* frame = static_cast<Frame*>(data);
        frame->publishedWhenDrawn = frame->events->size();
        return G_SOURCE_REMOVE;
      },
      &frame, nullptr);
  ASSERT_TRUE(test::runLoopUntil([&] { return frame.publishedWhenDrawn.has_value(); }));
  EXPECT_LT(*frame.publishedWhenDrawn, std::size_t{kEvents / 10}) << "the frame waited for the flood";
  waitForEvents(kEvents);
  EXPECT_EQ(events_.front().content, "0");
  EXPECT_EQ(events_.back().content, std::to_string(kEvents - 1));
  EXPECT_TRUE(service_->isStreamOpen());

  // The end of the stream comes after the events read before it.
  events_.clear();
  // Cuts the flood at an event boundary a little past one hundredth of its length. Position 3888
  // of 388890 falls inside event 105, the search finds the start of event 106, and events 0 to 105
  // are sent whole.
  streams_.back().write(flood.substr(0, flood.find("event: token", flood.size() / 100)));
  streams_.back().write("event: close\ndata: {}\n\n");
  streams_.back().close();
  waitForStatus("disconnected");
  ASSERT_FALSE(events_.empty());
  // A lower bound only: the piece holds 106 events and the close event follows. The check that
  // matters is that close is the last one published.
  waitForEvents(std::size_t{kEvents / 100} + 1);
  EXPECT_EQ(events_.back().type, GoAgentEventType::close);
}

// The data of an event is the user's conversation; a broken one is reported by its length.
TEST_F(GoAgentSseServiceTest, AnEventThatFailsToParseIsLoggedWithItsLengthAndNotItsText) {
  test::useTelemetryInThisTest("1.0.0");
  connect();
  // The JSON object lacks its closing brace, which makes the parse fail. The text up to the final
  // quote is 12 + 23 + 1 = 36 characters, the dataLength expected below.
  streams_.back().write("event: token\ndata: {\"content\":\"call me on 0401 555 123\"\n\n");
  waitForStatus("reconnecting");
  const auto& records = AppLoggingService::instance().bufferedRecords();
  // The newest such record: an earlier test of the run may have logged one of its own.
  const auto failed = std::find_if(records.rbegin(), records.rend(), [](const Json& record) {
    return record.contains("message") && record["message"] == "Failed to parse SSE event";
  });
  ASSERT_NE(failed, records.rend());
  EXPECT_EQ((*failed)["eventType"], "token");
  EXPECT_EQ((*failed)["dataLength"], 36);
  EXPECT_TRUE(failed->contains("error"));
  EXPECT_FALSE(failed->contains("data"));
  // Searches every buffered record in full, so the text may not slip out through another field,
  // such as the parser's error message, or another log entry.
  for (const Json& record : records) EXPECT_EQ(record.dump().find("0401 555 123"), std::string::npos) << record.dump();
}

TEST_F(GoAgentSseServiceTest, ConnectJoinsAnAttemptUnderWayForTheSameUrl) {
  platform::Future<void> first = service_->connect(url());
  // Called before the loop has run, so the first attempt cannot have finished. Both futures
  // complete, yet the backend sees a single request.
  platform::Future<void> second = service_->connect(url());
  test::runUntilComplete(first);
  test::runUntilComplete(second);
  settle();
  EXPECT_EQ(backend_.requests().size(), 1U);
}

}  // namespace
}  // namespace tessarel::go_agent_sse_service_test
