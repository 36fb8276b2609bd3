#include "shared/src/system_notifications/system_notification_stream_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/system_notifications/system_notification_controller.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel::system_notification_stream_service_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::FakeStream;
using Status = SystemNotificationStreamConnectionStatus;
using namespace std::chrono_literals;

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

  FakeStream system_;
  FakeStream user_;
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
    const char* text;
    std::size_t refreshes;
  } cases[] = {
      {"a change event", "event: user_notifications_changed\ndata: {}\n\n", 1},
      {"no event line", "data: {}\n\n", 0},
      {"no blank after the colon, CR LF ends", "event:system_notifications_changed\r\ndata:1\r\ndata:2\r\n\r\n", 1},
      {"CR ends", "event: user_notifications_changed\r\r", 1},
      {"another name", "event: heartbeat\ndata: x\n\n", 0},
      {"a comment and an empty line", ": hi\n\n", 0},
  };
  // Each case is followed by a change event, so that the count is read once both were handled.
  for (const auto& row : cases) {
    const std::size_t before = count(kActive);
    user_.write(std::string(row.text) + "event: user_notifications_changed\n\n");
    EXPECT_TRUE(test::runLoopUntil([&] {
      return count(kActive) >= before + row.refreshes + 1 &&
             !container_.read(systemNotificationControllerProvider).isLoading;
    })) << row.label;
    settle();
    EXPECT_EQ(count(kActive) - before, row.refreshes + 1) << row.label;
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

TEST_F(SystemNotificationStreamTest, AFailingUserStreamClosesBothAndRetriesWithGrowingDelays) {
  answer("GET", kUserStream, "{}", 500);
  streams().connect();
  ASSERT_TRUE(test::runLoopUntil([this] { return status() == Status::reconnecting; }));
  EXPECT_TRUE(
      logged("System notification stream connection failed: System notification stream failed with status 500"));
  EXPECT_TRUE(test::runLoopUntil([this] {
    system_.write(": x\n");
    return system_.ended();
  })) << "the open system stream is closed";
  std::size_t attempts = 1;
  for (const auto delay : {2s, 4s, 8s, 16s, 30s, 30s}) {
    advance(delay - 1s);
    EXPECT_EQ(count(kSystemStream), attempts) << "before " << delay.count() << " s";
    advance(1s);
    ASSERT_TRUE(test::runLoopUntil([&] {
      return count(kUserStream) == attempts + 1 && status() == Status::reconnecting;
    })) << delay.count();
    ++attempts;
  }
  backend_.on("GET", kUserStream, [this](const FakeRequest&) { return open(user_); });
  advance(30s);
  ASSERT_TRUE(test::runLoopUntil([this] { return status() == Status::connected; }));
  user_.close();
  ASSERT_TRUE(test::runLoopUntil([this] { return status() == Status::reconnecting; }));
  EXPECT_TRUE(logged("System notification stream closed"));
  const std::size_t before = count(kSystemStream);
  advance(2s);
  EXPECT_TRUE(test::runLoopUntil([&] { return count(kSystemStream) == before + 1; })) << "back to 2 s after a success";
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
