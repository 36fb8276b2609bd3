/*
 * Checks the plain request functions against the fake backend on a clock the tests can advance:
 * the time limit of a send, the reach of that limit during a download to a file, and the failure
 * without an identity session. The fixture supplies backend_ and clock_, and results are awaited
 * through the run loop.
 */
#include "shared/src/api/plain_http_request.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/http/transport_error.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::plain_http_request_test {
namespace {

using namespace std::chrono_literals;
using test::runUntilComplete;

class PlainHttpRequestTest : public test::SignedInBackendTest {};

TEST_F(PlainHttpRequestTest, ADeadPeerFailsWithATimeoutAfterThirtySeconds) {
  // The held response gives no answer, so the time limit alone can end the call.
  backend_.on("POST", "/slow", [](const test::FakeRequest&) { return test::FakeResponse{.hold = test::FakeHold()}; });
  const auto start = clock_.now();
  (void)test::failureOf<platform::TimeoutError>(
      sendPlainHttpRequest(platform::HttpRequest{.method = "POST", .url = backend_.baseUrl() + "/slow"}));
  EXPECT_EQ(std::chrono::duration<double>(clock_.now() - start).count(), 30.0);
}

// A large file takes as long as it takes: only the head has to come within the limit.
TEST_F(PlainHttpRequestTest, APlainDownloadGoesToItsFileAndItsLimitCoversOnlyTheHead) {
  // The handler captures a copy of stream, yet the test's own writes must reach the response
  // through it, so copies share their state.
  test::FakeStream stream;
  backend_.on("GET", "/rate-book.xlsx",
              [stream](const test::FakeRequest&) { return test::FakeResponse::streaming(stream, "application/zip"); });
  const std::filesystem::path target = test::sandboxDir() / "rate-book.xlsx";
  platform::Future<platform::HttpRawResponse> downloading =
      downloadPlainHttpRequest(platform::HttpRequest{.url = backend_.baseUrl() + "/rate-book.xlsx"}, target);
  const std::string half(512 * 1024, 'a');
  stream.write(half);
  // Without this wait the hour could pass before the head has arrived and run into the limit.
  ASSERT_TRUE(test::runLoopUntil([&stream] { return stream.connected(); }));
  clock_.advance(1h);
  stream.write(half);
  stream.close();
  EXPECT_EQ(runUntilComplete(downloading).statusCode, 200);
  EXPECT_EQ(std::filesystem::file_size(target), 2 * half.size());
}

TEST_F(PlainHttpRequestTest, AMissingIdentitySessionFailsWithAStateError) {
  installIdentitySession(nullptr);
  (void)test::failureOf<platform::StateError>(sendPlainHttpRequestAsSignedInUser("GET", backend_.baseUrl(), {}));
  // The failure comes before anything is sent.
  EXPECT_TRUE(backend_.requests().empty());
}

}  // namespace
}  // namespace tessarel::plain_http_request_test
