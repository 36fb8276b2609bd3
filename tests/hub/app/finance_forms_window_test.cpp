/*
 * Drives the payment, purchase order and invoice sheets in a GTK window and checks both what they
 * show and what they send. SetUp answers the project's reads before a test opens the page, and its
 * write handlers log requests in writes, while writeStatus and hold decide how and when the POST
 * ones are answered. Tests find widgets by name, type, choose and press, then run the main loop
 * until the expected change appears. Invoice tests open their sheet directly over the page and add
 * a backend for contacts. Amounts in the JSON are cents, while the fields take dollars.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hub/features/redesign/finance/finance_forms/cadix_finance_forms.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "platform/async/owned_work.h"
#include "platform/json/json_reader.h"
#include "tests/hub/app/cadix_module_window_test.h"
#include "tests/shared/src/crm/persisted_contacts.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/run_loop.h"

namespace cadix::finance_forms_window_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using test::FakeRequest;
using test::FakeResponse;

// A project's money section in a window, whose sheets save against the fake backend.
class FinanceFormsWindowTest : public CadixModuleWindowTest {
 protected:
  FinanceFormsWindowTest() { setenv("TZ", "Pacific/Auckland", 1); }

  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so the derived one has to stop
    // here itself.
    if (IsSkipped()) return;
    answer("/go-api/pm/awaiting", "{}");
    answer("/go-api/companies", R"({"userRoles": []})");
    answer("/go-api/pm/projects", R"([{"id": "p1", "name": "Kurrajong St"}])");
    for (const char* path :
         {"/go-api/pm/projects/p1/overrides", "/go-api/pm/projects/p1/proposals", "/go-api/pm/projects/p1/claims",
          "/go-api/pm/projects/p1/retentions", "/go-api/pm/projects/p1/ledger-connections"}) {
      answer(path, "[]");
    }
    answer(
        "/go-api/pm/projects/p1/invoices",
        R"([{"id": "i1", "invoiceNumber": "INV-1", "invoiceType": "SUPPLIER", "status": "RECEIVED", "total": 10000}])");
    answer("/go-api/finance/projects/p1/money-state", R"({"projectId": "p1", "currency": "NZD"})");
    answer("/go-api/pm/projects/p1/purchase-orders",
           R"([{"id": "po1", "reference": "PO-7", "supplierName": "Acme Roofing", "amount": 250000}])");
    answer("/go-api/finance/projects/p1/purchase-orders",
           R"([{"id": "po1", "reference": "PO-7", "supplierName": "Acme Roofing", "amount": 250000}])");
    // The payment sheet works out what is left from these: i1 has 10000 - 2500 = 7500 cents, or
    // NZ$75.00, still to pay. i2 has no amountPaid and counts as wholly unpaid, NZ$5.00.
    answer("/go-api/finance/projects/p1/supplier-invoices",
           R"([{"id": "i1", "invoiceNumber": "INV-1", "invoiceType": "SUPPLIER", "total": 10000, "amountPaid": 2500},
               {"id": "i2", "invoiceNumber": "INV-2", "invoiceType": "SUPPLIER", "total": 500}])");
    answer("/go-api/pm/projects/p1/issues", R"([{"id": "li-1", "name": "Crane hire", "costType": "PLANT"},
        {"id": "li-2", "name": "Roof", "isLocked": true}])");
    answer("/go-api/marketing/contacts", R"({"items": [], "total": 0, "offset": 0, "limit": 100})");
    for (const char* path : {"/go-api/finance/projects/p1/payments", "/go-api/finance/projects/p1/purchase-orders"}) {
      // The request is logged before its answer is chosen, so refused writes count in writes too.
      // writeStatus is read when the request arrives, which lets a test fail one save and accept
      // the next without registering the handler again.
      backend_.on("POST", path, [this](const FakeRequest& request) {
        writes.push_back(request.method + " " + request.path + " " + request.body);
        return FakeResponse{
            .status = writeStatus, .body = writeStatus < 300 ? "{}" : R"({"message": "ledger closed"})", .hold = hold};
      });
    }
    // Editing an order goes through this PUT, which takes no part in hold or writeStatus. A test
    // that only edits therefore need not release anything.
    backend_.on("PUT", "/go-api/pm/purchase-orders/po1", [this](const FakeRequest& request) {
      writes.push_back(request.method + " " + request.path + " " + request.body);
      return FakeResponse{.status = 200, .body = "{}"};
    });
  }

  // Replaces the whole text and lets the change handlers run before returning, so totals and
  // messages can be read straight after. False means that no entry has that name.
  bool type(const std::string& name, const std::string& text) {
    auto* entry = dynamic_cast<Gtk::Entry*>(find(name));
    if (!entry) return false;
    entry->set_text(text);
    settle();
    return true;
  }
  std::string activeId(const std::string& name) {
    auto* combo = dynamic_cast<Gtk::ComboBoxText*>(find(name));
    return combo ? std::string(combo->get_active_id()) : std::string("<none>");
  }
  // True means that the combo was found, not that it has an entry with this id, so callers check
  // the effect of the choice as well.
  bool choose(const std::string& name, const std::string& id) {
    auto* combo = dynamic_cast<Gtk::ComboBoxText*>(find(name));
    if (!combo) return false;
    combo->set_active_id(id);
    settle();
    return true;
  }
  // False for a widget that does not exist as well as for a hidden one. GTK also counts a widget
  // as hidden when one of its parents is.
  bool visible(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->is_visible();
  }
  // The texts of the form's message bar so far.
  std::string errorBar() { return textOf("finance_form_error_text"); }

  // Method, path and body of the writes in order of arrival, separated by spaces. Tests cut the
  // body out from the first brace, which works because the method and these paths contain none.
  std::vector<std::string> writes;
  // From 300 up, the POST handlers answer with an error message in place of an empty object.
  unsigned writeStatus = 200;
  // Keeps POST answers back until release is called. Tests that need no pause release it before
  // they save; the others use held() to know that a request is under way.
  test::FakeHold hold;
};

TEST_F(FinanceFormsWindowTest, APaymentStartsOnTheFirstInvoiceRefusesBadAmountsAndKeepsTheSheetOnFailure) {
  hold.release();
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("invoices_record_payment"));
  ASSERT_TRUE(press("invoices_record_payment"));
  ASSERT_TRUE(waitFor("payment_form"));
  EXPECT_EQ(activeId("payment_invoice_field"), "i1");
  EXPECT_EQ(activeId("payment_method_field"), "BANK_TRANSFER");
  // The empty text is among these, so a missing amount gets the same message as zero, a negative
  // number or letters. That none of these saves reached the backend is checked once, after the
  // last refusal below.
  for (const char* refused : {"0", "0.00", "-1", "abc", ""}) {
    SCOPED_TRACE(refused);
    ASSERT_TRUE(type("payment_amount_field", refused));
    ASSERT_TRUE(press("finance_form_save"));
    EXPECT_EQ(textOf("payment_amount_field_error"), "Enter a valid amount");
  }
  EXPECT_EQ(textOf("payment_amount_field_prefix"), "$") << "the currency's symbol before the entry";
  // This amount is also far above the NZ$75.00 left, so the message shows that the decimals are
  // judged before the limit. The comma between the thousands is not what is refused.
  ASSERT_TRUE(type("payment_amount_field", "1,234.565"));
  ASSERT_TRUE(press("finance_form_save"));
  EXPECT_EQ(textOf("payment_amount_field_error"), "Enter at most two decimals") << "refused, not cut to 1,234.56";
  // 7501 cents against the 7500 left on i1, one cent over the limit.
  ASSERT_TRUE(type("payment_amount_field", "75.01"));
  ASSERT_TRUE(press("finance_form_save"));
  EXPECT_EQ(textOf("payment_amount_field_error"), "Enter at most NZ$75.00") << "no more than the unpaid rest";
  EXPECT_TRUE(writes.empty());

  writeStatus = 409;
  ASSERT_TRUE(type("payment_amount_field", "0.01"));
  ASSERT_TRUE(type("payment_reference_field", "EFT 1"));
  ASSERT_TRUE(press("finance_form_save"));
  // The refusal comes back through the main loop, so the bar is still empty right after the press.
  ASSERT_TRUE(test::runLoopUntil([&] { return !errorBar().empty(); }));
  EXPECT_TRUE(errorBar().starts_with("Could not record payment: ")) << errorBar();
  EXPECT_NE(find("payment_form"), nullptr) << "the sheet stays as typed";
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(find("payment_amount_field"))->get_text(), "0.01");
  screenshot("finance_form_payment_failed_1280");

  writeStatus = 200;
  // Nothing is typed again, so the body checked below also proves that the amount and the
  // reference outlived the failed save.
  ASSERT_TRUE(press("finance_form_save"));
  ASSERT_TRUE(test::runLoopUntil([&] { return find("payment_form") == nullptr; }));
  ASSERT_EQ(writes.size(), 2u);
  // writes[0] is the attempt answered with 409, and writes[1] is the one that was accepted.
  const Json body = Json::parse(writes[1].substr(writes[1].find('{')));
  EXPECT_EQ(body["invoiceId"], "i1");
  // The typed 0.01 is sent as a whole number of cents, 1.
  EXPECT_EQ(body["amount"], 1);
  EXPECT_EQ(body["method"], "BANK_TRANSFER");
  EXPECT_EQ(body["reference"], "EFT 1");
  EXPECT_EQ(body["status"], "SUCCEEDED");
}

TEST_F(FinanceFormsWindowTest, APaymentStartsOnAnInvoiceWithSomethingLeftAndSaysWhenOneIsPaidInFull) {
  hold.release();
  // Replaces the answer from SetUp for the same path, and must come before the page opens and
  // reads it. i1 now has 1845000 - 1845000 = 0 left, so the preselection passes over it although
  // it is first in the list.
  answer("/go-api/finance/projects/p1/supplier-invoices",
         R"([{"id": "i1", "invoiceNumber": "PRS-88412", "invoiceType": "SUPPLIER", "total": 1845000,
              "amountPaid": 1845000},
             {"id": "i2", "invoiceNumber": "INV-2", "invoiceType": "SUPPLIER", "total": 500}])");
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("invoices_record_payment"));
  ASSERT_TRUE(press("invoices_record_payment"));
  ASSERT_TRUE(waitFor("payment_form"));
  EXPECT_EQ(activeId("payment_invoice_field"), "i2") << "not the invoice already paid";
  // A paid invoice stays in the list and can be chosen; the refusal comes when saving.
  ASSERT_TRUE(choose("payment_invoice_field", "i1"));
  EXPECT_EQ(std::string(dynamic_cast<Gtk::ComboBoxText*>(find("payment_invoice_field"))->get_active_text()),
            "PRS-88412 \u00b7 NZ$18,450.00 \u00b7 paid in full");
  ASSERT_TRUE(type("payment_amount_field", "10"));
  ASSERT_TRUE(press("finance_form_save"));
  EXPECT_EQ(textOf("payment_amount_field_error"), "This invoice is paid in full") << "not \"at most NZ$0.00\"";
  ASSERT_TRUE(choose("payment_invoice_field", "i2"));
  EXPECT_FALSE(visible("payment_amount_field_error")) << "the message of the invoice left behind goes";
  // Exactly the 500 cents left on i2: an amount equal to the rest is accepted, and only more than
  // that is refused.
  ASSERT_TRUE(type("payment_amount_field", "5"));
  ASSERT_TRUE(press("finance_form_save"));
  ASSERT_TRUE(test::runLoopUntil([&] { return find("payment_form") == nullptr; }));
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(Json::parse(writes[0].substr(writes[0].find('{')))["invoiceId"], "i2");
}

// hold is not released up front here, so the first POST stays open while the second save is tried.
TEST_F(FinanceFormsWindowTest, ASecondSaveWhileTheFirstRunsSendsNothing) {
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("invoices_record_payment"));
  ASSERT_TRUE(press("invoices_record_payment"));
  ASSERT_TRUE(waitFor("payment_form"));
  ASSERT_TRUE(type("payment_amount_field", "10"));
  ASSERT_TRUE(press("finance_form_save"));
  // Waits until the request has reached the backend; before that, the test would not prove that a
  // save is running.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  EXPECT_FALSE(find("finance_form_save")->get_sensitive());
  // clicked() emits the signal even on an insensitive button, so this reaches the save handler
  // itself and does not lean on the greyed button to stop the second save.
  dynamic_cast<Gtk::Button*>(find("finance_form_save"))->clicked();
  settle();
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return find("payment_form") == nullptr; }));
  EXPECT_EQ(writes.size(), 1u);
}

TEST_F(FinanceFormsWindowTest, ANewOrderTotalsItsLinesNeedsABudgetLineAndSendsAFreeTextSupplier) {
  hold.release();
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("purchase_orders_new"));
  ASSERT_TRUE(press("purchase_orders_new"));
  ASSERT_TRUE(waitFor("finance_line_0"));
  EXPECT_EQ(find("finance_line_remove_0"), nullptr) << "one line cannot be removed";
  ASSERT_TRUE(type("finance_line_quantity_0", "2.5"));
  ASSERT_TRUE(type("finance_line_unit_price_0", "1.01"));
  // 2.5 x 1.01 is 2.525, or 252.5 cents, and the half cent rounds up to 253.
  EXPECT_EQ(textOf("finance_form_total"), "NZ$2.53");
  ASSERT_TRUE(type("finance_line_quantity_0", "abc"));
  // A quantity that is not a number counts as nothing in the running total; no message is needed
  // for the sum to be shown.
  EXPECT_EQ(textOf("finance_form_total"), "NZ$0.00");
  ASSERT_TRUE(type("finance_line_quantity_0", "2.5"));
  // The spaces around the reference are trimmed on the way out: the body below holds "PO-1001".
  ASSERT_TRUE(type("po_reference_field", " PO-1001 "));
  ASSERT_TRUE(type("po_supplier_field", "Free Text Ltd"));
  ASSERT_TRUE(press("finance_form_save"));
  EXPECT_TRUE(visible("finance_line_budget_0_error")) << "a line without a budget line";
  EXPECT_EQ(textOf("finance_line_budget_0_error"), "Required");
  EXPECT_TRUE(writes.empty());
  ASSERT_TRUE(choose("finance_line_budget_0", "li-1"));
  // Nobody chose a cost type here: picking li-1 copied PLANT from the budget line, and that value
  // is sent with the order line.
  EXPECT_EQ(activeId("finance_line_cost_type_0"), "PLANT") << "the budget line's cost type";
  EXPECT_EQ(textOf("finance_line_unit_price_0_prefix"), "$") << "the currency's symbol before the entry";
  ASSERT_TRUE(type("finance_line_unit_price_0", "1.019"));
  ASSERT_TRUE(press("finance_form_save"));
  EXPECT_TRUE(visible("finance_line_unit_price_0_error"));
  EXPECT_EQ(textOf("finance_line_unit_price_0_error"), "Enter at most two decimals") << "refused, not cut to 1.01";
  EXPECT_TRUE(writes.empty());
  ASSERT_TRUE(type("finance_line_unit_price_0", "1.01"));
  ASSERT_TRUE(press("finance_line_add"));
  ASSERT_TRUE(waitFor("finance_line_remove_1"));
  // With a second line present, the first one gets its remove button too. The order is back to one
  // line after the removal, and the body must then hold exactly that one.
  EXPECT_NE(find("finance_line_remove_0"), nullptr);
  ASSERT_TRUE(press("finance_line_remove_1"));
  ASSERT_TRUE(test::runLoopUntil([&] { return find("finance_line_1") == nullptr; }));
  screenshot("finance_form_new_purchase_order_1280");
  ASSERT_TRUE(press("finance_form_save"));
  ASSERT_TRUE(test::runLoopUntil([&] { return find("purchase_order_form") == nullptr; }));
  ASSERT_EQ(writes.size(), 1u);
  const Json body = Json::parse(writes[0].substr(writes[0].find('{')));
  EXPECT_EQ(body["reference"], "PO-1001");
  EXPECT_EQ(body["supplierName"], "Free Text Ltd");
  // A typed name that was not picked from the contacts goes out as supplierName alone, without an
  // id.
  EXPECT_FALSE(body.contains("supplierId"));
  ASSERT_EQ(body["lines"].size(), 1u);
  EXPECT_EQ(body["lines"][0]["lineItemId"], "li-1");
  EXPECT_EQ(body["lines"][0]["costType"], "PLANT");
  EXPECT_EQ(body["lines"][0]["quantity"], 2.5);
  // The unit price is sent in cents, 1.01 as 101, while the quantity keeps its decimals.
  EXPECT_EQ(body["lines"][0]["unitPrice"], 101);
}

TEST_F(FinanceFormsWindowTest, NoBudgetLinesKeepSaveOffAndAnEditSendsOnlyTheHeader) {
  // Without budget lines a new order cannot be saved, as its lines each need one. The second half
  // of the test shows that an edit has no such need, since it leaves the lines alone.
  answer("/go-api/pm/projects/p1/issues", "[]");
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("purchase_orders_new"));
  ASSERT_TRUE(press("purchase_orders_new"));
  ASSERT_TRUE(test::runLoopUntil([&] {
    return textOf("finance_lines_state") ==
           "This project has no budget lines yet. Add line items to the project before creating cost documents.";
  }));
  EXPECT_FALSE(find("finance_form_save")->get_sensitive());
  // A point near the corner of the barrier lies outside the sheet, and a click there dismisses it.
  // The single write counted at the end shows that this sent nothing.
  test::clickAt(*find("overlay_dialog_barrier"), 5, 5);
  ASSERT_TRUE(test::runLoopUntil([&] { return find("purchase_order_form") == nullptr; }));

  ASSERT_TRUE(tap("po_edit_po1"));
  ASSERT_TRUE(waitFor("purchase_order_form"));
  EXPECT_EQ(textOf("finance_form_title"), "Edit purchase order");
  // There are no lines to add up in an edit, so the total is the order's own amount, 250000 cents.
  EXPECT_EQ(textOf("finance_form_total"), "NZ$2,500.00");
  EXPECT_TRUE(find("finance_form_save")->get_sensitive());
  EXPECT_EQ(find("finance_lines"), nullptr);
  screenshot("finance_form_edit_purchase_order_800");
  ASSERT_TRUE(press("finance_form_save"));
  ASSERT_TRUE(test::runLoopUntil([&] { return find("purchase_order_form") == nullptr; }));
  ASSERT_EQ(writes.size(), 1u);
  // The whole request is compared as text, so an amount or a list of lines slipping into an edit
  // would fail here.
  EXPECT_EQ(writes[0], R"(PUT /go-api/pm/purchase-orders/po1 {"reference":"PO-7","supplierName":"Acme Roofing"})");
}

TEST_F(FinanceFormsWindowTest, ASheetClosedWhileSavingStillRefreshesTheProjectAndSaysNothing) {
  // Recording has to start before the save, because the log line is what tells this test that the
  // write has finished once its sheet is gone.
  test::startRecordingLogs();
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("invoices_record_payment"));
  ASSERT_TRUE(press("invoices_record_payment"));
  ASSERT_TRUE(waitFor("payment_form"));
  ASSERT_TRUE(type("payment_amount_field", "10"));
  ASSERT_TRUE(press("finance_form_save"));
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  // The POST is held at this point, so the sheet closes in the middle of its save. The answer is
  // let through only after the sheet has gone, which makes the save finish without any widget of
  // the sheet to report to.
  test::clickAt(*find("overlay_dialog_barrier"), 5, 5);
  ASSERT_TRUE(test::runLoopUntil([&] { return find("payment_form") == nullptr; }));
  hold.release();
  const auto finished = [] {
    for (const std::string& line : test::logLines()) {
      if (line == "info Recorded payment on invoice i1") return true;
    }
    return false;
  };
  ASSERT_TRUE(test::runLoopUntil(finished)) << "the write and its refresh end without their sheet";
  settle();
  EXPECT_EQ(writes.size(), 1u);
  EXPECT_EQ(errorBar(), "");
}

TEST_F(FinanceFormsWindowTest, BudgetLinesAndContactsThatFailToLoadSayWhyAndRetryReadsThemAgain) {
  hold.release();
  // Budget lines and contacts are loaded separately. Each failure has its own text and its own
  // retry button, and both must appear.
  answer("/go-api/pm/projects/p1/issues", R"({"message": "down"})", 404);
  answer("/go-api/marketing/contacts", R"({"message": "down"})", 404);
  open("/cadix/projects/p1/invoices", 1280, 1400);
  ASSERT_TRUE(waitFor("purchase_orders_new"));
  ASSERT_TRUE(press("purchase_orders_new"));
  ASSERT_TRUE(waitFor("finance_lines_retry"));
  ASSERT_TRUE(waitFor("po_supplier_retry"));
  EXPECT_TRUE(textOf("finance_lines_state").starts_with("Could not load budget lines: "))
      << textOf("finance_lines_state");
  EXPECT_TRUE(textOf("po_supplier_status_text").starts_with("Could not load contacts: "))
      << textOf("po_supplier_status_text");
  EXPECT_FALSE(find("finance_form_save")->get_sensitive());

  // The good answers are set before the buttons are pressed, since a retry reads whatever the
  // backend holds at that moment. This budget line has no cost type, and a line row still appears
  // for it.
  answer("/go-api/pm/projects/p1/issues", R"([{"id": "li-1", "name": "Crane hire"}])");
  answer("/go-api/marketing/contacts", R"({"items": [], "total": 0, "offset": 0, "limit": 100})");
  ASSERT_TRUE(press("finance_lines_retry"));
  ASSERT_TRUE(press("po_supplier_retry"));
  ASSERT_TRUE(waitFor("finance_line_0"));
  EXPECT_TRUE(find("finance_form_save")->get_sensitive());
  ASSERT_TRUE(test::runLoopUntil([&] {
    return textOf("po_supplier_status_text") ==
           "No contacts yet \u2014 type a name to keep it as free text, or add it to your contacts from the "
           "suggestions.";
  }));
}

// Opens the invoice sheet over the project page with one known contact, Bo of Acme Roofing, and
// one purchase order. The helpers work the contact picker, whose suggestion rows are numbered from
// zero.
class InvoiceFormWindowTest : public FinanceFormsWindowTest {
 protected:
  void SetUp() override {
    FinanceFormsWindowTest::SetUp();
    if (IsSkipped()) return;
    answer("/go-api/marketing/contacts",
           tessarel::test::persistedContactPage(
               R"([{"uid": "c-1", "displayName": "Bo", "companyName": "Acme Roofing"}])"));
    // Creates a contact by echoing the name and category sent, under the fixed id c-new. The body
    // is logged before the status is looked at, so a failed attempt counts in contactBodies as
    // well.
    backend_.on("POST", "/go-api/marketing/contacts", [this](const FakeRequest& request) {
      contactBodies.push_back(request.body);
      if (contactStatus >= 300) return FakeResponse{.status = contactStatus, .body = R"({"message": "no"})"};
      const Json sent = Json::parse(request.body);
      return FakeResponse{
          .status = 201,
          .body = Json{{"contact",
                        tessarel::test::persistedContact(Json{
                            {"uid", "c-new"}, {"displayName", sent["displayName"]}, {"category", sent["category"]}})}}
                      .dump()};
    });
    open("/cadix/projects/p1/invoices", 1280, 1400);
    // The view is passed to createInvoice below as a reference, so it must exist before the sheet
    // can open.
    EXPECT_TRUE(waitFor("ProjectInvoicesView"));
    CadixFinancePurchaseOrder order;
    order.id = "po1";
    order.reference = "PO-7";
    order.amount = 250000;
    // Held in a member so that the sheet's future lives on after SetUp returns, while the test
    // works in the sheet.
    sheet_ = std::make_unique<tessarel::platform::Future<void>>(
        CadixFinanceForms::createInvoice(*find("ProjectInvoicesView"), "p1", "NZD", {order}));
    EXPECT_TRUE(waitFor("invoice_form"));
  }

  // Shows the picker's suggestions for what is typed, as focusing the field does.
  void suggest(const std::string& text) {
    auto* entry = dynamic_cast<Gtk::Entry*>(find("invoice_contact_field"));
    ASSERT_NE(entry, nullptr);
    entry->set_text(text);
    // A made-up focus event is handed straight to the entry, so the list opens even if the test
    // window never gets the keyboard focus from the desktop.
    GdkEventFocus focus{};
    focus.type = GDK_FOCUS_CHANGE;
    focus.in = 1;
    entry->event(reinterpret_cast<GdkEvent*>(&focus));
    settle();
  }
  std::vector<std::string> suggestions() {
    std::vector<std::string> seen;
    // Stops at the first number without a row, so the result is in display order and its positions
    // can be passed to activate. The first text of a row stands for it, or an empty string if it
    // has none.
    for (int i = 0; find("invoice_contact_option_" + std::to_string(i)); ++i) {
      const std::vector<std::string> texts = textsUnder("invoice_contact_option_" + std::to_string(i));
      seen.push_back(texts.empty() ? "" : texts.front());
    }
    return seen;
  }
  bool activate(int option) {
    auto* row = dynamic_cast<Gtk::ListBoxRow*>(find("invoice_contact_option_" + std::to_string(option)));
    if (!row) return false;
    row->activate();
    settle();
    return true;
  }

  std::unique_ptr<tessarel::platform::Future<void>> sheet_;
  std::vector<std::string> contactBodies;
  unsigned contactStatus = 201;
};

TEST_F(InvoiceFormWindowTest, ThePickerOffersToCreateOnlyWhatNoNameEqualsAndDropsAPickOnTyping) {
  // Spaces at the ends and letter case are ignored, so this equals Bo's company name. The contact
  // is listed by display name, and no row to create one is offered.
  suggest("  acme ROOFING ");
  EXPECT_EQ(suggestions(), (std::vector<std::string>{"Bo"}));
  // Only part of the company name: Bo still matches, but nothing equals the text, so the row to
  // add it follows.
  suggest("Acme");
  EXPECT_EQ(suggestions(), (std::vector<std::string>{"Bo", "Add \"Acme\" as a new supplier"}));
  ASSERT_TRUE(activate(0));
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(find("invoice_contact_field"))->get_text(), "Bo");
  // "Bob" differs from the picked name by one letter, yet the pick is gone and the save is refused
  // instead of using Bo.
  ASSERT_TRUE(type("invoice_contact_field", "Bob"));
  ASSERT_TRUE(type("invoice_number_field", "INV-9"));
  ASSERT_TRUE(press("finance_form_save"));
  EXPECT_EQ(textOf("invoice_contact_error"), "Pick a supplier from the suggestions, or add a new one")
      << "typing after a pick dropped it";

  suggest("Ace Hire");
  ASSERT_EQ(suggestions().back(), "Add \"Ace Hire\" as a new supplier");
  contactStatus = 500;
  // The row that creates a contact comes last, after the matches, so its index is the count less
  // one.
  ASSERT_TRUE(activate(static_cast<int>(suggestions().size()) - 1));
  ASSERT_TRUE(test::runLoopUntil([&] { return !errorBar().empty(); }));
  EXPECT_TRUE(errorBar().starts_with("Could not create contact: ")) << errorBar();
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(find("invoice_contact_field"))->get_text(), "Ace Hire") << "the text stays";
  EXPECT_TRUE(find("invoice_contact_field")->get_sensitive());
  contactStatus = 201;
  suggest("Ace Hire");
  ASSERT_TRUE(activate(static_cast<int>(suggestions().size()) - 1));
  // The failed attempt was logged as the first body, so the second one is the retry.
  ASSERT_TRUE(test::runLoopUntil([&] { return contactBodies.size() == 2u; }));
  settle();
  EXPECT_EQ(Json::parse(contactBodies[1]), (Json{{"displayName", "Ace Hire"}, {"category", "SUPPLIER"}}));
}

TEST_F(InvoiceFormWindowTest, ChangingTheTypeClearsTheContactAndTheCaptionAndDueDateFollowTheChoices) {
  suggest("Bo");
  ASSERT_TRUE(activate(0));
  ASSERT_TRUE(choose("invoice_type_field", "CUSTOMER"));
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(find("invoice_contact_field"))->get_text(), "");
  EXPECT_EQ(textsUnder("invoice_contact").front(), "Client (optional)");
  ASSERT_TRUE(choose("invoice_purchase_order_field", "po1"));
  EXPECT_TRUE(visible("finance_form_footnote"));
  EXPECT_EQ(textOf("finance_form_footnote"), "PO amount: NZ$2,500.00 \u00b7 ref PO-7");
  ASSERT_TRUE(choose("invoice_purchase_order_field", ""));
  EXPECT_FALSE(visible("finance_form_footnote"));
  EXPECT_EQ(dynamic_cast<Gtk::Button*>(find("invoice_due_date"))->get_label(), "Due date (optional)");
  ASSERT_TRUE(press("invoice_due_date"));
  ASSERT_TRUE(waitFor("invoice_due_date_ok"));
  ASSERT_TRUE(press("invoice_due_date_ok"));
  // Confirming without choosing a day takes the one the picker starts on. That depends on the
  // clock, so only the start of the label, up to the century of the year, is compared.
  ASSERT_TRUE(test::runLoopUntil(
      [&] { return dynamic_cast<Gtk::Button*>(find("invoice_due_date"))->get_label().find("Due 20") == 0; }));
  screenshot("finance_form_new_invoice_1280");
  ASSERT_TRUE(press("invoice_due_date"));
  ASSERT_TRUE(waitFor("invoice_due_date_cancel"));
  ASSERT_TRUE(press("invoice_due_date_cancel"));
  ASSERT_TRUE(test::runLoopUntil([&] {
    return dynamic_cast<Gtk::Button*>(find("invoice_due_date"))->get_label() == "Due date (optional)";
  })) << "dismissing the picker clears the date";
}

TEST_F(InvoiceFormWindowTest, ArrowsMoveThroughTheSuggestionsAndEnterPicksTheHighlightedOne) {
  suggest("o");
  ASSERT_EQ(suggestions(), (std::vector<std::string>{"Bo", "Add \"o\" as a new supplier"}));
  auto* entry = dynamic_cast<Gtk::Entry*>(find("invoice_contact_field"));
  const auto key = [&](guint keyval) {
    GdkEventKey event{};
    event.type = GDK_KEY_PRESS;
    event.keyval = keyval;
    // The other fields stay zero, but the event needs a window, and the entry's own is used as for
    // a real key press.
    event.window = entry->get_window()->gobj();
    entry->event(reinterpret_cast<GdkEvent*>(&event));
    settle();
  };
  // With nothing highlighted at first, the keys go to row 0, to row 1, which would add a contact,
  // and back to row 0. Enter then picks Bo, and the empty contactBodies proves that the adding row
  // was not used.
  key(GDK_KEY_Down);
  key(GDK_KEY_Down);
  key(GDK_KEY_Up);
  key(GDK_KEY_Return);
  EXPECT_EQ(entry->get_text(), "Bo") << "the first row, highlighted again after down, down, up";
  EXPECT_TRUE(contactBodies.empty());
}

}  // namespace
}  // namespace cadix::finance_forms_window_test
