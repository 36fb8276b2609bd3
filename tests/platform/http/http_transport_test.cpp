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

// A connection that breaks after the request left may have carried it; one never made surely did not.
TEST_F(HttpTransportTest, ABrokenConnectionIsAConnectionFailureAndOnlyANeverMadeOneIsUnsent) {
  for (const test::FakeFault fault :
       {test::FakeFault::closeBeforeHead, test::FakeFault::reset, test::FakeFault::cutBody}) {
    for (const std::string method : {"GET", "POST"}) {
      backend_.on(method, "/broken",
                  [fault](const FakeRequest&) { return FakeResponse{.body = std::string(1000, 'x'), .fault = fault}; });
      HttpTransport transport;
      try {
        (void)test::runUntilComplete(transport.send(
            HttpRequest{.method = method, .url = backend_.baseUrl() + "/broken", .body = std::string("{}")}, 30s,
            HttpTimeLimitScope::wholeResponse));
        ADD_FAILURE() << method << " with fault " << static_cast<int>(fault) << " answered";
      } catch (const GlibError& error) {
        EXPECT_TRUE(error.isConnectionFailure()) << error.what();
        EXPECT_FALSE(error.isUnsentFailure()) << error.what();
      }
    }
  }
  const std::string refused = test::FakeBackend().baseUrl();
  HttpTransport transport;
  try {
    (void)test::runUntilComplete(
        transport.send(HttpRequest{.url = refused + "/"}, 30s, HttpTimeLimitScope::wholeResponse));
    ADD_FAILURE() << "a closed port answered";
  } catch (const GlibError& error) {
    EXPECT_TRUE(error.isConnectionFailure()) << error.what();
    EXPECT_TRUE(error.isUnsentFailure()) << error.what();
  }
}

TEST_F(HttpTransportTest, AJsonReplyLongerThanItsBoundFailsAndOtherRepliesAreReadWhole) {
  const std::string big(2000, 'x');
  backend_.respond("GET", "/json", 200, big);
  backend_.respond("GET", "/json-fits", 200, std::string(1000, 'x'));
  backend_.respond("GET", "/pdf", 200, big, "application/pdf");
  test::FakeStream stream;
  backend_.on("GET", "/json-stream",
              [stream](const FakeRequest&) { return FakeResponse::streaming(stream, "application/json"); });
  HttpTransport transport;
  const auto bounded = [&](const std::string& path) {
    return transport.send(HttpRequest{.url = backend_.baseUrl() + path, .maxJsonBodyBytes = 1000}, 30s,
                          HttpTimeLimitScope::wholeResponse);
  };
  EXPECT_THROW(test::runUntilComplete(bounded("/json")), ReplyTooLargeError);
  EXPECT_EQ(test::runUntilComplete(bounded("/json-fits")).body.size(), 1000U);
  EXPECT_EQ(test::runUntilComplete(bounded("/pdf")).body, big);
  Future<HttpRawResponse> streamed = bounded("/json-stream");
  for (int i = 0; i < 10 && !streamed.isReady(); ++i) {
    stream.write(std::string(300, 'x'));
    test::runPendingEvents();
  }
  EXPECT_THROW(test::runUntilComplete(streamed), ReplyTooLargeError);
}

}  // namespace
}  // namespace tessarel::platform
