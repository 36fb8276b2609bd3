/*
 * Drives PortfolioOverviewView in a GTK window against a fake backend. A test fills the project
 * list or leaves it empty, show() builds the window and waits for the data, and widgets are then
 * found by name and read or clicked. The handler for the project list reads its fixture fields
 * when a request arrives, so a test can change the answer between two requests. A virtual clock
 * stands at nine in the morning, which keeps ages such as "Today" repeatable. Clicks have effects
 * that come later, so results are awaited before they are checked.
 */
#include "hub/features/project_hub/overview/portfolio_overview_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hub/providers/project_notifier.h"
#include "hub/widgets/project_grid_card.h"
#include "platform/async/clock.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/window_clicks.h"

namespace cadix::portfolio_overview_view_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;

// One active entry for user-a, in the array form that userRoles takes. The role decides on the
// card's menu: it shows for MANAGER and not for USER.
Json member(const std::string& role) {
  return Json::array({{{"id", "r-" + role}, {"role", role}, {"status", "ACTIVE"}, {"user", {{"id", "user-a"}}}}});
}

// Each id comes from the list's length before the entry is added, so they run li-0, li-1 and on.
// They are unique within one list, but two lists share them.
Json items(const std::vector<std::string>& statuses) {
  Json list = Json::array();
  for (const std::string& status : statuses)
    list.push_back({{"id", "li-" + std::to_string(list.size())}, {"status", status}});
  return list;
}

