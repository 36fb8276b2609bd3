// The assessment workspace's Reports tab in a real window against the fake backend: tiles from 980 wide and rows
// below, the spinner while any report load runs, the empty card, the menus of a snapshot, the draft it creates and
// the generate hand-off.

#include "app/screens/assessments/reports_tab.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "app/services/providers/report_controller.h"
#include "shared/src/models/assessment.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::reports_tab_test {
namespace {

constexpr const char* kReportsPath = "/go-api/assessments/a1/reports";
// Only r1's assessment has a name, which lets a test prove that the subtitle does not use it.
constexpr const char* kTwoReports =
    R"({"reports":[{"id":"r1","name":"Roof","status":"SUBMITTED","assessment":{"id":"a1","name":"12 Harbour St"}},)"
    R"({"id":"r2","name":"Gutters","assessment":{"id":"a1"}}]})";

class ReportsTabTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // Destroying the window here, and not in the destructor, lets the pending events run while the
  // base fixture's container and backend still exist.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // Responses for the first load must be registered before this call, since it shows the tab and
  // waits for that load. Passing false for mayCreate gives the tab of a snapshot.
  void show(int width, bool mayCreate = true) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    auto assessment = std::make_shared<Assessment>(Assessment::fromJson(Json::parse(R"({"id":"a1"})")));
    tab_ = Gtk::make_managed<ReportsTab>(container_, assessment, mayCreate);
    overlay->add(*tab_);
    window_->add(*overlay);
    window_->show_all();
    // Waits for the request before checking isLoading, which could still read false if the load
    // had not started yet.
    EXPECT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", kReportsPath) >= 1; }));
    EXPECT_TRUE(test::runLoopUntil([this] { return !container_.read(reportControllerProvider).isLoading; }));
    settle();
  }
  // Several turns are used because one round of events or one painted frame can queue further
  // layout work.
  void settle() {
    for (int turn = 0; turn < 5; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*tab_);
    }
  }
  // Requires the widget to be mapped, so one that exists but is hidden counts as not found.
  [[nodiscard]] bool found(const std::string& name) const {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    return widget && widget->get_mapped();
  }
  void choose(const std::string& menu, const std::string& value) {
    auto* button = test::findWidgetAs<Gtk::MenuButton>(*window_, menu);
    ASSERT_NE(button, nullptr);
    // The item is looked up in the button's popup, under the menu's name plus "_" and the value,
    // for example "report_actions_menu_draft". It is activated directly, without opening the menu.
    // A failed assertion leaves only this helper, not the calling test.
    auto* item = dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*button->get_popup(), menu + "_" + value));
    ASSERT_NE(item, nullptr);
    item->activate();
    settle();
  }

  std::unique_ptr<Gtk::Window> window_;
  ReportsTab* tab_ = nullptr;
  platform::ProviderSubscription watching_ = watch(reportControllerProvider);
};

TEST_F(ReportsTabTest, TilesFrom980AndRowsBelowEachNamedByItsNumber) {
  backend_.respond("GET", kReportsPath, 200, kTwoReports);
  // 1280 is clearly wide, and 979 is one below the limit, so the second pass must switch to rows.
  // Each pass replaces the window of the previous one.
  for (const int width : {1280, 979}) {
    SCOPED_TRACE(width);
    show(width);
    const bool tiles = width >= 980;
    EXPECT_EQ(found("report_grid_r1"), tiles);
    EXPECT_EQ(found("report_card_r1"), !tiles);
    auto* subtitle = test::findWidgetAs<Gtk::Label>(*window_, "report_subtitle_r1");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->get_text(), "Report #r1") << "never the assessment's name";
    EXPECT_TRUE(found("report_edit_r1"));
    EXPECT_FALSE(found("report_menu_r1"));
    EXPECT_TRUE(test::saveScreenshot(*window_, "reports_tab_" + std::to_string(width) + ".png"));
  }
}

