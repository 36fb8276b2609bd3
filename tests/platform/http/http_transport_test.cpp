#include "platform/http/http_transport.h"

#include <gtest/gtest.h>

#include "platform/async/clock.h"
#include "platform/http/transport_error.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform {
namespace {

using namespace std::chrono_literals;
using test::FakeRequest;
using test::FakeResponse;

class HttpTransportTest : public testing::Test {
 protected:
  HttpRawResponse get(HttpTransport& transport, const std::string& path) {
    return test::runUntilComplete(
        transport.send(HttpRequest{.url = backend_.baseUrl() + path}, 30s, HttpTimeLimitScope::wholeResponse));
  }

  VirtualClock clock_;
  ScopedClock scoped_{clock_};
  test::FakeBackend backend_;
};

TEST_F(HttpTransportTest, ThePathGoesOnTheWireExactlyAsWritten) {
  backend_.respond("GET", "/a/c", 200, "{}");
  HttpTransport transport;
  for (const std::string path : {"/a/./b/../c", "/a//b", "/a%2Fb%20c%3F"}) {
    (void)get(transport, path);
    EXPECT_EQ(backend_.requests().back().rawPath, path);
  }
}

TEST_F(HttpTransportTest, RedirectsAreFollowedWithinTheOriginUnlessTheClientSaysNot) {
  backend_.on("GET", "/moved", [](const FakeRequest&) {
    return FakeResponse{.status = 302, .headers = {{"Location", "/target"}}};
  });
  backend_.respond("GET", "/target", 200, "there");
  HttpTransport following;
  EXPECT_EQ(get(following, "/moved").body, "there");
  HttpTransport staying(HttpTransportOptions{.followRedirects = false});
  const HttpRawResponse answer = get(staying, "/moved");
  EXPECT_EQ(answer.statusCode, 302);
  EXPECT_EQ(answer.headers.at("location"), "/target");
}

TEST_F(HttpTransportTest, ALimitRunsOnTheClockAndNoLimitWaitsForTheAnswer) {
  test::FakeHold hold;
  backend_.on("GET", "/held", [&](const FakeRequest&) { return FakeResponse{.body = "late", .hold = hold}; });
  HttpTransport transport;
  const auto start = clock_.now();
  Future<HttpRawResponse> limited = transport.send(HttpRequest{.url = backend_.baseUrl() + "/held"}, 7s,
                                                   HttpTimeLimitScope::wholeResponse, {}, "too slow");
  EXPECT_THROW(test::runUntilComplete(limited), TimeoutError);
  EXPECT_EQ(clock_.now() - start, 7s);

  Future<HttpRawResponse> unlimited =
      transport.send(HttpRequest{.url = backend_.baseUrl() + "/held"}, std::nullopt, HttpTimeLimitScope::wholeResponse);
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  clock_.advance(1h);
  test::runPendingEvents();
  EXPECT_FALSE(unlimited.isReady());
  hold.release();
  EXPECT_EQ(test::runUntilComplete(unlimited).body, "late");
}

}  // namespace
}  // namespace tessarel::platform
