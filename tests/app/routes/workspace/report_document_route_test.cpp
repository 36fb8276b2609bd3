// "/reports" and "/reports/<id>" in the real route table: the reports hub in its two views, and the report workspace
// with the report's body in the authored document view, with the report body's keys.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/core/auth_controller.h"
#include "app/router/auth_router.h"
#include "app/routes/route_table.h"
#include "app/widgets/report_renderer/authored_html_document_view.h"
#include "platform/async/clock.h"
#include "platform/digest/sha256.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/support/fake_backend.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tools/dev_backend/report_render_payload.h"

namespace tessarel::report_document_route_test {
namespace {

// A seeded report's render payload as the development backend builds it.
Json seededPayload(std::size_t index) {
  // `index` counts from 0 in the seed file's array: seededPayload(1) is its second report.
  std::ifstream file(TESSAREL_SOURCE_DIR "/tools/dev_backend/seed/records/reports.json");
  return devbackend::reportRenderPayload(Json::parse(file).at(index));
}

// Runs the real route table in a window of its own, with the signed-in user put straight into the
// providers and the REST calls answered by a fake backend. Each test registers the answers it
// needs before it navigates.
class ReportDocumentRouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp and the test body is not run, but TearDown still is: it then
    // meets a null `window_`, on which reset() does nothing.
    if (!test::ensureGtk()) GTEST_SKIP() << "no display";
    // Set before the first provider is read, so that nothing is built with another address.
    Config::overrideRestBaseUrl(backend_.baseUrl());
    clock_.setAutoAdvance(false);
    // Taken out of the process's environment, so a value set in the shell that runs the tests does
    // not reach the router.
    g_unsetenv("TESSAREL_START_LOCATION");
    // The user is signed in before the router is first read for the window below. The controller's
    // state and the fake seam must name the same user, "user-1".
    container_.notifier(authControllerProvider)
        .setState(platform::AsyncValue<std::shared_ptr<User>>::data(
            std::make_shared<User>("user-1", "ann@example.com", "Ann", "Lee")));
    container_.notifier(test::fakeAuthControllerProvider).signIn("user-1");
    window_ = std::make_unique<Gtk::Window>();
    window_->add(*Gtk::make_managed<platform::RouterView>(container_.read(authRouterProvider)));
    window_->set_default_size(800, 600);
    window_->show_all();
    test::pumpEvents();
  }

  // The report record the workspace loads before it shows the body.
  void serveReport(const std::string& id) {
    backend_.respond("GET", "/go-api/reports/" + id, 200,
                     R"({"id":")" + id +
                         R"(","name":"Storm damage report","contentFormat":"HTML",)"
                         R"("reportContent":"<p>Roof</p>"})");
  }

  void TearDown() override {
    // The router view goes with the window: taken out, it would live on and stay the root navigator.
    window_.reset();
    test::pumpEvents();
    // The override is static and outlives the fixture, so it is lifted here for the tests that
    // follow.
    Config::overrideRestBaseUrl(std::nullopt);
  }

  // The order of these members matters. `scopedClock_` takes `clock_`, which must exist first, and
  // destruction runs backwards: the window goes before the container its router came from, and
  // both before the clock, the seam and the backend.
  test::FakeBackend backend_;
  test::ScopedFakeAuthSeam seam_;
  platform::VirtualClock clock_{1767225600000};
  platform::ScopedClock scopedClock_{clock_};
  platform::ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(ReportDocumentRouteTest, OnlyTheViewTemplatesShowsTheTemplateLibraryAndEveryOtherValueTheList) {
  backend_.respond("GET", "/go-api/reports", 200, R"({"userRoles":[]})");
  backend_.respond("GET", "/go-api/reports/team", 200, R"({"userRoles":[]})");
  struct Case {
    const char* location;
    const char* shown;
    const char* hidden;
  };
  // One window goes through all three locations in turn. The templates view comes first, so the
  // second row also shows that an unknown value, "other", takes that view away again.
  for (const Case& row : {Case{"/reports?view=templates", "reports_hub_templates_view", "reports_hub_reports_view"},
                          Case{"/reports?view=other", "reports_hub_reports_view", "reports_hub_templates_view"},
                          Case{"/reports", "reports_hub_reports_view", "reports_hub_templates_view"}}) {
    container_.read(authRouterProvider)->go(row.location);
    ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*window_, row.shown) != nullptr; }))
        << row.location;
    EXPECT_EQ(test::findWidgetByName(*window_, row.hidden), nullptr) << row.location;
  }
}

