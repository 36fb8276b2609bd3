/*
 * Shows toasts in real GTK windows and moves a virtual clock to the edges of their lifetimes, so
 * no test waits seconds for one to close. One fixture has a plain overlay, where toasts are
 * overlay children found by name; the other installs a toast host, whose list holds them in
 * revealers. After a toast is shown or the clock moved, the event loop has to run before the
 * widgets are looked at. The last test needs no window and searches the generated style sheet as
 * text.
 */
#include "shared/src/widgets/toast.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/logging/user_notification_logger.h"
#include "shared/src/theme/theme_css.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::toast_test {
namespace {

using namespace std::chrono_literals;

// A window with one overlay and no toast host, so a toast lands directly in overlay_.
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

  // The overlay's children include content_ as well, so the name is what picks out the toasts.
  // Only direct children are looked at.
  std::vector<Gtk::Widget*> shown(const std::string& name) {
    std::vector<Gtk::Widget*> found;
    for (Gtk::Widget* child : overlay_.get_children()) {
      if (child->get_name() == name) found.push_back(child);
    }
    return found;
  }

  // The clock is declared before scoped_, which refers to it, and so outlives it: members are
  // destroyed in reverse order. Both also stand before the window and thus outlast the widgets.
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
  // One millisecond short of the 5 s the toast must still be there; the next millisecond completes
  // them. Together the two steps pin the duration exactly.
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
  // "first" and "second" share the name "note", so only the later one is left, while "other" has a
  // name of its own and stays.
  ASSERT_EQ(shown("note").size(), 1U);
  EXPECT_EQ(shown("other").size(), 1U);
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(window_, "note_text")->get_text(), "second");
  test::findWidgetAs<Gtk::Button>(window_, "note_dismiss")->clicked();
  EXPECT_TRUE(test::runLoopUntil([this] { return shown("note").empty(); }));
}

TEST_F(ToastTest, OnlyAToastWithASourceIsRecordedAndNothingIsShownWithoutAnOverlay) {
  const auto& records = AppLoggingService::instance().bufferedRecords();
  // The size is copied before anything is shown because records is a reference into the buffer of
  // a shared service, which may already hold entries. The checks below count from here.
  const std::size_t before = records.size();
  (void)showToast(content_, "Upload failed", {.severity = UserNotificationSeverity::error});
  (void)showToast(content_, "Upload failed", {.severity = UserNotificationSeverity::error, .source = "tessarel.toast"});
  ASSERT_EQ(records.size(), before + 1);
  EXPECT_EQ(records.back()["message"], std::string(kUserVisibleErrorLog) + "Upload failed");
  EXPECT_EQ(records.back()["source"], "tessarel.toast");

  Gtk::Label alone("alone");
  EXPECT_FALSE(showToast(alone, "nowhere", {.source = "tessarel.toast"}));
  // The source alone is not enough: a toast that found no overlay adds no record either.
  EXPECT_EQ(records.size(), before + 1);
}

// The root's arrangement: a toast host over the page, whose own overlay (for dialogs) is nearer to the page's widgets.
class ToastHostTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::useTelemetryInThisTest();
    pageOverlay_.add(content_);
    root_.add(pageOverlay_);
    installToastHost(root_, {.width = 400, .maxVisible = 3});
    window_.add(root_);
    window_.set_default_size(900, 600);
    window_.show_all();
    test::pumpEvents();
  }

  // Looked up by name at each call, and dereferenced without a check, so the host must already be
  // installed in the window.
  Gtk::Container& host() { return *test::findWidgetAs<Gtk::Container>(window_, "toast_host"); }
  // The toasts in the order of the host's list. A child that is no revealer would appear as null,
  // and a toast sliding out still counts until it leaves the list.
  std::vector<Gtk::Revealer*> listed() {
    std::vector<Gtk::Revealer*> found;
    for (Gtk::Widget* child : host().get_children()) found.push_back(dynamic_cast<Gtk::Revealer*>(child));
    return found;
  }
  std::string textOf(Gtk::Revealer* toast) { return test::findWidgetAs<Gtk::Label>(*toast, "toast_text")->get_text(); }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_{clock_};
  Gtk::Window window_;
  Gtk::Overlay root_;
  Gtk::Overlay pageOverlay_;
  Gtk::Label content_{"content"};
};

