/*
 * Shows the project overview in a real GTK window, fed by a fake backend and a fixed clock, and
 * checks what a user reads and can press there. A test shapes the project list with project() and
 * march(), show() builds the view and waits for its data, and find(), text() and marks() then look
 * widgets up by name. The backend handlers read the fixture's fields when a request arrives, so a
 * test sets them before show(). Panes opened by a click are read back from the panel controller in
 * the same provider container that the view uses.
 */
#include "hub/features/project_hub/overview/project_overview_view.h"
#include "hub/features/project_hub/overview/overview_sheet.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "hub/models/panel_request.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "platform/async/clock.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/window_clicks.h"

namespace cadix::project_overview_view_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;

// actual and etc add up to eac: 40000000 + 85000000 = 125000000. committed stands outside that
// sum. Keep the three in step when one changes.
constexpr const char* kMoney =
    R"({"currency": "AUD", "currencySymbol": "$", "actual": 40000000, "etc": 85000000, "committed": 60000000,
        "eac": 125000000})";

// Auckland on Thursday 12 March 2026 at nine; prj-3001 runs from 2 to 31 March.
class ProjectOverviewViewTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    setenv("TZ", "Pacific/Auckland", 1);
    // Captures this rather than a copy of the list, so a request is answered with whatever listed
    // holds at that moment and a test can replace the list between two show() calls.
    backend_.on("GET", "/go-api/pm/projects",
                [this](const test::FakeRequest&) { return test::FakeResponse{.status = 200, .body = listed.dump()}; });
    backend_.on("GET", "/go-api/finance/projects/prj-3001/money-state",
                [](const test::FakeRequest&) { return test::FakeResponse{.status = 200, .body = kMoney}; });
    // The day rail depends on this list. A 404 here leaves the datum and the cost section alone,
    // since they load from the two handlers above.
    backend_.on("GET", "/go-api/pm/projects/prj-3001/issues", [this](const test::FakeRequest&) {
      if (railFails) return test::FakeResponse{.status = 404, .body = R"({"message": "no such project"})"};
      return test::FakeResponse{.status = 200, .body = "[]"};
    });
    backend_.on("GET", "/go-api/pm/attention", [](const test::FakeRequest&) {
      return test::FakeResponse{.status = 200, .body = R"({"contractVersion": 1, "total": 0, "items": []})"};
    });
  }
  // Destroying the window also destroys the managed view inside it, so view_ must not be used
  // after this. The theme belongs to the screen and outlives the window: without the reset, a test
  // that turned it dark would hand that on to the next one.
  void TearDown() override {
    window_.reset();
    tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
    test::pumpEvents();
  }

  // prj-3001 with these fields, the signed-in user holding `role` on it.
  void project(Json fields, const std::string& role = "MANAGER") {
    // The base project has no dates, so a test that passes none gets the unset programme.
    Json project = {{"id", "prj-3001"}, {"name", "Storm repairs"}, {"contractSumCents", 100000000}};
    project["userRoles"] =
        Json::array({{{"id", "r1"}, {"role", role}, {"status", "ACTIVE"}, {"user", {{"id", "user-a"}}}}});
    // Runs last, so a key in fields replaces the same key set above as well as adding new ones.
    for (auto& [key, value] : fields.items()) project[key] = value;
    listed = Json::array({project});
  }
  // The contract period of 2 to 31 March, 29 days from the first date to the last. A key in more
  // adds a date, such as a forecast, or replaces one of these two.
  static Json march(Json more = Json::object()) {
    Json fields = {{"commencementDate", "2026-03-02"}, {"contractCompletionDate", "2026-03-31"}};
    for (auto& [key, value] : more.items()) fields[key] = value;
    return fields;
  }
  // Can be called again within a test: the new window takes the place of the old one, which is
  // destroyed with its view, while container_ and its cached data stay.
  void show(int width) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 1000);
    view_ = Gtk::make_managed<ProjectOverviewView>(container_, "prj-3001", DayRailScope::mine);
    window_->add(*view_);
    window_->show_all();
    // Both waits end when the placeholder is absent, which is also true when the section was never
    // built, as for a project that is not listed. The rail is not waited for here, so a test about
    // the rail has to do that itself.
    ASSERT_TRUE(test::runLoopUntil([this] { return find("overview_datum_loading") == nullptr; }));
    ASSERT_TRUE(test::runLoopUntil([this] { return find("cost_section_loading") == nullptr; }));
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
    test::pumpEvents();
  }
  // A null root means the whole window. Pass a root when a name occurs more than once, as the mark
  // labels do.
  Gtk::Widget* find(const std::string& name, Gtk::Widget* root = nullptr) {
    return test::findWidgetByName(root ? *root : static_cast<Gtk::Widget&>(*window_), name);
  }
  std::string text(const std::string& name, Gtk::Widget* root = nullptr) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name, root));
    return label ? std::string(label->get_text()) : std::string("<none>");
  }
  // The texts of the named labels of every mark, in order.
  std::vector<std::string> marks(const std::string& part) {
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) texts.push_back(text(part, marksAt(i)));
    return texts;
  }
  Gtk::Widget* marksAt(int index) { return find("programme_mark_" + std::to_string(index)); }
  // Null while no context pane is open, which is how the tests tell that a press had no effect.
  PanelRequestPtr pane() { return container_.read(panelControllerProvider).context; }

  // The clock counts in milliseconds, hence the division of the microseconds by 1000. It must stay
  // declared before onToday_, which is built from it: members are built in this order and
  // destroyed in reverse.
  tessarel::platform::VirtualClock today_{tessarel::DateTime::local(2026, 3, 12, 9).microsecondsSinceEpoch() / 1000};
  tessarel::platform::ScopedClock onToday_{today_};
  Json listed = Json::array();
  bool railFails = false;
  std::unique_ptr<Gtk::Window> window_;
  ProjectOverviewView* view_ = nullptr;
};

