/*
 * Drives the reports hub in a real GTK window against a fake backend: its tiles and list, search
 * and filter, layouts by width, card menus, empty state and theme change. Most tests go through
 * show(), which sets the reply, builds the screen and waits for the first load, and then change
 * something and call settle() before they look up widgets by name. The reports live in the
 * container and not in the screen, so a load outlives a closed hub. Toasts and confirmations are
 * looked up in the window, while cards are looked up in the screen.
 */
#include "app/screens/reports/global_reports_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/searchentry.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "app/screens/reports/report_card.h"
#include "app/services/providers/report_controller.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_sheet_cache.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::global_reports_screen_test {
namespace {

// Builds one entry of the userRoles reply. The values are pasted in without escaping, so they must
// not hold quotes or backslashes. The role gets an id of its own: report 0xa1 sits in role-0xa1.
std::string role(const std::string& id, const std::string& name, const std::string& status,
                 const std::string& updatedAt) {
  return R"({"id":"role-)" + id + R"(","report":{"id":")" + id + R"(","name":")" + name + R"(","status":")" + status +
         R"(","updatedAt":")" + updatedAt + R"("}})";
}

// One report for each of four statuses, listed out of date order. Tests rely on the ids, on "Storm
// damage report" being the name of 0xa1 and on 0xa4 being the archived one.
const std::string kFourReports = R"({"userRoles":[)" +
                                 role("0xa1", "Storm damage report", "DRAFT", "2025-02-21T01:00:00.000Z") + "," +
                                 role("0xa2", "Bathroom leak", "SUCCEEDED", "2025-02-13T01:00:00.000Z") + "," +
                                 role("0xa3", "Fence damage", "ERRORED", "2025-02-18T01:00:00.000Z") + "," +
                                 role("0xa4", "Old fire report", "ARCHIVED", "2025-02-15T01:00:00.000Z") + "]}";

class GlobalReportsScreenTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // An empty team list is the default for each test, which is why the scope selector is expected
    // to be absent.
    backend_.respond("GET", "/go-api/reports/team", 200, R"({"userRoles":[]})");
  }
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // Opens a hub of the given width and returns it once its list is loaded. The reference holds
  // until the window is reset or show() is called again, as both destroy the screen.
  GlobalReportsScreen& show(int width, const std::string& reports = kFourReports) {
    backend_.respond("GET", "/go-api/reports", 200, reports);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    screen_ = Gtk::make_managed<GlobalReportsScreen>(container_, ReportsHubView::reports);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*screen_);
    // The overlay lies between window and screen, so a toast or a dialog placed over the screen is
    // found from window_ and not from screen_.
    window_->add(*overlay);
    window_->show_all();
    // Not loading is also the state before a load has begun, so the request count must show that
    // one was sent as well.
    EXPECT_TRUE(test::runLoopUntil([this] {
      return !container_.read(reportControllerProvider).isLoading &&
             backend_.requestCount("GET", "/go-api/reports") > 0;
    }));
    settle();
    return *screen_;
  }
  void settle() {
    // Several rounds of events and painting, so that work which one round queues, such as a
    // rebuild, can run in the next.
    for (int turn = 0; turn < 5; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*screen_);
    }
  }

  std::unique_ptr<Gtk::Window> window_;
  GlobalReportsScreen* screen_ = nullptr;
};

TEST_F(GlobalReportsScreenTest, TheHubListsTheUsersReportsAsTilesAndHidesArchivedOnes) {
  GlobalReportsScreen& screen = show(1280);
  EXPECT_NE(test::findWidgetByName(screen, "reports_hub_title"), nullptr);
  EXPECT_NE(test::findWidgetByName(screen, "reports_hub_refresh_button"), nullptr);
  // Tiles are named report_grid_ plus the id and list rows report_card_ plus the id, which is how
  // a test tells the two view modes apart.
  EXPECT_NE(test::findWidgetByName(screen, "report_grid_0xa1"), nullptr);
  EXPECT_NE(test::findWidgetByName(screen, "report_grid_0xa3"), nullptr);
  EXPECT_EQ(test::findWidgetByName(screen, "report_grid_0xa4"), nullptr) << "archived reports are hidden";
  EXPECT_EQ(test::findWidgetByName(screen, "reports_hub_scope_selector"), nullptr) << "no team reports";
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports"), 1U);
  ASSERT_TRUE(test::saveScreenshot(*window_, "reports_hub_1280"));

  // The mode is set in the container rather than by a click, so this also checks that the open hub
  // follows the provider.
  container_.notifier(reportsViewModeProvider).setState(ReportsViewMode::list);
  settle();
  EXPECT_NE(test::findWidgetByName(screen, "report_card_0xa1"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "reports_hub_1280_list"));
}

