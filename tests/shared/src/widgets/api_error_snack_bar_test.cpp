/*
 * Sends errors through CentralizedErrorHandler and checks what ApiErrorSnackBar puts in a window's
 * overlay and what reaches the telemetry buffer. The fixture installs the snack bar as presenter,
 * holds a window whose overlay contains a label, and gives the tests a virtual clock, so time on
 * screen passes by advancing it. Handling an error and seeing its bar are separate steps: tests
 * that look for a new bar pump the main loop first.
 */
#include "shared/src/widgets/api_error_snack_bar.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::api_error_snack_bar_test {
namespace {

using namespace std::chrono_literals;

// Makes an exception_ptr without a throw at the call site. It holds the static type passed in, so
// a NetworkError arrives as one and not as its base.
template <class E>
std::exception_ptr thrown(E error) {
  return std::make_exception_ptr(std::move(error));
}

// The snack bar installed as the error handler's presenter, as start-up does; the test puts back the one before.
class ErrorSnackBarTest : public testing::Test {
 protected:
  // scoped_ takes clock_, so clock_ must stay declared before it: members are built in order of
  // declaration.
  ErrorSnackBarTest() : scoped_(clock_) {
    test::useTelemetryInThisTest("1.0.0");
    // Setting an empty presenter returns the one in place, which the destructor needs; install
    // then sets the snack bar.
    previous_ = CentralizedErrorHandler::instance().setPresenter({});
    ApiErrorSnackBar::install();
    // Without GTK the constructor stops here and window_ stays null. SetUp checks for a display
    // before a test body can use it.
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
  // This body runs before the members are destroyed, so the former presenter is back before the
  // window goes.
  ~ErrorSnackBarTest() override { (void)CentralizedErrorHandler::instance().setPresenter(previous_); }

  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // Looks the bar up afresh on each call, since a kept pointer could outlive the widget after a
  // dismissal or a timeout. Null means that the window holds no bar.
  Gtk::Widget* bar() { return test::findWidgetByName(*window_, "api_error_snack_bar"); }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  ErrorPresenter previous_;
  // GTK must be up before any widget is made, so the widgets are made in the body.
  std::unique_ptr<Gtk::Window> window_;
  // Both widgets are managed and go with the containers that hold them, so these pointers own
  // nothing.
  Gtk::Overlay* overlay_ = nullptr;
  Gtk::Label* content_ = nullptr;
};

TEST_F(ErrorSnackBarTest, AShownErrorAppearsForFourSecondsWithADismissActionAndIsLogged) {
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

  const Json* shown = test::lastTelemetryRecord("trace");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ((*shown)["message"],
            std::string(kErrorShownToUserLog) + "Connection error. Please check your internet and try again.");
  // The flags are recorded as the strings "true" and "false", not as JSON booleans.
  EXPECT_EQ((*shown)["userVisible"], "true");
  EXPECT_EQ((*shown)["errorContext"], "Loading assessments");
  EXPECT_EQ((*shown)["errorType"], "NetworkError");
  EXPECT_EQ((*shown)["canRetry"], "false");

  // 3999 ms and 1 ms make exactly four seconds: the bar must outlast the first step and go after
  // the second. Its removal is awaited in the main loop rather than expected at once.
  clock_.advance(3999ms);
  test::pumpEvents();
  EXPECT_NE(bar(), nullptr);
  clock_.advance(1ms);
  EXPECT_TRUE(test::runLoopUntil([&] { return bar() == nullptr; }));
}

TEST_F(ErrorSnackBarTest, ACancellationIsNeitherRecordedNorShown) {
  // A cancellation goes in by two entry points of the handler, and the unchanged count shows that
  // neither left a record.
  const std::size_t before = AppLoggingService::instance().bufferedRecords().size();
  CentralizedErrorHandlingContextExtension::handleError(*content_, thrown(platform::CancelledError()), "Uploading");
  CentralizedErrorHandler::instance().handleApiError("/go-api/files", thrown(platform::CancelledError()));
  test::pumpEvents();
  EXPECT_EQ(bar(), nullptr);
  EXPECT_EQ(AppLoggingService::instance().bufferedRecords().size(), before);
}

TEST_F(ErrorSnackBarTest, DismissHidesTheBarAndANewErrorReplacesTheShownOne) {
  auto& handler = CentralizedErrorHandler::instance();
  handler.handleException(thrown(ApiError("first")), "One",
                          {.showToUser = true, .viewContext = &viewContextOf(*content_)});
  // The second error comes before the loop has run for the first, so replacing must also work when
  // the errors follow each other directly.
  handler.handleException(thrown(ApiError("second")), "Two",
                          {.showToUser = true, .viewContext = &viewContextOf(*content_)});
  test::pumpEvents();
  // Counts the overlay's children by name, because a lookup that returns one widget would not
  // reveal a second bar beneath it.
  int bars = 0;
  for (Gtk::Widget* child : overlay_->get_children()) bars += child->get_name() == "api_error_snack_bar" ? 1 : 0;
  EXPECT_EQ(bars, 1);
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "api_error_snack_bar_text")->get_text(), "second");
  test::findWidgetAs<Gtk::Button>(*window_, "api_error_snack_bar_dismiss")->clicked();
  EXPECT_TRUE(test::runLoopUntil([&] { return bar() == nullptr; }));
}