TEST_F(ReportDocumentRouteTest, AReportsPageShowsItsBodyInTheAuthoredDocumentView) {
  serveReport("0x5eed0001");
  container_.read(authRouterProvider)->go("/reports/0x5eed0001");
  // This test serves the report's record but registers no render payload, so what it checks is the
  // loading state: the document view is already in place under the loading widget.
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*window_, "report_html_loading") != nullptr; }));
  auto* document = test::findWidgetAs<AuthoredHtmlDocumentView>(*window_, "authored_html_document_view");
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(document->isLoading());
}

TEST_F(ReportDocumentRouteTest, AReportCarriedByTheNavigationShowsAtOnceWhileItsRecordReloads) {
  // The handler's copy of `hold` and the one kept here act on the same gate: the answer waits
  // until release() is called below, which gives the test time to look at the page without it.
  test::FakeHold hold;
  backend_.on("GET", "/go-api/reports/0x5eed0001", [hold](const test::FakeRequest&) {
    return test::FakeResponse{
        .status = 200, .body = R"({"id":"0x5eed0001","name":"Storm damage report"})", .hold = hold};
  });
  // The carried report and the served record have the same id but different names, so the title
  // tells which of the two is on the page.
  auto carried = std::make_shared<Report>(Report::fromJson(Json::parse(R"({"id":"0x5eed0001","name":"Carried"})")));
  container_.read(authRouterProvider)->go("/reports/0x5eed0001", carried);
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*window_, "report_desktop_header") != nullptr; }));
  auto* title = test::findWidgetAs<Gtk::Label>(*window_, "report_title_text");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "Carried");
  // One held request proves that the record was asked for even though a report came with the
  // navigation.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  hold.release();
  // `title` is the label found before the reload, so the new name must arrive in that same widget.
  ASSERT_TRUE(test::runLoopUntil([&] { return title->get_text() == "Storm damage report"; }));
}

// The seed's report whose body does not match its checksum: the client refuses the payload, so the page shows the
// first fetch's failure and no renderer ever starts, while the same payload with its true checksum passes.
TEST_F(ReportDocumentRouteTest, APayloadWhoseBodyFailsItsChecksumShowsTheLoadFailureAndNoRenderer) {
  const Json tampered = seededPayload(1);
  // The copy differs from the seeded payload in its checksum alone, recomputed over its own
  // "html". As it parses without throwing, the checksum is the one thing that can make the client
  // refuse the other.
  Json honest = tampered;
  honest["bodySha256"] = platform::sha256Hex(honest["html"].get<std::string>());
  EXPECT_NO_THROW((void)ReportRenderPayload::fromJson(honest));
  // Answered with status 200, so the failure shown comes from reading the payload and not from the
  // request.
  backend_.respond("GET", "/go-api/reports/0x5eed0002/render-payload", 200, tampered.dump());
  serveReport("0x5eed0002");

  container_.read(authRouterProvider)->go("/reports/0x5eed0002");
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*window_, "report_html_error") != nullptr; }));
  auto* text = test::findWidgetAs<Gtk::Label>(*window_, "authored_html_document_error_text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_text(), "Could not load this report.");
  EXPECT_EQ(test::findWidgetByName(*window_, "embedded_report_renderer_view"), nullptr);
  // Exactly one request: up to this point the refused payload has not been fetched a second time.
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/0x5eed0002/render-payload"), 1u);
}

}  // namespace
}  // namespace tessarel::report_document_route_test