TEST_F(ProjectOverviewViewTest, ASlippingProgrammeShowsItsChipMarksAndLineAboveTheCostAt1280) {
  project(march({{"forecastCompletionDate", "2026-04-04"}}));
  show(1280);
  EXPECT_EQ(text("cadix_view_frame_eyebrow"), "SECTION 01 \u2014 OVERVIEW");
  EXPECT_EQ(text("cadix_view_frame_title"), "Where the job stands");
  EXPECT_EQ(text("overview_sheet_title", find("overview_datum")), "Programme + cost datum");
  // The slip runs from contract completion to forecast completion: 31 March to 4 April is 4 days.
  EXPECT_EQ(text("cadix_chip_label", find("overview_datum_chip")), "+4 DAYS SLIP");
  // Commencement itself is day 1, so 12 March is day 12 - 2 + 1 = 11.
  EXPECT_EQ(marks("programme_mark_label"), (std::vector<std::string>{"COMMENCEMENT", "TODAY \u00b7 DAY 11",
                                                                     "FORECAST COMPLETION", "ACTUAL COMPLETION"}));
  EXPECT_EQ(marks("programme_mark_value"),
            (std::vector<std::string>{"02 Mar 2026", "12 Mar 2026", "04 Apr 2026", "\u2014 \u2014 \u2014"}));
  // The percentage uses elapsed days and not the day number: 10 of the 29 days between 2 and 31
  // March is 34.48%, shown as 34.
  EXPECT_EQ(marks("programme_mark_detail"),
            (std::vector<std::string>{"Project day 1", "34% of contract programme", "Contract 31 Mar 2026",
                                      "Set at practical completion"}));
  const auto* forecast = dynamic_cast<Gtk::Label*>(find("programme_mark_value", marksAt(2)));
  ASSERT_NE(forecast, nullptr);
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  // get_label() returns the text with its markup, where the colour is written; get_text() would
  // have stripped it.
  EXPECT_NE(std::string(forecast->get_label()).find(tessarel::semanticColors(theme).blue.withOpacity(1).css()),
            std::string::npos)
      << "the forecast in blue";
  EXPECT_EQ(dynamic_cast<OverviewMetricGrid&>(*find("programme_marks")).columns(), 4);
  EXPECT_NE(find("overview_edit_programme"), nullptr);
  EXPECT_NE(find("project_cost_section", find("overview_datum")), nullptr) << "the cost section closes the datum";
  EXPECT_NE(find("cadix_attention_strip"), nullptr);
  EXPECT_NE(find("project_day_rail"), nullptr);
  test::saveScreenshot(*window_, "project_overview_1280.png");

  const int painted = view_->datumLine().repaintsAsked();
  EXPECT_EQ(painted, 1);
  // Makes the cost figures load again while the dates stay as they are, so the datum line has
  // nothing new to draw.
  container_.invalidate(cadixFinanceMoneyStateProvider("prj-3001"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("cost_section_loading") == nullptr; }));
  test::pumpEvents();
  EXPECT_EQ(view_->datumLine().repaintsAsked(), painted) << "the same dates and colours are not painted again";
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  test::pumpEvents();
  (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
  EXPECT_EQ(view_->datumLine().repaintsAsked(), painted + 1) << "the theme is followed live";
  test::saveScreenshot(*window_, "project_overview_1280_dark.png");

  ASSERT_TRUE(test::clickInWindow(*find("overview_edit_programme")));
  test::pumpEvents();
  ASSERT_NE(pane(), nullptr);
  EXPECT_EQ(pane()->urlToken(), "programme:prj-3001");
  // Documents open on the inspector stack, not as the context pane that the programme button
  // opened, so the newest entry is read from its back.
  ASSERT_TRUE(test::clickInWindow(*find("overview_documents")));
  test::pumpEvents();
  ASSERT_FALSE(container_.read(panelControllerProvider).inspector.empty());
  EXPECT_EQ(container_.read(panelControllerProvider).inspector.back()->urlToken(), "documents:prj-3001");
}

