/*
 * Sends scale extraction requests to a fake backend through a real client wrapper and checks the
 * request, the decoded result and each way a call can fail. The fixture points the global base URL
 * at the backend and replaces the clock with a virtual one, so the time limit passes without real
 * waiting. Most tests set an answer, run the future on the main loop and compare the outcome as
 * text. The last two hold the answer back instead, to let a call time out or be cancelled in
 * flight.
 */
#include "app/services/scale_extraction_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/http/argument_error.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_reader.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "tests/support/fake_backend.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// GLib's log lines above its debug level: GIO's debug lines about connections say nothing of the code under test.
std::size_t loggedAboveDebug() {
  std::size_t count = 0;
  // Adds one for each line without the marker, as the comparison yields true or false.
  for (const std::string& line : test::LogCapture::lines()) count += line.find("PRIORITY=7 ") == std::string::npos;
  return count;
}

using namespace std::chrono_literals;

constexpr const char* kPath = "/go-api/assessment/A/file/F/page/1/extract-scale";

class ScaleExtractionServiceTest : public testing::Test {
 protected:
  ScaleExtractionServiceTest() : scoped_(clock_) { Config::overrideRestBaseUrl(backend_.baseUrl()); }
  // The override is global and would otherwise leave later tests with the address of a backend
  // that is gone.
  ~ScaleExtractionServiceTest() override { Config::overrideRestBaseUrl(std::nullopt); }

  void answer(unsigned status, std::string body) {
    // Status and body are captured by value, since the handler runs after this method has
    // returned. Calling answer again sets a new reply for the same path.
    backend_.on("POST", kPath, [status, body](const test::FakeRequest&) {
      return test::FakeResponse{.status = status, .body = body};
    });
  }
  platform::Future<ScaleExtractionResult> extract() { return service_.extractScale(client_, "A", "F", 1); }

  // The failure's ApiError message, or its kind.
  std::string failureOf(platform::Future<ScaleExtractionResult> running) {
    // Turns the outcome into text so that tables can list it. An exception of a type not caught
    // here leaves the method and fails the test.
    try {
      (void)test::runUntilComplete(running, 10s);
      return "succeeded";
    } catch (const ApiError& error) {
      return error.message();
    } catch (const JsonTypeError& error) {
      return "JsonTypeError " + error.field();
    } catch (const FormatError&) {
      return "FormatError";
    } catch (const platform::TimeoutError&) {
      return "TimeoutError";
    }
  }

  // The clock must be built before the scope that installs it, and it is destroyed after it.
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  test::FakeBackend backend_;
  // The signed-in user's client, whose token is the one header sent.
  std::shared_ptr<HttpClientWrapper> client_ = std::make_shared<HttpClientWrapper>(
      [] { return platform::Future<std::optional<std::string>>::ready("secret-token"); },
      [] { return platform::Future<std::optional<std::string>>::ready("refreshed-token"); });
  ScaleExtractionService service_;
};

TEST_F(ScaleExtractionServiceTest, ThePageIsPostedWithoutABodyAndOnlyTheBearerToken) {
  // Scale string, confidence and page size are part of the answer but not of the result, which
  // keeps denominator, format and description.
  answer(200, R"({"success": true, "scale_denominator": 100, "paper_format": "A1", "description": "Title block",
                  "scale_string": "1:100", "confidence": 0.92, "page_size_mm": {"width": 841, "height": 594}})");
  EXPECT_EQ(test::runUntilComplete(extract()), (ScaleExtractionResult{100, "A1", "Title block"}));
  ASSERT_EQ(backend_.requests().size(), 1U);
  const test::FakeRequest& sent = backend_.requests().front();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.rawPath, kPath);
  EXPECT_EQ(sent.body, "");
  // The token comes from the first of the client's two callbacks; the second is the one for a
  // refreshed token.
  EXPECT_EQ(sent.headers.get("Authorization"), "Bearer secret-token");
  EXPECT_FALSE(sent.headers.has("Content-Type"));
  EXPECT_FALSE(sent.headers.has("Cookie"));
}

// No answer is set for this path, so the outcome is dropped and just the request is examined. The
// slash and the question mark are escaped so that each id stays one segment of the path.
TEST_F(ScaleExtractionServiceTest, IdsAreSentAsOnePathSegmentEachAndAnIdThatIsNoneFailsBeforeSending) {
  (void)failureOf(service_.extractScale(client_, "a/b", "f?x", 12));
  ASSERT_EQ(backend_.requests().size(), 1U);
  EXPECT_EQ(backend_.requests().front().rawPath, "/go-api/assessment/a%2Fb/file/f%3Fx/page/12/extract-scale");
  // Percent-encoding leaves dots as they are, so ".." would still mean the parent path. It has to
  // be refused, and the count of 1 shows that no request went out.
  EXPECT_THROW((void)test::runUntilComplete(service_.extractScale(client_, "..", "F", 1)), platform::ArgumentError);
  EXPECT_EQ(backend_.requests().size(), 1U);
}

