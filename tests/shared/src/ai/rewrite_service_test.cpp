/*
 * Drives the rewrite service through the fake backend and checks what a caller can observe: the
 * result or failure, the progress messages, the requests sent and the errors logged. A successful
 * call trims the text, reports the start, posts, trims the answer and reports completion. A failed
 * one stops after the start message, logs one line and passes the error on, while blank input and
 * cancellation log nothing. Each test registers its handler before calling, and the loop has to
 * run for a posted call to finish.
 */
#include "shared/src/ai/rewrite_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "tests/shared/src/ai/logged_errors.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

using test::FakeHold;
using test::FakeRequest;
using test::FakeResponse;
using test::loggedErrors;

constexpr const char* kPath = "/go-api/ai/rewrite";
// The second message belongs to success alone, so a test can tell from the list how far a call
// got.
const std::vector<std::string> kBothSteps = {"Rewriting text with AI...", "Rewrite completed"};
const std::vector<std::string> kStartOnly = {"Rewriting text with AI..."};

// The progress messages a call reported, kept past the call.
using Heard = std::shared_ptr<std::vector<std::string>>;

FakeResponse answer(unsigned status, std::string body = "") {
  return FakeResponse{.status = status, .body = std::move(body)};
}

// The callback holds a share of the list, so a message that arrives late, even after the call has
// ended, still has a valid place to go.
RewriteService::Progress recordingInto(const Heard& heard) {
  return [heard](const std::string& message) { heard->push_back(message); };
}

class RewriteServiceTest : public test::SignedInBackendTest {
 protected:
  RewriteServiceTest() { test::useTelemetryInThisTest(); }

  // The requests of the rewrite route; the telemetry relay's go elsewhere.
  [[nodiscard]] std::vector<FakeRequest> rewriteRequests() const {
    std::vector<FakeRequest> found;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.path == kPath) found.push_back(request);
    }
    return found;
  }

  // The outcome of the call as text: "= result" or the failure's text form.
  static std::string outcomeOf(platform::Future<std::string> call) {
    try {
      return "= " + test::runUntilComplete(call, std::chrono::seconds(10));
    } catch (...) {
      return describeException(std::current_exception()).text;
    }
  }

  // The container is a member of the base class, so it already exists when this member is
  // initialised from it.
  RewriteService service_{container_};
};

TEST_F(RewriteServiceTest, ABlankTextCompletesAsItCameWithoutRequestOrProgress) {
  // The text must come back exactly as given, white space included: " \n\t " is returned as such,
  // not as an empty string. The future has to be ready at once, because the loop is not run here.
  for (const std::string blank : {"", "   ", " \n\t "}) {
    const Heard heard = std::make_shared<std::vector<std::string>>();
    platform::Future<std::string> call = service_.rewriteText(blank, recordingInto(heard));
    ASSERT_TRUE(call.isReady());
    EXPECT_EQ(call.get(), blank);
    EXPECT_TRUE(heard->empty());
  }
  EXPECT_TRUE(rewriteRequests().empty());
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(RewriteServiceTest, TheTrimmedTextIsPostedWithTheUsersTokenAndTheTrimmedAnswerReturned) {
  // There is white space around both the text sent and the answer, so the test covers the trimming
  // in each direction.
  backend_.respond("POST", kPath, 200, R"({"rewrittenText":"  The north wall has water damage.\n "})");
  const Heard heard = std::make_shared<std::vector<std::string>>();
  EXPECT_EQ(outcomeOf(service_.rewriteText("  north wall water damage  ", recordingInto(heard))),
            "= The north wall has water damage.");
  EXPECT_EQ(*heard, kBothSteps);
  const std::vector<FakeRequest> sent = rewriteRequests();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].body, R"({"text":"north wall water damage"})");
  EXPECT_EQ(sent[0].headers.get("Authorization"), clientBearer());
  EXPECT_EQ(sent[0].headers.get("Content-Type"), "application/json");
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(RewriteServiceTest, WithWidgetRefGivesAServiceOfTheSameContainer) {
  backend_.respond("POST", kPath, 200, R"({"rewrittenText":"Better."})");
  // The service arrives in a future, so the loop is run before it can be used. That it reaches
  // this test's backend shows it is bound to the same container.
  const RewriteService bound = test::runUntilComplete(RewriteService::withWidgetRef(container_));
  EXPECT_EQ(outcomeOf(bound.rewriteText("worse", [](const std::string&) {})), "= Better.");
}

struct FailureCase {
  const char* label;
  FakeResponse reply;
  std::string failure;
  // One request is the normal count; a case whose call is repeated states its own.
  std::size_t requests = 1;
};