TEST_F(ProjectOverviewViewTest, At700TheMarksGoTwoToARowAndACompletedProjectIsAhead) {
  project(march({{"forecastCompletionDate", "2026-04-04"}, {"actualCompletionDate", "2026-03-28"}}));
  show(700);
  // An actual completion decides the chip even though the forecast of 4 April is still set: 28
  // March is 3 days before the contract's 31 March. With the forecast alone it would read as a
  // slip.
  EXPECT_EQ(text("cadix_chip_label", find("overview_datum_chip")), "COMPLETED 3 DAYS AHEAD");
  EXPECT_EQ(marks("programme_mark_value")[3], "28 Mar 2026");
  EXPECT_EQ(marks("programme_mark_detail")[3], "Recorded completion");
  EXPECT_EQ(dynamic_cast<OverviewMetricGrid&>(*find("programme_marks")).columns(), 2);
  test::saveScreenshot(*window_, "project_overview_700.png");
}

TEST_F(ProjectOverviewViewTest, MissingOrInvertedDatesAskForThePaneOnlyOfThoseWhoManageTheProject) {
  const struct {
    const char* why;
    Json fields;
    const char* role;
    const char* chip;
    const char* button;
    bool enabled;
  } cases[] = {
      {"no dates, a user", Json::object(), "USER", "DATES NOT SET", "overview_set_programme", false},
      {"only a commencement, an owner",
       {{"commencementDate", "2026-03-02"}},
       "OWNER",
       "DATES NOT SET",
       "overview_set_programme",
       true},
      {"inverted, an admin",
       {{"commencementDate", "2026-03-31"}, {"contractCompletionDate", "2026-03-02"}},
       "ADMIN",
       "INVALID DATES",
       "overview_correct_programme",
       true},
      {"inverted, a viewer",
       {{"commencementDate", "2026-03-31"}, {"contractCompletionDate", "2026-03-02"}},
       "VIEWER",
       "INVALID DATES",
       "overview_correct_programme",
       false},
  };
  // The button is there for each of the four roles; what differs is whether pressing it opens the
  // pane. OWNER and ADMIN get it, USER and VIEWER do not.
  for (const auto& c : cases) {
    project(c.fields, c.role);
    // The container is shared by the rounds and still holds the previous round's projects. Without
    // this the view would show the old dates and role.
    container_.invalidate(projectProvider);
    show(1280);
    EXPECT_EQ(text("cadix_chip_label", find("overview_datum_chip")), c.chip) << c.why;
    auto* button = dynamic_cast<Gtk::Button*>(find(c.button));
    ASSERT_NE(button, nullptr) << c.why;
    EXPECT_EQ(find("overview_edit_programme"), nullptr) << c.why;
    EXPECT_EQ(find("programme_datum_line"), nullptr) << c.why;
    EXPECT_NE(find("project_cost_section"), nullptr) << c.why << ": the cost still shows";
    test::saveScreenshot(*window_, std::string("project_overview_") + c.button + "_" + c.role + ".png");
    // The click has to land on the button even where it is disabled, so that a pane that stays
    // shut is due to the role and not to a missed click.
    ASSERT_TRUE(test::clickInWindow(*button));
    test::pumpEvents();
    EXPECT_EQ(pane() != nullptr, c.enabled) << c.why;
    // Closes the pane of this round, otherwise the next one would find it open and a disabled
    // button would seem to work.
    container_.notifier(panelControllerProvider).closeContext();
  }
  // Reads the window left by the last case, the inverted dates of the viewer. Reordering the cases
  // changes what this line sees.
  EXPECT_EQ(text("overview_datum_text"),
            "Contract completion is before commencement. Correct the project programme dates before using this datum.");
}

TEST_F(ProjectOverviewViewTest, AProjectNotListedShowsOnlyItsDatumAsUnavailable) {
  // The list loads without error but lacks prj-3001, so this covers an absent project rather than
  // a failed request.
  listed = Json::array({{{"id", "prj-9"}}});
  show(1280);
  EXPECT_EQ(text("overview_datum_text"), "Project details unavailable.");
  EXPECT_EQ(find("overview_datum_chip"), nullptr);
  EXPECT_EQ(find("project_cost_section"), nullptr);
  EXPECT_NE(find("cadix_attention_strip"), nullptr);
  test::saveScreenshot(*window_, "project_overview_unavailable.png");
}

TEST_F(ProjectOverviewViewTest, AFailedRailReplacesOnlyTheRailWithItsRetry) {
  project(march());
  railFails = true;
  show(1280);
  // show() returns without waiting for the rail, so its error may still be on the way.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("overview_rail_error") != nullptr; }));
  EXPECT_EQ(text("overview_rail_error").rfind("Scheduled work unavailable: ", 0), 0u);
  EXPECT_NE(find("overview_rail_retry"), nullptr);
  // Without a forecast or an actual completion there is no slip to report.
  EXPECT_EQ(text("cadix_chip_label", find("overview_datum_chip")), "ON PROGRAMME");
  EXPECT_NE(find("cadix_attention_strip"), nullptr);
  test::pumpEvents();
  (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
  test::saveScreenshot(*window_, "project_overview_rail_failed.png");
}

}  // namespace
}  // namespace cadix::project_overview_view_test