// Auckland on Thursday 12 March 2026 at nine.
class PortfolioOverviewViewTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    setenv("TZ", "Pacific/Auckland", 1);
    backend_.on("GET", "/go-api/pm/projects", [this](const test::FakeRequest&) {
      if (listFails) return test::FakeResponse{.status = 403, .body = R"({"message": "no access"})"};
      return test::FakeResponse{.status = 200, .body = listed.dump()};
    });
    // Answers GETs on paths beneath projects/ with an empty list, whatever the id, so requests for
    // a single project need no handler of their own.
    backend_.onPrefix("GET", "/go-api/pm/projects/",
                      [](const test::FakeRequest&) { return test::FakeResponse{.status = 200, .body = "[]"}; });
    backend_.on("GET", "/go-api/pm/attention", [](const test::FakeRequest&) {
      return test::FakeResponse{.status = 200, .body = R"({"contractVersion": 1, "total": 0, "items": []})"};
    });
  }
  // The window goes first, while the container and the clock behind its widgets still exist. The
  // theme belongs to the screen and not to the window, so a dark theme would carry over to the
  // next test without the reset.
  void TearDown() override {
    window_.reset();
    tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
    test::pumpEvents();
  }

  // Three projects with different needs: prj-3001 has dates and a forecast 4 days past its
  // contract end, prj-3002 is software and needs none, and prj-3003 is archived without dates. It
  // only changes what the next request gets, so call it before show() or before a retry.
  void portfolio() {
    listed = Json::array({{{"id", "prj-3001"},
                           {"name", "Storm repairs \u2014 14 Kurrajong St, North Parramatta"},
                           {"description", "Roof sheeting, gutters and ceiling repairs after the February storm."},
                           {"status", "IN_PROGRESS"},
                           {"commencementDate", "2026-03-02"},
                           {"contractCompletionDate", "2026-03-31"},
                           {"forecastCompletionDate", "2026-04-04"},
                           {"updatedAt", "2026-03-11T20:00:00.000Z"},
                           {"lineItems", items({"APPROVED", "IN_PROGRESS", "IN_PROGRESS", "DRAFT"})},
                           {"userRoles", member("MANAGER")}},
                          {{"id", "prj-3002"},
                           {"name", "Site diary app rollout"},
                           {"operatingType", "software"},
                           {"status", "IN_PROGRESS"},
                           {"starred", true},
                           {"updatedAt", "2026-03-08T12:00:00.000Z"},
                           {"userRoles", member("USER")}},
                          {{"id", "prj-3003"},
                           {"name", "Warehouse extension"},
                           {"status", "ARCHIVED"},
                           {"updatedAt", "2026-01-05T09:00:00.000Z"},
                           {"lineItems", items({"PUBLISHED"})},
                           {"userRoles", member("OWNER")}}});
  }

  // May be called again in one test: the new window replaces the old one, and view_ then points
  // into the new one. A failed ASSERT in here returns from show() alone, and the test body goes
  // on.
  void show(int width) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 1100);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    view_ = Gtk::make_managed<PortfolioOverviewView>(container_, DayRailScope::team);
    overlay->add(*view_);
    window_->add(*overlay);
    window_->show_all();
    // Two waits, because projects and scheduled work arrive separately: the first ends when the
    // datum stops loading, the second when the dated work tile drops its dash.
    ASSERT_TRUE(test::runLoopUntil([this] { return find("portfolio_datum_loading") == nullptr; }));
    ASSERT_TRUE(test::runLoopUntil([this] { return text("overview_metric_value", tile(2)) != "\u2014"; }));
    settle();
  }
  // Sizes, screenshots and clicks need a finished layout. This runs the pending events, waits up
  // to two seconds for a painted frame and then runs what that frame queued. A frame that does not
  // come is not reported as a failure.
  void settle() {
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
    test::pumpEvents();
  }
  // A null root means the whole window. A nested find() whose outer widget is missing therefore
  // searches everywhere, so the cards are checked with ASSERT_NE before their labels are read.
  Gtk::Widget* find(const std::string& name, Gtk::Widget* root = nullptr) {
    if (!window_) return nullptr;
    return test::findWidgetByName(root ? *root : static_cast<Gtk::Widget&>(*window_), name);
  }
  std::string text(const std::string& name, Gtk::Widget* root = nullptr) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name, root));
    return label ? std::string(label->get_text()) : std::string("<none>");
  }
  // The tiles use the same widget names inside, so their place in the grid tells them apart: 0 is
  // active projects, 1 programmes set, 2 dated work and 3 overdue. An index past the end gives
  // null.
  Gtk::Widget* tile(int index) {
    auto* grid = dynamic_cast<Gtk::Container*>(find("portfolio_metrics"));
    if (!grid) return nullptr;
    const std::vector<Gtk::Widget*> tiles = grid->get_children();
    return index < static_cast<int>(tiles.size()) ? tiles[static_cast<std::size_t>(index)] : nullptr;
  }
  // Reads the widget's own flag, not that of its parents. A missing widget gives false as well, so
  // a hidden menu and an absent one look the same to the tests.
  bool visible(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_visible();
  }

  // Before the clock reads its local nine.
  const bool inAuckland_ = setenv("TZ", "Pacific/Auckland", 1) == 0;
  // Members are initialised in the order of their declaration, so inAuckland_ has to stay above
  // this one; otherwise nine would be taken in whichever zone the process had. Dividing the
  // microseconds by 1000 gives milliseconds.
  tessarel::platform::VirtualClock today_{tessarel::DateTime::local(2026, 3, 12, 9).microsecondsSinceEpoch() / 1000};
  // Declared after today_ so that it is destroyed first and the clock it was given outlives it.
  tessarel::platform::ScopedClock onToday_{today_};
  Json listed = Json::array();
  bool listFails = false;
  std::unique_ptr<Gtk::Window> window_;
  // Belongs to the overlay in window_, so it is valid only as long as that window. It stays null
  // in a test that does not call show().
  PortfolioOverviewView* view_ = nullptr;
};