TEST_F(RewriteServiceTest, EveryFailureIsLoggedAndPassedOnUnchanged) {
  // An object whose rewrittenText is empty, blank, null or absent gives the "empty result"
  // failure. A body that is not a JSON object, or not JSON at all, gives the "unexpected response"
  // one, and a wrongly typed field keeps the reader's own message. The two server errors read the
  // same but differ in effort: 500 is sent once, 503 three times.
  const std::vector<FailureCase> cases = {
      {"an empty \"rewrittenText\"", answer(200, R"({"rewrittenText":""})"), "Rewrite returned empty result"},
      {"a blank \"rewrittenText\"", answer(200, R"({"rewrittenText":" \n "})"), "Rewrite returned empty result"},
      {"no \"rewrittenText\"", answer(200, R"({"text":"x"})"), "Rewrite returned empty result"},
      {"a null \"rewrittenText\"", answer(200, R"({"rewrittenText":null})"), "Rewrite returned empty result"},
      {"an empty body", answer(200, ""), "Unexpected rewrite response"},
      {"a list", answer(200, R"(["x"])"), "Unexpected rewrite response"},
      {"a text", answer(200, R"("x")"), "Unexpected rewrite response"},
      {"no JSON at all", answer(200, "<html>"), "Unexpected rewrite response"},
      {"a mistyped \"rewrittenText\"", answer(200, R"({"rewrittenText":5})"),
       "JSON field \"rewrittenText\": expected text, found integer"},
      {"a server error, not repeated", answer(500),
       "ServerError: Server error occurred. Please try again later. (code: SERVER_ERROR)"},
      {"a refusal before any work, repeated", answer(503),
       "ServerError: Server error occurred. Please try again later. (code: SERVER_ERROR)", 3},
      {"an invalid text", answer(400, R"({"error":"Text too long"})"),
       "ValidationError: Text too long (code: VALIDATION_ERROR)"},
  };
  for (const FailureCase& each : cases) {
    SCOPED_TRACE(each.label);
    backend_.clearRequests();
    // Counting from here shows that a call logs exactly one error, also when it made three
    // requests.
    const std::size_t errorsBefore = loggedErrors().size();
    backend_.on("POST", kPath, [reply = each.reply](const FakeRequest&) { return reply; });
    const Heard heard = std::make_shared<std::vector<std::string>>();
    EXPECT_EQ(outcomeOf(service_.rewriteText("some text", recordingInto(heard))), each.failure);
    // The start is reported once per call, not once per attempt, so the 503 case also hears a
    // single message.
    EXPECT_EQ(*heard, kStartOnly);
    EXPECT_EQ(rewriteRequests().size(), each.requests);
    const std::vector<std::string> errors = loggedErrors();
    ASSERT_EQ(errors.size(), errorsBefore + 1);
    EXPECT_EQ(errors.back(), "❌ Text rewrite error: " + each.failure);
  }
}

TEST_F(RewriteServiceTest, ARewriteWaitsSixtySecondsAndIsNotRepeatedAfterATimeOut) {
  // The test keeps no handle to this hold and so does not release it; the reply stays back and the
  // call can end just by its time limit.
  backend_.on("POST", kPath, [](const FakeRequest&) { return FakeResponse{.hold = FakeHold()}; });
  const auto start = clock_.now();
  const NetworkError error =
      test::failureOf<NetworkError>(service_.rewriteText("some text", [](const std::string&) {}));
  EXPECT_EQ(error.code(), "TIMEOUT");
  // The time is read from the fixture's clock, and the match is exact. A second attempt or a pause
  // before one would push the figure past 60 seconds.
  EXPECT_EQ(clock_.now() - start, std::chrono::seconds(60));
  EXPECT_EQ(rewriteRequests().size(), 1U);
  EXPECT_EQ(loggedErrors().back(), "❌ Text rewrite error: " + std::string(error.what()));
}

TEST_F(RewriteServiceTest, ACancelledRewriteEndsQuietlyAndReportsNothingMore) {
  FakeHold hold;
  // The test keeps its own copy of the hold, so that it can let the reply go after the
  // cancellation.
  backend_.on("POST", kPath, [hold](const FakeRequest&) {
    return FakeResponse{.body = R"({"rewrittenText":"Better."})", .hold = hold};
  });
  const Heard heard = std::make_shared<std::vector<std::string>>();
  // The future is declared outside the block because it must outlive the scope, whose end cancels
  // the call.
  platform::Future<std::string> call;
  {
    platform::CancellationScope owner;
    call = service_.rewriteText("worse", recordingInto(heard), owner.token());
    // Waiting for the request makes the cancellation fall in the middle of the exchange; without
    // it, the call might be cancelled before anything was sent.
    ASSERT_TRUE(test::runLoopUntil([this] { return rewriteRequests().size() == 1; }));
  }
  (void)test::failureOf<platform::CancelledError>(call);
  // Now the good answer is let through, and pending events are run so that it has its chance to
  // arrive. The checks must come after this, since they show that a late answer adds no "Rewrite
  // completed" and no log line.
  hold.release();
  test::runPendingEvents();
  EXPECT_EQ(*heard, kStartOnly);
  EXPECT_EQ(rewriteRequests().size(), 1U);
  EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
}  // namespace tessarel
