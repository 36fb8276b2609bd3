/*
 * Drives one project's invoices section in a GTK window against a fake backend, and checks both
 * the texts on screen and the requests sent. The fixture answers with fixed JSON, so a successful
 * write leaves the lists as they were and later steps find the same rows. A test that needs
 * another answer registers it after SetUp and before open(), because opening the route starts the
 * reads. After an action a test waits for its toast, then looks the request up with sentTo().
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/panel_controller.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/money.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/hub/app/cadix_module_window_test.h"
#include "tests/support/run_loop.h"

namespace cadix::project_invoices_window_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using test::FakeRequest;
using test::FakeResponse;

// Each invoice is a different case. i1 has its own currency, no number and all of its total
// matched, so it reads A$1,234.56, Unnumbered and MATCHED. i2 has a variance of -20, which gives
// UNDER PO. i3 has 300 of 500 matched, which gives PART-MATCHED, and its lower-case status must
// still read POSTED.
constexpr const char* kInvoices = R"([
  {"id": "i1", "invoiceNumber": "", "invoiceType": "SUPPLIER", "status": "PAID", "currency": "AUD", "total": 123456,
   "matchedAmount": 123456, "supplier": {"name": "Acme Roofing"}, "issueDate": "2025-03-05T00:00:00.000Z",
   "purchaseOrder": {"id": "po1", "reference": "PO-7"}},
  {"id": "i2", "invoiceNumber": "WE-1187", "invoiceType": "SUPPLIER", "status": "PENDING_APPROVAL", "total": 50000,
   "varianceAmount": -20},
  {"id": "i3", "invoiceNumber": "HSH-2291", "invoiceType": "SUPPLIER", "status": "posted", "total": 500,
   "matchedAmount": 300}])";

// po1 has no reference and l2 no description, which leads to the fallback texts. The nested i1 is
// PENDING_APPROVAL while kInvoices has it PAID, so the label in the order inspector shows which of
// the two records it came from.
constexpr const char* kOrders = R"([
  {"id": "po1", "reference": "", "supplierName": "Acme Roofing", "status": "RAISED", "amount": 250000,
   "lines": [{"id": "l1", "description": "Sheeting", "quantity": 2.5, "unit": "m", "unitPrice": 1000, "amount": 2500,
              "lineItem": {"name": "Roof"}},
             {"id": "l2", "lineItem": {"name": "Battens"}, "quantity": 0, "amount": 100}],
   "invoices": [{"id": "i1", "invoiceNumber": "", "total": 123456, "status": "PENDING_APPROVAL"}]},
  {"id": "po2", "reference": "PO-2", "status": "PARTIALLY_INVOICED", "amount": 1000}])";

// Amounts are in cents: 250000 is 2,500.00. c1 is still to be certified; c2 already is, so it gets
// no certify button.
constexpr const char* kClaims = R"([
  {"id": "c1", "claimedAmount": 250000, "certifiedAmount": 0, "variationAdjustment": 2500, "status": "SUBMITTED",
   "subcontractor": {"name": "Westside Electrical"}, "paymentScheduleDueAt": "2025-03-05T00:00:00.000Z"},
  {"id": "c2", "claimedAmount": 100000, "certifiedAmount": 90000, "variationAdjustment": -2500, "status": "certified"}])";

// What is still held decides the listing: r1 has 500 - 0 = 500 cents left and gets a row, r2 has
// 100 - 100 = 0 and gets none.
constexpr const char* kRetentions = R"([
  {"id": "r1", "heldAmount": 500, "releasedAmount": 0, "agingDays": 12, "releaseTrigger": "Practical completion",
   "sourceInvoice": {"invoiceNumber": "Claim 3"}},
  {"id": "r2", "heldAmount": 100, "releasedAmount": 100, "agingDays": 45}])";

constexpr const char* kLedgers = R"([
  {"id": "l1", "provider": "QBO", "status": "connected", "tenantRef": " T1 "},
  {"id": "l2", "provider": "xero", "status": "DISCONNECTED"}])";

// The signed-in module at a project's invoices section in a window, every list answered.
class ProjectInvoicesWindowTest : public CadixModuleWindowTest {
 protected:
  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    answer("/go-api/pm/awaiting", "{}");
    // A personal account: no company, so the ledger card may send.
    answer("/go-api/companies", R"({"userRoles": []})");
    answer("/go-api/pm/projects", R"([{"id": "p1", "name": "Kurrajong St"}])");
    answer("/go-api/pm/projects/p1/overrides", "[]");
    answer("/go-api/pm/projects/p1/proposals", "[]");
    // The currency for records that name none: po1 is shown in NZD, while i1 keeps its AUD. The
    // payment and order forms are not offered until it is known.
    answer("/go-api/finance/projects/p1/money-state", R"({"projectId": "p1", "currency": "NZD"})");
    answer("/go-api/pm/projects/p1/invoices", kInvoices);
    answer("/go-api/pm/projects/p1/purchase-orders", kOrders);
    answer("/go-api/pm/projects/p1/claims", kClaims);
    answer("/go-api/pm/projects/p1/retentions", kRetentions);
    answer("/go-api/pm/projects/p1/ledger-connections", kLedgers);
    answer("/go-api/finance/projects/p1/supplier-invoices", R"([{"id": "i1"}])");
    answer("/go-api/finance/projects/p1/purchase-orders", R"([{"id": "po1", "reference": "PO-7"}])");
    // Answers are kept by method as well as path: the retentions, claims and ledger-connections
    // paths serve a GET list above and a POST here.
    for (const char* path : {"/go-api/pm/invoices/i3/ledger-sync", "/go-api/pm/projects/p1/retentions",
                             "/go-api/pm/retentions/r1/release", "/go-api/pm/projects/p1/claims",
                             "/go-api/pm/claims/c1/certify", "/go-api/pm/projects/p1/ledger-connections"}) {
      answer(path, R"({"id": "new"})", 200, "POST");
    }
    for (const char* path :
         {"/go-api/pm/invoices/i2", "/go-api/pm/purchase-orders/po2", "/go-api/pm/ledger-connections/l2"}) {
      answer(path, "", 200, "DELETE");
    }
  }

  // The requests of `method` to `path` so far, in order.
  std::vector<FakeRequest> sentTo(const std::string& method, const std::string& path) const {
    // The result is a copy made at this moment, so a wait has to call sentTo() again on each turn.
    // The query is not part of the path compared; a request keeps it in `query`.
    std::vector<FakeRequest> sent;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == method && request.path == path) sent.push_back(request);
    }
    return sent;
  }

  bool waitGone(const std::string& name) {
    // The comma expression settles the window once the widget is gone and then yields true. If the
    // wait runs out, && stops before settle() and the result is false.
    return test::runLoopUntil([&] { return find(name) == nullptr; }) && (settle(), true);
  }
  // Compares whole texts, not parts: `T1` would not match `QuickBooks Online · T1`.
  bool shows(const std::string& root, const std::string& text) {
    for (const std::string& seen : textsUnder(root)) {
      if (seen == text) return true;
    }
    return false;
  }
  // Types `text` into the amount dialog and confirms it.
  bool enterAmount(const std::string& text) {
    // False means that the dialog did not open or did not close. True does not mean that the
    // amount was accepted: the dialog also closes on `$5` and `5.01`, which are then refused with
    // a toast.
    if (!waitFor("money_amount_entry")) return false;
    dynamic_cast<Gtk::Entry*>(find("money_amount_entry"))->set_text(text);
    return press("money_amount_confirm") && waitGone("money_amount_dialog");
  }
  std::string toastTitle() {
    const auto& toast = container_.read(cadixToastProvider);
    return toast ? toast->title : std::string();
  }
};

TEST_F(ProjectInvoicesWindowTest, TheSectionShowsItsRegistersInTheRightCurrencies) {
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("invoice_row_i3"));
  ASSERT_TRUE(waitFor("ledger_row_l2"));
  EXPECT_TRUE(shows("ProjectInvoicesView", "SECTION 07 — INVOICES & MONEY OUT"));
  EXPECT_TRUE(shows("ProjectInvoicesView", "Verify the judgement, not the arithmetic"));
  // Each text is looked for under its own root, so the same words in another row cannot satisfy
  // the check. The loop uses EXPECT and prints the pair, so one run reports every mismatch.
  const struct {
    const char* root;
    const char* text;
  } texts[] = {
      {"supplier_invoices_card", "3 INVOICES"},
      {"invoice_row_i1", "Unnumbered"},
      {"invoice_row_i1", "A$1,234.56"},
      {"invoice_row_i1", "Acme Roofing · issued 5 Mar 2025"},
      {"invoice_row_i1", "PO PO-7"},
      {"invoice_row_i1", "MATCHED"},
      {"invoice_row_i2", "AWAITING APPROVAL"},
      {"invoice_row_i2", "UNDER PO"},
      {"invoice_row_i3", "PART-MATCHED"},
      {"invoice_row_i3", "POSTED"},
      {"purchase_orders_card", "2 POS"},
      {"po_row_po1", "Unreferenced"},
      {"po_row_po1", "RAISED"},
      {"po_row_po2", "PARTIALLY INVOICED"},
      {"retentions_claims_card", "From Claim 3"},
      {"retentions_claims_card", "12D OLD"},
      {"claim_row_c1", "SUBMITTED"},
      {"claim_row_c1", "due 5 Mar 2025"},
      {"claim_row_c2", "CERTIFIED"},
      {"ledger_row_l1", "QuickBooks Online · T1"},
      {"ledger_row_l1", "CONNECTED"},
      {"ledger_row_l2", "DISCONNECTED"},
  };
  for (const auto& row : texts) EXPECT_TRUE(shows(row.root, row.text)) << row.root << ": " << row.text;
  // Orders are in the project's currency; the released retention is not listed; a certified claim has no certify.
  EXPECT_TRUE(shows("po_row_po1", tessarel::Money::format(250000, std::string("NZD"))));
  EXPECT_EQ(find("retention_row_r2"), nullptr);
  EXPECT_EQ(find("claim_certify_c2"), nullptr);
  EXPECT_NE(find("claim_certify_c1"), nullptr);
  EXPECT_EQ(find("invoice_push_i2"), nullptr);
  EXPECT_NE(find("invoice_push_i1"), nullptr);
  EXPECT_NE(find("invoices_record_payment"), nullptr);
  EXPECT_NE(find("purchase_orders_new"), nullptr);
  // The register asks the server for supplier invoices only. at(0) throws if no request was made,
  // so the test fails instead of reading past the end.
  EXPECT_EQ(sentTo("GET", "/go-api/pm/projects/p1/invoices").at(0).query, "invoiceType=SUPPLIER");
  screenshot("project_invoices_1280_light");
  window_->resize(800, 1400);
  settle();
  screenshot("project_invoices_800_light");
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  settle();
  screenshot("project_invoices_800_dark");
}

// The steps share one window, and request counts and toasts carry over from one to the next.
// Adding or moving a step can change the numbers expected later.
TEST_F(ProjectInvoicesWindowTest, EveryActionOfTheSectionSendsItsRequest) {
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("invoice_row_i3"));
  ASSERT_TRUE(waitFor("ledger_connect"));

  ASSERT_TRUE(tap("invoice_push_i3"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Pushed to the ledger"; }));
  ASSERT_EQ(sentTo("POST", "/go-api/pm/invoices/i3/ledger-sync").size(), 1u);
  EXPECT_EQ(sentTo("POST", "/go-api/pm/invoices/i3/ledger-sync")[0].body, "{}");

  // The first read came from opening the section and the second follows the push; the delete below
  // brings the third.
  ASSERT_TRUE(test::runLoopUntil([&] { return sentTo("GET", "/go-api/pm/projects/p1/invoices").size() == 2u; }))
      << "the push changed the invoice: the list reads again";
  ASSERT_TRUE(tap("invoice_delete_i2"));
  ASSERT_TRUE(waitFor("cadix_confirm_action_card"));
  EXPECT_TRUE(shows("cadix_confirm_action_card", "Delete WE-1187?"));
  EXPECT_TRUE(shows("cadix_confirm_action_card", "Keep the invoice"));
  ASSERT_TRUE(press("cadix_confirm_action_confirm"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Invoice deleted"; }));
  EXPECT_EQ(sentTo("DELETE", "/go-api/pm/invoices/i2").size(), 1u);
  ASSERT_TRUE(test::runLoopUntil([&] { return sentTo("GET", "/go-api/pm/projects/p1/invoices").size() == 3u; }))
      << "the list reads again once the invoice is deleted";

  ASSERT_TRUE(tap("po_delete_po2"));
  ASSERT_TRUE(waitFor("cadix_confirm_action_card"));
  EXPECT_TRUE(shows("cadix_confirm_action_card", "Keep the order"));
  ASSERT_TRUE(press("cadix_confirm_action_confirm"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Purchase order deleted"; }));

  // Earlier steps may have read the money state again, so the count is taken here instead of
  // expecting a fixed number.
  const std::size_t moneyReads = sentTo("GET", "/go-api/finance/projects/p1/money-state").size();
  ASSERT_TRUE(press("invoices_record_payment"));
  ASSERT_TRUE(waitFor("cadix_finance_form_sheet"));
  EXPECT_TRUE(shows("cadix_finance_form_sheet", "Record payment"));
  ASSERT_NE(find("overlay_dialog_barrier"), nullptr);
  // A point 5 px from the barrier's corner lies beside the sheet, so the click closes it unsaved.
  test::clickAt(*find("overlay_dialog_barrier"), 5, 5);
  ASSERT_TRUE(waitGone("cadix_finance_form_sheet"));
  // Gives an unwanted read time to reach the backend; without this the count could be compared too
  // early.
  settle();
  EXPECT_EQ(sentTo("GET", "/go-api/finance/projects/p1/money-state").size(), moneyReads)
      << "a sheet closed unsaved changed nothing, so nothing is read again";

  ASSERT_TRUE(tap("po_edit_po1"));
  ASSERT_TRUE(waitFor("cadix_finance_form_sheet"));
  EXPECT_TRUE(shows("cadix_finance_form_sheet", "Edit purchase order"));
  ASSERT_NE(find("overlay_dialog_barrier"), nullptr);
  test::clickAt(*find("overlay_dialog_barrier"), 5, 5);
  ASSERT_TRUE(waitGone("cadix_finance_form_sheet"));

  ASSERT_TRUE(press("retention_hold"));
  ASSERT_TRUE(enterAmount("2.5"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Retention recorded"; }));
  // The typed 2.5 is sent as 250 cents. Parsed JSON is compared, so spacing and key order do not
  // matter, but an extra field would fail.
  EXPECT_EQ(Json::parse(sentTo("POST", "/go-api/pm/projects/p1/retentions").at(0).body),
            Json::parse(R"({"heldAmount": 250})"));

  ASSERT_TRUE(press("claim_new"));
  // The comma counts as a thousands separator, not as a decimal mark: 1,5 is read as 15 and sent
  // as 1500 cents.
  ASSERT_TRUE(enterAmount("1,5"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Claim created"; }));
  EXPECT_EQ(Json::parse(sentTo("POST", "/go-api/pm/projects/p1/claims").at(0).body),
            Json::parse(R"({"claimedAmount": 1500})"));

  ASSERT_TRUE(press("claim_new"));
  // A currency sign makes the entry invalid. It gets the same message as an amount of zero, and
  // the POST count stays at the 1 from the claim before.
  ASSERT_TRUE(enterAmount("$5"));
  EXPECT_EQ(toastTitle(), "Enter an amount greater than zero.");
  EXPECT_EQ(sentTo("POST", "/go-api/pm/projects/p1/claims").size(), 1u);

  ASSERT_TRUE(waitFor("retention_release_r1"));
  ASSERT_TRUE(press("retention_release_r1"));
  ASSERT_TRUE(waitFor("money_amount_entry"));
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(find("money_amount_entry"))->get_text(), "5.00");
  // The field starts with what is still held, 500 cents as 5.00. 5.01 is 501 cents, one too many,
  // and is refused before a request is made; the 5.00 entered afterwards is the highest amount
  // that passes.
  ASSERT_TRUE(enterAmount("5.01"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Release exceeds outstanding retention"; }));
  EXPECT_TRUE(sentTo("POST", "/go-api/pm/retentions/r1/release").empty());
  ASSERT_TRUE(waitFor("retention_release_r1"));
  ASSERT_TRUE(press("retention_release_r1"));
  ASSERT_TRUE(enterAmount("5.00"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Retention released"; }));
  EXPECT_EQ(Json::parse(sentTo("POST", "/go-api/pm/retentions/r1/release").at(0).body),
            Json::parse(R"({"releasedAmount": 500})"));

  ASSERT_TRUE(waitFor("claim_certify_c1"));
  ASSERT_TRUE(press("claim_certify_c1"));
  ASSERT_TRUE(enterAmount("2500"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Claim certified"; }));
  EXPECT_EQ(Json::parse(sentTo("POST", "/go-api/pm/claims/c1/certify").at(0).body),
            Json::parse(R"({"certifiedAmount": 250000})"));

  auto* tenant = dynamic_cast<Gtk::Entry*>(find("ledger_tenant"));
  ASSERT_NE(tenant, nullptr);
  // A tenant of spaces counts as not given: the body below has no tenant key, just the provider,
  // which is xero because the test leaves the choice untouched.
  tenant->set_text("   ");
  ASSERT_TRUE(press("ledger_connect"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Ledger connected"; }));
  EXPECT_EQ(Json::parse(sentTo("POST", "/go-api/pm/projects/p1/ledger-connections").at(0).body),
            Json::parse(R"({"provider": "xero"})"));
  settle();
  // Connecting clears the form. The entry is looked up again instead of read through `tenant`, so
  // the check does not rely on the old widget having survived the update.
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(find("ledger_tenant"))->get_text(), "");
  EXPECT_EQ(dynamic_cast<Gtk::ComboBoxText*>(find("ledger_provider"))->get_active_id(), "xero");

  ASSERT_TRUE(tap("ledger_disconnect_l2"));
  ASSERT_TRUE(waitFor("cadix_confirm_action_card"));
  EXPECT_TRUE(shows("cadix_confirm_action_card", "Disconnect Xero?"));
  EXPECT_TRUE(shows("cadix_confirm_action_card", "Stay connected"));
  ASSERT_TRUE(press("cadix_confirm_action_confirm"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastTitle() == "Ledger disconnected"; }));
  EXPECT_EQ(sentTo("DELETE", "/go-api/pm/ledger-connections/l2").size(), 1u);
}

TEST_F(ProjectInvoicesWindowTest, TheCardsShowARingWhileLoadingTheirFailureAndAnEmptyList) {
  // Copies of a FakeHold share their state: the handler keeps one copy, and release() on this one
  // lets its response go.
  test::FakeHold hold;
  backend_.on("GET", "/go-api/pm/projects/p1/invoices",
              [hold](const FakeRequest&) { return FakeResponse{.body = "[]", .hold = hold}; });
  answer("/go-api/pm/projects/p1/purchase-orders", R"({"message": "orders offline"})", 503);
  // Refused rather than failed, so no retried request is still on its way when the test ends.
  answer("/go-api/finance/projects/p1/money-state", R"({"message": "no money"})", 404);
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("purchase_orders_error"));
  // rfind from position 0 tests for a prefix; the detail after the colon is left open.
  EXPECT_EQ(textsUnder("purchase_orders_error").at(0).rfind("Purchase orders unavailable: ", 0), 0u);
  EXPECT_EQ(find("purchase_orders_new"), nullptr);
  // While the invoices load there is a ring and no action; the payment form waits for the currency too.
  EXPECT_NE(test::findWidgetByName(*find("supplier_invoices_card"), "money_ring"), nullptr);
  EXPECT_EQ(find("invoices_record_payment"), nullptr);
  hold.release();
  ASSERT_TRUE(waitFor("supplier_invoices_empty"));
  EXPECT_TRUE(shows("supplier_invoices_card", "No supplier invoices on this project yet."));
  EXPECT_FALSE(shows("supplier_invoices_card", "0 INVOICES"));
  // Still absent although the invoices have now loaded, because the money state was refused and
  // the currency stays unknown.
  EXPECT_EQ(find("invoices_record_payment"), nullptr);
  // Without the project's currency nothing offers a form.
  EXPECT_EQ(find("po_edit_po1"), nullptr);
}

// The sheet opens after its choices have loaded, which leaves a gap in which the user can go
// elsewhere. The test navigates inside that gap; the late reply must then open no sheet and raise
// no toast over the other section.
TEST_F(ProjectInvoicesWindowTest, ASectionLeftWhileThePaymentChoicesLoadOpensNoSheet) {
  test::FakeHold hold;
  backend_.on("GET", "/go-api/finance/projects/p1/supplier-invoices",
              [hold](const FakeRequest&) { return FakeResponse{.body = "[]", .hold = hold}; });
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("invoices_record_payment"));
  ASSERT_TRUE(press("invoices_record_payment"));
  // Shows that the request is waiting at the backend. Leaving before that could mean it was not
  // sent yet, and the test would prove nothing.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  router_->go("/cadix/projects/p1/flow");
  ASSERT_TRUE(waitGone("ProjectInvoicesView"));
  hold.release();
  settle();
  EXPECT_EQ(find("cadix_finance_form_sheet"), nullptr);
  EXPECT_EQ(toastTitle(), "");
}

TEST_F(ProjectInvoicesWindowTest, WithoutAnOwnersOrAdminsRightTheLedgerCardSendsNothingAndSaysWhy) {
  // The user has an active role in a company, but it is USER, neither owner nor admin. This
  // replaces the empty userRoles of SetUp, with which the card may send.
  answer("/go-api/companies", R"({"userRoles": [{"id": "r1", "role": "USER", "status": "ACTIVE",
      "user": {"id": "user-a"}, "entity": {"id": "c1", "firstName": "Kurrajong Building", "userType": "COMPANY"}}]})");
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("ledger_connect"));
  Gtk::Widget* denied = find("ledger_connect_denied");
  ASSERT_NE(denied, nullptr);
  EXPECT_TRUE(denied->get_visible());
  EXPECT_TRUE(shows("ledger_connect_card", "Only the company owner or an admin can connect a ledger."));
  EXPECT_FALSE(find("ledger_provider")->get_sensitive());
  EXPECT_FALSE(find("ledger_tenant")->get_sensitive());
  // Unlike the two fields, the buttons still take a press, so the refusal has to come from what
  // the press does: no confirm card and no POST may follow.
  ASSERT_TRUE(press("ledger_connect"));
  ASSERT_TRUE(tap("ledger_disconnect_l1"));
  EXPECT_EQ(find("cadix_confirm_action_card"), nullptr);
  EXPECT_TRUE(sentTo("POST", "/go-api/pm/projects/p1/ledger-connections").empty());
  screenshot("ledger_connect_denied_1280_light");
}

// A view of that name on screen anywhere in the window.
bool mappedAnywhere(Gtk::Widget& widget, const std::string& name) {
  // Searches depth first and stops at the first match. The name alone is not enough, because a
  // widget can be in the tree without being on screen. A widget that is no container ends its
  // branch.
  if (widget.get_name() == name && widget.get_mapped()) return true;
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (mappedAnywhere(*child, name)) return true;
    }
  }
  return false;
}

TEST_F(ProjectInvoicesWindowTest, TheRailsSeventhItemOpensTheSection) {
  answer("/go-api/pm/projects/p1/issues", "[]");
  open("/cadix/projects/p1/flow", 1280, 1400);
  ASSERT_TRUE(waitFor("cadix_rail_item_invoices"));
  ASSERT_TRUE(press("cadix_rail_item_invoices"));
  ASSERT_TRUE(test::runLoopUntil([&] { return router_->location() == "/cadix/projects/p1/invoices"; }));
  ASSERT_TRUE(test::runLoopUntil([&] { return mappedAnywhere(*window_, "ProjectInvoicesView"); }));
}

TEST_F(ProjectInvoicesWindowTest, TheRowsOpenTheThreeInspectorsByName) {
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("po_row_po1"));

  ASSERT_TRUE(tap("po_row_po1"));
  ASSERT_TRUE(waitFor("PurchaseOrderInspectorBody"));
  ASSERT_TRUE(waitFor("po_line_l1"));
  EXPECT_TRUE(shows("PurchaseOrderInspectorBody", "Unreferenced"));
  EXPECT_TRUE(shows("po_line_l1", "Sheeting"));
  // 2.5 is written with two decimals, then the unit and the lineItem name. l2 has no description,
  // so Battens becomes its title; with a quantity of 0 and no unit nothing is left for the detail,
  // hence the empty text below.
  EXPECT_TRUE(shows("po_line_l1", "2.50 m · Roof"));
  EXPECT_TRUE(shows("po_line_l2", "Battens"));
  EXPECT_TRUE(shows("po_line_l2", ""));
  EXPECT_TRUE(shows("po_linked_invoice_i1", "Unnumbered invoice"));
  EXPECT_TRUE(shows("po_linked_invoice_i1", "AWAITING APPROVAL")) << "the status as the invoice list names it";
  screenshot("purchase_order_inspector_1280_light");
  ASSERT_TRUE(tap("po_linked_invoice_i1"));
  ASSERT_TRUE(waitFor("InvoiceInspectorBody"));

  ASSERT_TRUE(tap("claim_row_c1"));
  ASSERT_TRUE(waitFor("ClaimInspectorBody"));
  ASSERT_TRUE(waitFor("claim_variation"));
  // A positive variation gets an explicit plus sign. c1 names no currency, so the project's NZD
  // applies.
  EXPECT_TRUE(shows("claim_variation", "+" + tessarel::Money::format(2500, std::string("NZD"))));
  EXPECT_TRUE(shows("ClaimInspectorBody", "DUE 5 MAR 2025"));
  screenshot("claim_inspector_1280_light");

  ASSERT_TRUE(tap("retention_row_r1"));
  ASSERT_TRUE(waitFor("RetentionInspectorBody"));
  ASSERT_TRUE(waitFor("retention_fact_aging"));
  EXPECT_TRUE(shows("retention_fact_aging", "12 days"));
  EXPECT_TRUE(shows("retention_fact_trigger", "Practical completion"));
  EXPECT_EQ(find("retention_fact_due"), nullptr);
  screenshot("retention_inspector_1280_light");

  // A released retention opens from a link although the card does not list it; without dates or a trigger it has
  // only its age.
  PanelController& panels = container_.notifier(panelControllerProvider);
  panels.open(std::make_shared<RetentionInspector>("r2", "p1"));
  // The inspector of r1 is already open under the same body name, so waiting for that name would
  // succeed at once. `45 days` belongs to r2 and shows that the panel has changed.
  ASSERT_TRUE(test::runLoopUntil([&] { return shows("RetentionInspectorBody", "45 days"); }));
  settle();
  EXPECT_EQ(find("retention_fact_trigger"), nullptr);
  EXPECT_EQ(find("retention_fact_released"), nullptr);

  // Counted after settle(), when the earlier panels have done their reads. Neither link below may
  // add one: the first has no project to ask, and the second looks in claims that are already
  // loaded.
  const std::size_t reads = backend_.requests().size();
  panels.open(std::make_shared<PurchaseOrderInspector>("po1", ""));
  ASSERT_TRUE(test::runLoopUntil([&] {
    return shows("PurchaseOrderInspectorBody",
                 "This purchase order link carries no project, so the record cannot be loaded. Open it from the "
                 "project’s Invoices section.");
  }));
  panels.open(std::make_shared<ClaimInspector>("gone", "p1"));
  ASSERT_TRUE(
      test::runLoopUntil([&] { return shows("ClaimInspectorBody", "This claim is no longer on the project."); }));
  settle();
  EXPECT_EQ(backend_.requests().size(), reads);
}

}  // namespace
}  // namespace cadix::project_invoices_window_test
