/*
 * Drives the cash, projects and intake pages of the finance module through a GTK window and checks
 * what they show and what they send. Each test registers canned answers or handlers on the fake
 * backend, opens a route, waits for named widgets, then reads their texts or presses them. The
 * answers have to be in place before open(), since the page reads them while it loads. Where a
 * write must change later reads, the handlers share a local variable of the test by reference, so
 * the next GET returns the new state. Invoice, payment and budget amounts travel as cents and are
 * checked as formatted dollars.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/models/panel_stack.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_time.h"
#include "tests/hub/app/cadix_module_window_test.h"

namespace cadix::finance_receivables_window_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using test::FakeRequest;
using test::FakeResponse;

// The ids p1 and p2 come back in the per-project paths below, so a project added here needs its
// own answers too, beginning with the overrides in SetUp.
constexpr const char* kProjects = R"([{"id": "p1", "name": "Kauri Ridge", "currency": "USD"},
  {"id": "p2", "name": "Harbour Lofts", "currency": "USD"}])";

// The receivables, project margin and quote intake sections of a signed-in module in a window, in Auckland, against
// a backend whose payments, forecast method and proposals change with what is written.
class FinanceReceivablesWindowTest : public CadixModuleWindowTest {
 protected:
  // The constructor runs before SetUp, so the zone is set before the module is opened. The final 1
  // overwrites a TZ already in the environment; otherwise the expected dates would depend on the
  // machine.
  FinanceReceivablesWindowTest() { setenv("TZ", "Pacific/Auckland", 1); }

  // The base SetUp goes first. A skip inside it returns from that function alone, so this one has
  // to ask IsSkipped() itself before it goes on to register answers.
  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    if (IsSkipped()) return;
    answer("/go-api/pm/awaiting", "{}");
    answer("/go-api/pm/projects", kProjects);
    for (const char* id : {"p1", "p2"}) answer(std::string("/go-api/pm/projects/") + id + "/overrides", "[]");
  }

  // An instant `days` whole days before the clock's now, as the wire writes it.
  std::string daysAgo(int days) const {
    // The clock counts milliseconds, hence the factor 1000, and a day is 86'400'000'000
    // microseconds: daysAgo(45) takes off 3'888'000'000'000. Counting back from the fixture's
    // clock keeps an invoice's age, and with it the ageing bucket, the same whenever the test
    // runs.
    return tessarel::DateTime::fromMicrosecondsSinceEpoch(
               clock_.wallMillis() * 1000 - static_cast<std::int64_t>(days) * 86'400'000'000, true)
        .toIso8601Utc();
  }
  // Takes three pictures: wide and light, narrow and light, narrow and dark. The settle() after
  // each change lets layout and style catch up before the next picture. The first picture is taken
  // at the size the window already has, so call this before a test resizes it.
  void screenshots(const std::string& prefix) {
    screenshot(prefix + "_1280_light");
    window_->resize(800, 1100);
    settle();
    screenshot(prefix + "_800_light");
    tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
    settle();
    screenshot(prefix + "_800_dark");
    // Default theme inputs and the 1280 width are put back, because tests go on after this call
    // and take further pictures whose names end in _1280_light.
    tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
    window_->resize(1280, 1100);
    settle();
  }
};

// Follows one payment through the cash page: its row in the log, its inspector, the links out of
// the inspector and its deletion. The register, payables and log are checked first, while the data
// is still untouched.
TEST_F(FinanceReceivablesWindowTest, CashShowsTheAgedRegisterPayablesAndLogAndDeletesAPayment) {
  // Four invoices, one per way a row can turn out. "late" owes 100000 - 40000 = 60000 cents and is
  // 45 days overdue, which puts it in the 31-60 bucket. "paid" has an empty project name, "draft"
  // has no due date, and "gone" is cancelled and must get no row. The trailing underscore is
  // needed because register is a C++ keyword.
  const Json register_ = {
      {"items",
       {{{"id", "late"},
         {"invoiceNumber", "INV-45"},
         {"status", "SENT"},
         {"total", 100000},
         {"amountPaid", 40000},
         {"dueDate", daysAgo(45)},
         {"projectId", "p1"},
         {"projectName", "Kauri Ridge"}},
        {{"id", "paid"},
         {"invoiceNumber", "INV-1"},
         {"status", "PAID"},
         {"total", 5000},
         {"amountPaid", 5000},
         {"dueDate", daysAgo(60)},
         {"projectId", "p2"},
         {"projectName", ""}},
        {{"id", "draft"}, {"invoiceNumber", "INV-9"}, {"status", "DRAFT"}, {"total", 7000}, {"projectId", "p1"}},
        {{"id", "gone"}, {"invoiceNumber", "INV-0"}, {"status", "CANCELLED"}, {"total", 1}, {"projectId", "p1"}}}},
      {"aging",
       {{"buckets",
         {{{"key", "current"}, {"label", "Current"}, {"amount", 0}, {"invoiceCount", 0}},
          {{"key", "d31_60"}, {"label", "31-60"}, {"amount", 60000}, {"invoiceCount", 1}}}},
        {"totalOutstanding", 60000}}}};
  answer("/go-api/finance/ar-register", register_.dump());
  // Payables are read per project and added up by the card: 25000 + 900 = 25900 cents, the $259.00
  // expected below.
  answer("/go-api/finance/projects/p1/money-state", R"({"payable": 25000, "payableInvoices": 2})");
  answer("/go-api/finance/projects/p2/money-state", R"({"payable": 900, "payableInvoices": 1})");
  // Stands for the server's state: the DELETE handler sets it and the GET handler reads it at each
  // request, so a payment list fetched after the delete comes back without pay-1.
  bool deleted = false;
  backend_.on("GET", "/go-api/pm/projects/p1/payments", [&deleted](const FakeRequest&) {
    Json payments = Json::array();
    if (!deleted) {
      payments.push_back({{"id", "pay-1"},
                          {"amount", 40000},
                          {"method", "BANK_TRANSFER"},
                          {"status", "COMPLETED"},
                          {"paidAt", "2026-03-07T01:00:00Z"},
                          {"reference", "DD-77"},
                          {"invoice", {{"id", "late"}, {"invoiceNumber", "INV-45"}, {"total", 100000}}},
                          {"client", {{"id", "c-1"}, {"name", "Aroha Ltd"}}}});
    }
    // Carries no date, invoice or client, to show what a log row falls back to. It is also sent
    // after the delete, so the test can tell that one row went and not the whole log.
    payments.push_back({{"id", "pay-2"}, {"amount", 1500}, {"method", "CASH"}, {"status", "SUCCEEDED"}});
    return FakeResponse{.body = payments.dump()};
  });
  answer("/go-api/pm/projects/p2/payments", "[]");
  backend_.on("DELETE", "/go-api/pm/payments/pay-1", [&deleted](const FakeRequest&) {
    deleted = true;
    return FakeResponse{.status = 204};
  });

  open("/cadix/finance/cash");
  // The register and the payments come from separate requests, so a row of each is awaited before
  // the cards are compared.
  ASSERT_TRUE(waitFor("ar_row_late"));
  ASSERT_TRUE(waitFor("payment_row_pay-1"));
  EXPECT_EQ(textOf("cadix_view_frame_eyebrow"), "SECTION 06 \u2014 RECEIVABLES & PAYABLES");
  EXPECT_TRUE(shows("ar_aging_card", "Outstanding $600.00"));
  // A bucket's label is shown in capitals, and the count picks its noun: 0 invoices, but 1 invoice
  // in the next bucket.
  EXPECT_EQ(textsUnder("ar_bucket_current"), (std::vector<std::string>{"CURRENT", "$0.00", "0 invoices"}));
  EXPECT_EQ(textsUnder("ar_bucket_d31_60"), (std::vector<std::string>{"31-60", "$600.00", "1 invoice"}));
  // An overdue invoice shows its age range where the others show a status, so SENT does not
  // appear. The last two amounts are the total and what is still owed, 60000 cents.
  EXPECT_EQ(textsUnder("ar_row_late"),
            (std::vector<std::string>{"INV-45", "Kauri Ridge", "31\u201360", "$1,000.00", "$600.00"}));
  // With an empty projectName the row shows the project id. Nothing is owed, so the last column is
  // a dash, and although the due date is 60 days back the row says PAID and not an age range.
  EXPECT_EQ(textsUnder("ar_row_paid"), (std::vector<std::string>{"INV-1", "p2", "PAID", "$50.00", "\u2014"}));
  EXPECT_TRUE(shows("ar_row_draft", "DRAFT"));
  EXPECT_EQ(find("ar_row_gone"), nullptr);
  EXPECT_TRUE(shows("payables_card", "Unpaid $259.00"));
  EXPECT_TRUE(shows("payable_row_p1", "2 invoices"));
  EXPECT_TRUE(shows("payable_row_p2", "1 invoice"));
  // The missing date becomes a dash. The payment names no project itself; Kauri Ridge comes from
  // the project whose list it was read from.
  EXPECT_EQ(textsUnder("payment_row_pay-2"),
            (std::vector<std::string>{"\u2014", "Cash", "Kauri Ridge", "$15.00", "Delete"}));
  // 01:00 UTC is 14:00 on the same day in Auckland. The log leaves out the year, while the
  // inspector below shows 7 Mar 2026.
  EXPECT_TRUE(shows("payment_row_pay-1", "7 Mar"));
  EXPECT_TRUE(shows("payment_row_pay-1", "Kauri Ridge \u00B7 INV-45"));
  // Both projects answered, so there must be no sign of a partial read; the next test covers the
  // case where one fails.
  EXPECT_EQ(find("finance_partial_read"), nullptr);
  screenshots("finance_receivables");

  // The log row opens the payment's inspector, whose links open the invoice's and the client's.
  ASSERT_TRUE(tap("payment_row_pay-1"));
  ASSERT_TRUE(waitFor("payment_detail"));
  EXPECT_TRUE(shows("PaymentInspectorBody", "$400.00"));
  EXPECT_TRUE(shows("PaymentInspectorBody", "COMPLETED"));
  EXPECT_TRUE(shows("PaymentInspectorBody", "7 Mar 2026"));
  EXPECT_TRUE(shows("PaymentInspectorBody", "DD-77"));
  EXPECT_TRUE(shows("PaymentInspectorBody", "AGAINST INVOICE"));
  EXPECT_TRUE(shows("PaymentInspectorBody", "Aroha Ltd"));
  screenshot("finance_payment_inspector_1280_light");
  // The links open their panels by request: the contact's body is another section's, which a test elsewhere in this
  // program takes out of the registry.
  const auto topInspector = [this] {
    const PanelStack& stack = container_.read(panelControllerProvider);
    return stack.inspector.empty() ? std::string() : stack.inspector.back()->urlToken();
  };
  ASSERT_TRUE(tap("payment_invoice"));
  // The token holds the invoice id and then the project id.
  EXPECT_EQ(topInspector(), "invoice:late:p1");
  // Popping takes off the invoice alone and leaves the payment's inspector beneath it, whose
  // client link is needed next.
  container_.notifier(panelControllerProvider).popInspector();
  ASSERT_TRUE(waitFor("payment_client"));
  ASSERT_TRUE(tap("payment_client"));
  EXPECT_EQ(topInspector(), "contact:c-1");
  container_.notifier(panelControllerProvider).closeInspector();
  settle();

  // Deleting asks first, then the payment leaves the log.
  ASSERT_TRUE(tap("payment_delete_pay-1"));
  ASSERT_TRUE(waitFor("cadix_confirm_action_card"));
  EXPECT_TRUE(shows("cadix_confirm_action_card", "Delete this payment?"));
  EXPECT_TRUE(shows("cadix_confirm_action_card", "Keep the payment"));
  // The sentence is built from the payment: 40000 cents as $400.00, and the number of the invoice
  // it was paid against.
  EXPECT_TRUE(shows("cadix_confirm_action_card",
                    "This takes $400.00 back off INV-45, so the invoice owes that much again and the cash timeline "
                    "loses the receipt. Payments cannot be edited \u2014 record it again to correct it."));
  ASSERT_TRUE(press("cadix_confirm_action_confirm"));
  // The toast is set once the answer to the DELETE has been handled, so the loop has to run until
  // its title appears; checking straight after the press would be too early.
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Payment deleted"; }));
  // One press and one confirmation must make exactly one request.
  EXPECT_EQ(sentTo("DELETE", "/go-api/pm/payments/pay-1").size(), 1u);
  ASSERT_TRUE(test::runLoopUntil([&] { return find("payment_row_pay-1") == nullptr; }));
  EXPECT_NE(find("payment_row_pay-2"), nullptr);
}

// p1 answers and p2 gives 404 for both its payables and its payments. The cards must keep what p1
// returned and say that the read was partial, not fail as a whole.
TEST_F(FinanceReceivablesWindowTest, TheCardsSayWhenAProjectCouldNotBeReadAndTheInspectorWhenThePaymentIsGone) {
  // The register's sole entry is cancelled, so it has something in it but nothing to list. That is
  // the case the ar_all_cancelled text is for; the ageing buckets stay on screen beside it.
  answer("/go-api/finance/ar-register", R"({"items": [{"id": "x", "status": "CANCELLED", "projectId": "p1"}],
      "aging": {"buckets": [{"key": "current", "label": "Current", "amount": 0, "invoiceCount": 0}]}})");
  answer("/go-api/finance/projects/p1/money-state", R"({"payable": 100, "payableInvoices": 1})");
  answer("/go-api/finance/projects/p2/money-state", R"({"message": "nope"})", 404);
  answer("/go-api/pm/projects/p1/payments", R"([{"id": "pay-3", "amount": 5}])");
  answer("/go-api/pm/projects/p2/payments", R"({"message": "nope"})", 404);
  open("/cadix/finance/cash");
  ASSERT_TRUE(waitFor("ar_all_cancelled"));
  EXPECT_EQ(textOf("ar_all_cancelled"), "Every entry is cancelled \u2014 nothing outstanding.");
  EXPECT_NE(find("ar_bucket_current"), nullptr);
  ASSERT_TRUE(waitFor("payment_row_pay-3"));
  ASSERT_TRUE(waitFor("payable_row_p1"));
  EXPECT_TRUE(shows("payables_card", "partial read"));
  EXPECT_TRUE(shows("payments_card", "partial read"));

  // A refused delete says so and leaves the payment in the log.
  answer("/go-api/pm/payments/pay-3", R"({"message": "locked by the ledger"})", 409, "DELETE");
  ASSERT_TRUE(tap("payment_delete_pay-3"));
  ASSERT_TRUE(waitFor("cadix_confirm_action_confirm"));
  ASSERT_TRUE(press("cadix_confirm_action_confirm"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Could not delete"; }));
  EXPECT_EQ(sentTo("DELETE", "/go-api/pm/payments/pay-3").size(), 1u);
  // Settling first gives a late removal or reload the chance to show, so the row still being there
  // means the refusal left it alone.
  settle();
  EXPECT_NE(find("payment_row_pay-3"), nullptr);

  // Opened through the controller, since no row exists for pay-9. p1's payments are read but do
  // not contain it, which is different from having no project to look in, the case further down.
  container_.notifier(panelControllerProvider).open(std::make_shared<PaymentInspector>("pay-9", "p1"));
  ASSERT_TRUE(waitFor("payment_gone"));
  EXPECT_EQ(textOf("payment_gone"), "This payment is no longer in the register \u2014 it may have been deleted.");
  // Counted after payment_gone has appeared, so the first inspector's read is already in the
  // number. The settle() before the comparison lets a stray request from the second inspector be
  // counted.
  const std::size_t before = backend_.requests().size();
  container_.notifier(panelControllerProvider).open(std::make_shared<PaymentInspector>("pay-9", ""));
  ASSERT_TRUE(waitFor("payment_no_project"));
  settle();
  EXPECT_EQ(backend_.requests().size(), before) << "an inspector without a project reads nothing";
}

// p1 has a full set of figures and p2 nearly none, so the two cards show the normal and the
// fallback texts side by side. The second half sets a manual forecast on p1 and checks the request
// that goes out.
TEST_F(FinanceReceivablesWindowTest, ProjectCardsShowTheirEngineAndSetAManualForecast) {
  // The contingency is what the cost types leave of the budget: 100000000 - 60000000 - 30000000 =
  // 10000000 cents, the $100,000 looked for below. p2 has neither a budget nor a rollup, which
  // gives NO BASELINE and the two sentences about missing budgets.
  answer("/go-api/finance/projects/p1/money-state", R"({"budget": 100000000, "variance": 2000000,
      "costTypeRollup": [{"costType": "LABOUR", "budget": 60000000, "actual": 20000000},
                         {"costType": "MATERIALS", "budget": 30000000, "actual": 35000000}]})");
  answer("/go-api/finance/projects/p2/money-state", R"({"budget": 0, "variance": -5})");
  // Read by the GET handler at each request and changed by the PUT handler, so a forecast fetched
  // after the write reports MANUAL.
  std::string method = "HYBRID";
  backend_.on("GET", "/go-api/finance/projects/p1/forecast", [&method](const FakeRequest&) {
    return FakeResponse{.body = Json{
                            {"method", method},
                            {"grossMargin", 0.125},
                            {"cpi", 0.9},
                            {"hasCpi", true},
                            {"eac", 177900000},
                            {"varianceAtCompletion",
                             -100}}.dump()};
  });
  answer("/go-api/finance/projects/p2/forecast", R"({"method": "SOMETHING", "eac": 0})");
  std::vector<std::string> puts;
  backend_.on("PUT", "/go-api/finance/projects/p1/forecast-method", [&](const FakeRequest& request) {
    puts.push_back(request.body);
    method = "MANUAL";
    return FakeResponse{.body = R"({"method": "MANUAL"})"};
  });
  open("/cadix/finance/projects");
  ASSERT_TRUE(waitFor("project_finance_p1"));
  Gtk::Widget* p1 = find("project_finance_p1");
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*p1, "margin_readouts") != nullptr; }));
  // The cards appear before their figures have loaded, so the readouts are awaited apart. p2 is
  // looked up again on each pass and may still be null.
  ASSERT_TRUE(test::runLoopUntil([&] {
    Gtk::Widget* p2 = find("project_finance_p2");
    return p2 && test::findWidgetByName(*p2, "margin_readouts") != nullptr;
  }));
  settle();
  EXPECT_TRUE(shows("project_finance_p1", "THIN"));
  EXPECT_TRUE(shows("project_finance_p1", "$100,000"));
  EXPECT_TRUE(shows("project_finance_p1", "12.5%"));
  EXPECT_TRUE(shows("project_finance_p1", "0.90"));
  EXPECT_TRUE(shows("project_finance_p2", "NO BASELINE"));
  EXPECT_TRUE(shows("project_finance_p2", "No cost-type budgets recorded for this project yet."));
  EXPECT_TRUE(shows("project_finance_p2",
                    "No separate contingency pot \u2014 nothing sits unallocated against the cost-type budgets."));
  // Both cards contain a widget named margin_method, so the search has to start from the card; a
  // search of the whole window could return the other project's control.
  auto* p2Method =
      dynamic_cast<CadixSegmentedControl*>(test::findWidgetByName(*find("project_finance_p2"), "margin_method"));
  ASSERT_NE(p2Method, nullptr);
  EXPECT_EQ(p2Method->selected(), 0) << "an unknown method reads as Hybrid";
  screenshots("finance_projects");

  auto* control =
      dynamic_cast<CadixSegmentedControl*>(test::findWidgetByName(*find("project_finance_p1"), "margin_method"));
  ASSERT_NE(control, nullptr);
  // Segments are numbered from 0, which makes Manual the fifth.
  auto* manual = dynamic_cast<Gtk::ToggleButton*>(test::findWidgetByName(*control, "cadix_segment_4"));
  ASSERT_NE(manual, nullptr);
  manual->set_active(true);
  // The entry appears after the choice has been handled. Nothing may be sent yet, because a manual
  // method still lacks its amount.
  ASSERT_TRUE(test::runLoopUntil([&] {
    Gtk::Widget* card = find("project_finance_p1");
    return card && test::findWidgetByName(*card, "margin_manual_entry") != nullptr;
  }));
  EXPECT_TRUE(puts.empty()) << "choosing Manual sends nothing";
  auto* entry = dynamic_cast<Gtk::Entry*>(test::findWidgetByName(*find("project_finance_p1"), "margin_manual_entry"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->get_placeholder_text(), "Manual forecast, e.g. $1,779,000");
  // Typed with the dollar sign and commas, as the placeholder suggests. The text is read as
  // 1779000 dollars and sent as 177900000 cents.
  entry->set_text("$1,779,000");
  auto* set = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*find("project_finance_p1"), "margin_manual_set"));
  ASSERT_NE(set, nullptr);
  set->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Forecast method set"; }));
  // An ASSERT, because puts[0] on an empty vector would be undefined behaviour.
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0], R"({"eacMethod":"MANUAL","manualForecastCents":177900000})");
}

// Approves a draft and takes the approval back, with drafts from two projects in one queue. The
// other proposals cover a blocked one, a plain number and one past its expiry.
TEST_F(FinanceReceivablesWindowTest, IntakeDecidesAndUndoesAcrossProjects) {
  // proposedValue is itself JSON held in a string: {"cents": 12345} is shown as $123.45, whereas
  // the bare 12.345 of pr-price is shown as it stands.
  const Json p1Proposals = Json::array({{{"id", "pr-cost"},
                                         {"field", "cost"},
                                         {"proposedValue", R"({"cents": 12345})"},
                                         {"state", "PROPOSED"},
                                         {"policyOutcome", "QUEUED"},
                                         {"reasoning", " Supplier quote QT-88 "}},
                                        {{"id", "pr-blocked"},
                                         {"field", "rate"},
                                         {"proposedValue", "5"},
                                         {"state", "PROPOSED"},
                                         {"policyOutcome", "BLOCKED"}}});
  // One flag for three handlers: the decision sets it, the undo clears it, and the list reads it
  // to say whether pr-cost has been decided.
  bool decided = false;
  backend_.on("GET", "/go-api/pm/projects/p1/proposals", [&](const FakeRequest&) {
    // A copy is changed, so the decision is gone again from the next list once the flag is
    // cleared. Index 0 is pr-cost.
    Json list = p1Proposals;
    if (decided) list[0]["decision"] = {{"gesture", "APPROVE"}};
    return FakeResponse{.body = list.dump()};
  });
  answer("/go-api/pm/projects/p2/proposals", Json::array({{{"id", "pr-price"},
                                                           {"field", "unitPrice"},
                                                           {"proposedValue", "12.345"},
                                                           {"state", "PROPOSED"},
                                                           {"policyOutcome", "QUEUED"}},
                                                          {{"id", "pr-lapsed"},
                                                           {"field", "quantity"},
                                                           {"proposedValue", "10"},
                                                           {"state", "PROPOSED"},
                                                           {"policyOutcome", "QUEUED"},
                                                           {"expiresAt", "2020-01-01T00:00:00Z"}}})
                                                 .dump());
  backend_.on("POST", "/go-api/pm/proposals/pr-cost/decision", [&](const FakeRequest&) {
    decided = true;
    return FakeResponse{.body = "{}"};
  });
  backend_.on("POST", "/go-api/pm/proposals/pr-cost/undo", [&](const FakeRequest&) {
    decided = false;
    return FakeResponse{.body = "{}"};
  });
  answer("/go-api/pm/projects/p1/issues", "[]");
  answer("/go-api/pm/projects/p2/issues", "[]");
  answer("/go-api/pm/attention", R"({"contractVersion": 1, "total": 0, "items": []})");
  answer("/go-api/pm/overrides/count", R"({"count": 0})");

  open("/cadix/finance/intake");
  // One card is awaited from each project, as their proposals come in separate requests. With p1's
  // list on screen, the missing pr-blocked card means it was left out and not that it is still
  // loading.
  ASSERT_TRUE(waitFor("intake_card_pr-cost"));
  ASSERT_TRUE(waitFor("intake_card_pr-lapsed"));
  EXPECT_EQ(find("intake_card_pr-blocked"), nullptr);
  EXPECT_TRUE(shows("intake_card_pr-cost", "Kauri Ridge \u2014 Cost draft"));
  EXPECT_TRUE(shows("intake_card_pr-cost", "$123.45"));
  EXPECT_TRUE(shows("intake_card_pr-cost", "Supplier quote QT-88"));
  EXPECT_TRUE(shows("intake_card_pr-price", "12.345"));
  EXPECT_NE(find("intake_card_cents_note"), nullptr);
  // A lapsed draft keeps its card and its primary button, but also gives a reason why it cannot be
  // approved.
  auto* lapsedApprove =
      dynamic_cast<Gtk::Button*>(test::findWidgetByName(*find("intake_card_pr-lapsed"), "cadix_gesture_primary"));
  ASSERT_NE(lapsedApprove, nullptr);
  EXPECT_NE(test::findWidgetByName(*find("intake_card_pr-lapsed"), "cadix_gesture_blocked_reason"), nullptr);
  screenshots("finance_intake");

  auto* approve =
      dynamic_cast<Gtk::Button*>(test::findWidgetByName(*find("intake_card_pr-cost"), "cadix_gesture_primary"));
  ASSERT_NE(approve, nullptr);
  approve->clicked();
  ASSERT_TRUE(waitFor("intake_decided_pr-cost"));
  EXPECT_TRUE(shows("intake_decided_pr-cost", "undo available for 5 minutes"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Approved \u2014 the value is set"; }));
  // Once decided, the draft moves from its queue card to a decided card that offers the undo; it
  // must not be in both places.
  EXPECT_EQ(find("intake_card_pr-cost"), nullptr);
  screenshot("finance_intake_decided_1280_light");

  ASSERT_TRUE(press("intake_decided_undo"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Undone \u2014 the draft is back in the queue"; }));
  // With the flag cleared the list comes back without the decision, so the draft returns to the
  // queue and its decided card goes.
  ASSERT_TRUE(waitFor("intake_card_pr-cost"));
  EXPECT_EQ(find("intake_decided_pr-cost"), nullptr);
}

// Leaves the page between sending a decision and getting its answer. The late answer must still
// cause a new read of the queue, but must not raise a toast over the page now open.
TEST_F(FinanceReceivablesWindowTest, LeavingIntakeWhileADecisionRunsStillReloadsTheQueueAndShowsNothing) {
  answer(
      "/go-api/pm/projects/p1/proposals",
      R"([{"id": "pr-1", "field": "quantity", "proposedValue": "3", "state": "PROPOSED", "policyOutcome": "QUEUED"}])");
  answer("/go-api/pm/projects/p2/proposals", "[]");
  // The cash page's reads need answers as well, because the test moves there halfway through.
  answer("/go-api/finance/ar-register", R"({"items": []})");
  answer("/go-api/finance/projects/p1/money-state", "{}");
  answer("/go-api/finance/projects/p2/money-state", "{}");
  answer("/go-api/pm/projects/p1/payments", "[]");
  answer("/go-api/pm/projects/p2/payments", "[]");
  answer("/go-api/pm/projects/p1/issues", "[]");
  answer("/go-api/pm/attention", R"({"contractVersion": 1, "total": 0, "items": []})");
  answer("/go-api/pm/overrides/count", R"({"count": 0})");
  // Keeps the decision's answer back until release(). The handler holds a copy, which shares its
  // state with this one: held() and release() here act on the response made there.
  test::FakeHold hold;
  backend_.on("POST", "/go-api/pm/proposals/pr-1/decision",
              [hold](const FakeRequest&) { return FakeResponse{.body = "{}", .hold = hold}; });
  open("/cadix/finance/intake");
  ASSERT_TRUE(waitFor("intake_card_pr-1"));
  auto* approve =
      dynamic_cast<Gtk::Button*>(test::findWidgetByName(*find("intake_card_pr-1"), "cadix_gesture_primary"));
  ASSERT_NE(approve, nullptr);
  approve->clicked();
  // Waits until the request has reached the backend. Leaving earlier might mean that no decision
  // was under way at all.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  router_->go("/cadix/finance/cash");
  ASSERT_TRUE(waitFor("ReceivablesView"));
  EXPECT_EQ(find("QuoteIntakeView"), nullptr);
  // Counted before the release, so a higher number afterwards can be put down to the decision's
  // answer.
  const int queueReads = requestsTo("/go-api/pm/projects/p1/proposals");
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return requestsTo("/go-api/pm/projects/p1/proposals") > queueReads; }));
  settle();
  // Checked after settle(), so that a toast raised late would be seen; an empty title means there
  // is none.
  EXPECT_EQ(toastTitle(), "");
}

}  // namespace
}  // namespace cadix::finance_receivables_window_test
