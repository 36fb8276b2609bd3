/*
 * Sends requests through HttpTransport to a FakeBackend and checks what reaches the server, what
 * comes back and which error a failure becomes: a timeout, a connection failure or a reply over
 * its bound. Each request is a future that runUntilComplete drives to its answer or exception. A
 * test that must look at a request under way keeps the future and turns the loop itself with
 * runLoopUntil or runPendingEvents. Time limits run on a VirtualClock, so hours can pass without
 * waiting.
 */
#include "platform/http/http_transport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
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
  // Takes the transport as an argument so that a test can choose its options or send several
  // requests through one.
  HttpRawResponse get(HttpTransport& transport, const std::string& path) {
    return test::runUntilComplete(
        transport.send(HttpRequest{.url = backend_.baseUrl() + path}, 30s, HttpTimeLimitScope::wholeResponse));
  }

  // The clock must be declared before scoped_, which refers to it. The transports are locals of
  // the tests, so they are gone before the backend and the clock.
  VirtualClock clock_;
  ScopedClock scoped_{clock_};
  test::FakeBackend backend_;
};

TEST_F(HttpTransportTest, ThePathGoesOnTheWireExactlyAsWritten) {
  backend_.respond("GET", "/a/c", 200, "{}");
  HttpTransport transport;
  // The usual clean-up of a URL would spoil each of these: `/a/./b/../c` would shrink to `/a/c`,
  // the double slash would become one, and a decoded `%2F` or `%3F` would turn into a separator or
  // the start of a query. Only the recorded path is checked, so the answers are ignored.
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
  // The server sent `Location`, but the key is lower case: callers must look headers up by their
  // lower-case names.
  EXPECT_EQ(answer.headers.at("location"), "/target");
}

TEST_F(HttpTransportTest, ALimitRunsOnTheClockAndNoLimitWaitsForTheAnswer) {
  // Keeps the server's answer back until release, so the same path serves for a request that times
  // out and for one that waits.
  test::FakeHold hold;
  backend_.on("GET", "/held", [&](const FakeRequest&) { return FakeResponse{.body = "late", .hold = hold}; });
  HttpTransport transport;
  const auto start = clock_.now();
  Future<HttpRawResponse> limited = transport.send(HttpRequest{.url = backend_.baseUrl() + "/held"}, 7s,
                                                   HttpTimeLimitScope::wholeResponse, {}, "too slow");
  EXPECT_THROW(test::runUntilComplete(limited), TimeoutError);
  // Exactly 7 s of virtual time: the limit fired neither early nor late.
  EXPECT_EQ(clock_.now() - start, 7s);

  Future<HttpRawResponse> unlimited =
      transport.send(HttpRequest{.url = backend_.baseUrl() + "/held"}, std::nullopt, HttpTimeLimitScope::wholeResponse);
  // The clock moves only after the server reports a held request, so the hour passes while an
  // answer is really outstanding.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  clock_.advance(1h);
  // Gives a timer set by mistake the chance to end the request before isReady is asked.
  test::runPendingEvents();
  EXPECT_FALSE(unlimited.isReady());
  hold.release();
  EXPECT_EQ(test::runUntilComplete(unlimited).body, "late");
}