TEST_F(ScaleExtractionServiceTest, AnswersGiveTheirResultOrTheirFailureAndNothingIsRetried) {
  // A missing or null field gives 0, "Unknown" or an empty text. For a status outside 2xx the
  // message tells the body's length and not its content: "upstream exploded" is 17 bytes.
  const struct {
    const char* label;
    unsigned status;
    std::string body;
    std::string outcome;
    std::optional<ScaleExtractionResult> result;
  } cases[] = {
      {"success alone gives the defaults", 200, R"({"success": true})", "succeeded",
       ScaleExtractionResult{0, "Unknown", ""}},
      {"nulls read as absent", 200, R"({"success": true, "scale_denominator": null, "paper_format": null})",
       "succeeded", ScaleExtractionResult{0, "Unknown", ""}},
      {"any 2xx is a success", 201, R"({"success": true, "scale_denominator": 50.5})", "succeeded",
       ScaleExtractionResult{50.5, "Unknown", ""}},
      {"no success with an error text", 200, R"({"success": false, "error": "No title block found"})",
       "No title block found", std::nullopt},
      {"no success without an error", 200, R"({"success": false})", "Scale extraction failed", std::nullopt},
      {"no success with a null error", 200, R"({"success": false, "error": null})", "Scale extraction failed",
       std::nullopt},
      {"no success key at all", 200, R"({"scale_denominator": 100})", "Scale extraction failed", std::nullopt},
      {"a server error, by its body's length", 500, "upstream exploded", "Scale extraction failed: HTTP 500 (17 bytes)",
       std::nullopt},
      {"a refusal, by its body's length", 404, R"({"error":"no page"})", "Scale extraction failed: HTTP 404 (19 bytes)",
       std::nullopt},
      {"an expired token, not refreshed", 401, "expired", "Scale extraction failed: HTTP 401 (7 bytes)", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Requests pile up in the backend, so without clearing them the check for one attempt would
    // hold for the first row alone.
    backend_.clearRequests();
    answer(c.status, c.body);
    // Kept in a variable because it is used twice: failureOf takes a copy to wait on, and get()
    // then reads the finished result.
    platform::Future<ScaleExtractionResult> running = extract();
    EXPECT_EQ(failureOf(running), c.outcome);
    if (c.result) {
      EXPECT_EQ(running.get(), *c.result);
    }
    // Matters most for the 401 row: the client has a callback for a new token, yet no second
    // request follows.
    EXPECT_EQ(backend_.requests().size(), 1U) << "one attempt";
  }
}

TEST_F(ScaleExtractionServiceTest, AValueOfTheWrongTypeFailsTheDecodingEvenWhereItIsNotKept) {
  // The reply is always 200, so each failure comes from decoding. Fields that the result drops,
  // such as confidence, are still checked for type. The error names the innermost field, width and
  // not page_size_mm, and an array at the top goes by the result type's name. Text that is no JSON
  // gives a FormatError.
  const struct {
    std::string body;
    std::string outcome;
  } cases[] = {
      {R"({"success": true, "confidence": "high"})", "JsonTypeError confidence"},
      {R"({"success": true, "scale_denominator": "100"})", "JsonTypeError scale_denominator"},
      {R"({"success": true, "paper_format": 3})", "JsonTypeError paper_format"},
      {R"({"success": true, "scale_string": 100})", "JsonTypeError scale_string"},
      {R"({"success": true, "page_size_mm": [841, 594]})", "JsonTypeError page_size_mm"},
      {R"({"success": true, "page_size_mm": {"width": "841"}})", "JsonTypeError width"},
      {R"({"success": "yes"})", "JsonTypeError success"},
      {R"([1, 2])", "JsonTypeError ScaleExtractionResult"},
      {"<html>busy</html>", "FormatError"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    answer(200, c.body);
    EXPECT_EQ(failureOf(extract()), c.outcome);
  }
}

TEST_F(ScaleExtractionServiceTest, ADeadPeerFailsAfterTwoMinutesOfVirtualTimeAndIsNotRetried) {
  test::FakeHold hold;
  backend_.on("POST", kPath, [hold](const test::FakeRequest&) { return test::FakeResponse{.hold = hold}; });
  const auto start = clock_.now();
  // Time stands still until the backend holds the request. Otherwise the clock could reach the
  // limit before the request had arrived, and the test would not show a peer that goes silent.
  clock_.setAutoAdvance(false);
  platform::Future<ScaleExtractionResult> running = extract();
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  clock_.setAutoAdvance(true);
  EXPECT_EQ(failureOf(running), "TimeoutError");
  // The virtual time that passed equals the limit exactly, so no second attempt or pause was added
  // to it.
  EXPECT_EQ(clock_.now() - start, std::chrono::milliseconds(ScaleExtractionService::kTimeLimit));
  hold.release();
  EXPECT_EQ(backend_.requests().size(), 1U);
}

TEST_F(ScaleExtractionServiceTest, ACancelledCallEndsAsCancelledAndLogsNothing) {
  test::LogCapture::install();
  test::FakeHold hold;
  backend_.on("POST", kPath, [hold](const test::FakeRequest&) { return test::FakeResponse{.hold = hold}; });
  // With the clock stopped the time limit cannot end the call, which leaves cancellation as the
  // cause.
  clock_.setAutoAdvance(false);
  // Held by pointer so that the test can destroy the scope at a chosen moment; its destruction is
  // what cancels the call.
  auto scope = std::make_unique<platform::CancellationScope>();
  platform::Future<ScaleExtractionResult> running = service_.extractScale(client_, "A", "F", 1, scope->token());
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  // Counted once the request is under way, so lines logged while connecting do not matter.
  const std::size_t logged = loggedAboveDebug();
  scope.reset();
  EXPECT_THROW((void)test::runUntilComplete(running), platform::CancelledError);
  hold.release();
  // Lets the main loop run dry first, so that anything a late callback logs is included in the
  // final count.
  EXPECT_TRUE(test::runLoopUntil([] { return !g_main_context_pending(nullptr); }));
  EXPECT_EQ(loggedAboveDebug(), logged);
}

}  // namespace
}  // namespace tessarel
