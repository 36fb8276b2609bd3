/*
 * Drives the order pool, reports and backcost pages of the finance module in a window against a
 * fake backend. The fixture serves the projects and the order pool to each test; the tests add
 * their own answers and then open a route, wait for named widgets and compare texts. The pool
 * handler reads its body and hold from fixture members at each request, so a test can change what
 * the next fetch returns. Holds keep an answer back, which lets the tests look at a page while a
 * write or a refresh is still running.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hub/features/finance_hub/backcost/backcost_view.h"
#include "hub/features/finance_hub/finance_tab.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/hub/app/cadix_module_window_test.h"

namespace cadix::finance_sections_window_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using test::FakeRequest;
using test::FakeResponse;

// The blank name of p2 is there for the untitled fallbacks on the backcost page, and p3 leaves out
// its currency.
constexpr const char* kProjects = R"([{"id": "p1", "name": "Kauri Ridge", "currency": "USD"},
  {"id": "p2", "name": " ", "currency": "USD"}, {"id": "p3", "name": "Harbour Lofts"}])";

// Two groups across projects (one of them already consolidated on the server), one on a single project, and a
// supplier without a name.
constexpr const char* kPool = R"({"groups": [
  {"groupKey": "sheet", "materialName": "Roof sheet", "projectIds": ["p1", "p2"], "totalCents": 1002,
   "lines": [{"projectId": "p1", "name": "Ridge", "quantity": 3, "unit": "sheet", "unitPriceCents": 333},
             {"projectId": "p9", "name": " ", "quantity": 0.5, "unitPriceCents": 3}]},
  {"groupKey": "board", "materialName": "", "projectIds": ["p1"], "totalCents": 500,
   "lines": [{"projectId": "p1", "name": "Patch", "quantity": 2}, {"projectId": "p1", "name": "Wall", "quantity": 3.5}]}],
  "supplierGroups": {"Small Co": 100, " ": 900}})";

// A signed-in module at /cadix in a window, with the clock's zone in Auckland so that dates are shown as held.
class FinanceSectionsWindowTest : public CadixModuleWindowTest {
 protected:
  // Reports are dated in this zone: 2026-03-04T22:00Z is already 11:00 on 5 March in Auckland,
  // which is the date the reports test expects.
  FinanceSectionsWindowTest() { setenv("TZ", "Pacific/Auckland", 1); }

  // Runs after the base SetUp and stops if that one skipped, as a skip there does not end this
  // function.
  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    if (IsSkipped()) return;
    answer("/go-api/pm/awaiting", "{}");
    answer("/go-api/pm/projects", kProjects);
    for (const char* id : {"p1", "p2", "p3"}) answer(std::string("/go-api/pm/projects/") + id + "/overrides", "[]");
    // Body and hold are looked up when a request arrives, not when the handler is registered. With
    // no hold set the answer goes out at once.
    backend_.on("GET", "/go-api/finance/order-pool", [this](const FakeRequest&) {
      ++poolGets;
      return FakeResponse{.status = 200, .body = poolBody, .hold = poolHold};
    });
  }

  // Title of the current toast, or an empty string when there is none, so it can be polled before
  // the toast exists.
  std::string toastTitle() {
    const auto& toast = container_.read(cadixToastProvider);
    return toast ? toast->title : std::string();
  }
  std::string toastSubtitle() {
    const auto& toast = container_.read(cadixToastProvider);
    return toast ? toast->subtitle : std::string();
  }
  // Looks for a name inside one card, since the names of buttons, headers and lines repeat from
  // card to card. Gives null when either the root or the widget is missing.
  Gtk::Widget* under(const std::string& root, const std::string& name) {
    Gtk::Widget* parent = find(root);
    return parent ? test::findWidgetByName(*parent, name) : nullptr;
  }
  // A missing widget gives an empty list, the same as one without text. Checks for absence
  // therefore use under() and not this.
  std::vector<std::string> textsIn(const std::string& root, const std::string& name) {
    std::vector<std::string> texts;
    if (Gtk::Widget* widget = under(root, name)) collect(*widget, texts);
    return texts;
  }
  // Emits the button's clicked signal without a pointer event. The ASSERT leaves this helper alone
  // when the widget is missing or is not a button: the failure is recorded and the calling test
  // carries on.
  void press(const std::string& root, const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(under(root, name));
    ASSERT_NE(button, nullptr) << root << " " << name;
    button->clicked();
  }
  // The first button under `root`, depth first: the hub error block's Retry.
  static Gtk::Button* firstButton(Gtk::Widget* root) {
    // Null is accepted, so the result of find() can be handed straight in.
    if (!root) return nullptr;
    if (auto* button = dynamic_cast<Gtk::Button*>(root)) return button;
    if (auto* container = dynamic_cast<Gtk::Container*>(root)) {
      for (Gtk::Widget* child : container->get_children()) {
        if (Gtk::Button* found = firstButton(child)) return found;
      }
    }
    return nullptr;
  }
  // Unlike a resize that is undone, this leaves the window 800 wide and the theme dark for the
  // rest of the test. Checks that depend on width or theme colours belong before it.
  void screenshots(const std::string& prefix) {
    screenshot(prefix + "_1280_light");
    window_->resize(800, 1100);
    settle();
    screenshot(prefix + "_800_light");
    tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
    settle();
    screenshot(prefix + "_800_dark");
  }

  // Change it before the fetch that should see it; a pool already loaded stays as it is until it
  // is fetched again.
  std::string poolBody = kPool;
  // Counts pool requests as they arrive, including ones whose answer is being held.
  int poolGets = 0;
  // Empty means no delay. Once set, it applies to the pool requests that follow.
  std::optional<test::FakeHold> poolHold;
};

// First checks the page at rest, then consolidates a group with both the write and the following
// refresh held back, so that each stage can be looked at in turn.
TEST_F(FinanceSectionsWindowTest, ThePoolShowsItsGroupsAndSuppliersAndConsolidatesAGroupAcrossProjects) {
  test::FakeHold hold;
  std::vector<std::string> posts;
  backend_.on("POST", "/go-api/pm/order-pool/consolidate", [&](const FakeRequest& request) {
    posts.push_back(request.body);
    return FakeResponse{
        .status = 200,
        .body =
            R"({"groupKey": "sheet", "materialName": "Roof sheet", "projectIds": ["p1", "p2"], "createdPurchaseOrders": 1})",
        .hold = hold};
  });
  open("/cadix/finance/pool");
  ASSERT_TRUE(waitFor("pool_group_sheet"));
  EXPECT_EQ(textOf("cadix_view_frame_eyebrow"), "SECTION 05 \u2014 ORDER POOL");
  // Four lines over the two groups, on the two projects named in projectIds. Just one group spans
  // more than one project and so can be consolidated.
  EXPECT_EQ(textOf("pool_summary_in_pools_caption"), "4 items \u00B7 2 projects");
  EXPECT_EQ(textOf("pool_summary_consolidatable_caption"), "1 material groups");

  // The group on two projects starts open, with its lines and its button.
  EXPECT_EQ(textsIn("pool_group_sheet", "pool_group_toggle"),
            (std::vector<std::string>{"2 lines \u00B7 combined 3.5", "hide lines"}));
  // The texts come as one flat list, four to a line: project, name, quantity and amount. 3 x 333
  // cents is $9.99, and 0.5 x 3 = 1.5 cents is rounded to $0.02. p9 is not a known project, so its
  // id is shown, and the blank name becomes "Material line".
  const std::vector<std::string> lines = textsIn("pool_group_sheet", "pool_group_lines");
  EXPECT_EQ(lines, (std::vector<std::string>{"Kauri Ridge", "Ridge", "3 sheet", "$9.99", "p9", "Material line", "0.5",
                                             "$0.02"}));
  EXPECT_NE(under("pool_group_sheet", "pool_group_consolidate"), nullptr);
  EXPECT_EQ(under("pool_group_sheet", "pool_group_note"), nullptr);

  // The single-project group starts closed, without a button; opened, it says it stands alone.
  EXPECT_EQ(under("pool_group_board", "pool_group_consolidate"), nullptr);
  EXPECT_EQ(under("pool_group_board", "pool_group_lines"), nullptr);
  // The group has an empty materialName, so its key serves as the title.
  EXPECT_EQ(textsIn("pool_group_board", "cadix_card_title"), std::vector<std::string>{"board"});
  EXPECT_EQ(textsIn("pool_group_board", "pool_group_summary"), std::vector<std::string>{"2 lines \u00B7 combined 5.5"});
  test::clickAt(*under("pool_group_board", "pool_group_toggle"));
  ASSERT_TRUE(test::runLoopUntil([&] { return under("pool_group_board", "pool_group_note") != nullptr; }));
  EXPECT_EQ(textsIn("pool_group_board", "pool_group_note"),
            std::vector<std::string>{
                "Nothing to consolidate \u2014 this material only appears on one project. It stands alone."});

  // The supplier with the blank name is listed as unattributed, ahead of the smaller amount.
  EXPECT_EQ(textsUnder("pool_suppliers"),
            (std::vector<std::string>{"Spend in pools, by supplier", "Account leverage", "Unattributed supplier",
                                      "$9.00", "Small Co", "$1.00"}));
  screenshots("finance_order_pool");

  // Consolidating: the button runs once, the toast follows, and the refreshed pool keeps every card's open state.
  press("pool_group_sheet", "pool_group_consolidate");
  // The answer is held, so the button can be seen in its running state.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  settle();
  EXPECT_EQ(textsIn("pool_group_sheet", "pool_group_consolidate").at(0), "Consolidating\u2026");
  // A second press while the first is still running must be ignored; the single entry in posts
  // further down proves it.
  press("pool_group_sheet", "pool_group_consolidate");
  settle();
  // Set before the consolidation is let go, because its success makes the page fetch the pool
  // again. In the other order that refresh could finish before the test gets to look at it.
  poolHold.emplace();
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Prepared Roof sheet"; }));
  // Both numbers come from the answer: createdPurchaseOrders is 1 and projectIds has two entries.
  EXPECT_EQ(toastSubtitle(), "1 draft purchase order created across 2 jobs.");
  EXPECT_EQ(posts, std::vector<std::string>{R"({"groupKey":"sheet"})"});
  ASSERT_TRUE(test::runLoopUntil([&] { return poolHold->held() == 1; })) << "the pool is fetched again";
  settle();
  // While the refresh is under way the old groups must stay and no loading block may take their
  // place, or the cards would lose their open state.
  EXPECT_NE(find("pool_group_sheet"), nullptr) << "the refresh keeps the pool on screen";
  EXPECT_EQ(find("cadix_hub_loading"), nullptr);
  // The held refresh is already in this count, so any further fetch after the release would make
  // the numbers differ.
  const int getsBefore = poolGets;
  poolHold->release();
  ASSERT_TRUE(test::runLoopUntil([&] { return poolHold->held() == 0; }));
  settle();
  EXPECT_EQ(poolGets, getsBefore) << "one refresh";
  EXPECT_EQ(textsIn("pool_group_sheet", "pool_group_consolidate").at(0), "Consolidate");
  // The note was opened by hand before the refresh. Seeing it now shows that the new data did not
  // reset the card.
  EXPECT_NE(under("pool_group_board", "pool_group_note"), nullptr) << "the opened card stays open";
}

// The backend fails each consolidation. After the first failure the button has to work again,
// which the second request confirms.
TEST_F(FinanceSectionsWindowTest, AFailedConsolidationToastsAndTheNextPressSendsANewRequest) {
  int posts = 0;
  backend_.on("POST", "/go-api/pm/order-pool/consolidate", [&](const FakeRequest&) {
    ++posts;
    return FakeResponse{.status = 500, .body = R"({"message": "ledger offline"})"};
  });
  // Has to be set before open(), as the handler sends whatever is here when the request comes.
  // Suppliers without groups still make a page, but one with no summary and no groups heading.
  poolBody = R"({"supplierGroups": {"Solo": 5}})";
  open("/cadix/finance/pool");
  ASSERT_TRUE(waitFor("pool_suppliers"));
  EXPECT_EQ(find("pool_summary"), nullptr) << "supplier totals alone show no summary";
  EXPECT_EQ(find("pool_groups_heading"), nullptr);
  EXPECT_EQ(textOf("pool_suppliers_heading"), "SPEND IN POOLS \u2014 BY SUPPLIER");

  // A new body alone changes nothing on screen; invalidating the provider under its default key
  // makes the open page fetch again.
  poolBody = kPool;
  container_.invalidate(cadixOrderPoolProvider(CadixOrderPoolKey{}));
  ASSERT_TRUE(waitFor("pool_group_sheet"));
  press("pool_group_sheet", "pool_group_consolidate");
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Consolidation failed"; }));
  EXPECT_FALSE(toastSubtitle().empty());
  // Lets the failed run finish before the next press, since a press during a run is ignored.
  settle();
  press("pool_group_sheet", "pool_group_consolidate");
  ASSERT_TRUE(test::runLoopUntil([&] { return posts == 2; }));
}

// Checks the order and texts of two reports, then issues the draft while pressing its button more
// often than needed.
TEST_F(FinanceSectionsWindowTest, ReportsShowDraftsFirstAndIssueADraftOnce) {
  // The issued report is listed first here, so finding the draft on top shows that the page does
  // the ordering. r2 also has a blank title, a status in small letters, a date that cannot be read
  // and no figures.
  std::string reports = R"({"reports": [
    {"id": "r1", "title": "February", "period": "2026-02", "status": "ISSUED", "generatedAt": "2026-03-04T22:00:00Z",
     "figures": [{"label": "Revenue", "valueCents": 1540000, "source": "AR register"}]},
    {"id": "r2", "title": " ", "status": "draft", "generatedAt": "soon", "summary": "  Margin holds. "}]})";
  backend_.on("GET", "/go-api/finance/reports",
              [&](const FakeRequest&) { return FakeResponse{.status = 200, .body = reports}; });
  test::FakeHold hold;
  int issues = 0;
  // The list changes as soon as the request arrives, while the answer is still held. A reload
  // after the answer therefore finds both reports issued.
  backend_.on("POST", "/go-api/finance/reports/r2/issue", [&](const FakeRequest& request) {
    ++issues;
    EXPECT_EQ(request.body, "");
    reports = R"({"reports": [{"id": "r1", "status": "ISSUED"}, {"id": "r2", "title": "March", "status": "ISSUED"}]})";
    // The body needs its own raw string delimiter: the text (final) is followed by a quote, and
    // that pair would end a plain raw string early.
    return FakeResponse{
        .status = 200, .body = R"json({"id": "r2", "title": "March (final)", "status": "ISSUED"})json", .hold = hold};
  });
  open("/cadix/finance/reports");
  ASSERT_TRUE(waitFor("report_card_r2"));
  EXPECT_EQ(textOf("cadix_view_frame_eyebrow"), "SECTION 08 \u2014 REPORTS");
  Gtk::Widget* list = find("reports_list");
  ASSERT_NE(list, nullptr);
  // The children are taken in the order of the list, which is what the draft-first check rests on.
  const auto cards = dynamic_cast<Gtk::Container*>(list)->get_children();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0]->get_name(), "report_card_r2") << "the draft comes first";
  // The period is absent and "soon" is no date, so the header has just the title and the status,
  // put in capitals.
  EXPECT_EQ(textsIn("report_card_r2", "report_header"), (std::vector<std::string>{"Untitled report", "DRAFT"}));
  EXPECT_EQ(textsIn("report_card_r2", "report_summary"), std::vector<std::string>{"Margin holds."});
  EXPECT_EQ(textsIn("report_card_r2", "report_no_figures"),
            std::vector<std::string>{"No figures listed for this report."});
  EXPECT_EQ(textsIn("report_card_r1", "report_header"),
            (std::vector<std::string>{"February", "ISSUED", "2026-02", "issued 05 Mar 2026"}));
  // A grid lists its children last first.
  EXPECT_EQ(textsIn("report_card_r1", "report_figures"),
            (std::vector<std::string>{"AR register", "$15,400.00", "Revenue"}));
  EXPECT_EQ(under("report_card_r1", "report_issue"), nullptr) << "an issued report has no action";
  EXPECT_NE(under("report_card_r1", "cadix_stamp_mark"), nullptr);
  screenshots("finance_reports");

  // Two presses before the loop has run, and a third below while the request is held. The guard
  // has to work from the first press on, without waiting for the page to redraw; issues must end
  // at 1.
  press("report_card_r2", "cadix_gesture_primary");
  press("report_card_r2", "cadix_gesture_primary");
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  settle();
  EXPECT_EQ(textsIn("report_card_r2", "report_issuing"), std::vector<std::string>{"Issuing report\u2026"});
  press("report_card_r2", "cadix_gesture_primary");
  settle();
  hold.release();
  // The toast takes its title from the answer to the issue request, "March (final)", while the
  // card later shows "March" from the list that was fetched again.
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Approved & issued \u2014 March (final)"; }));
  EXPECT_EQ(toastSubtitle(), "The report now carries your name.");
  EXPECT_EQ(issues, 1);
  // under() also gives null when the whole card is missing, for instance during a rebuild, so the
  // card itself has to be there too.
  ASSERT_TRUE(
      test::runLoopUntil([&] { return under("report_card_r2", "report_issue") == nullptr && find("report_card_r2"); }));
  EXPECT_EQ(textsIn("report_card_r2", "report_header"), (std::vector<std::string>{"March", "ISSUED"}));
}

// Checks the first project's card in detail, then moves through the other two, one of which fails
// to load.
TEST_F(FinanceSectionsWindowTest, BackcostSwitchesProjectsAndShowsLinesInvoicesTotalsAndPatterns) {
  // TIMBER is shown under "Unallocated". The totals are 60000 + 40000 = 100000 cents quoted and
  // 10000 + 89000.7 = 99000.7 actual, shown as $1,000 and $990. The difference of 999.3 cents
  // rounds to $10.
  answer("/go-api/finance/projects/p1/back-cost", R"({"costTypes": [
    {"costType": "LABOUR", "budget": 60000, "actual": 10000, "invoices": []},
    {"costType": "TIMBER", "budget": 40000, "actual": 89000.7,
     "invoices": [{"id": "c1", "invoiceNumber": "CR-1", "amount": -2500}, {"id": "i1", "invoiceNumber": " ", "amount": 91500}]}]})");
  answer("/go-api/finance/projects/p2/back-cost", "", 500);
  // The sign of averageOverrunPct picks the word and is then dropped: 8.0 reads OVER 8.0% and
  // -12.34 reads UNDER 12.3%. A blank category is titled "Pattern".
  answer("/go-api/finance/back-cost/patterns", R"({"patterns": [
    {"category": "LABOUR", "message": "Over on labour.", "projectsAffected": 3, "averageOverrunPct": 8.0},
    {"category": " ", "message": "Under.", "projectsAffected": 1, "averageOverrunPct": -12.34}]})");
  open("/cadix/finance/backcost");
  ASSERT_TRUE(waitFor("backcost_card_p1"));
  EXPECT_EQ(textOf("cadix_view_frame_eyebrow"), "SECTION 07 \u2014 BACKCOSTING");
  // The blank project name is "Untitled" in the picker but "Untitled project" on its card.
  EXPECT_EQ(textsUnder("backcost_picker"), (std::vector<std::string>{"Kauri Ridge", "Untitled", "Harbour Lofts"}));
  EXPECT_EQ(textsIn("backcost_card_p1", "cadix_card_header"), (std::vector<std::string>{"Kauri Ridge", "BACKCOST"}));
  const std::vector<std::string> titles = textsIn("backcost_card_p1", "category_title");
  Gtk::Widget* card = find("backcost_card_p1");
  std::vector<std::string> rowTitles;
  std::vector<std::string> invoices;
  // Rows share their names, and a search by name gives one widget, so the card is walked depth
  // first to collect them in order. It is a std::function because a lambda held in an auto
  // variable cannot call itself by name.
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& widget) {
    if (widget.get_name() == "category_title") rowTitles.push_back(dynamic_cast<Gtk::Label&>(widget).get_text());
    if (widget.get_name() == "backcost_invoice" || widget.get_name() == "backcost_no_invoices") {
      std::vector<std::string> texts;
      collect(widget, texts);
      std::string joined;
      // Joins the texts of one row with " | ", so that each invoice can be compared as a single
      // string.
      for (const std::string& text : texts) joined += (joined.empty() ? "" : " | ") + text;
      invoices.push_back(joined);
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) walk(*child);
    }
  };
  walk(*card);
  EXPECT_EQ(rowTitles, (std::vector<std::string>{"Labour", "Unallocated"}));
  // Labour has no invoices and says so. The credit of -2500 cents keeps its sign after the dollar,
  // and an invoice with a blank number is called "Invoice".
  EXPECT_EQ(invoices,
            (std::vector<std::string>{"no supplier invoices coded here", "CR-1 | $-25.00", "Invoice | $915.00"}));
  // The first marker in the card belongs to CR-1, the first invoice. The colour is compared with
  // the current theme, so this stands before screenshots() switches to dark.
  auto* marker = dynamic_cast<tessarel::DecoratedBox*>(under("backcost_card_p1", "backcost_invoice_marker"));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->decoration().color, tessarel::ThemeStyleProvider::currentTheme().colorScheme.error)
      << "the credit's marker";
  EXPECT_EQ(textsIn("backcost_card_p1", "backcost_total_amounts"),
            std::vector<std::string>{"quoted $1,000   actual $990"});
  // Less was spent than quoted, so the amount has a minus in front, written as U+2212 and not as a
  // hyphen.
  EXPECT_EQ(textsIn("backcost_card_p1", "backcost_total_variance"), std::vector<std::string>{"\u2212$10"});
  EXPECT_EQ(
      textsUnder("backcost_patterns"),
      (std::vector<std::string>{"Patterns \u2014 from backcost history", "READ ONLY", "LABOUR", "OVER 8.0%",
                                "3 PROJECTS", "Over on labour.", "Pattern", "UNDER 12.3%", "1 PROJECTS", "Under."}));
  screenshots("finance_backcost");

  // The second project's detail fails inside its own card; the picker still switches.
  auto* second = dynamic_cast<Gtk::ToggleButton*>(under("backcost_picker", "cadix_segment_1"));
  ASSERT_NE(second, nullptr);
  second->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return under("backcost_card_p2", "cadix_hub_error") != nullptr; }));
  EXPECT_EQ(textsIn("backcost_card_p2", "cadix_card_title"), std::vector<std::string>{"Untitled project"});
  auto* third = dynamic_cast<Gtk::ToggleButton*>(under("backcost_picker", "cadix_segment_2"));
  ASSERT_NE(third, nullptr);
  third->clicked();
  ASSERT_TRUE(waitFor("backcost_card_p3"));
  auto* view = dynamic_cast<BackcostView*>(find("BackcostView"));
  ASSERT_NE(view, nullptr);
  // The view keeps the index of the chosen project, and p3 is the third.
  EXPECT_EQ(view->selected(), 2);
}

// Visits the three pages in one window, moving on through the router. Each page gets its answers
// just before it is opened.
TEST_F(FinanceSectionsWindowTest, EachSectionShowsItsEmptyAndFailedStatesAndRetriesInPlace) {
  poolBody = R"({"groups": [], "supplierGroups": {}})";
  open("/cadix/finance/pool");
  ASSERT_TRUE(waitFor("cadix_hub_empty"));
  EXPECT_EQ(textOf("cadix_hub_empty_title"), "Nothing is sitting in order pools");

  // Captured by reference, so the same handler can fail first and succeed on the retry.
  unsigned reportsStatus = 500;
  int reportGets = 0;
  backend_.on("GET", "/go-api/finance/reports", [&](const FakeRequest&) {
    ++reportGets;
    return FakeResponse{.status = reportsStatus, .body = reportsStatus == 200 ? R"({"reports": []})" : "{}"};
  });
  router_->go("/cadix/finance/reports");
  // The message is polled because the error block appears only after the load has failed; the wait
  // is given up to sixty seconds.
  ASSERT_TRUE(test::runLoopUntil([&] { return textOf("cadix_hub_error_message").starts_with("Reports could not"); },
                                 std::chrono::seconds(60)));
  // Changed once the error is on screen and before Retry is pressed: earlier, the failure might
  // never be seen, and later, the retry would fail too.
  reportsStatus = 200;
  Gtk::Button* retry = firstButton(find("cadix_hub_error"));
  ASSERT_NE(retry, nullptr);
  retry->clicked();
  ASSERT_TRUE(waitFor("cadix_hub_empty"));
  EXPECT_EQ(textOf("cadix_hub_empty_title"), "No reports drafted yet");

  // An empty body with a success status counts as a project without backcost, not as an error, and
  // leads to backcost_empty.
  answer("/go-api/finance/projects/p1/back-cost", "");
  answer("/go-api/finance/back-cost/patterns", R"({"patterns": []})");
  router_->go("/cadix/finance/backcost");
  ASSERT_TRUE(waitFor("backcost_no_patterns"));
  ASSERT_TRUE(waitFor("backcost_empty"));
  // Compares the first 32 characters, the opening sentence and the start of the next, so the rest
  // of the text can change without breaking the test.
  EXPECT_EQ(textOf("backcost_no_patterns").substr(0, 32), "No rate patterns detected yet. A");
}

}  // namespace
}  // namespace cadix::finance_sections_window_test