// A connection that breaks after the request left may have carried it; one never made surely did not.
TEST_F(HttpTransportTest, ABrokenConnectionIsAConnectionFailureAndOnlyANeverMadeOneIsUnsent) {
  for (const test::FakeFault fault :
       {test::FakeFault::closeBeforeHead, test::FakeFault::reset, test::FakeFault::cutHead, test::FakeFault::cutBody}) {
    for (const std::string method : {"GET", "POST"}) {
      backend_.on(method, "/broken",
                  [fault](const FakeRequest&) { return FakeResponse{.body = std::string(1000, 'x'), .fault = fault}; });
      // A new transport for each round keeps a connection from an earlier fault out of this one.
      HttpTransport transport;
      try {
        (void)test::runUntilComplete(transport.send(
            HttpRequest{.method = method, .url = backend_.baseUrl() + "/broken", .body = std::string("{}")}, 30s,
            HttpTimeLimitScope::wholeResponse));
        ADD_FAILURE() << method << " with fault " << static_cast<int>(fault) << " answered";
      } catch (const GlibError& error) {
        EXPECT_TRUE(error.isConnectionFailure()) << error.what();
        // A caller that repeats unsent requests would run a POST twice if this were true after the
        // request had left.
        EXPECT_FALSE(error.isUnsentFailure()) << error.what();
      }
    }
  }
  // The temporary backend is destroyed at the end of this statement, so the URL names a port where
  // nothing listens any more.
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

// Whatever the type says, and whether or not the length is announced, a body read whole stops at its bound: the
// client drops the connection instead of reading the rest, so the server gets rid of little more than the bound
// (what the two sockets buffer aside). No time limit: a loop idle between two chunked reads would let the virtual
// clock fire it.
TEST_F(HttpTransportTest, EveryBodyReadWholeStopsAtItsBoundWhateverItsTypeAndTheConnectionIsDropped) {
  constexpr std::size_t kBound = 1024 * 1024;
  constexpr std::uint64_t kHuge = std::uint64_t{256} * 1024 * 1024;
  // With the bound this allows 17 MB sent out of 256 MB, which leaves room for socket buffers and
  // still catches a client that reads on to the end.
  constexpr std::uint64_t kSocketSlack = std::uint64_t{16} * 1024 * 1024;
  int round = 0;
  for (const std::string type : {"application/json", "application/octet-stream", "text/plain", "text/html", ""}) {
    for (const bool announced : {true, false}) {
      SCOPED_TRACE(type + (announced ? " with a length" : " chunked"));
      // Five types, each with and without a length, give the paths `/huge1` to `/huge10`, so no
      // round meets the handler of another.
      const std::string path = "/huge" + std::to_string(++round);
      // The handler works on a copy, while the checks below ask this object for ended() and
      // sent(); they rely on copies sharing their state.
      test::FakeLargeBody huge(kHuge, '\xE9', {}, announced);
      backend_.on("GET", path,
                  [huge, type](const FakeRequest&) { return FakeResponse{.contentType = type, .largeBody = huge}; });
      HttpTransport transport;
      Future<HttpRawResponse> reading =
          transport.send(HttpRequest{.url = backend_.baseUrl() + path, .maxBodyBytes = kBound}, std::nullopt,
                         HttpTimeLimitScope::wholeResponse);
      try {
        (void)test::runUntilComplete(reading);
        ADD_FAILURE() << "read whole";
      } catch (const ReplyTooLargeError& error) {
        EXPECT_STREQ(error.what(), "The server's reply is larger than 1 MB and was not read");
      }
      // Waits for the end of the sending first, because the count read next could otherwise still
      // grow.
      EXPECT_TRUE(test::runLoopUntil([&] { return huge.ended(); })) << "the connection stays open";
      EXPECT_LT(huge.sent(), kBound + kSocketSlack);
    }
  }
}

TEST_F(HttpTransportTest, ABodyOfExactlyItsBoundIsReadWholeAndTheDefaultBoundIsSixtyFourMegabytes) {
  // Body and bound are both 102400 bytes, so the bound is inclusive: only a longer body is
  // refused.
  constexpr std::size_t kBound = 100 * 1024;
  for (const bool announced : {true, false}) {
    backend_.on("GET", announced ? "/fits" : "/fits-chunked", [announced](const FakeRequest&) {
      return FakeResponse{.contentType = "application/pdf",
                          .largeBody = test::FakeLargeBody(kBound, 'p', "%PDF", announced)};
    });
  }
  HttpTransport transport;
  for (const std::string path : {"/fits", "/fits-chunked"}) {
    const HttpRawResponse answer =
        test::runUntilComplete(transport.send(HttpRequest{.url = backend_.baseUrl() + path, .maxBodyBytes = kBound},
                                              std::nullopt, HttpTimeLimitScope::wholeResponse));
    // The size given to FakeLargeBody includes the `%PDF` it starts with, so the total is the
    // bound itself and not four bytes more.
    EXPECT_EQ(answer.body.size(), kBound) << path;
    EXPECT_TRUE(answer.body.starts_with("%PDFppp")) << path;
  }
  // One byte over the default, and the request sets no maxBodyBytes, so it is the default that
  // stops it.
  const test::FakeLargeBody justOver(HttpRequest::kDefaultMaxBodyBytes + 1);
  backend_.on("GET", "/just-over", [justOver](const FakeRequest&) { return FakeResponse{.largeBody = justOver}; });
  try {
    (void)test::runUntilComplete(transport.send(HttpRequest{.url = backend_.baseUrl() + "/just-over"}, std::nullopt,
                                                HttpTimeLimitScope::wholeResponse));
    ADD_FAILURE() << "read whole";
  } catch (const ReplyTooLargeError& error) {
    EXPECT_STREQ(error.what(), "The server's reply is larger than 64 MB and was not read");
  }
  // The message picks its unit by size: 262144 bytes read as 256 KB, while 1000 is below 1024 and
  // stays in bytes.
  EXPECT_STREQ(ReplyTooLargeError(256 * 1024).what(), "The server's reply is larger than 256 KB and was not read");
  EXPECT_STREQ(ReplyTooLargeError(1000).what(), "The server's reply is larger than 1000 bytes and was not read");
}

TEST_F(HttpTransportTest, OpenEventStreamsLeaveConnectionsForRequestsToTheSameHost) {
  // Chat sessions, notifications and the assessment change stream each hold a connection for as long as they run.
  std::vector<test::FakeStream> streams(12);
  for (std::size_t i = 0; i < streams.size(); ++i) {
    backend_.on("GET", "/events/" + std::to_string(i),
                [stream = streams[i]](const FakeRequest&) { return FakeResponse::streaming(stream); });
  }
  backend_.respond("GET", "/go-api/me", 200, "{}");
  HttpTransport transport;
  CancellationScope streaming;
  // Holding the responses keeps all twelve streams open while the next request is made.
  std::vector<HttpStreamedResponse> open;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    open.push_back(
        test::runUntilComplete(transport.open(HttpRequest{.url = backend_.baseUrl() + "/events/" + std::to_string(i)},
                                              30s, streaming.token(), "Request timed out")));
  }
  // This request needs a thirteenth connection to the same host. With a limit of twelve or fewer
  // it would wait behind streams that do not end by themselves.
  EXPECT_EQ(get(transport, "/go-api/me").statusCode, 200);
  // All the streams were opened with the same token, so one call ends them while the transport
  // still exists.
  streaming.cancel();
}

}  // namespace
}  // namespace tessarel::platform
