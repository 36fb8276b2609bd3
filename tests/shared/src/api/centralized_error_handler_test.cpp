#include "shared/src/api/centralized_error_handler.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "shared/src/api/api_error_snack_bar.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

class CentralizedErrorHandlerTest : public testing::Test {
 protected:
  CentralizedErrorHandlerTest() : scoped_(clock_) { test::useTelemetryInThisTest("1.0.0"); }

  static AppLoggingService& telemetry() { return AppLoggingService::instance(); }

  // The newest buffered record of `kind`, or null.
  static const Json* lastRecord(const std::string& kind) {
    const auto& records = telemetry().bufferedRecords();
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
      if ((*record)["kind"] == kind) return &*record;
    }
    return nullptr;
  }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
};

template <class E>
std::exception_ptr thrown(E error) {
  return std::make_exception_ptr(std::move(error));
}

TEST_F(CentralizedErrorHandlerTest, TheRecordHasTheFixedKeysInOrderAndExtrasReplaceInPlace) {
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
    const Json broken = Json::parse("{");
  } catch (...) {
    parseFailure = std::current_exception();
  }
  CentralizedErrorHandler::instance().handleException(parseFailure, "Assessment operation failed",
                                                      {.stackTrace = "#0 main", .canRetry = true});
  const Json* record = lastRecord("exception");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["context"], "Assessment operation failed");
  EXPECT_EQ((*record)["handlerSource"], "CentralizedErrorHandler.handleException");
  EXPECT_EQ((*record)["errorType"], "ValidationError");
  EXPECT_EQ((*record)["errorCode"], "VALIDATION_ERROR");
  EXPECT_EQ((*record)["canRetry"], "true");
  EXPECT_EQ((*record)["exception.stack"], "#0 main");
}

TEST_F(CentralizedErrorHandlerTest, AFailedRestCallIsRecordedAsAnApiErrorWithWholeMilliseconds) {
  CentralizedErrorHandler::instance().handleApiError("/go-api/assessments",
                                                     thrown(ServerError("down", 503, "SERVER_ERROR")), 503, "busy",
                                                     std::chrono::duration<double, std::milli>(1999.9));
  const Json* record = lastRecord("exception");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["context"], "API Error: /go-api/assessments");
  EXPECT_EQ((*record)["errorType"], "API");
  EXPECT_EQ((*record)["canRetry"], "true");
  EXPECT_EQ((*record)["errorCode"], "SERVER_ERROR");
  EXPECT_EQ((*record)["endpoint"], "/go-api/assessments");
  EXPECT_EQ((*record)["statusCode"], "503");
  EXPECT_EQ((*record)["responseBody"], "busy");
  EXPECT_EQ((*record)["durationMs"], "1999");
}

TEST_F(CentralizedErrorHandlerTest, TheShownMessageDependsOnTheErrorType) {
  struct Case {
    std::shared_ptr<ApiError> error;
    std::string shown;
  };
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

class ErrorSnackBarTest : public CentralizedErrorHandlerTest {
 protected:
  ErrorSnackBarTest() {
    if (!test::ensureGtk()) return;
    window_ = std::make_unique<Gtk::Window>();
    overlay_ = Gtk::manage(new Gtk::Overlay());
    content_ = Gtk::manage(new Gtk::Label("content"));
    window_->set_default_size(480, 320);
    overlay_->add(*content_);
    window_->add(*overlay_);
    window_->show_all();
    test::pumpEvents();
  }

  Gtk::Widget* bar() { return test::findWidgetByName(*window_, "api_error_snack_bar"); }

  // GTK must be up before any widget is made, so the widgets are made in the body.
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  Gtk::Label* content_ = nullptr;
};

TEST_F(ErrorSnackBarTest, AShownErrorAppearsForFourSecondsWithADismissActionAndIsLogged) {
  ASSERT_TRUE(window_) << "no display";
  CentralizedErrorHandlingContextExtension::handleError(*content_, thrown(NetworkError("offline", "NETWORK_ERROR")),
                                                        "Loading assessments");
  test::pumpEvents();
  ASSERT_NE(bar(), nullptr);
  auto* text = test::findWidgetAs<Gtk::Label>(*window_, "api_error_snack_bar_text");
  auto* dismiss = test::findWidgetAs<Gtk::Button>(*window_, "api_error_snack_bar_dismiss");
  ASSERT_TRUE(text && dismiss);
  EXPECT_EQ(text->get_text(), "Connection error. Please check your internet and try again.");
  EXPECT_EQ(dismiss->get_label(), "Dismiss");
  EXPECT_TRUE(bar()->get_mapped());

  const Json* shown = lastRecord("trace");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ((*shown)["message"], "Error shown to user: Connection error. Please check your internet and try again.");
  EXPECT_EQ((*shown)["userVisible"], "true");
  EXPECT_EQ((*shown)["errorContext"], "Loading assessments");
  EXPECT_EQ((*shown)["errorType"], "NetworkError");
  EXPECT_EQ((*shown)["canRetry"], "false");

  clock_.advance(3999ms);
  test::pumpEvents();
  EXPECT_NE(bar(), nullptr);
  clock_.advance(1ms);
  EXPECT_TRUE(test::runLoopUntil([&] { return bar() == nullptr; }));
}

TEST_F(ErrorSnackBarTest, ACancellationIsNeitherRecordedNorShown) {
  ASSERT_TRUE(window_) << "no display";
  const std::size_t before = telemetry().bufferedRecords().size();
  CentralizedErrorHandlingContextExtension::handleError(*content_, thrown(platform::CancelledError()), "Uploading");
  CentralizedErrorHandler::instance().handleApiError("/go-api/files", thrown(platform::CancelledError()));
  test::pumpEvents();
  EXPECT_EQ(bar(), nullptr);
  EXPECT_EQ(telemetry().bufferedRecords().size(), before);
}

TEST_F(ErrorSnackBarTest, DismissHidesTheBarAndANewErrorReplacesTheShownOne) {
  ASSERT_TRUE(window_) << "no display";
  auto& handler = CentralizedErrorHandler::instance();
  handler.handleException(thrown(ApiError("first")), "One", {.showToUser = true, .viewContext = content_});
  handler.handleException(thrown(ApiError("second")), "Two", {.showToUser = true, .viewContext = content_});
  test::pumpEvents();
  int bars = 0;
  for (Gtk::Widget* child : overlay_->get_children()) bars += child->get_name() == "api_error_snack_bar" ? 1 : 0;
  EXPECT_EQ(bars, 1);
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "api_error_snack_bar_text")->get_text(), "second");
  test::findWidgetAs<Gtk::Button>(*window_, "api_error_snack_bar_dismiss")->clicked();
  EXPECT_TRUE(test::runLoopUntil([&] { return bar() == nullptr; }));
}

}  // namespace
}  // namespace tessarel
