#include "shared/src/system_notifications/system_notification_stream_service.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/system_notifications/system_notification_controller.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::system_notification_stream_service_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::FakeStream;
using Status = SystemNotificationStreamConnectionStatus;
using namespace std::chrono_literals;
using namespace std::string_view_literals;

constexpr const char* kSystemStream = "/go-api/notifications/stream";
constexpr const char* kUserStream = "/go-api/notifications/me/stream";
constexpr const char* kActive = "/go-api/notifications/active";

class SystemNotificationStreamTest : public test::MailboxBackendTest {
 protected:
  SystemNotificationStreamTest() {
    // Time moves only where a test moves it, so that each reconnect delay is seen whole.
    clock_.setAutoAdvance(false);
    answer("GET", kActive, R"({"serverTime":"2025-05-03T12:00:00Z","notifications":[]})");
    answer("GET", "/go-api/notifications/me", R"({"notifications":[]})");
    backend_.on("GET", kSystemStream, [this](const FakeRequest&) { return open(system_); });
    backend_.on("GET", kUserStream, [this](const FakeRequest&) { return open(user_); });
  }

  // A fresh stream per request, so that a reopened connection gets its own.
  FakeResponse open(FakeStream& slot) {
    slot = FakeStream();
    return FakeResponse::streaming(slot);
  }

