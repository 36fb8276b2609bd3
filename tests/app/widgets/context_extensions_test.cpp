/*
 * Checks the width classes with their spacing and the toasts of the context helpers. The width
 * functions are pure and run from a table without a window. The toast tests put a label in an
 * overlay inside a real window, and a virtual clock installed for the fixture's lifetime lets a
 * toast expire without real waiting.
 */
#include "app/widgets/context_extensions.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
#include <string>

#include "platform/async/clock.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

TEST(ContextExtensionsTest, EveryWidthFallsInExactlyOneClassWithItsSpacing) {
  struct Case {
    double width;
    bool mobile, tablet, desktop, sidebar, narrowMobile;
    double spacing;
  };
  // The rows sit on both sides of each limit: 767.5 is still mobile and 768 is tablet. The sidebar
  // starts at 1400 within the desktop class, so it is an addition and not a fourth class.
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
    // This function of the same name uses a lower limit, 600 instead of 768, so 600 is mobile for
    // one and not for the other.
    EXPECT_EQ(ResponsiveBreakpoints::isMobileWidth(c.width), c.narrowMobile);
    EXPECT_EQ(responsiveSpacingForWidth(c.width), c.spacing);
  }
}

class ContextToastTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::useTelemetryInThisTest();
    overlay_.add(content_);
    window_.add(overlay_);
    window_.set_default_size(820, 400);
    window_.show_all();
    test::pumpEvents();
  }

  bool toastShown() {
    for (Gtk::Widget* child : overlay_.get_children()) {
      if (child->get_name() == "toast") return true;
    }
    return false;
  }

  // Must come before the widgets below, which need GTK initialised when they are constructed.
  bool gtk_ = test::ensureGtk();
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_{clock_};
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Label content_{"content"};
};

TEST_F(ContextToastTest, OnlyWarningsAndErrorsAreRecordedAndAnErrorStaysFiveSeconds) {
  // A reference to the live buffer, so its size grows as toasts are recorded; only the count
  // before is copied.
  const auto& records = AppLoggingService::instance().bufferedRecords();
  const std::size_t before = records.size();
  showSuccessToast(content_, "Saved");
  showInfoToast(content_, "Note");
  EXPECT_EQ(records.size(), before);
  showErrorToast(content_, "Upload failed");
  ASSERT_EQ(records.size(), before + 1);
  EXPECT_EQ(records.back()["message"], "User-visible error: Upload failed");
  EXPECT_EQ(records.back()["source"], "tessarel.toast");

  // One millisecond short of five seconds the toast must still be there; the last one makes it
  // due, and the loop then removes it.
  clock_.advance(4999ms);
  test::pumpEvents();
  EXPECT_TRUE(toastShown());
  clock_.advance(1ms);
  EXPECT_TRUE(test::runLoopUntil([this] { return !toastShown(); }));
}

TEST_F(ContextToastTest, TheWidthIsTheWindowsNotTheViews) {
  test::pumpEvents();
  // The window is 820 wide, between 768 and 1024, hence tablet and a spacing of 20. A label in no
  // window has width 0.
  EXPECT_TRUE(isTablet(content_));
  EXPECT_EQ(responsiveSpacing(content_), 20);
  Gtk::Label outside("outside");
  EXPECT_EQ(screenWidth(outside), 0);
}

}  // namespace
}  // namespace tessarel