TEST_F(PortfolioOverviewViewTest, ThePortfolioShowsItsDatumTilesAndRegisterOfCardsAt1280And700) {
  portfolio();
  show(1280);
  EXPECT_EQ(text("cadix_view_frame_eyebrow"), "SECTION 01 \u2014 OVERVIEW");
  EXPECT_EQ(text("cadix_view_frame_title"), "Where every job stands");
  EXPECT_EQ(text("overview_sheet_title", find("portfolio_datum")), "Portfolio datum");
  EXPECT_EQ(text("cadix_chip_label", find("portfolio_datum_chip")), "1 NEED PROGRAMME")
      << "the archived project still needs a programme, the software one never does";
  EXPECT_EQ(text("portfolio_programme_title", find("portfolio_programme_0")),
            "Storm repairs \u2014 14 Kurrajong St, North Parramatta");
  EXPECT_EQ(text("cadix_chip_label", find("portfolio_programme_0")), "+4 DAYS");
  EXPECT_EQ(text("portfolio_programme_dates", find("portfolio_programme_0")), "02 Mar 2026 \u2192 04 Apr 2026");
  EXPECT_EQ(find("portfolio_programme_1"), nullptr);
  const std::vector<std::string> values = {
      text("overview_metric_value", tile(0)), text("overview_metric_value", tile(1)),
      text("overview_metric_value", tile(2)), text("overview_metric_value", tile(3))};
  // The archived project is not active, which leaves 2. One programme is set among the two
  // projects that need one, hence the 50% below. The work tiles read 0 although prj-3001 has
  // lineItems in progress, so they do not count those.
  EXPECT_EQ(values, (std::vector<std::string>{"2", "1", "0", "0"}));
  EXPECT_EQ(text("overview_metric_detail", tile(0)), "3 accessible projects");
  EXPECT_EQ(text("overview_metric_detail", tile(1)), "50% have contract dates");
  EXPECT_EQ(text("overview_metric_detail", tile(3)), "No late dated work");

  EXPECT_EQ(text("cadix_chip_label", find("portfolio_register_count")), "3 PROJECTS");
  Gtk::Widget* storm = find("project_grid_prj-3001");
  ASSERT_NE(storm, nullptr);
  // 20:00 UTC on 11 March is 09:00 on 12 March in Auckland, which is 13 hours ahead, so the update
  // falls on the clock's own day.
  EXPECT_EQ(text("project_grid_updated", storm), "Today") << "13 hours before nine in Auckland";
  // APPROVED counts as done and the two IN_PROGRESS as active. DRAFT is part of the 4 but of
  // neither count.
  EXPECT_EQ(text("project_grid_progress", storm), "1 of 4 done");
  EXPECT_EQ(text("project_grid_active", storm), "\u25CF 2 active");
  EXPECT_TRUE(visible("project_menu_prj-3001")) << "a manager";
  EXPECT_EQ(find("project_star_prj-3001")->get_tooltip_text(), "Star");
  Gtk::Widget* app = find("project_grid_prj-3002");
  ASSERT_NE(app, nullptr);
  // From 12:00 UTC on the 8th to 20:00 UTC on the 11th is 3 days and 8 hours, shown in whole days.
  EXPECT_EQ(text("project_grid_updated", app), "3d ago");
  EXPECT_EQ(text("project_grid_description", app), "No description");
  EXPECT_EQ(text("project_grid_progress", app), "No tasks yet");
  // Without tasks there is no bar at all, rather than an empty one.
  EXPECT_EQ(find("project_grid_bar", app), nullptr);
  EXPECT_FALSE(visible("project_menu_prj-3002")) << "a user";
  EXPECT_EQ(find("project_star_prj-3002")->get_tooltip_text(), "Unstar");
  // An update this old is shown as a date with the day first. 09:00 UTC on 5 January is 22:00 in
  // Auckland, still the 5th.
  EXPECT_EQ(text("project_grid_updated", find("project_grid_prj-3003")), "5/1/2026");
  EXPECT_EQ(storm->get_allocated_height(), 180);
  EXPECT_LE(storm->get_allocated_width(), 380);
  EXPECT_TRUE(test::saveScreenshot(*window_, "portfolio_overview_1280.png"));

  // The first window is gone after this call, and storm and app with it, so the card has to be
  // looked up again.
  show(700);
  ASSERT_NE(find("project_grid_prj-3001"), nullptr);
  EXPECT_LE(find("project_grid_prj-3001")->get_allocated_width(), 380);
  EXPECT_TRUE(test::saveScreenshot(*window_, "portfolio_overview_700.png"));

  // The theme switched live: the same cards, redrawn.
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  test::pumpEvents();
  ASSERT_NE(find("project_grid_prj-3001"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "portfolio_overview_700_dark.png"));
}