TEST_F(GlobalReportsScreenTest, SearchAndTheStatusFilterNarrowTheList) {
  GlobalReportsScreen& screen = show(1280);
  auto* search = test::findWidgetAs<Gtk::SearchEntry>(screen, "reports_hub_search_field");
  ASSERT_NE(search, nullptr);
  // The report is called "Fence damage", so a hit for the upper-case text shows that case is
  // ignored.
  search->set_text("FENCE");
  settle();
  EXPECT_EQ(test::findWidgetByName(screen, "report_grid_0xa1"), nullptr);
  EXPECT_NE(test::findWidgetByName(screen, "report_grid_0xa3"), nullptr);

  // The search is cleared first, because "FENCE" does not match "Old fire report" and would go on
  // hiding 0xa4 under the archived filter.
  screen.controller().setSearchText("");
  auto* status = test::findWidgetAs<Gtk::ComboBoxText>(screen, "reports_hub_status_filter");
  ASSERT_NE(status, nullptr);
  // The box takes a row index, so its rows must stand in the order of the enum's values.
  status->set_active(static_cast<int>(ReportStatusFilter::archived));
  settle();
  EXPECT_NE(test::findWidgetByName(screen, "report_grid_0xa4"), nullptr);
  EXPECT_EQ(test::findWidgetByName(screen, "report_grid_0xa1"), nullptr);
}

TEST_F(GlobalReportsScreenTest, UnderSixHundredTheHeaderIsTheSelectorAlone) {
  // 599 is the widest window that still gets the compact header, one pixel below 600.
  GlobalReportsScreen& screen = show(599);
  EXPECT_NE(test::findWidgetByName(screen, "reports_hub_compact_header"), nullptr);
  EXPECT_EQ(test::findWidgetByName(screen, "reports_hub_title"), nullptr);
  EXPECT_EQ(test::findWidgetByName(screen, "reports_hub_refresh_button"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "reports_hub_599"));
}

TEST_F(GlobalReportsScreenTest, AnEmptyListSaysThereAreNoReportsYet) {
  GlobalReportsScreen& screen = show(1280, R"({"userRoles":[]})");
  // Either form of the empty state will do; the test does not fix which of the two is shown.
  EXPECT_TRUE(test::findWidgetByName(screen, "reports_empty") ||
              test::findWidgetByName(screen, "reports_empty_starter"));
  ASSERT_TRUE(test::saveScreenshot(*window_, "reports_hub_empty_1280"));
}

TEST_F(GlobalReportsScreenTest, AHubClosedWhileItsFirstLoadRunsTouchesNothingMore) {
  test::FakeHold held;
  // The handler keeps its own copy of the hold, which shares its state with the test's, so the
  // test decides when the reply gets through.
  backend_.on("GET", "/go-api/reports", [held](const test::FakeRequest&) {
    test::FakeResponse response;
    response.body = kFourReports;
    response.hold = held;
    return response;
  });
  // The window is built by hand because show() waits for the load to end, and here the load must
  // still be running when the window closes.
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1280, 800);
  screen_ = Gtk::make_managed<GlobalReportsScreen>(container_, ReportsHubView::reports);
  window_->add(*screen_);
  window_->show_all();
  ASSERT_TRUE(test::runLoopUntil([&] { return held.held() == 1; }));
  const std::size_t logged = AppLoggingService::instance().bufferedRecords().size();
  // This destroys the screen too, so from here on only the container, the backend and the log may
  // be asked.
  window_.reset();
  held.release();
  // Loading ends in the container's controller, which shows that the load completes with no hub
  // left to display it.
  ASSERT_TRUE(test::runLoopUntil([this] { return !container_.read(reportControllerProvider).isLoading; }));
  test::pumpEvents();
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports"), 1U);
  // The list is the app's: it takes the reply, and only its own info line is logged.
  EXPECT_EQ(container_.read(reportControllerProvider).reports.size(), 4U);
  EXPECT_LE(AppLoggingService::instance().bufferedRecords().size(), logged + 1);
}

