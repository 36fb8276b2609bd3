/*
 * Checks how failures become telemetry records and which message a user sees for them. Each test
 * hands a failure to the handler, then reads the last record of a kind back through
 * lastTelemetryRecord and compares its fields, which are strings even for numbers and flags. The
 * handler is one shared instance, so a presenter installed by a test has to be put back before the
 * test ends.
 */
#include "shared/src/api/centralized_error_handler.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

class CentralizedErrorHandlerTest : public testing::Test {
 protected:
  CentralizedErrorHandlerTest() : scoped_(clock_) { test::useTelemetryInThisTest("1.0.0"); }

  static AppLoggingService& telemetry() { return AppLoggingService::instance(); }

  // Declared before scoped_, which is built from it. Members are constructed in this order and
  // destroyed in reverse, so the clock outlives the scope that refers to it.
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
};

// The exception is stored under its static type E, so a caller must pass the concrete error: a
// ServerError passed as an ApiError would be sliced.
template <class E>
std::exception_ptr centralizedErrorHandlerThrown(E error) {
  return std::make_exception_ptr(std::move(error));
}

TEST_F(CentralizedErrorHandlerTest, TheRecordHasTheFixedKeysInOrderAndExtrasReplaceInPlace) {
  // The extras hold one key the record already has and one it lacks: errorType takes the extra's
  // value and stays third, while propertyId is added at the end. An ApiError without a code gives
  // "UNKNOWN".
  const ErrorRecordProperties record = CentralizedErrorHandler::buildRecord(
      ApiError("plain"), "Property operation failed", false, {{"errorType", "API"}, {"propertyId", "p1"}});
  const ErrorRecordProperties expected = {{"context", "Property operation failed"},
                                          {"handlerSource", "CentralizedErrorHandler.handleException"},
                                          {"errorType", "API"},
                                          {"errorCode", "UNKNOWN"},
                                          {"canRetry", "false"},
                                          {"propertyId", "p1"}};
  EXPECT_EQ(record, expected);
}

TEST_F(CentralizedErrorHandlerTest, AFailureThatIsNoApiErrorIsRecordedAsTelemetryInItsConvertedForm) {
  std::exception_ptr parseFailure;
  try {
    // A lone opening brace is incomplete JSON, so parse throws, and current_exception keeps the
    // error alive beyond the catch block.
    const Json broken = Json::parse("{");
  } catch (...) {
    parseFailure = std::current_exception();
  }
  CentralizedErrorHandler::instance().handleException(parseFailure, "Assessment operation failed",
                                                      {.stackTrace = "#0 main", .canRetry = true});
  const Json* record = test::lastTelemetryRecord("exception");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["context"], "Assessment operation failed");
  EXPECT_EQ((*record)["handlerSource"], "CentralizedErrorHandler.handleException");
  // The JSON library's exception has no error type or code of its own in the ApiError sense, so
  // both values show that it was converted before the record was built.
  EXPECT_EQ((*record)["errorType"], "ValidationError");
  EXPECT_EQ((*record)["errorCode"], "VALIDATION_ERROR");
  EXPECT_EQ((*record)["canRetry"], "true");
  EXPECT_EQ((*record)["exception.stack"], "#0 main");
}

TEST_F(CentralizedErrorHandlerTest, AFailedRestCallIsRecordedAsAnApiErrorWithWholeMillisecondsAndTheReplysLengthOnly) {
  CentralizedErrorHandler::instance().handleApiError(
      "/go-api/assessments", centralizedErrorHandlerThrown(ServerError("down", 503, "SERVER_ERROR")), 503, 4,
      std::chrono::duration<double, std::milli>(1999.9));
  const Json* record = test::lastTelemetryRecord("exception");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["context"], "API Error: /go-api/assessments");
  EXPECT_EQ((*record)["errorType"], "API");
  EXPECT_EQ((*record)["canRetry"], "true");
  EXPECT_EQ((*record)["errorCode"], "SERVER_ERROR");
  EXPECT_EQ((*record)["endpoint"], "/go-api/assessments");
  EXPECT_EQ((*record)["statusCode"], "503");
  EXPECT_EQ((*record)["responseLength"], "4");
  // Only the length, 4, may reach telemetry; the reply's text could hold a user's data.
  EXPECT_FALSE(record->contains("responseBody"));
  // The fraction is cut, not rounded: 1999.9 would round to 2000.
  EXPECT_EQ((*record)["durationMs"], "1999");
}

TEST_F(CentralizedErrorHandlerTest, TheShownMessageDependsOnTheErrorType) {
  struct Case {
    // Held by pointer so that the derived type survives; a vector of ApiError values would slice
    // each row to the base and lose what the message depends on.
    std::shared_ptr<ApiError> error;
    std::string shown;
  };
  // A plain ApiError's own message is shown up to 100 characters; at 101 the general sentence
  // takes its place.
  const std::vector<Case> cases = {
      {std::make_shared<ValidationError>("x"), "Please check your input and try again."},
      {std::make_shared<AuthorizationError>("x"), "You do not have permission to perform this action."},
      {std::make_shared<AuthenticationError>("x"), "Please log in to continue."},
      {std::make_shared<ServerError>("x", 500), "Something went wrong on our end. Please try again later."},
      {std::make_shared<NetworkError>("x"), "Connection error. Please check your internet and try again."},
      {std::make_shared<ApiError>(std::string(100, 'a')), std::string(100, 'a')},
      {std::make_shared<ApiError>(std::string(101, 'a')), "An error occurred. Please try again."},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(CentralizedErrorHandler::userMessageFor(*row.error), row.shown) << row.error->toString();
  }
}

TEST_F(CentralizedErrorHandlerTest, AShownFailureGoesToThePresenterAndWithoutOneNothingIsShown) {
  // Only the address counts: the handler passes the reference on, and the test compares pointers
  // without reading a ViewContext through it.
  int view = 0;
  ViewContext& where = *reinterpret_cast<ViewContext*>(&view);
  auto& handler = CentralizedErrorHandler::instance();
  // Made before a presenter is set, so this call must return normally although it asks for the
  // message to be shown.
  handler.handleException(centralizedErrorHandlerThrown(ApiError("unseen")), "Before",
                          {.showToUser = true, .viewContext = &where});
  std::vector<std::pair<ViewContext*, std::string>> shown;
  // The lambda captures locals by reference, so it must not stay in the shared handler after this
  // test; the previous presenter is kept for that.
  const ErrorPresenter previous = handler.setPresenter([&](ViewContext& context, const std::string& message) {
    shown.emplace_back(&context, message);
    return true;
  });
  // The same failure without showToUser: having a view is not enough to show a message.
  handler.handleException(centralizedErrorHandlerThrown(NetworkError("offline", "NETWORK_ERROR")), "Loading",
                          {.viewContext = &where});
  handler.handleException(centralizedErrorHandlerThrown(NetworkError("offline", "NETWORK_ERROR")), "Loading",
                          {.showToUser = true, .viewContext = &where});
  (void)handler.setPresenter(previous);
  // Of the three failures handled, just the last had both a presenter and showToUser.
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_EQ(shown[0].first, &where);
  EXPECT_EQ(shown[0].second, "Connection error. Please check your internet and try again.");
  const Json* logged = test::lastTelemetryRecord("trace");
  ASSERT_NE(logged, nullptr);
  EXPECT_EQ((*logged)["message"],
            std::string(kErrorShownToUserLog) + "Connection error. Please check your internet and try again.");
}

}  // namespace
}  // namespace tessarel
