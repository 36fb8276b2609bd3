/*
 * Drives the hub's write actions through real GTK windows against a fake backend and checks the
 * text the user then gets to see. Each test parameter is a plain name, which caseNamed turns into
 * a WriteOutcomeCase: the request expected, the answer on success, and callbacks that open the
 * screen, press the control and read back what was told. The shared runWriteOutcomes takes that
 * case and the backend. The callbacks hold the fixture's this pointer and share its windows,
 * provider container and toast list, so each open callback has to clear what an earlier run left
 * before it waits for its control.
 */
#include "tests/support/write_outcome_cases.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hub/features/redesign/finance/finance_ledger_registry.h"
#include "hub/providers/ap_inbox_providers.h"
#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/comment_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/hub/app/cadix_module_window_test.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::write_outcomes_window_test {
namespace {

namespace test = tessarel::test;
using test::WriteOutcomeCase;

// The first text view at or below `widget`, none when there is none.
Gtk::TextView* textViewIn(Gtk::Widget* widget) {
  // A null widget is accepted, so typeInto can pass on the result of find unchecked. The search
  // goes depth first in child order and stops at the first hit, so of two text views under one
  // widget the earlier one is used.
  if (!widget) return nullptr;
  if (auto* view = dynamic_cast<Gtk::TextView*>(widget)) return view;
  if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::TextView* view = textViewIn(child)) return view;
    }
  }
  return nullptr;
}

// The texts of the toasts at or below `widget`, whatever their name.
void collectToasts(Gtk::Widget& widget, bool inToast, std::string& told) {
  // The toast class usually sits on a box around the labels, not on the labels themselves, so the
  // flag is handed down and stays set for the whole subtree. A toast box holding a box with the
  // label "Saved" adds "Saved" and a line break, while the same label outside a toast adds
  // nothing.
  const bool toast = inToast || widget.get_style_context()->has_class("toast");
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && toast) told += label->get_text() + "\n";
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectToasts(*child, toast, told);
  }
}

