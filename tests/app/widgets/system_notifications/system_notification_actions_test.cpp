/*
 * Drives the two ways a system notification leads elsewhere: a route inside the application,
 * checked by the location of a real router, and an outside link, checked by what is logged. No
 * page or browser opens, because the routes build no widget and the links are ones to be turned
 * down.
 */
#include "app/widgets/system_notifications/system_notification_actions.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/router/router.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::system_notification_actions_test {
namespace {

// A null page is enough here, since the test reads the router's location and shows nothing.
Gtk::Widget* noWidget(const platform::RouteState&) { return nullptr; }

platform::Route page(std::string path) {
  platform::Route route;
  route.path = std::move(path);
  route.page = noWidget;
  return route;
}

TEST(SystemNotificationActionsTest, ARouteIsPushedOnceAndTheLocationShownNowIsNotPushedAgain) {
  platform::RouterConfig config;
  config.routes = {page("/dashboard"), page("/assessments/:id")};
  const std::shared_ptr<platform::Router> router = platform::Router::create(std::move(config));
  router->start("/dashboard");
  const platform::Navigator navigator(router);
  openSystemNotificationRoute(navigator, "/assessments/A?chat=1");
  EXPECT_EQ(router->location(), "/assessments/A?chat=1");
  openSystemNotificationRoute(navigator, "/assessments/A?chat=1");
  // One pop tells the two outcomes apart: had the second call pushed again, the location would
  // still be the assessment.
  router->pop();
  EXPECT_EQ(router->location(), "/dashboard") << "one page was pushed, not two";
}

TEST(SystemNotificationActionsTest, ALinkOutsideHttpHttpsAndMailIsLoggedAndNotOpened) {
  TESSAREL_REQUIRE_DISPLAY();
  // Comes before the calls, so that what they log is in the buffer read below.
  test::useTelemetryInThisTest();
  Gtk::Label context;
  openSystemNotificationLink(context, std::string("ftp://files.example/a"));
  openSystemNotificationLink(context, std::string());
  const std::vector<std::string> messages = test::bufferedLogMessages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Invalid system notification link: ftp://files.example/a"), 1)
      << "once: an empty link is no link at all";
  EXPECT_FALSE(test::recordedOrLogged("Failed to open system notification link")) << "nothing was launched";
}

}  // namespace
}  // namespace tessarel::system_notification_actions_test