TEST_F(GlobalReportsScreenTest, TheFilterBarIsOneRowFrom700Wide) {
  struct Case {
    int width;
    Gtk::Orientation orientation;
  };
  // The two widths lie on either side of the limit: 700 gives a row and 699 a column. Each pass
  // opens a new window, so the screen and the bar are looked up afresh.
  for (const Case& row : {Case{700, Gtk::ORIENTATION_HORIZONTAL}, Case{699, Gtk::ORIENTATION_VERTICAL}}) {
    GlobalReportsScreen& screen = show(row.width);
    auto* bar = test::findWidgetAs<Gtk::Box>(screen, "reports_hub_filter_bar");
    ASSERT_NE(bar, nullptr) << row.width;
    EXPECT_EQ(bar->get_orientation(), row.orientation) << row.width;
  }
}

TEST_F(GlobalReportsScreenTest, TheCardMenuCopiesTheIdAndArchivesAfterAsking) {
  GlobalReportsScreen& screen = show(1280);
  auto* card = test::findWidgetAs<ReportCard>(screen, "report_grid_0xa1");
  ASSERT_NE(card, nullptr);
  // Finds an entry of the card's own menu by widget name and gives null when there is none. The
  // cast is unchecked, so the name must belong to a menu item.
  const auto item = [card](const std::string& name) {
    for (Gtk::Widget* child : card->menu().get_children()) {
      if (child->get_name() == name) return static_cast<Gtk::MenuItem*>(child);
    }
    return static_cast<Gtk::MenuItem*>(nullptr);
  };
  item("report_menu_copy_id_0xa1")->activate();
  settle();
  auto* toast = test::findWidgetAs<Gtk::Label>(*window_, "toast_text");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(std::string(toast->get_text()), "Report ID copied: 0xa1");

  // The reply is set before the menu entry is used, so that it is ready when the confirmation
  // sends the request.
  backend_.respond("PATCH", "/go-api/reports/0xa1", 200, R"({"id":"0xa1","status":"ARCHIVED"})");
  item("report_menu_archive_0xa1")->activate();
  ASSERT_TRUE(
      test::runLoopUntil([&] { return test::findWidgetByName(*window_, "archive_report_confirmation_confirm"); }));
  // The backend has seen no PATCH that this test waits for until the button is clicked; the entry
  // alone just opens the question.
  auto* archive = test::findWidgetAs<Gtk::Button>(*window_, "archive_report_confirmation_confirm");
  EXPECT_TRUE(archive->get_style_context()->has_class("suggested-action")) << "archiving is not destructive";
  archive->clicked();
  // The request shows up before its outcome does, so the toast gets a wait of its own. Its text is
  // compared because the toast about the copied id may still be there.
  ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requestCount("PATCH", "/go-api/reports/0xa1") == 1; }));
  ASSERT_TRUE(test::runLoopUntil([&] {
    auto* shown = test::findWidgetAs<Gtk::Label>(*window_, "toast_text");
    return shown && shown->get_text() == "Report archived";
  }));
}