// portfolio() is not called, so the backend serves the default empty array. The chip still reads
// as set, because no project lacks a programme.
TEST_F(PortfolioOverviewViewTest, WithoutProjectsTheRegisterOffersTheFirstOne) {
  show(1280);
  EXPECT_EQ(text("cadix_chip_label", find("portfolio_datum_chip")), "PROGRAMMES SET");
  EXPECT_EQ(text("portfolio_datum_text"), "Create a project to establish the portfolio datum.");
  EXPECT_EQ(text("overview_metric_detail", tile(1)), "0% have contract dates");
  EXPECT_EQ(text("cadix_chip_label", find("portfolio_register_count")), "0 PROJECTS");
  EXPECT_EQ(text("portfolio_register_empty"), "No projects yet.");
  EXPECT_NE(find("portfolio_create_first"), nullptr);
}

// Builds its own window instead of using show(), whose waits are meant for a list that loads.
// view_ is therefore null here and the checks go by widget name.
TEST_F(PortfolioOverviewViewTest, AFailedListShowsItsErrorWithRetryAndTheEmptyRegister) {
  listFails = true;
  window_ = std::make_unique<Gtk::Window>();
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->add(*Gtk::make_managed<PortfolioOverviewView>(container_, DayRailScope::mine));
  window_->add(*overlay);
  window_->show_all();
  ASSERT_TRUE(
      test::runLoopUntil([this] { return find("portfolio_datum_retry") != nullptr; }, std::chrono::seconds(60)));
  // Just the start is compared, because the error's own wording follows it.
  EXPECT_TRUE(text("portfolio_datum_text").starts_with("Projects unavailable: ")) << text("portfolio_datum_text");
  EXPECT_NE(find("portfolio_create_first"), nullptr);
  // The new answer has to be in place before the click, since the retry sends its request from
  // there.
  listFails = false;
  portfolio();
  ASSERT_TRUE(test::clickInWindow(*find("portfolio_datum_retry")));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("project_grid_prj-3001") != nullptr; }));
}

TEST_F(PortfolioOverviewViewTest, PlusProjectReadsCreatingWhileTheDialogRunsAndCreatesTheProject) {
  portfolio();
  // prj-new exists in this answer alone; the list handler goes on serving the three projects of
  // portfolio(). Finding it at the front in the last check shows that the created project was
  // taken from the POST.
  backend_.respond("POST", "/go-api/pm/projects", 201, R"({"id": "prj-new", "name": "Kitchen refit"})");
  show(1280);
  auto* create = dynamic_cast<Gtk::Button*>(find("portfolio_create_project"));
  ASSERT_NE(create, nullptr);
  ASSERT_TRUE(test::clickInWindow(*create));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("create_project_dialog") != nullptr; }));
  settle();
  // The view counts as creating from the moment the dialog is open, before any request. The
  // insensitive button keeps a second dialog from being opened meanwhile.
  EXPECT_TRUE(view_->creating());
  EXPECT_EQ(test::labelTextsUnder(create), std::vector<std::string>{"Creating\u2026"});
  EXPECT_FALSE(create->get_sensitive());
  EXPECT_EQ(find("create_project_dialog")->get_allocated_width(), 480);
  EXPECT_EQ(text("create_project_title"), "New Project");
  auto* name = dynamic_cast<Gtk::Entry*>(find("project_name_field"));
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->is_focus());
  EXPECT_EQ(name->get_placeholder_text(), "e.g. Website Redesign");
  EXPECT_TRUE(test::saveScreenshot(*window_, "portfolio_create_project_dialog.png"));

  // activate() acts like Enter in the entry. Three spaces must count as no name, and the dialog
  // has to stay open, since the same entry is filled again below.
  name->set_text("   ");
  name->activate();
  test::pumpEvents();
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/pm/projects"), 0u) << "a blank name does nothing";
  name->set_text("Kitchen refit");
  name->activate();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("create_project_dialog") == nullptr; }));
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/pm/projects"), 1u);
  ASSERT_TRUE(test::runLoopUntil([this] { return !view_->creating(); }));
  EXPECT_EQ(container_.read(projectProvider).value()->front()->id, "prj-new");
}

