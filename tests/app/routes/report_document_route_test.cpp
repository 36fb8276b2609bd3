// "/reports/<id>" in the real route table: the report's body in the authored document view, with the report body's
// keys, until the report workspace takes the route over.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>

#include "app/core/auth_controller.h"
#include "app/router/auth_router.h"
#include "app/routes/route_table.h"
#include "app/services/report_renderer/authored_html_document_view.h"
#include "platform/async/clock.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "shared/src/config/config.h"
#include "shared/src/models/user.h"
#include "tests/support/fake_backend.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

TEST(ReportDocumentRouteTest, AReportsPageShowsItsBodyInTheAuthoredDocumentView) {
  if (!test::ensureGtk()) GTEST_SKIP() << "no display";
  test::FakeBackend backend;
  Config::overrideRestBaseUrl(backend.baseUrl());
  // Virtual time starts at a fixed instant and, with auto-advance off, stands still for the whole
  // test, because nothing here advances it.
  platform::VirtualClock clock{1767225600000};
  platform::ScopedClock scopedClock(clock);
  clock.setAutoAdvance(false);
  // A start location left in the process environment would decide where the router opens, so it is
  // cleared before the router is first read.
  g_unsetenv("TESSAREL_START_LOCATION");
  platform::ProviderContainer container;
  // The user is written straight into the auth state before the router exists, so the route is
  // opened by somebody already signed in and no login takes place.
  container.notifier(authControllerProvider)
      .setState(platform::AsyncValue<std::shared_ptr<User>>::data(
          std::make_shared<User>("user-1", "ann@example.com", "Ann", "Lee")));
  {
    Gtk::Window window;
    auto* view = Gtk::make_managed<platform::RouterView>(container.read(authRouterProvider));
    window.add(*view);
    window.set_default_size(800, 600);
    window.show_all();
    test::pumpEvents();
    container.read(authRouterProvider)->go("/reports/0x5eed0001");
    // The page is built while the loop runs, so its loading widget is awaited first; the document
    // view is then looked up in the same window and must still report that it is loading.
    ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(window, "report_html_loading") != nullptr; }));
    auto* document = test::findWidgetAs<AuthoredHtmlDocumentView>(window, "authored_html_document_view");
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isLoading());
    window.remove();
  }
  Config::overrideRestBaseUrl(std::nullopt);
}

}  // namespace
}  // namespace tessarel
