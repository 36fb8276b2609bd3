/*
 * Drives the finance section in a GTK window against the fake backend, with the clock fixed in May
 * 2026, and checks the overview's figures, its failures and its links to other views. SetUp
 * answers every source the overview reads; a test replaces single answers before opening the page
 * to make a source fail or come back empty. The expected texts are derived from buckets2026 and
 * kCommandCenter, so a change to either changes the figures in the tests. Amounts are in cents.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hub/features/finance_hub/finance_overview_view.h"
#include "hub/features/finance_hub/finance_tab.h"
#include "tests/hub/app/cadix_module_window_test.h"

namespace cadix::finance_overview_window_test {
namespace {

namespace test = tessarel::test;
namespace platform = tessarel::platform;
using test::FakeRequest;
using test::FakeResponse;

// Twelve months of 2026, the cumulative net crossing zero in March.
std::string buckets2026() {
  std::string json = "[";
  // Month m brings in m x 100000 and pays out 150000, and the running net is (m - 3) x 100000:
  // -200000 in January, 0 in March, 900000 in December. The net field is 0 throughout, so the nets
  // the tests expect can come only from inflow less outflow.
  for (int month = 1; month <= 12; ++month) {
    const std::string period = "2026-" + std::string(month < 10 ? "0" : "") + std::to_string(month);
    json += (month > 1 ? "," : "") + std::string(R"({"period": ")") + period + R"(", "inflow": )" +
            std::to_string(month * 100000) + R"(, "outflow": 150000, "net": 0, "cumulativeNet": )" +
            std::to_string((month - 3) * 100000) + "}";
  }
  return json + "]";
}

// Shares are fractions, not percentages: 0.183 is shown as 18.3% and 0.125 as +12.5%. An overdue
// amount of 1 is one cent and shows as NZ$0.01, and the negative cash position shows as
// NZ$-3,950.00.
constexpr const char* kCommandCenter = R"({"vitalSigns": {
  "revenueYtd": {"value": 33700000}, "costYtd": {"value": 29295000}, "blendedMargin": 0.183,
  "cashPosition": {"value": -395000}, "wipUnderBilled": {"value": 1180000}, "overdueAr": {"value": 1},
  "apDueThisWeek": {"value": 1984500}, "retentionsHeld": {"value": 1027500}, "projectsOverBudgetCount": 1},
  "projectsOverBudget": [{"id": "p2", "name": "Harbour Lofts", "overBudgetPct": 0.125}]})";

// A signed-in module at /cadix in a window, with the clock at the start of May 2026 in Auckland (still April in
// UTC), so that the current month is read in local time.
class FinanceOverviewWindowTest : public CadixModuleWindowTest {
 protected:
  // may_ is already built when this body runs. Its instant is given in UTC, so it does not depend
  // on the zone set here.
  FinanceOverviewWindowTest() { setenv("TZ", "Pacific/Auckland", 1); }

  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    if (IsSkipped()) return;
    answer("/go-api/pm/awaiting", "{}");
    answer("/go-api/pm/projects", R"([{"id": "p1", "name": "Kauri Ridge"}, {"id": "p2", "name": "Harbour Lofts"}])");
    answer("/go-api/pm/projects/p1/overrides", "[]");
    answer("/go-api/pm/projects/p2/overrides", "[]");
    answer("/go-api/finance/command-center", kCommandCenter);
    answer("/go-api/finance/cashflow", buckets2026());
    answer("/go-api/pm/ap-inbox", R"({"items": [{"id": "i1"}, {"id": "i2"}, {"id": "i3"}]})");
    // One plain proposal and one already queued, in different projects. Both count, so the
    // intercept row shows 2, added up across the projects.
    answer("/go-api/pm/projects/p1/proposals", R"([{"id": "a", "state": "PROPOSED"}])");
    answer("/go-api/pm/projects/p2/proposals", R"([{"id": "b", "state": "PROPOSED", "policyOutcome": "QUEUED"}])");
  }

  // Presses the window control's segment `index`.
  bool chooseWindow(int index) {
    Gtk::Widget* control = find("finance_window_control");
    // Segments are named by number alone, so the search starts at this control and not at the
    // window, where another segmented control could carry the same names. 0 is the month, 1 the
    // quarter and 2 the year to date.
    auto* segment = control ? dynamic_cast<Gtk::ToggleButton*>(
                                  test::findWidgetByName(*control, "cadix_segment_" + std::to_string(index)))
                            : nullptr;
    if (!segment) return false;
    segment->clicked();
    return true;
  }

  // 13:30 UTC on 30 April is 01:30 on 1 May in Auckland, twelve hours ahead. Code that took the
  // month from UTC would show April. The division turns microseconds into milliseconds.
  platform::VirtualClock may_{tessarel::DateTime::utc(2026, 4, 30, 13, 30).microsecondsSinceEpoch() / 1000};
  // Declared after may_, so it is built from a finished clock and destroyed before that clock.
  platform::ScopedClock scopedMay_{may_};
};

TEST_F(FinanceOverviewWindowTest, TheOverviewShowsTheCashDatumTheVitalSignsAndWhatAwaitsAndSwitchesWindows) {
  open("/cadix/finance");
  ASSERT_TRUE(waitFor("finance_bucket_count"));
  auto* tab = dynamic_cast<FinanceTab*>(find("FinanceTab"));
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->shownView(), "FinanceOverviewView");
  EXPECT_EQ(textOf("cadix_view_frame_eyebrow"), "SECTION 01 \u2014 OVERVIEW");
  EXPECT_EQ(textOf("cadix_view_frame_title"), "Where the money stands");
  EXPECT_EQ(textsUnder("finance_bucket_count"), std::vector<std::string>{"12 monthly buckets"});
  EXPECT_EQ(textOf("finance_cash_position_label"), "CASH POSITION");
  EXPECT_EQ(textOf("finance_cash_position"), "NZ$-3,950.00");
  ASSERT_NE(find("cash_datum_canvas"), nullptr);
  EXPECT_EQ(textsUnder("finance_window_label"), std::vector<std::string>{"This month \u2014 May 26"});
  EXPECT_EQ(textsUnder("finance_window_kind"), std::vector<std::string>{"ACTUAL"});
  // May brings in 500000 and pays out 150000, which leaves 350000 cents.
  EXPECT_EQ(textOf("finance_trio_net"), "+NZ$3,500.00");

  // Three texts a tile, in order: caption, value and kind. The list is compared whole, so the
  // order of the tiles matters too.
  EXPECT_EQ(textsUnder("finance_vital_tiles"),
            (std::vector<std::string>{
                "REVENUE YTD",     "NZ$337,000.00", "ACTUAL", "COST YTD",         "NZ$292,950.00", "ACTUAL",
                "BLENDED MARGIN",  "18.3%",         "ACTUAL", "WIP UNDER-BILLED", "NZ$11,800.00",  "ACTUAL",
                "OVERDUE AR",      "NZ$0.01",       "ACTUAL", "AP DUE THIS WEEK", "NZ$19,845.00",  "ACTUAL",
                "RETENTIONS HELD", "NZ$10,275.00",  "ACTUAL"}));
  EXPECT_EQ(textOf("finance_over_budget_heading"), "PROJECTS OVER BUDGET");
  EXPECT_EQ(textsUnder("finance_over_budget_p2"), std::vector<std::string>{"Harbour Lofts \u00B7 +12.5% over"});
  EXPECT_EQ(find("finance_over_budget_p2")->get_tooltip_text(), "Open Harbour Lofts overview");
  EXPECT_EQ(textsUnder("finance_awaiting_invoices_state"), std::vector<std::string>{"3"});
  EXPECT_EQ(textsUnder("finance_awaiting_intercept_state"), std::vector<std::string>{"2"});
  // Both projects' proposals were read, so there is nothing to warn about.
  EXPECT_EQ(find("finance_awaiting_intercept_hint"), nullptr);
  screenshot("finance_overview_1280_light");

  ASSERT_TRUE(chooseWindow(1));
  ASSERT_TRUE(test::runLoopUntil(
      [this] { return textsUnder("finance_window_label") == std::vector<std::string>{"This quarter \u2014 Q2"}; }));
  // The quarter runs from April to June, and June lies after the fixed clock, so part of it is
  // forecast. The year to date ends in May and is all actual.
  EXPECT_EQ(textsUnder("finance_window_kind"), std::vector<std::string>{"PART FORECAST"});
  // April to June bring in 400000 + 500000 + 600000 = 1500000 and pay out 3 x 150000 = 450000,
  // which leaves 1050000 cents.
  EXPECT_EQ(textOf("finance_trio_net"), "+NZ$10,500.00");
  ASSERT_TRUE(chooseWindow(2));
  ASSERT_TRUE(test::runLoopUntil(
      [this] { return textsUnder("finance_window_label") == std::vector<std::string>{"Year to date"}; }));
  EXPECT_EQ(textsUnder("finance_window_kind"), std::vector<std::string>{"ACTUAL"});

  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  settle();
  EXPECT_EQ(textsUnder("finance_window_label"), std::vector<std::string>{"Year to date"}) << "the window stays";
  screenshot("finance_overview_1280_dark");
  window_->resize(800, 1100);
  settle();
  screenshot("finance_overview_800_dark");
  // The theme belongs to the screen and not to this window, so the default inputs are put back
  // before the test ends.
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
  settle();
  screenshot("finance_overview_800_light");
}

TEST_F(FinanceOverviewWindowTest, FailedSourcesShowTheirErrorsAndRetryReloadsBothCashSources) {
  // The cashflow source keeps its good answer, yet the cash card must show an error and no bucket
  // count: it needs both sources.
  answer("/go-api/finance/command-center", R"({"message": "ledger offline"})", 500);
  answer("/go-api/pm/ap-inbox", R"({"message": "inbox offline"})", 500);
  answer("/go-api/pm/projects", R"({"message": "no projects"})", 500);
  open("/cadix/finance/overview");
  ASSERT_TRUE(waitFor("finance_cash_error"));
  ASSERT_TRUE(waitFor("finance_vitals_error"));
  EXPECT_TRUE(textOf("finance_cash_error").starts_with("Failed to load cash data: ")) << textOf("finance_cash_error");
  EXPECT_TRUE(textOf("finance_vitals_error").starts_with("Vital signs unavailable: "));
  ASSERT_TRUE(test::runLoopUntil(
      [this] { return textsUnder("finance_awaiting_invoices_state") == std::vector<std::string>{"UNAVAILABLE"}; }));
  ASSERT_TRUE(test::runLoopUntil(
      [this] { return textsUnder("finance_awaiting_intercept_state") == std::vector<std::string>{"UNAVAILABLE"}; }));
  EXPECT_EQ(find("finance_bucket_count"), nullptr) << "no partial card";
  screenshot("finance_overview_failed_1280");

  // Counted after the failures, because a failed read may have taken several attempts. The checks
  // below compare against these numbers, not against fixed totals.
  const int centerBefore = requestsTo("/go-api/finance/command-center");
  const int flowBefore = requestsTo("/go-api/finance/cashflow");
  // Only the command centre is mended; the cashflow was fine and is still read once more, because
  // the card's retry reloads both. The vital signs come back as well, without a retry of their
  // own.
  answer("/go-api/finance/command-center", kCommandCenter);
  auto* retry = dynamic_cast<Gtk::Button*>(find("finance_cash_error_retry"));
  ASSERT_NE(retry, nullptr);
  retry->clicked();
  ASSERT_TRUE(waitFor("finance_bucket_count"));
  EXPECT_EQ(requestsTo("/go-api/finance/command-center"), centerBefore + 1);
  EXPECT_EQ(requestsTo("/go-api/finance/cashflow"), flowBefore + 1);
  ASSERT_TRUE(waitFor("finance_vital_tiles")) << "the vital signs read the same reloaded command centre";
}

TEST_F(FinanceOverviewWindowTest, AProjectWhoseProposalsFailMarksThePartialReadAndNoBucketsKeepTheWindowControl) {
  // p1 still answers with one proposal, so the row shows 1 with the hint that the count is
  // incomplete. It does not turn to UNAVAILABLE as it does when the list of projects itself fails.
  answer("/go-api/pm/projects/p2/proposals", R"({"message": "down"})", 500);
  answer("/go-api/finance/cashflow", "[]");
  open("/cadix/finance");
  ASSERT_TRUE(waitFor("finance_awaiting_intercept_hint"));
  EXPECT_EQ(textOf("finance_awaiting_intercept_hint"), "partial read");
  EXPECT_EQ(textsUnder("finance_awaiting_intercept_state"), std::vector<std::string>{"1"});
  // Taken once the failure is on show. Letting the main loop run must not raise the count, or the
  // page would be repeating the read unseen.
  const int failedReads = requestsTo("/go-api/pm/projects/p2/proposals");
  settle();
  EXPECT_EQ(requestsTo("/go-api/pm/projects/p2/proposals"), failedReads)
      << "the row tells the first failure; the overview's read is not tried again behind it";
  EXPECT_LE(failedReads, 3) << "one read, with only the HTTP client's own attempts";
  // An empty cashflow is not an error: the control stays, while the window label and the trio have
  // nothing to show and are left out. The cash position comes from the command centre and is
  // unaffected.
  EXPECT_EQ(textsUnder("finance_bucket_count"), std::vector<std::string>{"0 monthly buckets"});
  EXPECT_NE(find("finance_window_control"), nullptr);
  EXPECT_EQ(find("finance_window_label"), nullptr);
  EXPECT_EQ(find("finance_trio"), nullptr);
  EXPECT_EQ(textOf("cash_datum_note"), "Not enough cashflow history to draw the datum.");
  EXPECT_EQ(textOf("finance_cash_position"), "NZ$-3,950.00");
}

TEST_F(FinanceOverviewWindowTest, TheAwaitingRowsAndTheOverBudgetChipsOpenTheirPlaces) {
  open("/cadix/finance");
  ASSERT_TRUE(waitFor("finance_awaiting_invoices_state"));
  // The click goes to a point inside the row, not to a button, so the row itself must react to the
  // pointer.
  test::clickAt(*find("finance_awaiting_invoices"), 20, 10);
  settle();
  EXPECT_EQ(location(), "/cadix/finance/invoices");
  auto* tab = dynamic_cast<FinanceTab*>(find("FinanceTab"));
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->shownView(), "InvoicesInView");
  EXPECT_EQ(textOf("cadix_view_frame_eyebrow"), "SECTION 04 \u2014 INVOICES IN");
  EXPECT_EQ(find("cadix_view_pending"), nullptr);

  // Goes back to the overview within the same window. The rows are built anew, so each is waited
  // for and looked up again before the next click.
  router_->go("/cadix/finance");
  ASSERT_TRUE(waitFor("finance_awaiting_intercept_state"));
  test::clickAt(*find("finance_awaiting_intercept"), 20, 10);
  settle();
  EXPECT_EQ(location(), "/cadix/finance/intercept");
  EXPECT_EQ(dynamic_cast<FinanceTab*>(find("FinanceTab"))->shownView(), "FinanceInterceptView");

  router_->go("/cadix/finance");
  ASSERT_TRUE(waitFor("finance_over_budget_p2"));
  test::clickAt(*find("finance_over_budget_p2"), 10, 8);
  settle();
  EXPECT_EQ(location(), "/cadix/projects/p2");
}

TEST_F(FinanceOverviewWindowTest, EachSectionIdReachesItsViewAndAnUnknownOneTheOverview) {
  // Section id, the view it must show and that view's heading. The last two, an unknown id and an
  // empty one after the slash, both end on the overview.
  const struct {
    const char* location;
    const char* view;
    const char* eyebrow;
  } cases[] = {
      {"/cadix/finance/cash", "ReceivablesView", "SECTION 06 \u2014 RECEIVABLES & PAYABLES"},
      {"/cadix/finance/backcost", "BackcostView", "SECTION 07 \u2014 BACKCOSTING"},
      {"/cadix/finance/projects", "FinanceProjectsView", "SECTION 02 \u2014 PROJECTS"},
      {"/cadix/finance/nowhere", "FinanceOverviewView", "SECTION 01 \u2014 OVERVIEW"},
      {"/cadix/finance/", "FinanceOverviewView", "SECTION 01 \u2014 OVERVIEW"},
  };
  // Starts on a section that is not in the table, so the first case already has to change the
  // view. The cases share one window, which tests moving between sections and not just opening
  // them.
  open("/cadix/finance/reports");
  ASSERT_TRUE(waitFor("ReportsView"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    router_->go(c.location);
    ASSERT_TRUE(waitFor(c.view));
    EXPECT_EQ(dynamic_cast<FinanceTab*>(find("FinanceTab"))->shownView(), c.view);
    EXPECT_EQ(textOf("cadix_view_frame_eyebrow"), c.eyebrow);
  }
}

}  // namespace
}  // namespace cadix::finance_overview_window_test