TEST_F(ReportsTabTest, TheSpinnerShowsWhileAnyReportLoadRuns) {
  test::FakeHold hold;
  backend_.respond("GET", kReportsPath, 200, kTwoReports);
  show(1280);
  // Scripted after show(), so the tab's own load is finished and the spinner can come only from
  // the general report list held back here.
  backend_.script("GET", "/go-api/reports",
                  {test::FakeResponse{.status = 200, .body = R"({"userRoles":[]})", .hold = hold}});
  platform::Future<void> loading = container_.notifier(reportControllerProvider).loadReports();
  // Waits until the backend really holds the request; the spinner is then checked in the middle of
  // the load and again after release.
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() >= 1; }));
  settle();
  EXPECT_TRUE(found("reports_tab_loading"));
  EXPECT_FALSE(found("report_grid_r1"));
  hold.release();
  test::runLoopUntil([&loading] { return loading.isReady(); });
  settle();
  EXPECT_FALSE(found("reports_tab_loading"));
}

TEST_F(ReportsTabTest, ASnapshotDisablesTheMenusAlsoInTheEmptyCard) {
  backend_.respond("GET", kReportsPath, 200, R"({"reports":[]})");
  show(1280, false);
  EXPECT_TRUE(found("reports_tab_empty"));
  EXPECT_FALSE(test::findWidgetByName(*window_, "report_actions_menu")->is_sensitive());
  EXPECT_FALSE(test::findWidgetByName(*window_, "report_actions_menu_empty")->is_sensitive());
  // Activating the items despite the insensitive menus checks that the actions themselves do
  // nothing: no dialog, no style request and no draft.
  choose("report_actions_menu_empty", "generate");
  choose("report_actions_menu", "draft");
  EXPECT_FALSE(found("report_generation_options_dialog"));
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/report-styles"), 0U);
  EXPECT_EQ(backend_.requestCount("POST", kReportsPath), 0U);
}

TEST_F(ReportsTabTest, ADraftSendsOnlyItsFormatAndStatus) {
  backend_.respond("GET", kReportsPath, 200, R"({"reports":[]})");
  backend_.respond("POST", kReportsPath, 200, R"({"id":"r9","assessment":{"id":"a1"}})");
  show(1280);
  choose("report_actions_menu_empty", "draft");
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("POST", kReportsPath) == 1; }));
  for (const auto& request : backend_.requests()) {
    if (request.method == "POST" && request.path == kReportsPath) {
      // Compares the whole body, so an additional field such as a name would fail the test.
      EXPECT_EQ(Json::parse(request.body), (Json{{"contentFormat", "HTML"}, {"status", "NOT_STARTED"}}));
    }
  }
}

TEST_F(ReportsTabTest, FailingStylesAreLoggedAndTheOptionsStillOpen) {
  backend_.respond("GET", kReportsPath, 200, R"({"reports":[]})");
  // The 404 must lead to a warning in the log, not keep the dialog from opening.
  backend_.respond("GET", "/go-api/reports/report-styles", 404, R"({"message":"gone"})");
  show(1280);
  choose("report_actions_menu", "generate");
  ASSERT_TRUE(test::runLoopUntil([this] { return found("report_generation_options_dialog"); }));
  bool warned = false;
  for (const std::string& message : loggedMessages())
    warned = warned || message.starts_with("Failed to load report styles: ");
  EXPECT_TRUE(warned);
}

TEST_F(ReportsTabTest, AFailedDraftSaysSo) {
  backend_.respond("GET", kReportsPath, 200, R"({"reports":[]})");
  backend_.respond("POST", kReportsPath, 422, R"({"message":"No"})");
  show(1280);
  choose("report_actions_menu", "draft");
  ASSERT_TRUE(test::runLoopUntil([this] { return found("toast_text"); }));
  // The toast shows a fixed text and not the backend's "No".
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "toast_text")->get_text(), "Could not create report");
}

}  // namespace
}  // namespace tessarel::reports_tab_test