// Cancelling must end the creating state as well, or the button would go on reading "Creating…"
// and stay insensitive. No POST may be sent.
TEST_F(PortfolioOverviewViewTest, ACancelledDialogLeavesTheViewAsItWas) {
  portfolio();
  show(1280);
  ASSERT_TRUE(test::clickInWindow(*find("portfolio_create_project")));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("create_project_cancel") != nullptr; }));
  settle();
  ASSERT_TRUE(test::clickInWindow(*find("create_project_cancel")));
  ASSERT_TRUE(test::runLoopUntil([this] { return !view_->creating(); }));
  EXPECT_EQ(find("create_project_dialog"), nullptr);
  EXPECT_EQ(test::labelTextsUnder(find("portfolio_create_project")), std::vector<std::string>{"+ Project"});
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/pm/projects"), 0u);
}

// Menu, delete item and confirmation appear one after the other, so each is awaited before it is
// clicked.
TEST_F(PortfolioOverviewViewTest, AManagerDeletesAProjectAfterConfirmingAndIsToldSo) {
  portfolio();
  backend_.respond("DELETE", "/go-api/pm/projects/prj-3001", 204, "");
  show(1280);
  ASSERT_TRUE(test::clickInWindow(*find("project_menu_prj-3001")));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("project_menu_delete") != nullptr; }));
  settle();
  // prj-3001 is in progress, so the menu offers to archive it and not to undo that.
  EXPECT_EQ(find("project_menu_unarchive"), nullptr);
  EXPECT_NE(find("project_menu_archive"), nullptr);
  ASSERT_TRUE(test::clickInWindow(*find("project_menu_delete")));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("project_delete_card") != nullptr; }));
  settle();
  EXPECT_EQ(text("project_delete_title"), "Delete project?");
  EXPECT_EQ(text("project_delete_message"),
            "This will delete \"Storm repairs \u2014 14 Kurrajong St, North Parramatta\" and all of its tasks. This "
            "action cannot be undone.");
  EXPECT_TRUE(test::saveScreenshot(*window_, "portfolio_delete_project_dialog.png"));
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/pm/projects/prj-3001"), 0u) << "nothing before the answer";
  ASSERT_TRUE(test::clickInWindow(*find("project_delete_confirm")));
  // The backend's list still holds prj-3001, so loading it again would bring the card back. The
  // card has to go because of the 204, and the register count falls from 3 to 2 with it.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("project_grid_prj-3001") == nullptr; }));
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/pm/projects/prj-3001"), 1u);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("toast_text") != nullptr; }));
  EXPECT_EQ(text("toast_text"), "Deleted \"Storm repairs \u2014 14 Kurrajong St, North Parramatta\"");
  EXPECT_EQ(text("cadix_chip_label", find("portfolio_register_count")), "2 PROJECTS");
}

// The colour depends on the id alone, so a project keeps it. Different ids may share one, as
// prj-3001 and the empty id do, and an empty id must still give a colour. The leading FF makes it
// opaque.
TEST_F(PortfolioOverviewViewTest, TheStripeColourFollowsTheIdsHash) {
  EXPECT_EQ(projectColor("prj-3001").argb, 0xFF7C3AEDu);
  EXPECT_EQ(projectColor("prj-3002").argb, 0xFFDC2626u);
  EXPECT_EQ(projectColor("").argb, 0xFF7C3AEDu);
}

}  // namespace
}  // namespace cadix::portfolio_overview_view_test
