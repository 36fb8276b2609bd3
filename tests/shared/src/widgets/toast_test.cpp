#include "shared/src/widgets/toast.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/theme/theme_css.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

class ToastTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::useTelemetryInThisTest();
    overlay_.add(content_);
    window_.add(overlay_);
    window_.set_default_size(480, 320);
    window_.show_all();
    test::pumpEvents();
  }

  std::vector<Gtk::Widget*> shown(const std::string& name) {
    std::vector<Gtk::Widget*> found;
    for (Gtk::Widget* child : overlay_.get_children()) {
      if (child->get_name() == name) found.push_back(child);
    }
    return found;
  }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_{clock_};
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Label content_{"content"};
};

TEST_F(ToastTest, AToastShowsItsTextInTheNearestOverlayWithItsSeverityAndClosesAfterItsDuration) {
  ASSERT_TRUE(showToast(content_, "Saved", {.severity = UserNotificationSeverity::success, .duration = 5s}));
  test::pumpEvents();
  ASSERT_EQ(shown("toast").size(), 1U);
  Gtk::Widget& toast = *shown("toast").front();
  EXPECT_TRUE(toast.get_style_context()->has_class("toast"));
  EXPECT_TRUE(toast.get_style_context()->has_class("success"));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(toast, "toast_text")->get_text(), "Saved");
  EXPECT_EQ(test::findWidgetByName(toast, "toast_dismiss"), nullptr) << "no action was asked for";
  clock_.advance(4999ms);
  test::pumpEvents();
  EXPECT_EQ(shown("toast").size(), 1U);
  clock_.advance(1ms);
  EXPECT_TRUE(test::runLoopUntil([this] { return shown("toast").empty(); }));
}

TEST_F(ToastTest, ANewToastOfTheSameNameReplacesTheShownOneAndItsActionClosesIt) {
  (void)showToast(content_, "first", {.actionLabel = "Dismiss", .name = "note"});
  (void)showToast(content_, "other", {.name = "other"});
  (void)showToast(content_, "second", {.actionLabel = "Dismiss", .name = "note"});
  test::pumpEvents();
  ASSERT_EQ(shown("note").size(), 1U);
  EXPECT_EQ(shown("other").size(), 1U);
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(window_, "note_text")->get_text(), "second");
  test::findWidgetAs<Gtk::Button>(window_, "note_dismiss")->clicked();
  EXPECT_TRUE(test::runLoopUntil([this] { return shown("note").empty(); }));
}

TEST_F(ToastTest, OnlyAToastWithASourceIsRecordedAndNothingIsShownWithoutAnOverlay) {
  const auto& records = AppLoggingService::instance().bufferedRecords();
  const std::size_t before = records.size();
  (void)showToast(content_, "Upload failed", {.severity = UserNotificationSeverity::error});
  (void)showToast(content_, "Upload failed", {.severity = UserNotificationSeverity::error, .source = "tessarel.toast"});
  ASSERT_EQ(records.size(), before + 1);
  EXPECT_EQ(records.back()["message"], "User-visible error: Upload failed");
  EXPECT_EQ(records.back()["source"], "tessarel.toast");

  Gtk::Label alone("alone");
  EXPECT_FALSE(showToast(alone, "nowhere", {.source = "tessarel.toast"}));
  EXPECT_EQ(records.size(), before + 1);
}

TEST(ToastSheetTest, TheThemesSheetDrawsToastsWithTheSnackBarTokensAndErrorsWithTheErrorColours) {
  const ThemeData theme = AppTheme::build(std::nullopt, Brightness::dark, AppStyle::cupertino, 1.0);
  const std::string css = generateThemeCss(theme);
  const auto rule = [&css](const std::string& selector) {
    const auto at = css.find(selector + " {");
    return at == std::string::npos ? std::string() : css.substr(at, css.find('}', at) - at);
  };
  EXPECT_NE(rule(".toast").find(theme.snackBarTheme.backgroundColor.css()), std::string::npos) << css;
  EXPECT_NE(rule(".toast.error").find(theme.colorScheme.error.css()), std::string::npos);
  EXPECT_NE(rule(".toast.error label, .toast.error button label").find(theme.colorScheme.onError.css()),
            std::string::npos);
}

}  // namespace
}  // namespace tessarel