// What the hub's writes tell the user, decided by each write's own answer: the module mounted in a real window
// against the fake backend, one write a test, each run on its screen opened anew.
class WriteOutcomesWindowTest : public CadixModuleWindowTest, public testing::WithParamInterface<const char*> {
 protected:
  // setenv acts on the whole process, and the last argument makes it replace a zone already set.
  // It runs in the constructor so that the zone is in place before SetUp. The project dates below
  // depend on it: 2026-03-01T11:00Z is midnight at the start of 2 March in Auckland, which is 13
  // hours ahead in March.
  WriteOutcomesWindowTest() { setenv("TZ", "Pacific/Auckland", 1); }

  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to look for it
    // and stop before it uses the fixture.
    if (IsSkipped()) return;
    // These are the answers the cases have in common: one project, p1, and empty lists for the
    // rest. A case that needs more answers the same path again in its open callback, as the task
    // status case does for the issues and the inbox case for ap-inbox, and so relies on the later
    // answer taking the place of this one.
    answer("/go-api/pm/awaiting", "{}");
    answer("/go-api/pm/projects",
           R"([{"id": "p1", "name": "Kauri Ridge", "currency": "NZD", "updatedAt": "2026-03-10T01:00:00.000Z",
                "commencementDate": "2026-03-01T11:00:00.000Z", "contractCompletionDate": "2026-03-30T11:00:00.000Z",
                "userRoles": [{"id": "pm-1", "role": "MANAGER", "status": "ACTIVE",
                               "user": {"id": "user-a", "firstName": "Sam"}}]}])");
    for (const char* path :
         {"/go-api/pm/projects/p1/overrides", "/go-api/pm/projects/p1/hold-points",
          "/go-api/pm/projects/p1/automation-dials", "/go-api/pm/projects/p1/issues", "/go-api/pm/projects/p1/claims",
          "/go-api/pm/projects/p1/retentions", "/go-api/pm/projects/p1/ledger-connections", "/go-api/pm/ap-inbox"}) {
      answer(path, "[]");
    }
    // Toasts are recorded as they are published, so one that has left the screen before told is
    // read still counts. An empty value carries no toast and is skipped, which leaves the earlier
    // entries in the list. Title and subtitle are joined by a space into one entry.
    toasts_ = container_.listen(
        cadixToastProvider, [this](const std::optional<CadixToastEvent>*, const std::optional<CadixToastEvent>& next) {
          if (next) toasts.push_back(next->title + " " + next->subtitle);
        });
  }

  void TearDown() override {
    // The ledger section was built on container_, so its window goes before the base class tears
    // down. The theme is applied to the whole screen rather than to one window, so it is put back
    // to default inputs for the test that follows.
    ledgerWindow_.reset();
    tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
    CadixModuleWindowTest::TearDown();
  }

  // The module opened anew at `location`, with nothing told yet.
  void openAnew(const std::string& location, int width = 1280, int height = 1100) {
    // The list is emptied before the screen opens, not after, so a toast raised while opening is
    // kept. The ledger window is dropped as well, since toastsShown would otherwise go on reading
    // labels from it.
    toasts.clear();
    ledgerWindow_.reset();
    open(location, width, height);
  }
  // A press as a user makes it: on the mapped control `name` (under `root` when given), and only while it takes
  // presses.
  void press(const std::string& name, const std::string& root = {}) {
    // Hides the base class's press, which setup steps therefore call by its qualified name.
    // Emitting clicked works on an insensitive button too, so sensitivity is checked here, as a
    // real user could not press it. A missing root, an unmapped control, a widget that is no
    // button or an insensitive one all end in no press and no failure, so a case has to wait for
    // its control first.
    Gtk::Widget* under = root.empty() ? static_cast<Gtk::Widget*>(window_.get()) : find(root);
    Gtk::Widget* control = under ? test::findMappedWidgetByName(*under, name) : nullptr;
    auto* button = dynamic_cast<Gtk::Button*>(control);
    if (!button || !button->is_sensitive()) return;
    button->clicked();
  }
  [[nodiscard]] bool sensitive(const std::string& name) {
    // A missing widget counts as not sensitive. GTK's is_sensitive also looks at the parents, so a
    // button inside a disabled form gives false even if the button itself is enabled.
    Gtk::Widget* widget = find(name);
    return widget && widget->is_sensitive();
  }
  void typeInto(const std::string& name, const std::string& text) {
    // An entry has to carry the name itself, while a text view may sit anywhere below the named
    // widget. Either way the text replaces what was there. If neither is found nothing is typed,
    // so the callers wait for the field or its form beforehand.
    Gtk::Widget* widget = find(name);
    if (auto* entry = dynamic_cast<Gtk::Entry*>(widget)) {
      entry->set_text(text);
    } else if (Gtk::TextView* view = textViewIn(widget)) {
      view->get_buffer()->set_text(text);
    }
  }
  // Every toast shown since the screen was opened, the module's and the window's, joined.
  [[nodiscard]] std::string toastsShown() {
    // The same toast can turn up twice, once from the provider and once from a label still on
    // screen, so the result is good for looking up a phrase but not for counting toasts. The
    // ledger section has a window of its own and is scanned separately, and either window may be
    // absent.
    std::string told;
    for (const std::string& toast : toasts) told += toast + "\n";
    if (window_) collectToasts(*window_, false, told);
    if (ledgerWindow_) collectToasts(*ledgerWindow_, false, told);
    return told;
  }

  WriteOutcomeCase caseNamed(const std::string& name);

  std::vector<std::string> toasts;
  std::unique_ptr<Gtk::Window> ledgerWindow_;

 private:
  // Declared after the toasts list on purpose of order: members are destroyed in reverse, so the
  // subscription whose callback writes to that list is released before the list is.
  tessarel::platform::ProviderSubscription toasts_;
};

