/*
 * Drives the finance pages in a real GTK window against a fake backend and checks what the
 * invoice, approval and contact views show and which requests they send. SetUp loads the answers
 * for project p1 and its invoice inv-1; a test replaces those it wants different before calling
 * open, because the pages read them once mounted. An answer changed later is followed by a
 * provider invalidation or an action that fetches again. Replies and redraws arrive through the
 * main loop, so checks wait on waitFor, runLoopUntil or settle. Money travels as whole cents:
 * 750000 reads $7,500.00.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/providers/ap_inbox_providers.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/finance_hub_providers.h"
#include "hub/providers/panel_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/hub/app/cadix_module_window_test.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::approvals_window_test {
namespace {

namespace test = tessarel::test;

constexpr const char* kStatus = "/go-api/finance/projects/p1/invoices/inv-1/approval-status";
// The step in this path has to stay the currentStepId of kLadder, or a decision goes to a path
// with no answer prepared for it.
constexpr const char* kDecide = "/go-api/finance/projects/p1/approval-steps/s2/decide";
constexpr const char* kSubmit = "/go-api/finance/projects/p1/invoices/inv-1/submit-approval";
constexpr const char* kRoutes = "/go-api/finance/projects/p1/approval-routes";

// A USD invoice of $7,500.00 on p1 whose ladder lets anyone approve up to $5,000.00 and asks a MANAGER above.
constexpr const char* kLadder = R"({"amount": 750000, "currentStepId": "s2", "ownerId": "user-raiser",
  "route": {"id": "r1", "name": "Subbies", "steps": [
    {"id": "s1", "thresholdMax": 500000, "approverRole": "Approver", "status": "APPROVED"},
    {"id": "s2", "thresholdMin": 500001, "approverRole": "MANAGER", "status": "PENDING",
     "decisionNote": " Check the PO "}]}})";

// The role lands on p1's only member, user-a, and decides whether the rail offers its gestures. p2
// has a blank name and no members, which exercises the fallback to the project id.
std::string projectsAs(const char* role) {
  return std::string(
             R"([{"id": "p1", "name": "Kauri Ridge", "currency": "NZD", "userRoles": [{"id": "pm-1", "role": ")") +
         role + R"(", "status": "ACTIVE", "user": {"id": "user-a", "firstName": "Sam"}}]},
    {"id": "p2", "name": " ", "slug": ""}])";
}

// Answering the same method and path again replaces what SetUp prepared, so a test states only
// what differs from the USER member looking at a pending invoice.
class ApprovalsWindowTest : public CadixModuleWindowTest {
 protected:
  // Fixes the zone that audit times are shown in: 01:30Z on 5 March is 14:30 in Auckland, where
  // daylight time is then 13 hours ahead of UTC.
  ApprovalsWindowTest() { setenv("TZ", "Pacific/Auckland", 1); }

  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    // A skip raised in the base SetUp returns from that function only, so without this check the
    // rest of the set-up would still run.
    if (IsSkipped()) return;
    answer("/go-api/pm/awaiting", "{}");
    answer("/go-api/pm/projects", projectsAs("USER"));
    for (const char* project : {"p1", "p2"}) {
      answer(std::string("/go-api/pm/projects/") + project + "/overrides", "[]");
      answer(std::string("/go-api/pm/projects/") + project + "/hold-points", "[]");
    }
    answer("/go-api/pm/ap-inbox", "[]");
    // The sums agree with each other: 652174 + 97826 = 750000, all of it matched with no variance,
    // hence the exact-match mark. The one cent paid is the smallest amount that brings up the paid
    // row. The invoice's currency differs from the project's NZD.
    answer("/go-api/pm/projects/p1/invoices", R"([{"id": "inv-1", "invoiceNumber": "WE-7", "status": "RECEIVED",
        "currency": "USD", "subtotal": 652174, "gstAmount": 97826, "total": 750000, "amountPaid": 1,
        "matchedAmount": 750000, "varianceAmount": 0, "projectId": "p1", "projectName": "Kauri Ridge",
        "supplier": {"id": "c1", "name": "Westend Timber"},
        "financeLines": [{"id": "fl1", "costType": "MATERIALS", "description": "Framing", "quantity": 2.5,
                          "unit": "m3", "amount": 750000}]}])");
    answer("/go-api/pm/invoices/inv-1/ledger-sync-status",
           R"([{"id": "ls1", "provider": "xero", "direction": "push", "ledgerId": ""}])");
    answer(kStatus, kLadder);
    // The two routes split at $5,000.00: r1 ends at 500000 and r2 starts at 500001, so only r2
    // covers the invoice's 750000.
    answer(kRoutes, R"([{"id": "r1", "name": "Subbies", "steps": [{"id": "s1", "thresholdMax": 500000}]},
        {"id": "r2", "name": "Large invoices", "steps": [{"id": "s3", "thresholdMin": 500001,
          "approverRole": "MANAGER"}]}])");
    answer("/go-api/finance/projects/p1/audit-events", R"([
        {"id": "e1", "action": "submit", "createdAt": "2026-03-05T01:30:00Z",
         "actor": {"user": {"firstName": "Ana", "lastName": "Ruiz"}}},
        {"id": "e2", "action": "approve"}])");
    answer(kDecide, "{}", 200, "POST");
    answer(kSubmit, "{}", 200, "POST");
  }

  // A widget that is not there also gives false. get_sensitive reads the widget's own flag, so
  // insensitivity inherited from a parent does not show here.
  bool sensitive(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_sensitive();
  }
  std::string toastTitle() {
    const auto& toast = container_.read(cadixToastProvider);
    return toast ? toast->title : std::string();
  }
  // Scrolls the nearest scrolled window above the widget `name` so that the widget is at its top.
  void scrollTo(const std::string& name) {
    Gtk::Widget* widget = find(name);
    Gtk::Widget* up = widget ? widget->get_parent() : nullptr;
    while (up && !dynamic_cast<Gtk::ScrolledWindow*>(up)) up = up->get_parent();
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(up);
    // Without the widget, a scrolled window above it or a child in that window, the view stays
    // where it is and no error is raised.
    if (!scroller || !scroller->get_child()) return;
    int x = 0;
    int y = 0;
    if (widget->translate_coordinates(*scroller->get_child(), 0, 0, x, y)) {
      // The adjustment clamps the value to its range, so a widget close to the end of the content
      // may stay below the top.
      scroller->get_vadjustment()->set_value(y);
    }
    settle();
  }
  void darkScreenshot(const std::string& name) {
    tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
    settle();
    screenshot(name);
    // The theme belongs to the screen and not to the window, so light has to be put back before
    // the test goes on. A failed assertion inside screenshot returns from screenshot alone, so
    // this line still runs.
    tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
    settle();
  }
};

TEST_F(ApprovalsWindowTest, TheInvoiceInspectorShowsTheInvoiceAndARailThatAUserMemberMayNotDecide) {
  // The inspect value holds the kind, the invoice id and the project id, parted by colons; the
  // approval status is looked up by the last two.
  open("/cadix/finance/invoices?inspect=invoice:inv-1:p1", 1280);
  ASSERT_TRUE(waitFor("approval_rail_blocked_reason"));
  EXPECT_EQ(textOf("approval_rail_blocked_reason"), "This step is for Manager.");
  EXPECT_FALSE(sensitive("cadix_gesture_primary"));
  // The amount decides which steps are listed, not their status: s1 is APPROVED but ends at
  // 500000, below 750000.
  EXPECT_EQ(find("approval_rail_step_s1"), nullptr) << "the first step's band misses the amount";
  EXPECT_TRUE(showsText("approval_rail_step_s2", "NEXT"));
  // showsText compares whole labels, so this also proves that the spaces around the stored note
  // are trimmed.
  EXPECT_TRUE(showsText("approval_rail_step_s2", "Check the PO"));
  EXPECT_TRUE(showsText("approval_rail", "PENDING"));
  EXPECT_TRUE(showsText("approval_rail", "Submit \u00b7 Ana Ruiz \u00b7 2026-03-05 14:30"));
  // The second event has neither an actor nor a time: "someone" stands in for the name and the
  // time part is left out.
  EXPECT_TRUE(showsText("approval_rail", "Approve \u00b7 someone"));
  EXPECT_TRUE(showsText("InvoiceInspectorBody", "$7,500.00"));
  EXPECT_TRUE(showsText("InvoiceInspectorBody", "$0.01")) << "one cent paid shows the row";
  EXPECT_NE(find("invoice_inspector_match_exact"), nullptr);
  EXPECT_TRUE(showsText("InvoiceInspectorBody", "Materials \u00b7 2.50 m3"));
  EXPECT_EQ(textOf("ledger_sync_ls1"), "xero \u00b7 push");
  screenshot("approval_rail_blocked_1280_light");

  // Swaps the 11 characters of "user-raiser" for the id of the member in projectsAs. The member is
  // still a plain USER, so the text awaited below shows that having raised the invoice takes
  // precedence over lacking the role.
  answer(kStatus, std::string(kLadder).replace(std::string(kLadder).find("user-raiser"), 11, "user-a"));
  // The rail keeps the status it has already read; the new answer is seen only when the provider
  // fetches again.
  container_.invalidate(cadixFinanceApprovalStatusProvider(CadixFinanceApprovalStatusKey{"inv-1", "p1"}));
  ASSERT_TRUE(test::runLoopUntil([&] {
    return textOf("approval_rail_blocked_reason") == "You raised this invoice, so someone else has to approve it.";
  }));
  ASSERT_TRUE(tap("invoice_inspector_supplier"));
  ASSERT_TRUE(waitFor("ContactInspectorBody"));
}

TEST_F(ApprovalsWindowTest, AManagerApprovesTheStepAndThePostedInvoiceOffersNoGestures) {
  // The step asks for "MANAGER" and the member holds "Manager": the gestures appearing below show
  // that roles are compared without regard to case.
  answer("/go-api/pm/projects", projectsAs("Manager"));
  open("/cadix/finance/invoices?inspect=invoice:inv-1:p1", 1280);
  ASSERT_TRUE(waitFor("cadix_gesture_primary"));
  EXPECT_EQ(find("approval_rail_blocked_reason"), nullptr);
  EXPECT_TRUE(showsText("cadix_gesture_primary", "Approve \u2014 posts $7,500.00 as actual cost"));

  // An intercept needs a note; a rejection does not.
  ASSERT_TRUE(press("cadix_gesture_intercept"));
  ASSERT_TRUE(waitFor("approval_rail_note_send"));
  ASSERT_TRUE(press("approval_rail_note_send"));
  EXPECT_EQ(toastTitle(), "An intercept needs to say what is wrong");
  // The empty note is refused before anything goes to the backend, not by a reply from it.
  EXPECT_TRUE(bodiesSent("POST", kDecide).empty());
  screenshot("approval_rail_note_1280_light");

  // Has to be in place before the press, because the rail reads the status again after the
  // decision. Swapped afterwards, that read could still get the pending step and the posted text
  // might not come.
  answer(kStatus, R"({"amount": 750000, "posted": true, "fullyApproved": true, "route": {"id": "r1", "name": "Subbies",
      "steps": [{"id": "s2", "thresholdMin": 500001, "approverRole": "MANAGER", "status": "APPROVED"}]}})");
  ASSERT_TRUE(press("cadix_gesture_primary"));
  ASSERT_TRUE(test::runLoopUntil([&] { return find("approval_rail_posted") != nullptr; }));
  settle();
  // The list covers the whole test, so its single entry proves both that the approval went out
  // once, with no note in it, and that the refused intercept sent nothing.
  EXPECT_EQ(bodiesSent("POST", kDecide), (std::vector<std::string>{R"({"decision":"approve"})"}));
  EXPECT_EQ(toastTitle(), "Approved");
  EXPECT_TRUE(showsText("approval_rail", "POSTED"));
  EXPECT_EQ(textOf("approval_rail_posted"), "Posted. This is actual cost now, not a forecast.");
  EXPECT_EQ(find("cadix_gesture_primary"), nullptr);
  darkScreenshot("approval_rail_posted_1280_dark");
}

TEST_F(ApprovalsWindowTest, ADecisionStillUnderWayWhenTheInspectorClosesIsSentOnceAndShowsNothing) {
  answer("/go-api/pm/projects", projectsAs("MANAGER"));
  test::FakeHold hold;
  // The hold keeps the reply back until release, which leaves the decision under way for as long
  // as the test needs.
  backend_.on("POST", kDecide, [&hold](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = "{}", .hold = hold};
  });
  open("/cadix/finance/invoices?inspect=invoice:inv-1:p1", 1280);
  ASSERT_TRUE(waitFor("cadix_gesture_primary"));
  ASSERT_TRUE(press("cadix_gesture_primary"));
  // Closing the inspector before the request has reached the backend would test another case, so
  // the test first waits until one reply is held.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  EXPECT_TRUE(showsText("cadix_gesture_primary", "Working…"));
  container_.notifier(panelControllerProvider).closeInspector();
  settle();
  // The rail must be gone before the reply is let through; otherwise the empty toast at the end
  // would not show how a late reply is handled.
  ASSERT_EQ(find("approval_rail"), nullptr);
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 0; }));
  // A held count of zero means only that the reply was let go. Settling gives the page time to act
  // on it, so that a toast, if there were one, would be seen below.
  settle();
  EXPECT_EQ(bodiesSent("POST", kDecide).size(), 1u);
  EXPECT_EQ(toastTitle(), "");
}

TEST_F(ApprovalsWindowTest, TheTypedNoteAndThePickedRouteOutliveTheRailBeingMadeAnew) {
  answer("/go-api/pm/projects", projectsAs("MANAGER"));
  open("/cadix/finance/invoices?inspect=invoice:inv-1:p1", 1280);
  ASSERT_TRUE(waitFor("cadix_gesture_reject"));
  ASSERT_TRUE(press("cadix_gesture_reject"));
  ASSERT_TRUE(waitFor("approval_rail_note"));
  // Looks the view up afresh on each call, since a pointer kept from before the rail is rebuilt
  // would dangle. The name may sit on the text view itself or on the scrolled window around it.
  const auto note = [this]() -> Gtk::TextView* {
    Gtk::Widget* area = find("approval_rail_note");
    if (auto* view = dynamic_cast<Gtk::TextView*>(area)) return view;
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(area);
    return scroller ? dynamic_cast<Gtk::TextView*>(scroller->get_child()) : nullptr;
  };
  ASSERT_NE(note(), nullptr);
  note()->get_buffer()->set_text("Wrong rate on line 2");
  settle();
  // The invoice list fetched again makes the inspector's rail anew.
  const test::GoneWatch rail(*find("approval_rail"));
  container_.invalidate(cadixProjectInvoicesRichProvider("p1"));
  // Both conditions are needed: the old rail's note has the same name, so looking for the name
  // alone could succeed before anything was rebuilt.
  ASSERT_TRUE(test::runLoopUntil([&] { return rail.gone() && find("approval_rail_note") != nullptr; }));
  settle();
  ASSERT_NE(note(), nullptr) << "the note panel stays open";
  EXPECT_EQ(std::string(note()->get_buffer()->get_text()), "Wrong rate on line 2");

  // An invoice on no route: the route picked outlives a change of the company's currency.
  answer(kStatus, R"({"amount": 750000})");
  container_.invalidate(cadixFinanceApprovalStatusProvider(CadixFinanceApprovalStatusKey{"inv-1", "p1"}));
  ASSERT_TRUE(waitFor("approval_rail_route_r1"));
  // press emits the clicked signal whatever the button's sensitivity, so r1 can be picked although
  // its only step ends at 500000. It has to be r1, because r2 is the recommendation and would be
  // marked without any pick.
  ASSERT_TRUE(press("approval_rail_route_r1"));
  EXPECT_TRUE(showsText("approval_rail_route_r1", "\u25c9"));
  const test::GoneWatch submitting(*find("approval_rail"));
  // The currency is used to write the amounts, so fetching it again rebuilds the rail while the
  // routes and the status stay as they were.
  container_.invalidate(cadixCompanyCurrencyProvider);
  ASSERT_TRUE(test::runLoopUntil([&] { return submitting.gone() && find("approval_rail_route_r1") != nullptr; }));
  settle();
  EXPECT_TRUE(showsText("approval_rail_route_r1", "\u25c9")) << "the pick, not the recommendation";
  ASSERT_TRUE(press("approval_rail_submit"));
  ASSERT_TRUE(test::runLoopUntil([&] { return !bodiesSent("POST", kSubmit).empty(); }));
  EXPECT_EQ(bodiesSent("POST", kSubmit), (std::vector<std::string>{R"({"routeId":"r1"})"}));
}

TEST_F(ApprovalsWindowTest, AnUnsubmittedInvoiceRecommendsTheCoveringRouteAndSubmitsTheOnePicked) {
  answer(kStatus, R"({"amount": 750000})");
  open("/cadix/finance/invoices?inspect=invoice:inv-1:p1", 1280);
  ASSERT_TRUE(waitFor("approval_rail_submit"));
  EXPECT_TRUE(showsText("approval_rail_route_r2", "ROUTES THIS AMOUNT"));
  EXPECT_TRUE(showsText("approval_rail_route_r1", "No step covers $7,500.00."));
  EXPECT_FALSE(sensitive("approval_rail_route_r1"));
  // GTK 3 stores opacity in steps of 1/255. 0.6 is exactly 153/255, so it comes back unchanged and
  // can be compared with EXPECT_EQ; 0.5 would come back as 128/255.
  EXPECT_EQ(find("approval_rail_route_r1")->get_opacity(), 0.6);
  // Submitting is possible with no click on a route: the recommended one is already selected, and
  // the body sent below names r2.
  EXPECT_TRUE(sensitive("approval_rail_submit"));
  screenshot("approval_rail_submit_1280_light");
  ASSERT_TRUE(press("approval_rail_submit"));
  ASSERT_TRUE(test::runLoopUntil([&] { return !bodiesSent("POST", kSubmit).empty(); }));
  settle();
  EXPECT_EQ(bodiesSent("POST", kSubmit), (std::vector<std::string>{R"({"routeId":"r2"})"}));
  EXPECT_EQ(toastTitle(), "Sent for approval");
  window_->resize(800, 1100);
  settle();
  screenshot("approval_rail_submit_800_light");
}

TEST_F(ApprovalsWindowTest, APickedRouteOutlivesARefreshAndAnInvoiceGoneFromTheListSaysSo) {
  answer(kStatus, R"({"amount": 750000})");
  // Both routes cover 750000, r2 from 500001 up and r3 through a step without bounds. r3 can
  // therefore be picked while the recommendation stays on r2.
  answer(kRoutes, R"([{"id": "r2", "name": "Large", "steps": [{"id": "s3", "thresholdMin": 500001}]},
      {"id": "r3", "name": "Also large", "steps": [{"id": "s4"}]}])");
  open("/cadix/finance/invoices?inspect=invoice:inv-1:p1", 1280);
  ASSERT_TRUE(waitFor("approval_rail_route_r3"));
  EXPECT_TRUE(showsText("approval_rail_route_r2", "ROUTES THIS AMOUNT"));
  ASSERT_TRUE(press("approval_rail_route_r3"));
  EXPECT_TRUE(showsText("approval_rail_route_r3", "\u25c9"));
  container_.invalidate(cadixFinanceApprovalRoutesProvider("p1"));
  settle();
  EXPECT_TRUE(showsText("approval_rail_route_r3", "\u25c9")) << "the user's pick wins over the recommendation";
  ASSERT_TRUE(press("approval_rail_submit"));
  ASSERT_TRUE(test::runLoopUntil([&] { return !bodiesSent("POST", kSubmit).empty(); }));
  EXPECT_EQ(bodiesSent("POST", kSubmit), (std::vector<std::string>{R"({"routeId":"r3"})"}));

  // An invoice its project's list no longer holds.
  container_.notifier(panelControllerProvider).open(std::make_shared<InvoiceInspector>("inv-2", "p1"));
  ASSERT_TRUE(waitFor("InvoiceInspectorBody"));
  EXPECT_TRUE(showsText("InvoiceInspectorBody",
                        "This invoice is no longer in the register \u2014 it may have been deleted or moved."));
}

TEST_F(ApprovalsWindowTest, AnUnfiledInvoiceReadsUnassignedAndHasNoRail) {
  // The item names no project, which is why the id in the location below is followed by a bare
  // colon. Approval status is read under a project's path, so such an invoice has no rail.
  answer("/go-api/pm/ap-inbox", R"({"items": [{"id": "u1", "invoiceNumber": "MB-1", "total": 100}]})");
  open("/cadix/finance/invoices?inspect=invoice:u1:", 1280);
  ASSERT_TRUE(waitFor("invoice_inspector_rows"));
  EXPECT_TRUE(showsText("invoice_inspector_rows", "Unassigned"));
  EXPECT_EQ(find("approval_rail"), nullptr);
}

TEST_F(ApprovalsWindowTest, TheInterceptSectionGathersEveryProjectsRulesAndEditsRoutes) {
  answer("/go-api/pm/projects/p1/automation", R"([
      {"id": "d1", "jobKey": "invoice_post", "locked": true, "lockReason": "Posting moves money"},
      {"id": "d2", "jobKey": "po_draft", "level": "PROPOSE_ONLY"}])");
  // Both projects lock invoice_post; the rule is found by its job key, not by the project or the
  // rule's own id.
  answer("/go-api/pm/projects/p2/automation", R"([{"id": "d3", "jobKey": "invoice_post", "locked": true}])");
  answer("/go-api/finance/projects/p2/approval-routes", "[]");
  // The list stays the same after the route is deleted further down, so the r1 row is still there
  // for the rename part.
  answer(kRoutes, R"([{"id": "r1", "name": "Subbies", "steps": []}])");
  answer(kRoutes, R"({"id": "r9", "name": "Big"})", 200, "POST");
  answer(kRoutes + std::string("/r1"), "", 204, "DELETE");
  answer(kRoutes + std::string("/r1"), R"({"id": "r1"})", 200, "PUT");
  open("/cadix/finance/intercept", 1280);
  ASSERT_TRUE(waitFor("approval_route_r1"));
  EXPECT_EQ(textOf("cadix_view_frame_eyebrow"), "SECTION 09 \u2014 INTERCEPT");
  EXPECT_TRUE(showsText("finance_intercept_dials_card", "HEADLINE RULES \u2014 ALWAYS YOUR CALL"));
  EXPECT_NE(find("finance_intercept_locked_invoice_post"), nullptr);
  EXPECT_TRUE(showsText("finance_intercept_routes_card", "P2")) << "a project without name or slug shows its id";
  EXPECT_TRUE(showsText("approval_route_r1", "No steps \u2014 an invoice on this route can never be fully approved."));
  screenshot("finance_intercept_1280_light");

  ASSERT_TRUE(press("approval_route_replace_r1"));
  ASSERT_TRUE(waitFor("approval_route_form"));
  EXPECT_TRUE(showsText("approval_route_form", "REPLACING \u201cSUBBIES\u201d"));
  EXPECT_EQ(std::string(dynamic_cast<Gtk::Entry*>(find("approval_route_name"))->get_text()), "Subbies");
  // The form opens with one blank step although the route has none, so the added step has index 1
  // in widget names and is "Step 2" in messages.
  ASSERT_TRUE(press("approval_route_add_step"));
  // The second kind asks for a role; the role is left empty so that saving is refused.
  dynamic_cast<Gtk::ComboBox*>(find("approval_step_kind_1"))->set_active(1);
  settle();
  ASSERT_TRUE(press("approval_route_save"));
  EXPECT_EQ(toastTitle(), "Step 2 asks for a role but names none.");
  scrollTo("finance_intercept_routes_card");
  screenshot("approval_route_form_1280_light");
  darkScreenshot("approval_route_form_1280_dark");
  ASSERT_TRUE(press("approval_step_remove_1"));
  // Typed amounts are in dollars and may hold a thousands comma: "1,000" is sent as 100000. Equal
  // bounds are accepted and make a band of a single amount.
  dynamic_cast<Gtk::Entry*>(find("approval_step_min_0"))->set_text("1,000");
  dynamic_cast<Gtk::Entry*>(find("approval_step_max_0"))->set_text("1,000");
  ASSERT_TRUE(press("approval_route_save"));
  ASSERT_TRUE(test::runLoopUntil([&] { return find("approval_route_form") == nullptr; }));
  settle();
  EXPECT_EQ(
      bodiesSent("POST", kRoutes),
      (std::vector<std::string>{
          R"({"name":"Subbies","entityType":"Invoice","steps":[{"thresholdMin":100000,"thresholdMax":100000,"mode":"any"}]})"}));
  // Replacing is a POST of a new route plus a DELETE of the old one, never a PUT. The one POST
  // body above also shows that the refused save sent nothing.
  EXPECT_EQ(bodiesSent("DELETE", kRoutes + std::string("/r1")).size(), 1u);
  EXPECT_EQ(toastTitle(), "Approval route replaced");

  ASSERT_TRUE(press("approval_route_rename_r1"));
  ASSERT_TRUE(waitFor("approval_route_name_r1"));
  // Two spaces count as no name: the rename is refused and no PUT leaves the page.
  dynamic_cast<Gtk::Entry*>(find("approval_route_name_r1"))->set_text("  ");
  ASSERT_TRUE(press("approval_route_save_name_r1"));
  EXPECT_EQ(toastTitle(), "A route needs a name");
  EXPECT_TRUE(bodiesSent("PUT", kRoutes + std::string("/r1")).empty());
  window_->resize(800, 1100);
  settle();
  screenshot("finance_intercept_800_light");
}

TEST_F(ApprovalsWindowTest, TheContactInspectorShowsEveryChipAndTheTaxRow) {
  answer("/go-api/marketing/contacts/c1",
         R"({"contact": {"uid": "c1", "displayName": "Westend Timber", "category": "SUPPLIER",
      "stage": "MARKETING_QUALIFIED", "status": "ATTEMPTED_TO_CONTACT", "doNotContact": true,
      "companyName": "Westend Timber Ltd", "taxNumber": "123-456-789", "ownerNotes": "Prefers e-mail",
      "createdAt": "2026-01-01T00:00:00Z", "updatedAt": "2026-01-02T00:00:00Z"}})");
  open("/cadix/finance/invoices?inspect=contact:c1", 1280);
  ASSERT_TRUE(waitFor("contact_inspector_chips"));
  // The whole list is compared in tree order, so an extra or misplaced chip fails too. Stored
  // codes become words, with the "to" of ATTEMPTED_TO_CONTACT in lower case.
  EXPECT_EQ(textsUnder("contact_inspector_chips"),
            (std::vector<std::string>{"Supplier", "Marketing Qualified", "Attempted to Contact", "DO NOT CONTACT"}));
  EXPECT_TRUE(showsText("contact_inspector_rows", "TAX NUMBER"));
  EXPECT_TRUE(showsText("ContactInspectorBody", "Prefers e-mail"));
  screenshot("contact_inspector_1280_light");
}

}  // namespace
}  // namespace cadix::approvals_window_test
