/*
 * Checks how the result of a write is judged once the call has ended. answerLost sorts failures
 * into those where the server may have acted and those where it answered or was not reached, and
 * confirmedOrNot turns the first kind into NotConfirmedError. refusalIn finds a refusal inside a
 * successful HTTP answer. afterWrite runs follow-up work in the background, where a failure is
 * retried and logged without reaching the writer.
 */
#include "shared/src/api/write_outcome.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/save_scope.h"
#include "platform/http/transport_error.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// All errors built here share one domain and one text, so only the code can tell them apart.
platform::GlibError ioError(int code) { return platform::GlibError(G_IO_ERROR, code, "io"); }

TEST(WriteOutcomeTest, OnlyAnAnswerThatMayHaveBeenLostLeavesAWriteUnconfirmed) {
  struct Case {
    const char* failure;
    std::exception_ptr error;
    bool lost;
  };
  // The line runs between a lost answer and a known outcome. A refused connection or an unresolved
  // name means that the request was not delivered, and a 500 or 409 is itself an answer, so these
  // count as not lost.
  const Case cases[] = {
      {"a time-out of the transport", std::make_exception_ptr(platform::TimeoutError("late")), true},
      {"a connection reset once made", std::make_exception_ptr(ioError(G_IO_ERROR_CONNECTION_CLOSED)), true},
      {"a connection cut mid-answer", std::make_exception_ptr(ioError(G_IO_ERROR_BROKEN_PIPE)), true},
      {"a connection refused", std::make_exception_ptr(ioError(G_IO_ERROR_CONNECTION_REFUSED)), false},
      {"a name that did not resolve", std::make_exception_ptr(ioError(G_IO_ERROR_HOST_NOT_FOUND)), false},
      {"a 500 answer", std::make_exception_ptr(ServerError("boom", 500)), false},
      {"a 409 answer", std::make_exception_ptr(ApiError("taken", "HTTP_409")), false},
      {"a cancellation", std::make_exception_ptr(platform::CancelledError()), false},
      {"none", nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(answerLost(c.error), c.lost) << c.failure;
}

TEST(WriteOutcomeTest, ATwoHundredBodyThatSaysItFailedIsARefusal) {
  struct Case {
    const char* body;
    // Empty when the body is no refusal; otherwise the text to show, which is the fallback if the
    // body gives none.
    std::optional<std::string> refusal;
  };
  // A boolean false refuses with the error, the message or the fallback. Without "success", a
  // non-empty error refuses as well, but "success": true outranks it. The text "false" is not the
  // boolean, so that row is no refusal.
  const Case cases[] = {
      {R"({"success": false, "error": "Mailbox is full"})", "Mailbox is full"},
      {R"({"success": false, "message": "Not allowed"})", "Not allowed"},
      {R"({"success": false})", "Could not send"},
      {R"({"error": "Unknown draft"})", "Unknown draft"},
      {R"({"success": true, "error": "ignored"})", std::nullopt},
      {R"({"success": true})", std::nullopt},
      {R"({"status": "sent"})", std::nullopt},
      {R"({"error": ""})", std::nullopt},
      {R"([1, 2])", std::nullopt},
      {R"({"success": "false"})", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(refusalIn(parseJson(c.body), "Could not send"), c.refusal) << c.body;
}

TEST(WriteOutcomeTest, AWriteWhoseAnswerWasLostFailsAsNotConfirmedAndAnyOtherAsItself) {
  platform::Completer<int> lost;
  // Wrapped while the write is still pending; the outcome is supplied afterwards through the
  // completer.
  platform::Future<int> writing = confirmedOrNot(lost.future(), "The payment was not confirmed");
  lost.completeError(std::make_exception_ptr(platform::TimeoutError("late")));
  EXPECT_THROW(
      {
        try {
          (void)test::runUntilComplete(writing);
        } catch (const NotConfirmedError& error) {
          EXPECT_EQ(error.message(), "The payment was not confirmed");
          // Thrown again so that the surrounding EXPECT_THROW sees it once the message has been
          // checked.
          throw;
        }
      },
      NotConfirmedError);

  platform::Completer<int> refused;
  platform::Future<int> refusing = confirmedOrNot(refused.future(), "not confirmed");
  refused.completeError(std::make_exception_ptr(ApiError("taken", "HTTP_409")));
  EXPECT_THROW((void)test::runUntilComplete(refusing), ApiError);
  try {
    (void)test::runUntilComplete(refusing);
  } catch (const NotConfirmedError&) {
    // EXPECT_THROW with ApiError would also accept a class derived from it, so NotConfirmedError
    // is caught first to tell the two apart.
    ADD_FAILURE() << "a refusal is no lost answer";
  } catch (const ApiError&) {
  }

  platform::Completer<int> answered;
  platform::Future<int> done = confirmedOrNot(answered.future(), "not confirmed");
  answered.complete(7);
  EXPECT_EQ(test::runUntilComplete(done), 7);
}

TEST(WriteOutcomeTest, AFollowUpThatFailsRunsAgainInTheBackgroundAndNeverFailsTheWrite) {
  // Waits between the attempts run on virtual time, so the test need not sit through them.
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  test::useTelemetryInThisTest();
  const std::size_t logged = test::bufferedLogMessages().size();
  int runs = 0;
  // Fails on runs 1 and 2 and succeeds on run 3. It refers to the local counter, so the test must
  // not return while attempts are outstanding.
  afterWrite("archive asm-1", [&runs]() -> platform::Future<void> {
    ++runs;
    if (runs < 3) throw ApiError("offline", "NETWORK_ERROR");
    co_return;
  });
  // afterWrite hands back nothing to wait for here; an idle application save scope is the sign
  // that the attempts are over.
  ASSERT_TRUE(test::runLoopUntil([&] { return platform::SaveScope::application().idle(); }));
  EXPECT_EQ(runs, 3);
  const std::vector<std::string> messages = test::bufferedLogMessages();
  int warnings = 0;
  for (std::size_t i = logged; i < messages.size(); ++i) {
    if (messages[i].find("archive asm-1") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 2) << "each failed follow-up is a warning";
}

}  // namespace
}  // namespace tessarel