  SystemNotificationStreamController& streams() {
    if (!watching_) {
      listened(systemNotificationControllerProvider);
      statuses_ = container_.listen(systemNotificationStreamControllerProvider,
                                    [this](const Status*, const Status&) { ++statusesTold_; });
      watching_ = true;
    }
    return listened(systemNotificationStreamControllerProvider);
  }
  Status status() { return container_.read(systemNotificationStreamControllerProvider); }
  std::size_t count(const std::string& path) const { return backend_.requestCount("GET", path); }
  void settle() {
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  void connected() {
    streams().connect();
    ASSERT_TRUE(test::runLoopUntil([this] { return status() == Status::connected; }));
  }
  void advance(platform::Clock::Duration by) {
    clock_.advance(by);
    settle();
  }

  // Moves time on in steps of 10 ms until the user stream was asked for `requests` times: other timers of the
  // process (the log's) come between the reconnects. A step in which the reopening started (it tells its status)
  // is the last: its requests cross loopback in real time, and a step taken before they arrive would count in the
  // wait.
  void stepUntilUserStreamRequests(std::size_t requests) {
    for (int step = 0; count(kUserStream) < requests && step < 10000; ++step) {
      const std::size_t told = statusesTold_;
      advance(10ms);
      if (statusesTold_ != told) {
        EXPECT_TRUE(test::runLoopUntil([&] { return count(kUserStream) >= requests; }))
            << "the reopening's request reaches the backend";
      }
    }
  }
  // The wait of the reconnect scheduled now, to the step.
  platform::Clock::Duration nextWait() {
    const platform::Clock::TimePoint before = clock_.now();
    stepUntilUserStreamRequests(count(kUserStream) + 1);
    return std::chrono::duration_cast<platform::Clock::Duration>(clock_.now() - before);
  }
  // How often the streams were lost: each loss logs one of these.
  static std::size_t losses() {
    std::size_t lost = 0;
    for (const std::string& message : test::bufferedLogMessages()) {
      for (const char* start : {"System notification stream connection failed", "System notification stream error",
                                "System notification stream closed"}) {
        if (message.starts_with(start)) ++lost;
      }
    }
    return lost;
  }
  // Lets the streams be lost and reopened `times` times, then lost again;
  // `before` is the count of losses before the first opening.
  void reopenAfterEachLoss(std::size_t times, std::size_t before) {
    for (std::size_t reopened = 0; reopened <= times; ++reopened) {
      ASSERT_TRUE(test::runLoopUntil([&] {
        return userOpenedAt_.size() == reopened + 1 && losses() == before + reopened + 1;
      })) << reopened;
      settle();
      if (reopened < times) stepUntilUserStreamRequests(count(kUserStream) + 1);
    }
  }
  // Each wait between the openings lies in the upper half of 2, 4, 8, 16, 30, 30 s, and they are not all the same
  // part of their delay.
  void expectGrowingJitteredWaits() {
    std::vector<double> parts;
    for (std::size_t wait = 1; wait < userOpenedAt_.size(); ++wait) {
      const auto gap =
          std::chrono::duration_cast<std::chrono::milliseconds>(userOpenedAt_[wait] - userOpenedAt_[wait - 1]);
      const platform::Clock::Duration delay = SystemNotificationStreamService::reconnectDelay(int(wait) - 1);
      EXPECT_GE(gap, delay / 2) << wait;
      EXPECT_LE(gap, delay + 10ms) << wait;
      parts.push_back(double(gap.count()) / double(delay.count()));
    }
    ASSERT_GE(parts.size(), 2U);
    EXPECT_NE(*std::min_element(parts.begin(), parts.end()), *std::max_element(parts.begin(), parts.end()));
  }

  // Every opening of the user stream answers a body of `size` bytes that starts with `start`: it breaks the
  // protocol after the streams opened. The rest of a long line is never read.
  void expectLongerWaitsThroughABrokenStream(std::uint64_t size, const std::string& start) {
    g_random_set_seed(194);
    std::vector<test::FakeLargeBody> bodies;
    backend_.on("GET", kUserStream, [this, &bodies, size, start](const FakeRequest&) {
      userOpenedAt_.push_back(clock_.now());
      bodies.emplace_back(size, 'x', start, false);
      return FakeResponse{.contentType = "text/event-stream", .largeBody = bodies.back()};
    });
    const std::size_t lost = losses();
    streams().connect();
    reopenAfterEachLoss(6, lost);
    expectGrowingJitteredWaits();
    for (const test::FakeLargeBody& body : bodies) {
      EXPECT_TRUE(test::runLoopUntil([&] { return body.ended(); }));
      EXPECT_LT(body.sent(), std::uint64_t{17} * 1024 * 1024);
    }
    streams().disconnect();
    settle();
  }

  FakeStream system_;
  FakeStream user_;
  std::vector<platform::Clock::TimePoint> userOpenedAt_;
  platform::ProviderSubscription statuses_;
  std::size_t statusesTold_ = 0;
  bool watching_ = false;
};

TEST_F(SystemNotificationStreamTest, BothStreamsOpenAsEventStreamsAndAChangeEventRefreshesOnce) {
  connected();
  ASSERT_EQ(count(kSystemStream), 1U);
  ASSERT_EQ(count(kUserStream), 1U);
  for (const FakeRequest& request : backend_.requests()) {
    EXPECT_EQ(request.headers.get("Accept"), "text/event-stream") << request.path;
  }
  const struct {
    const char* label;
    std::string_view text;
    std::size_t refreshes;
  } cases[] = {
      {"a change event", "event: user_notifications_changed\ndata: {}\n\n", 1},
      {"a NUL in the data is no break", "data: a\0b\n\n"sv, 0},
      {"no event line", "data: {}\n\n", 0},
      {"no blank after the colon, CR LF ends", "event:system_notifications_changed\r\ndata:1\r\ndata:2\r\n\r\n", 1},
      {"CR ends", "event: user_notifications_changed\r\r", 1},
      {"another name", "event: heartbeat\ndata: x\n\n", 0},
      {"a comment and an empty line", ": hi\n\n", 0},
  };
  // Each case is followed by a change event, so that the count is read once both were handled; a second event
  // within a second is read a second after the first.
  for (const auto& row : cases) {
    const std::size_t before = count(kActive);
    user_.write(std::string(row.text) + "event: user_notifications_changed\n\n");
    // The first event is read at once; one that follows within a second a second after.
    EXPECT_TRUE(test::runLoopUntil([&] { return count(kActive) > before; })) << row.label;
    settle();
    advance(SystemNotificationStreamController::kRefreshSpacing);
    EXPECT_TRUE(test::runLoopUntil([&] {
      return count(kActive) >= before + row.refreshes + 1 &&
             !container_.read(systemNotificationControllerProvider).isLoading;
    })) << row.label;
    settle();
    EXPECT_EQ(count(kActive) - before, row.refreshes + 1) << row.label;
    advance(SystemNotificationStreamController::kRefreshSpacing);
  }
  EXPECT_EQ(status(), Status::connected);
}

TEST_F(SystemNotificationStreamTest, SixtySecondsOfSilenceReconnectsAndALineOnEitherStreamKeepsBothAlive) {
  connected();
  advance(59s);
  system_.write(": ping\n");
  settle();
  advance(59s);
  EXPECT_EQ(status(), Status::connected);
  EXPECT_FALSE(logged("System notification stream heartbeat timeout"));
  advance(1s);
  EXPECT_TRUE(logged("System notification stream heartbeat timeout"));
  EXPECT_EQ(status(), Status::reconnecting);
  advance(2s);
  ASSERT_TRUE(test::runLoopUntil([this] { return status() == Status::connected; }));
  EXPECT_EQ(count(kSystemStream), 2U);
  EXPECT_EQ(count(kUserStream), 2U);
}

TEST_F(SystemNotificationStreamTest, AFailingUserStreamClosesBothAndRetriesWithGrowingJitteredDelays) {
  g_random_set_seed(194);
  backend_.on("GET", kUserStream, [this](const FakeRequest&) {
    userOpenedAt_.push_back(clock_.now());
    return FakeResponse{.status = 500, .body = "{}"};
  });
  const std::size_t lost = losses();
  streams().connect();
  ASSERT_TRUE(test::runLoopUntil([this] { return status() == Status::reconnecting; }));
  EXPECT_TRUE(
      logged("System notification stream connection failed: System notification stream failed with status 500"));
  EXPECT_TRUE(test::runLoopUntil([this] {
    system_.write(": x\n");
    return system_.ended();
  })) << "the open system stream is closed";
  reopenAfterEachLoss(6, lost);
  expectGrowingJitteredWaits();
  backend_.on("GET", kUserStream, [this](const FakeRequest&) { return open(user_); });
  stepUntilUserStreamRequests(count(kUserStream) + 1);
  ASSERT_TRUE(test::runLoopUntil([this] { return status() == Status::connected; }));
  user_.close();
  ASSERT_TRUE(test::runLoopUntil([this] { return status() == Status::reconnecting; }));
  EXPECT_TRUE(logged("System notification stream closed"));
  EXPECT_GE(nextWait(), 15s) << "an opening that delivered nothing is no success";
  ASSERT_TRUE(test::runLoopUntil([this] { return status() == Status::connected; }));
  user_.write("event: heartbeat\ndata: x\n\n");
  settle();
  user_.close();
  ASSERT_TRUE(test::runLoopUntil([this] { return status() == Status::reconnecting; }));
  EXPECT_LE(nextWait(), 2s + 10ms) << "back to 2 s once a stream delivered an event";
}

// Before, each opening started the waits over, so a backend that opened the stream and then broke it was
// reopened every 2 s for ever.
TEST_F(SystemNotificationStreamTest, AStreamThatOpensAndThenSendsA20MegabyteLineWaitsLongerEachTime) {
  expectLongerWaitsThroughABrokenStream(std::uint64_t{20} * 1024 * 1024, "event: user_notifications_changed\ndata: ");
}

TEST_F(SystemNotificationStreamTest, AStreamThatOpensAndThenSendsBytesThatAreNotUtf8WaitsLongerEachTime) {
  expectLongerWaitsThroughABrokenStream(4096, "event: user_notifications_changed\ndata: \xff\xfe\n");
}

// Before, every change event started a read of both lists: a flood read them as fast as the backend answered.
TEST_F(SystemNotificationStreamTest, TenThousandChangeEventsInASecondReadTheNoticesTwiceAndTheLastIsRead) {
  connected();
  const std::string hundred = [] {
    std::string events;
    for (int event = 0; event < 100; ++event) events += "event: user_notifications_changed\ndata: {}\n\n";
    return events;
  }();
  for (int write = 0; write < 100; ++write) {
    if (write == 99) answer("GET", kActive, R"({"serverTime":"2025-05-03T13:00:00Z","notifications":[]})");
    user_.write(hundred);
    settle();
    advance(10ms);
  }
  ASSERT_TRUE(test::runLoopUntil([this] {
    const SystemNotificationState& state = container_.read(systemNotificationControllerProvider);
    if (state.serverTime && state.serverTime->isAtSameMomentAs(DateTime::utc(2025, 5, 3, 13)) && !state.isLoading) {
      return true;
    }
    advance(100ms);
    return false;
  })) << "the read after the last event is not dropped";
  settle();
  advance(5s);
  EXPECT_LE(count(kActive), 3U);
  EXPECT_LE(count("/go-api/notifications/me"), 3U);
  EXPECT_EQ(status(), Status::connected);
}

TEST_F(SystemNotificationStreamTest, EverySuccessStatusOpensTheStreamsAndOneWithoutContentEndsAsAClose) {
  // The reply without content first: the close it ends in is the only one logged.
  for (const unsigned code : {204U, 200U, 201U, 202U}) {
    SCOPED_TRACE(code);
    backend_.on("GET", kUserStream, [this, code](const FakeRequest&) {
      if (code == 204) return FakeResponse{.status = 204};
      FakeResponse answer = open(user_);
      answer.status = code;
      return answer;
    });
    streams().connect();
    if (code == 204) {
      ASSERT_TRUE(test::runLoopUntil([this] { return logged("System notification stream closed"); }));
    } else {
      ASSERT_TRUE(test::runLoopUntil([this] { return status() == Status::connected; }));
    }
    EXPECT_FALSE(logged("System notification stream failed with status " + std::to_string(code)));
    streams().disconnect();
    settle();
  }
}

TEST_F(SystemNotificationStreamTest, TwoConnectsOpenOnceAndDisconnectStopsEverything) {
  streams().connect();
  streams().connect();
  ASSERT_TRUE(test::runLoopUntil([this] { return status() == Status::connected; }));
  EXPECT_EQ(count(kSystemStream), 1U);
  EXPECT_EQ(count(kUserStream), 1U);
  streams().disconnect();
  EXPECT_EQ(status(), Status::disconnected);
  EXPECT_TRUE(test::runLoopUntil([this] {
    system_.write(": x\n");
    user_.write(": x\n");
    return system_.ended() && user_.ended();
  }));
  advance(120s);
  EXPECT_EQ(count(kSystemStream), 1U);
}

TEST_F(SystemNotificationStreamTest, TheDelaysDoubleFromTwoSecondsUpToThirty) {
  const std::vector<std::chrono::milliseconds> expected = {2s, 4s, 8s, 16s, 30s, 30s, 30s};
  for (int attempt = 0; attempt < 7; ++attempt) {
    EXPECT_EQ(SystemNotificationStreamService::reconnectDelay(attempt), expected[attempt]) << attempt;
  }
}

}  // namespace
}  // namespace tessarel::system_notification_stream_service_test