TEST_F(ErrorSnackBarTest, AnErrorThatFindsNoOverlayIsLoggedAsNotShown) {
  // The label has no parent, so there is no overlay above it in which to show a bar.
  Gtk::Label alone("alone");
  CentralizedErrorHandlingContextExtension::handleError(alone, thrown(NetworkError("offline", "NETWORK_ERROR")),
                                                        "Loading assessments");
  const Json* logged = test::lastTelemetryRecord("trace");
  ASSERT_NE(logged, nullptr);
  EXPECT_TRUE(test::LogLine({.level = "warn", .holds = {"Connection error. Please check your internet and try again."}})
                  .matches(*logged));
  EXPECT_EQ((*logged)["userVisible"], "false");
  EXPECT_EQ((*logged)["errorContext"], "Loading assessments");
  // The prefix belongs to messages that were shown, so no record may carry it here. A record
  // without a message is read as empty text.
  for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
    EXPECT_FALSE(record.value("message", "").starts_with("Error shown to user: ")) << record.dump();
  }
}

// The application's own theme decides the colours, whatever GTK's dark preference says.
TEST_F(ErrorSnackBarTest, TheBarTakesTheErrorColourOfTheApplicationsCurrentTheme) {
  // GTK's preference stays off while the loop applies a dark and then a light sheet, so the dark
  // round would fail if the bar followed GTK.
  Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = false;
  ThemeStyleProvider styles(Gdk::Screen::get_default());
  for (const Brightness brightness : {Brightness::dark, Brightness::light}) {
    const ThemeSheet& sheet = styles.apply({std::nullopt, AppStyle::material, 1.0, false, brightness});
    CentralizedErrorHandlingContextExtension::handleError(*content_, thrown(ApiError("Quota exceeded")), "Saving");
    test::pumpEvents();
    // A new sheet restyles the whole window; its layout must be done before it is drawn.
    window_->check_resize();
    ASSERT_NE(bar(), nullptr);
    int x = 0;
    int y = 0;
    // The image is of the whole window, so a point in the bar, 6 pixels from its left edge at half
    // height, is turned into window coordinates.
    ASSERT_TRUE(bar()->translate_coordinates(*window_, 6, bar()->get_allocated_height() / 2, x, y));
    const auto image = test::renderWidget(*window_);
    ASSERT_TRUE(image);
    EXPECT_EQ(test::pixelAt(image, x, y), sheet.theme.colorScheme.error.argb)
        << (brightness == Brightness::dark ? "dark" : "light");
    // Each round must end without a bar, or the next one could find the bar of the theme before.
    test::findWidgetAs<Gtk::Button>(*window_, "api_error_snack_bar_dismiss")->clicked();
    ASSERT_TRUE(test::runLoopUntil([&] { return bar() == nullptr; }));
  }
}

}  // namespace
}  // namespace tessarel::api_error_snack_bar_test