TEST_F(ToastHostTest, ToastsFromAnywhereBelowStackInTheHostsListAtTheTopRightAndSlideOutBeforeTheyGo) {
  ASSERT_TRUE(showToast(content_, "first", {.duration = 4s}));
  // The second toast starts 1 s after the first with the same 4 s, so they run out at 4 s and 5 s
  // and can be watched apart.
  clock_.advance(1s);
  ASSERT_TRUE(showToast(content_, "second", {.duration = 4s}));
  test::pumpEvents();
  ASSERT_EQ(listed().size(), 2U);
  EXPECT_EQ(textOf(listed()[0]), "first");
  EXPECT_EQ(textOf(listed()[1]), "second");
  EXPECT_TRUE(pageOverlay_.get_children().size() == 1U) << "a toast went to the nearer overlay";
  // Allocations and translated coordinates mean something only after layout, so a painted frame
  // comes first.
  ASSERT_TRUE(test::waitForPaintedFrame(host()));
  int x = 0;
  int y = 0;
  ASSERT_TRUE(host().translate_coordinates(root_, 0, 0, x, y));
  EXPECT_EQ(host().get_allocated_width(), 400);
  // The right edge keeps a margin of 16 in the 900 wide window: x is 484, and 484 + 400 = 884.
  EXPECT_EQ(x + 400, 900 - 16);
  EXPECT_EQ(y, 16);
  EXPECT_EQ(listed()[0]->get_transition_duration(), 300U);

  // The first one's time is up: it slides out for 300 ms, then leaves the list.
  clock_.advance(3s);
  test::pumpEvents();
  ASSERT_EQ(listed().size(), 2U);
  EXPECT_FALSE(listed()[0]->get_reveal_child());
  EXPECT_TRUE(listed()[1]->get_reveal_child());
  // The slide is pinned like the duration: at 299 ms the toast is still listed, at 300 ms it is
  // gone.
  clock_.advance(299ms);
  test::pumpEvents();
  EXPECT_EQ(listed().size(), 2U);
  clock_.advance(1ms);
  test::pumpEvents();
  ASSERT_EQ(listed().size(), 1U);
  EXPECT_EQ(textOf(listed()[0]), "second");
  // The clock stands at 4.3 s. The second toast runs out at 5 s and needs 300 ms to slide, so 5.6
  // s lies past both. The emptied host hides itself.
  clock_.advance(1300ms);
  test::pumpEvents();
  EXPECT_TRUE(listed().empty());
  EXPECT_FALSE(host().get_visible());
}

TEST_F(ToastHostTest, ToastsOfOneNameStackAndBeyondTheMostVisibleTheOldestSlidesOut) {
  for (const char* text : {"one", "two", "three", "four"}) (void)showToast(content_, text);
  test::pumpEvents();
  const std::vector<Gtk::Revealer*> toasts = listed();
  // The host shows three at most, yet four are listed: the clock has not moved, so "one" is still
  // sliding out. Without a name given they share the default one, and here that does not make them
  // replace each other.
  ASSERT_EQ(toasts.size(), 4U);
  EXPECT_FALSE(toasts[0]->get_reveal_child());
  for (std::size_t i = 1; i < toasts.size(); ++i) EXPECT_TRUE(toasts[i]->get_reveal_child()) << textOf(toasts[i]);
}

TEST_F(ToastHostTest, AFlatToastIsPaintedInItsColourWithItsIcon) {
  (void)showToast(content_, "Profile saved.",
                  {.severity = UserNotificationSeverity::success,
                   .flatColor = Color{0xFF32BC32},
                   .icon = "object-select-symbolic"});
  // get_child_revealed turns true only when the transition is over, whereas get_reveal_child tells
  // just the target. The pixel below needs the toast fully in place.
  ASSERT_TRUE(test::pollUntil([this] { return !listed().empty() && listed()[0]->get_child_revealed(); }));
  Gtk::Widget& toast = *test::findWidgetByName(window_, "toast");
  EXPECT_EQ(test::findWidgetAs<Gtk::Image>(toast, "toast_icon")->get_icon_name(), "object-select-symbolic");
  ASSERT_TRUE(test::waitForPaintedFrame(toast));
  const auto image = test::renderWidget(toast);
  ASSERT_TRUE(image);
  // The sample lies 8 pixels from the right edge at half height, where the plain background is
  // expected. The value is the same ARGB number as flatColor.
  EXPECT_EQ(test::pixelAt(image, image->get_width() - 8, image->get_height() / 2), 0xFF32BC32U);
}

TEST(ToastSheetTest, TheThemesSheetDrawsToastsWithTheSnackBarTokensAndErrorsWithTheErrorColours) {
  const ThemeData theme = AppTheme::build(std::nullopt, Brightness::dark, AppStyle::cupertino, 1.0);
  const std::string css = generateThemeCss(theme);
  // The text from the selector to its closing brace. The " {" belongs to the search, so ".toast"
  // does not stop at ".toast.error {". A missing rule gives an empty string, in which no colour is
  // found, and the check fails.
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
}  // namespace tessarel::toast_test