constexpr const char* kRefused = "Refused by the server";
// An invoice of $7,500.00 on p1 whose current step a MANAGER decides.
constexpr const char* kInvoices = R"([{"id": "inv-1", "invoiceNumber": "WE-7", "status": "RECEIVED", "currency": "NZD",
  "total": 750000, "projectId": "p1", "supplier": {"name": "Westend Timber"}}])";
// The amount repeats the invoice's total, 750000 cents for $7,500.00, and currentStepId has to
// name a step in the route. The owner is user-raiser, not the user-a who holds the MANAGER role on
// p1.
constexpr const char* kLadder = R"({"amount": 750000, "currentStepId": "s2", "ownerId": "user-raiser",
  "route": {"id": "r1", "name": "Subbies", "steps": [{"id": "s2", "approverRole": "MANAGER", "status": "PENDING"}]}})";
// The step in r2 starts at 500001, which is $5,000.01, so the $7,500.00 invoice lies above it. The
// step in r1 has no threshold, and r1 is the route the submit case picks.
constexpr const char* kRoutes = R"([{"id": "r1", "name": "Subbies", "steps": [{"id": "s1"}]},
  {"id": "r2", "name": "Large invoices", "steps": [{"id": "s3", "thresholdMin": 500001}]}])";

// Sets defaults that fit most writes, where the outcome is read from toasts and a refusal shows
// the server's own words, then lets the branch for the name override them. The callbacks run after
// this function has returned and capture the fixture, not locals, apart from today, which is
// captured by copy. An ASSERT inside a callback leaves that callback alone, not the test body.
WriteOutcomeCase WriteOutcomesWindowTest::caseNamed(const std::string& name) {
  WriteOutcomeCase write;
  write.name = name;
  write.told = [this] { return toastsShown(); };
  write.toldRefused = kRefused;
  if (name == "a payment recorded") {
    write.method = "POST";
    write.path = "/go-api/finance/projects/p1/payments";
    write.followUpPath = "/go-api/finance/projects/p1/payments";
    write.open = [this] {
      // The invoice i1 is answered on both the pm and the finance path and has to be the same in
      // both. Its total of 10000 cents is $100.00, so the 25.00 typed below is a part payment.
      answer("/go-api/pm/projects/p1/invoices",
             R"([{"id": "i1", "invoiceNumber": "INV-1", "invoiceType": "SUPPLIER", "status": "RECEIVED",
                  "total": 10000}])");
      answer("/go-api/finance/projects/p1/money-state", R"({"projectId": "p1", "currency": "NZD"})");
      answer("/go-api/finance/projects/p1/supplier-invoices",
             R"([{"id": "i1", "invoiceNumber": "INV-1", "invoiceType": "SUPPLIER", "total": 10000}])");
      for (const char* path :
           {"/go-api/pm/projects/p1/purchase-orders", "/go-api/finance/projects/p1/purchase-orders"}) {
        answer(path, "[]");
      }
      openAnew("/cadix/projects/p1/invoices", 1280, 1400);
      ASSERT_TRUE(waitFor("invoices_record_payment"));
      // This is a setup step, so it uses the base class's press. The write itself goes through the
      // fixture's own press, which refuses an insensitive control.
      CadixModuleWindowTest::press("invoices_record_payment");
      ASSERT_TRUE(waitFor("payment_amount_field"));
      typeInto("payment_amount_field", "25.00");
      settle();
    };
    write.press = [this] { press("finance_form_save"); };
    // Recorded, the sheet closes; else it stays with its message.
    write.told = [this] { return toastsShown() + (find("payment_form") == nullptr ? "payment sheet closed" : ""); };
    // The phrase is made up by told when payment_form cannot be found, which lets a closed sheet
    // be checked like any other text. The form is also absent before it is first opened, so the
    // phrase means something only once open has seen payment_amount_field.
    write.toldDone = "payment sheet closed";
    write.toldNotConfirmed = "The payment was not confirmed";
    write.offeredAgain = [this] { return sensitive("finance_form_save"); };
    return write;
  }
  if (name == "a purchase order created") {
    write.method = "POST";
    write.path = "/go-api/finance/projects/p1/purchase-orders";
    write.doneBody = R"({"id": "po-new", "reference": "PO-1001"})";
    write.open = [this] {
      answer("/go-api/finance/projects/p1/money-state", R"({"projectId": "p1", "currency": "NZD"})");
      answer("/go-api/pm/projects/p1/invoices", "[]");
      answer("/go-api/finance/projects/p1/supplier-invoices", "[]");
      answer("/go-api/pm/projects/p1/purchase-orders", "[]");
      answer("/go-api/finance/projects/p1/purchase-orders", "[]");
      answer("/go-api/pm/projects/p1/issues", R"([{"id": "li-1", "name": "Crane hire", "costType": "PLANT"}])");
      answer("/go-api/marketing/contacts", R"({"items": [], "total": 0, "offset": 0, "limit": 100})");
      openAnew("/cadix/projects/p1/invoices", 1280, 1400);
      ASSERT_TRUE(waitFor("purchase_orders_new"));
      CadixModuleWindowTest::press("purchase_orders_new");
      ASSERT_TRUE(waitFor("finance_line_0"));
      typeInto("finance_line_quantity_0", "2");
      typeInto("finance_line_unit_price_0", "10");
      typeInto("po_reference_field", "PO-1001");
      typeInto("po_supplier_field", "Free Text Ltd");
      // li-1 is the id of the crane hire line in the issues answer above, which replaces the
      // fixture's empty list for that path. set_active_id leaves the choice unchanged when no row
      // has the id, so the two have to agree.
      if (auto* budget = dynamic_cast<Gtk::ComboBoxText*>(find("finance_line_budget_0"))) budget->set_active_id("li-1");
      settle();
    };
    write.press = [this] { press("finance_form_save"); };
    // Created, the sheet closes; else it stays with its message.
    write.told = [this] {
      return toastsShown() + (find("purchase_order_form") == nullptr ? "purchase order sheet closed" : "");
    };
    write.toldDone = "purchase order sheet closed";
    write.toldNotConfirmed = "not confirmed";
    write.offeredAgain = [this] { return sensitive("finance_form_save"); };
    return write;
  }
  if (name == "a site thread comment posted") {
    write.method = "POST";
    write.path = "/go-api/pm/daily-logs/e1/comments";
    write.doneStatus = 201;
    write.doneBody = R"({"id": "c1", "body": "Crane booked"})";
    write.open = [this] {
      answer("/go-api/pm/projects/p1/daily-logs", R"([{"id": "e1", "loggedAt": "2026-03-04T11:00:00.000Z"}])");
      answer("/go-api/pm/daily-logs/e1/attachments", "[]");
      openAnew("/cadix/projects/p1/log?inspect=daily-log:e1:p1", 1400, 1000);
      ASSERT_TRUE(waitFor("diary_composer_post"));
      typeInto("diary_composer_field", "Crane booked");
    };
    // The lookup is narrowed to the inspector's body, so a control of the same name elsewhere in
    // the window cannot be pressed instead.
    write.press = [this] { press("diary_composer_post", "DailyLogInspectorBody"); };
    write.toldDone = "Comment posted";
    write.toldNotConfirmed = "not confirmed";
    return write;
  }
  if (name == "a task comment posted") {
    write.method = "POST";
    write.path = "/go-api/pm/issues/t1/comments";
    write.doneStatus = 201;
    // The id c-new is what told looks for as comment_tile_c-new, so the two change together.
    write.doneBody = R"({"id": "c-new", "content": "Gutter done", "sender": "Sam"})";
    write.open = [this] {
      answer("/go-api/pm/issues/t1", R"({"id": "t1", "name": "Fix the gutter", "lineItemType": "TASK"})");
      answer("/go-api/pm/issues/t1/comments", "[]");
      answer("/go-api/pm/issues/t1/attachments", "[]");
      // The thread is kept for the session: each run reads it as the server has it.
      container_.invalidate(commentProvider("t1"));
      openAnew("/cadix/projects/p1/issues/t1");
      ASSERT_TRUE(waitFor("comment_composer"));
      typeInto("comment_composer", "Gutter done");
      settle();
    };
    write.press = [this] { press("comment_send"); };
    // Posted, the comment joins the thread; a failure is a toast.
    write.told = [this] { return toastsShown() + (find("comment_tile_c-new") ? "comment shown" : ""); };
    // The thread is answered empty and reread when the screen opens, so a tile with the new id has
    // to come from the write and not from what was loaded.
    write.toldDone = "comment shown";
    write.toldNotConfirmed = "not confirmed";
    write.offeredAgain = [this] { return sensitive("comment_send"); };
    return write;
  }
  if (name == "a task's status set") {
    write.method = "PUT";
    write.path = "/go-api/pm/projects/p1/issues/t1";
    write.doneBody = R"({"id": "t1", "name": "Fix the gutter", "lineItemType": "TASK", "status": "TODAY_ACTIVE"})";
    write.open = [this] {
      // The answer is put in place before the provider is invalidated, so a reread set off by the
      // invalidation already finds the task as NOT_STARTED.
      answer("/go-api/pm/projects/p1/issues",
             R"([{"id": "t1", "name": "Fix the gutter", "lineItemType": "TASK", "status": "NOT_STARTED"}])");
      // Each run starts from the tasks as the server has them.
      container_.invalidate(issueProvider("p1"));
      openAnew("/cadix/projects/p1/flow?inspect=task:p1:t1", 1400, 1000);
      // Waiting for the control to exist would not be enough: press does nothing on an insensitive
      // one, and the run would then go on without a write.
      ASSERT_TRUE(test::runLoopUntil([this] { return sensitive("task_inspector_status"); }));
      settle();
    };
    write.press = [this] { press("cadix_segment_2", "task_inspector_status"); };
    // Saved, the status stays picked and may be changed again; a failure puts the old one back and is a toast.
    const auto today = [this] {
      // Both conditions count. The segment may already look picked while the control is still
      // disabled, and that state is not reported as saved. After a failure the old segment is
      // active again, so the phrase is missing there too.
      Gtk::Widget* status = find("task_inspector_status");
      auto* segment =
          dynamic_cast<Gtk::ToggleButton*>(status ? test::findWidgetByName(*status, "cadix_segment_2") : nullptr);
      return segment && segment->get_active() && status->is_sensitive();
    };
    write.told = [this, today] { return toastsShown() + (today() ? "status saved" : ""); };
    write.toldDone = "status saved";
    // Replaces the default refusal text, since here the user is told that the status was not saved
    // rather than given the server's words.
    write.toldRefused = "Status not saved";
    write.toldNotConfirmed = "not confirmed";
    write.offeredAgain = [this] { return sensitive("task_inspector_status"); };
    // Setting a status twice sets it once.
    write.safeToRepeat = true;
    return write;
  }
  if (name == "an inbox invoice posted") {
    write.method = "PUT";
    write.path = "/go-api/pm/invoices/v1";
    write.doneBody = R"({"id": "v1", "status": "POSTED"})";
    write.open = [this] {
      answer("/go-api/pm/ap-inbox",
             R"({"items": [{"id": "v1", "invoiceNumber": "INV-7", "total": 47000, "projectId": "p1",
                            "projectName": "Kauri Ridge", "supplier": {"name": "Metro Building Supplies"}}]})");
      // Each run starts from the inbox as the server has it.
      container_.invalidate(cadixApInboxMatchProvider);
      openAnew("/cadix/finance/invoices");
      ASSERT_TRUE(test::runLoopUntil([this] { return sensitive("ap_match_post_v1"); }));
      settle();
    };
    write.press = [this] { press("ap_match_post_v1"); };
    write.toldDone = "Invoice posted";
    write.toldNotConfirmed = "not confirmed";
    write.offeredAgain = [this] { return sensitive("ap_match_post_v1"); };
    // Setting the status twice sets it once.
    write.safeToRepeat = true;
    return write;
  }
  if (name == "an approval decided") {
    write.method = "POST";
    // s2 is the step kLadder names as current, so this path and that constant have to change
    // together.
    write.path = "/go-api/finance/projects/p1/approval-steps/s2/decide";
    write.followUpPath = "/go-api/finance/projects/p1/audit-events";
    write.open = [this] {
      answer("/go-api/pm/projects/p1/invoices", kInvoices);
      answer("/go-api/finance/projects/p1/invoices/inv-1/approval-status", kLadder);
      answer("/go-api/finance/projects/p1/approval-routes", kRoutes);
      openAnew("/cadix/finance/invoices?inspect=invoice:inv-1:p1");
      ASSERT_TRUE(test::runLoopUntil([this] { return sensitive("cadix_gesture_primary"); }));
      settle();
    };
    write.press = [this] { press("cadix_gesture_primary", "approval_rail"); };
    write.toldDone = "Approved";
    write.toldNotConfirmed = "not confirmed";
    return write;
  }
  if (name == "an invoice submitted for approval") {
    write.method = "POST";
    write.path = "/go-api/finance/projects/p1/invoices/inv-1/submit-approval";
    write.followUpPath = "/go-api/finance/projects/p1/audit-events";
    write.open = [this] {
      answer("/go-api/pm/projects/p1/invoices", kInvoices);
      // Only the amount is given, with no route and no current step, so the invoice is not yet
      // under approval and the rail has routes to offer.
      answer("/go-api/finance/projects/p1/invoices/inv-1/approval-status", R"({"amount": 750000})");
      answer("/go-api/finance/projects/p1/approval-routes", kRoutes);
      openAnew("/cadix/finance/invoices?inspect=invoice:inv-1:p1");
      ASSERT_TRUE(waitFor("approval_rail_route_r1"));
      press("approval_rail_route_r1");
      settle();
    };
    write.press = [this] { press("approval_rail_submit"); };
    write.toldDone = "Sent for approval";
    write.toldNotConfirmed = "not confirmed";
    return write;
  }
  if (name == "a variation approved") {
    write.method = "POST";
    write.path = "/go-api/pm/variations/v1/approve";
    write.followUpPath = "/go-api/finance/projects/p1/money-state";
    write.open = [this] {
      answer("/go-api/pm/projects/p1/variations",
             R"([{"id": "v1", "title": "Extra downpipe", "status": "PENDING", "costDelta": 94000}])");
      answer("/go-api/finance/projects/p1/audit-events", "[]");
      openAnew("/cadix/projects/p1/variations");
      ASSERT_TRUE(waitFor("variation_card_v1"));
    };
    // The name cadix_gesture_primary is used on several screens, so the press is tied to the card
    // of the variation that the path approves.
    write.press = [this] { press("cadix_gesture_primary", "variation_card_v1"); };
    write.toldDone = "Variation approved";
    write.toldNotConfirmed = "not confirmed";
    return write;
  }
  if (name == "a variation raised") {
    write.method = "POST";
    write.path = "/go-api/pm/projects/p1/variations";
    write.followUpPath = "/go-api/finance/projects/p1/money-state";
    write.open = [this] {
      answer("/go-api/pm/projects/p1/variations", "[]");
      openAnew("/cadix/projects/p1/variations");
      ASSERT_TRUE(waitFor("variations_toggle_form"));
      CadixModuleWindowTest::press("variations_toggle_form");
      ASSERT_TRUE(waitFor("variation_title"));
      typeInto("variation_title", "Extra flashing");
    };
    write.press = [this] { press("variation_raise"); };
    write.toldDone = "Variation raised";
    write.toldNotConfirmed = "not confirmed";
    write.offeredAgain = [this] { return sensitive("variation_raise"); };
    return write;
  }
  if (name == "a daily log entry added") {
    write.method = "POST";
    write.path = "/go-api/pm/projects/p1/daily-logs";
    // A 204 answer has no body, so the success toast has to follow from the status alone.
    write.doneStatus = 204;
    write.doneBody = "";
    write.open = [this] {
      answer("/go-api/pm/projects/p1/daily-logs", "[]");
      openAnew("/cadix/projects/p1/log");
      ASSERT_TRUE(waitFor("daily_log_new_entry"));
      CadixModuleWindowTest::press("daily_log_new_entry");
      ASSERT_TRUE(waitFor("daily_log_form_summary"));
      typeInto("daily_log_form_summary", "Slab poured");
    };
    write.press = [this] { press("daily_log_form_save"); };
    write.toldDone = "Log entry added";
    write.toldNotConfirmed = "not confirmed";
    return write;
  }
  if (name == "a task captured") {
    write.method = "POST";
    write.path = "/go-api/pm/projects/p1/issues";
    write.doneBody = R"({"id": "new-1", "name": "Order windows", "lineItemType": "TASK"})";
    write.open = [this] {
      openAnew("/cadix/projects/p1/flow?sheet=capture:p1", 1400, 1000);
      ASSERT_TRUE(waitFor("capture_field"));
      typeInto("capture_field", "Order windows");
    };
    write.press = [this] { press("capture_commit"); };
    // A failure shows on the sheet, above the sentence kept.
    write.told = [this] {
      // The error widget may exist while hidden, so its text counts only when it is visible.
      // Otherwise told is left with the toasts.
      Gtk::Widget* error = find("capture_error");
      return toastsShown() + (error && error->get_visible() ? textOf("capture_error") : std::string());
    };
    write.toldDone = "Added to the day rail";
    write.toldNotConfirmed = "not confirmed";
    return write;
  }
  if (name == "a proposal approved on the review sheet") {
    write.method = "POST";
    write.path = "/go-api/pm/proposals/pr1/decision";
    write.followUpPath = "/go-api/pm/attention";
    write.open = [this] {
      answer("/go-api/pm/projects/p1/proposals",
             R"([{"id": "pr1", "subjectType": "LINE_ITEM", "subjectUid": "t1", "field": "cost", "proposedValue": "5",
                  "state": "PROPOSED", "policyOutcome": "QUEUED", "confidence": 0.8}])");
      // The preview is requested with POST although it changes nothing here, so status and method
      // are spelled out, while the other answers leave both at their defaults.
      answer("/go-api/pm/proposals/pr1/cascade-preview", R"({"effects": []})", 200, "POST");
      // A sheet of its own, on the proposal open again as the server has it: the run before decided it on the
      // sheet it left open.
      if (window_) {
        // Skipped while no window is open, when there is no sheet to close.
        container_.notifier(panelControllerProvider).closeSheet();
        settle();
      }
      // This comes after the old sheet is closed and before the new one opens, so that the new
      // sheet starts from the proposal answered above as PROPOSED and not from one kept from an
      // earlier run.
      container_.invalidateFamily(proposalProvider);
      openAnew("/cadix/projects/p1/flow?sheet=intercept:pr1:p1", 1400, 1000);
      ASSERT_TRUE(test::runLoopUntil([this] { return sensitive("cadix_gesture_primary"); }));
      settle();
    };
    write.press = [this] { press("cadix_gesture_primary", "InterceptSheetBody"); };
    // A failure shows on the sheet, under its blocks.
    write.told = [this] { return toastsShown() + textOf("intercept_sheet_decision_error"); };
    write.toldDone = "Approved";
    write.toldNotConfirmed = "not confirmed";
    return write;
  }
  if (name == "a hold point set") {
    write.method = "POST";
    write.path = "/go-api/pm/projects/p1/hold-points";
    write.doneBody = R"({"id": "h1"})";
    write.open = [this] {
      openAnew("/cadix/projects/p1/intercept");
      ASSERT_TRUE(waitFor("hold_point_add"));
      // The key and reason fields are reached through this button, so the press and the wait after
      // it have to come before any typing.
      CadixModuleWindowTest::press("hold_point_add");
      ASSERT_TRUE(waitFor("hold_point_key"));
      typeInto("hold_point_key", "steelco");
      typeInto("hold_point_reason_field", "Late twice");
    };
    write.press = [this] { press("hold_point_submit"); };
    write.toldDone = "Hold point set";
    write.toldNotConfirmed = "not confirmed";
    return write;
  }
  if (name == "a ledger's payments pulled") {
    write.method = "POST";
    write.path = "/go-api/pm/ledger-connections/l1/pull-payments";
    write.doneBody = R"({"paymentsApplied": 2})";
    write.followUpPath = "/go-api/finance/ledger-connections";
    write.open = [this] {
      // This case does not go through openAnew, because the section is mounted in a window of its
      // own and not opened at a location. It therefore does the same clearing itself.
      ledgerWindow_.reset();
      toasts.clear();
      answer("/go-api/finance/ledger-connections",
             R"({"items": [{"id": "l1", "provider": "xero", "status": "connected", "projectName": "Kauri Ridge"}]})");
      ledgerWindow_ = std::make_unique<Gtk::Window>();
      ledgerWindow_->set_default_size(900, 700);
      // Managed widgets belong to the container they are added to, so resetting ledgerWindow_ also
      // destroys the overlay and the section, and nothing else has to be freed.
      auto* overlay = Gtk::make_managed<Gtk::Overlay>();
      overlay->add(*Gtk::make_managed<CadixFinanceLedgerRegistrySection>(container_));
      ledgerWindow_->add(*overlay);
      ledgerWindow_->show_all();
      // show_all has to come first, because the lookup accepts mapped widgets only, and the button
      // exists once the connection l1 has been loaded.
      ASSERT_TRUE(test::runLoopUntil(
          [this] { return test::findMappedWidgetByName(*ledgerWindow_, "ledger_pull_l1") != nullptr; }));
    };
    write.press = [this] {
      // The fixture's press searches window_, so the button is looked up here in ledgerWindow_
      // with the same sensitivity check. The window is dereferenced unchecked, so open has to have
      // run before.
      auto* pull = dynamic_cast<Gtk::Button*>(test::findMappedWidgetByName(*ledgerWindow_, "ledger_pull_l1"));
      if (pull && pull->is_sensitive()) pull->clicked();
    };
    // The 2 comes from paymentsApplied in the body above, so this also checks that the count in
    // the answer reaches the user.
    write.toldDone = "Applied 2 payments";
    write.toldNotConfirmed = "not confirmed";
    return write;
  }
  // Reached when a name matches no branch exactly. ADD_FAILURE marks the test as failed without
  // returning, which suits a function that has to return a value, where an ASSERT would not
  // compile.
  ADD_FAILURE() << "no case " << name;
  return write;
}

TEST_P(WriteOutcomesWindowTest, TheUserIsToldWhatTheServerDidWithTheWrite) {
  // Each name gets a fresh fixture, but the runs made for one case share it. The case holds
  // pointers to the fixture and is used up within the test body, so it does not outlive it.
  const WriteOutcomeCase write = caseNamed(GetParam());
  test::runWriteOutcomes(backend_, write);
}

// A new write needs both a branch in caseNamed and its exact name here: a branch without a name is
// not run, and a name without a branch fails. No name generator is given, so the tests are
// numbered by position, from 0 for the payment, and adding at the end keeps the other numbers.
INSTANTIATE_TEST_SUITE_P(HubWrites, WriteOutcomesWindowTest,
                         testing::Values("a payment recorded", "a purchase order created",
                                         "a site thread comment posted", "an approval decided",
                                         "an invoice submitted for approval", "a variation approved",
                                         "a variation raised", "a daily log entry added", "a task captured",
                                         "a proposal approved on the review sheet", "a hold point set",
                                         "a ledger's payments pulled", "a task comment posted", "a task's status set",
                                         "an inbox invoice posted"));

}  // namespace
}  // namespace cadix::write_outcomes_window_test
