// Share links of a signed-in user in the real route table: a reference turns into its item's page in place of the
// link, and one that names nothing reachable lands on the dashboard with the no-access toast.

#include "tests/app/routes/signed_in_window_fixture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <gtkmm/overlay.h>

#include "shared/src/widgets/toast.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace tessarel::share_link_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Matches the level and the beginning of the message, so whatever follows the given text in a
// record does not matter.
bool logged(const std::string& level, const std::string& text) {
  return !test::matchingLogRecords({.level = level, .startsWith = text}).empty();
}

class ShareLinkRouteTest : public test::SignedInWindowTest {
 protected:
  // The constructor runs before the fixture's SetUp, so telemetry is in place before a window or
  // router is created.
  ShareLinkRouteTest() { test::useTelemetryInThisTest("1.0.0"); }

  // As the application mounts the router: under the root's toast host.
  void showUnderToastHost(const std::string& location) {
    show(location);
    Gtk::Widget* view = window_->get_child();
    // Taking the view out of the window gives up the window's reference. The extra one held here
    // keeps the view alive until the overlay owns it, and is released only then.
    view->reference();
    window_->remove();
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*view);
    view->unreference();
    installToastHost(*overlay);
    window_->add(*overlay);
    // The overlay is new and hidden, so the window's content has to be shown again.
    window_->show_all();
  }
};

TEST_F(ShareLinkRouteTest, AReferenceOpensItsItemInPlaceOfTheLinkSoBackDoesNotReturnToIt) {
  showUnderToastHost("/dashboard");
  // Waits for the shell's sidebar, so that the first link is pushed over a page that is already
  // up.
  shown("navigation_sidebar_item_/records");
  for (const auto& [link, destination] : std::vector<std::pair<std::string, std::string>>{
           {"/s/report_0x5eed0001", "/reports/0x5eed0001"},
           {"/s/record_32a7cae9-df32-4560-8500-2635f5bffffb", "/records/32a7cae9-df32-4560-8500-2635f5bffffb"}}) {
    container_.read(authRouterProvider)->push(link);
    ASSERT_TRUE(runLoopUntil([&] { return location() == destination; }, kBound)) << link << " went to " << location();
    // Reaching the destination is not enough: a link page left below it in the stack would be
    // where back leads, so no root page may still have a "/s/" location.
    for (const auto& page : container_.read(authRouterProvider)->rootPages()) {
      EXPECT_FALSE(page.state.location.starts_with("/s/")) << link;
    }
  }
  EXPECT_TRUE(logged("info", "ShareResolver: resolving ref=report_0x5eed0001"));
  EXPECT_TRUE(logged("info", "ShareResolver: navigating to report 0x5eed0001"));
}

TEST_F(ShareLinkRouteTest, AReferenceThatNamesNothingReachableLandsOnTheDashboardWithTheToast) {
  showUnderToastHost("/dashboard");
  shown("navigation_sidebar_item_/records");
  // An empty id, a known prefix in the wrong case, an unknown prefix, and an id that decodes to
  // "x/../settings", which is refused instead of becoming part of a path.
  for (const std::string ref : {"record_", "REPORT_x", "folder_1", "record_x%2F..%2Fsettings"}) {
    // A new watch for every reference, made before navigating, so that a toast seen for one
    // reference is not counted for the next.
    test::ToastWatch toasts;
    container_.read(authRouterProvider)->go("/s/" + ref);
    // The location is "/dashboard" both before and after, so seeing the resolver's page first
    // proves that the link was really opened.
    ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*window_, "share_resolver") != nullptr; }, kBound))
        << ref;
    EXPECT_TRUE(toasts.saw("You don't have access to this item", std::chrono::seconds(30))) << ref;
    ASSERT_TRUE(runLoopUntil([&] { return location() == "/dashboard"; }, kBound)) << ref << ": " << location();
  }
  EXPECT_TRUE(logged("warn", "ShareResolver: invalid ref \"record_\" \u2014 record ref has empty id"));
  EXPECT_TRUE(logged("warn", "ShareResolver: invalid ref \"REPORT_x\" \u2014 unrecognised ref prefix"));
  // The message shows the reference decoded: "%2F" in the link has become a slash.
  EXPECT_TRUE(logged("warn", "ShareResolver: invalid ref \"record_x/../settings\" \u2014 record ref has invalid id"));
}

}  // namespace
}  // namespace tessarel::share_link_route_test
