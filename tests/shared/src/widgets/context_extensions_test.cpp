/*
 * Checks the width classes as plain functions, then the toasts and window-based widths on real GTK
 * widgets. The toast cases run on a virtual clock, so a toast's lifetime is stepped through
 * exactly instead of waited for. They look at toasts both placed directly in an overlay and shown
 * through an installed toast host.
 */
#include "shared/src/widgets/context_extensions.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
#include <string>

#include "platform/async/clock.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/logging/user_notification_logger.h"
#include "shared/src/widgets/toast.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// The classes change at 768 and 1024, and the fractional widths 767.5 and 1023.9 show that no gap
// lies between them. The sidebar begins at 1400 inside the desktop class.
// ResponsiveBreakpoints::isMobileWidth is a narrower test that ends at 600, so 600 is mobile by
// one function and not by the other.
TEST(ContextExtensionsTest, EveryWidthFallsInExactlyOneClassWithItsSpacing) {
  struct Case {
    double width;
    bool mobile, tablet, desktop, sidebar, narrowMobile;
    double spacing;
  };
  const Case cases[] = {
      {0, true, false, false, false, true, 16},     {599, true, false, false, false, true, 16},
      {600, true, false, false, false, false, 16},  {767.5, true, false, false, false, false, 16},
      {768, false, true, false, false, false, 20},  {1023.9, false, true, false, false, false, 20},
      {1024, false, false, true, false, false, 24}, {1399, false, false, true, false, false, 24},
      {1400, false, false, true, true, false, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(isMobileWidth(c.width), c.mobile);
    EXPECT_EQ(isTabletWidth(c.width), c.tablet);
    EXPECT_EQ(isDesktopWidth(c.width), c.desktop);
    EXPECT_EQ(hasSidebarNavWidth(c.width), c.sidebar);
    EXPECT_EQ(ResponsiveBreakpoints::isMobileWidth(c.width), c.narrowMobile);
    EXPECT_EQ(responsiveSpacingForWidth(c.width), c.spacing);
  }
}

class ContextToastTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // Set up before any toast is shown, because warnings and errors are written to the log.
    test::useTelemetryInThisTest();
    overlay_.add(content_);
    window_.add(overlay_);
    window_.set_default_size(820, 400);
    window_.show_all();
    test::pumpEvents();
  }

  // Looks only at the overlay's direct children, which is enough while no toast host is installed;
  // under a host the toast sits deeper in the tree.
  bool toastShown() {
    for (Gtk::Widget* child : overlay_.get_children()) {
      if (child->get_name() == "toast") return true;
    }
    return false;
  }

  // Members are built in this order, so GTK is ready before the first widget exists. They are
  // destroyed in reverse, so the widgets go before the virtual clock is taken away.
  bool gtk_ = test::ensureGtk();
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_{clock_};
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Label content_{"content"};
};

TEST_F(ContextToastTest, OnlyWarningsAndErrorsAreRecordedAndAnErrorStaysFiveSeconds) {
  // The reference is read again after each toast, and comparing with the starting count leaves
  // records from earlier out of the result.
  const auto& records = AppLoggingService::instance().bufferedRecords();
  const std::size_t before = records.size();
  showSuccessToast(content_, "Saved");
  showInfoToast(content_, "Note");
  EXPECT_EQ(records.size(), before);
  showErrorToast(content_, "Upload failed");
  ASSERT_EQ(records.size(), before + 1);
  EXPECT_EQ(records.back()["message"], std::string(kUserVisibleErrorLog) + "Upload failed");
  EXPECT_EQ(records.back()["source"], "tessarel.toast");

  // At 4999 ms the toast must still be there; one more millisecond makes 5000. The removal may
  // take some turns of the loop, hence the wait.
  clock_.advance(4999ms);
  test::pumpEvents();
  EXPECT_TRUE(toastShown());
  clock_.advance(1ms);
  EXPECT_TRUE(test::runLoopUntil([this] { return !toastShown(); }));
}

TEST_F(ContextToastTest, TheWidthIsTheWindowsNotTheViews) {
  test::pumpEvents();
  // The window's 820 lies between 768 and 1024, so the label counts as tablet with spacing 20,
  // whatever its own width. A label in no window reports 0.
  EXPECT_TRUE(isTablet(content_));
  EXPECT_EQ(responsiveSpacing(content_), 20);
  Gtk::Label outside("outside");
  EXPECT_EQ(screenWidth(outside), 0);
}

// Under the root's toast host: each kind drawn flat in its colour with its icon.
class ToastKindTest : public ContextToastTest {
 protected:
  void SetUp() override {
    ContextToastTest::SetUp();
    // A skip inside the base SetUp returns only from that function, so it has to be checked here
    // before going on.
    if (!IsSkipped()) installToastHost(overlay_);
  }
};

TEST_F(ToastKindTest, EachKindIsDrawnFlatInItsColourWithItsIconAndPhotographed) {
  struct Kind {
    const char* name;
    void (*show)(Gtk::Widget&, const std::string&);
    const char* message;
    std::uint32_t color;
    const char* icon;
  };
  const Kind kinds[] = {
      {"info", &showInfoToast, "Your changes are being synced.", 0xFF47AFFF, "dialog-information-symbolic"},
      {"success", &showSuccessToast, "Profile saved.", 0xFF32BC32, "object-select-symbolic"},
      {"warning", &showWarningToast, "Your session expires in five minutes.", 0xFFFFB600, "dialog-warning-symbolic"},
      {"error", &showErrorToast, "Could not restore your session.", 0xFFFF3A30, "dialog-error-symbolic"},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    kind.show(content_, kind.message);
    auto* toast = test::findWidgetAs<Gtk::Box>(window_, "toast");
    ASSERT_NE(toast, nullptr);
    auto* slide = dynamic_cast<Gtk::Revealer*>(toast->get_parent());
    ASSERT_NE(slide, nullptr) << "the toast is not in the host's list";
    // The slide-in has to finish first, so that the toast has its full size when its pixels are
    // read.
    ASSERT_TRUE(test::pollUntil([slide] { return slide->get_child_revealed(); }));
    EXPECT_EQ(test::findWidgetAs<Gtk::Image>(*toast, "toast_icon")->get_icon_name(), kind.icon);
    EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*toast, "toast_text")->get_text(), kind.message);
    ASSERT_TRUE(test::waitForPaintedFrame(*toast));
    const auto image = test::renderWidget(*toast);
    ASSERT_TRUE(image);
    // Taken 8 pixels in from the right edge at half height, and compared exactly, so a shaded or
    // blended background would not pass.
    EXPECT_EQ(test::pixelAt(image, image->get_width() - 8, image->get_height() / 2), kind.color);
    EXPECT_TRUE(test::saveScreenshot(window_, std::string("toast_") + kind.name));
    // Gone before the next kind is shown.
    clock_.advance(5300ms);
    // The next round finds its toast by name, so one left over could be taken for the new one.
    ASSERT_TRUE(test::runLoopUntil([this] { return test::findWidgetByName(window_, "toast") == nullptr; }));
  }
}

}  // namespace
}  // namespace tessarel