TEST_F(GlobalReportsScreenTest, TheCardMenuDeletesOnlyAfterTheConfirmationAndTheCardGoes) {
  GlobalReportsScreen& screen = show(1280);
  // The card is looked up on each call instead of being kept, since a rebuild of the hub may
  // replace it between the cancelled and the confirmed delete.
  const auto deleteItem = [&screen] {
    auto* card = test::findWidgetAs<ReportCard>(screen, "report_grid_0xa1");
    for (Gtk::Widget* child : card->menu().get_children()) {
      if (child->get_name() == "report_menu_delete_0xa1") return static_cast<Gtk::MenuItem*>(child);
    }
    return static_cast<Gtk::MenuItem*>(nullptr);
  };
  // Waits for the dialog and returns the named button. It uses EXPECT because gtest's ASSERT
  // returns without a value and cannot stand in a function that returns one; callers check for
  // null themselves.
  const auto confirmButton = [this](const std::string& part) {
    const std::string name = "delete_report_confirmation_" + part;
    EXPECT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*window_, name) != nullptr; })) << name;
    return test::findWidgetAs<Gtk::Button>(*window_, name);
  };
  backend_.respond("DELETE", "/go-api/reports/0xa1", 200, R"({"id":"0xa1"})");

  ASSERT_NE(deleteItem(), nullptr);
  deleteItem()->activate();
  auto* message = test::findWidgetAs<Gtk::Label>(*window_, "delete_report_confirmation_message");
  ASSERT_NE(confirmButton("cancel"), nullptr);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(std::string(message->get_text()),
            "Are you sure you want to delete this report?\n\nReport: Storm damage report\nReport ID: 0xa1\n\n"
            "This action cannot be undone.");
  confirmButton("cancel")->clicked();
  settle();
  // Cancelling must leave both sides alone: no request at the backend and the card still on
  // screen.
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/reports/0xa1"), 0U);
  ASSERT_NE(test::findWidgetByName(screen, "report_grid_0xa1"), nullptr);

  // From here on the list reply holds 0xa2 alone, so a reload after the delete cannot bring the
  // deleted card back.
  backend_.respond("GET", "/go-api/reports", 200,
                   R"({"userRoles":[)" + role("0xa2", "Bathroom leak", "SUCCEEDED", "2025-02-13T01:00:00.000Z") + "]}");
  deleteItem()->activate();
  Gtk::Button* remove = confirmButton("confirm");
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(remove->get_style_context()->has_class("suggested-action")) << "deleting keeps the error colour";
  static_cast<void>(test::saveScreenshot(*window_, "reports_hub_delete_confirmation"));
  remove->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] {
    auto* shown = test::findWidgetAs<Gtk::Label>(*window_, "toast_text");
    return shown && shown->get_text() == "Report deleted";
  }));
  settle();
  // The count covers the whole test, so one request means that the cancelled attempt sent none.
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/reports/0xa1"), 1U);
  EXPECT_EQ(test::findWidgetByName(screen, "report_grid_0xa1"), nullptr);
  EXPECT_NE(test::findWidgetByName(screen, "report_grid_0xa2"), nullptr);
}

TEST_F(GlobalReportsScreenTest, ANewThemeRebuildsTheHubInItsColours) {
  GlobalReportsScreen& screen = show(1280);
  // The count is compared with a later one and not with a fixed number, as loading and settling
  // may already have rebuilt the hub.
  const std::size_t before = screen.rebuildCount();
  const ThemeSheet* light = ThemeStyleProvider::screenSheet();
  ASSERT_NE(light, nullptr);
  // A copy, because the inputs are needed again after another theme has been applied, when the
  // sheet behind the pointer may no longer be the current one.
  const ThemeInputs lightInputs = light->inputs;
  ThemeInputs dark = lightInputs;
  dark.brightness = Brightness::dark;
  static_cast<void>(ThemeStyleProvider::applyToScreen(dark));
  settle();
  EXPECT_GT(screen.rebuildCount(), before);
  // An EXPECT here, unlike the screenshots of the other tests, lets the test go on to restore the
  // theme even if the picture cannot be saved.
  EXPECT_TRUE(test::saveScreenshot(*window_, "reports_hub_theme_live"));
  // The theme belongs to the whole screen and not to this window, so without this step later tests
  // in the same process would run in dark colours.
  static_cast<void>(ThemeStyleProvider::applyToScreen(lightInputs));
  settle();
}

}  // namespace
}  // namespace tessarel::global_reports_screen_test
