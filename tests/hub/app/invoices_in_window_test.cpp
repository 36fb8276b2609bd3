#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "hub/providers/ap_inbox_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "tests/hub/app/cadix_module_window_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/screen_pointer.h"

namespace cadix::invoices_in_window_test {
namespace {

namespace test = tessarel::test;

// A mailbox capture without a project, one invoice under its order on p1, and one matched by its lines.
constexpr const char* kQueue = R"({"items": [
  {"id": "u1", "invoiceNumber": "MB-88", "total": 41000, "supplier": {"id": "c-9", "name": "Harbour Roofing Co"},
   "issueDate": "2026-03-05T23:30:00Z"},
  {"id": "v1", "invoiceNumber": "INV-7", "total": 47000, "currency": "AUD", "projectId": "p1",
   "projectName": "Kauri Ridge", "supplier": {"name": "Metro Building Supplies"},
   "purchaseOrder": {"id": "po-7", "reference": "", "amount": 50000}},
  {"id": "m1", "invoiceNumber": "INV-8", "total": 10000, "matchedAmount": 10000, "projectId": "p1", "status": "POSTED",
   "supplier": {"id": "c-2", "businessName": "Named elsewhere"},
   "financeLines": [{"costType": "LABOUR"}]}]})";

class InvoicesInWindowTest : public CadixModuleWindowTest {
 protected:
  InvoicesInWindowTest() { setenv("TZ", "Pacific/Auckland", 1); }

  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    if (IsSkipped()) return;
    answer("/go-api/pm/awaiting", "{}");
    answer("/go-api/pm/projects",
           R"([{"id": "p1", "name": "Kauri Ridge", "currency": "NZD"}, {"id": "p2", "name": "  "}])");
    answer("/go-api/pm/projects/p1/overrides", "[]");
    answer("/go-api/pm/projects/p2/overrides", "[]");
    answer("/go-api/pm/ap-inbox", kQueue);
    backend_.on("PUT", "/go-api/pm/invoices/v1", [this](const test::FakeRequest& request) {
      puts.push_back(request.body);
      return test::FakeResponse{.status = 200, .body = "{}", .hold = hold};
    });
  }

  bool sensitive(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_sensitive();
  }
  std::string buttonText(const std::string& name) {
    const std::vector<std::string> texts = textsUnder(name);
    return texts.empty() ? std::string() : texts.front();
  }

  // Picks the project in the draft card's open menu as a click does: the menu closes, then the item acts.
  bool chooseDraftProject(const std::string& id) {
    Gtk::Widget* entry = nullptr;
    const bool shown = test::runLoopUntil([&] {
      for (Gtk::Window* toplevel : Gtk::Window::list_toplevels()) {
        if (!entry) entry = test::findWidgetByName(*toplevel, "invoice_dropzone_project_" + id);
      }
      return entry != nullptr;
    });
    auto* menu = shown ? dynamic_cast<Gtk::Menu*>(entry->get_parent()) : nullptr;
    if (!menu) return false;
    menu->popdown();
    static_cast<Gtk::MenuItem*>(entry)->activate();
    settle();
    return true;
  }

  std::vector<std::string> puts;
  test::FakeHold hold;
};

TEST_F(InvoicesInWindowTest, TheQueueShowsEachInvoiceWithItsChipsNotesAndTheActionsItAllows) {
  open("/cadix/finance/invoices");
  ASSERT_TRUE(waitFor("ap_match_card_m1"));
  EXPECT_EQ(textsUnder("invoices_in_queue_header"), (std::vector<std::string>{"MATCH QUEUE", "3 drafts"}));
  const std::vector<std::string> unassigned = textsUnder("ap_match_chips_u1");
  EXPECT_EQ(unassigned, (std::vector<std::string>{"UNASSIGNED", "NO MATCH"}));
  EXPECT_NE(find("ap_match_unassigned_u1"), nullptr);
  EXPECT_TRUE(sensitive("ap_match_file_u1"));
  for (const char* off : {"ap_match_post_u1", "ap_match_reject_u1", "ap_match_recapture_u1"}) {
    EXPECT_FALSE(sensitive(off)) << off;
  }
  EXPECT_EQ(find("ap_match_recapture_u1")->get_tooltip_text(), "Needs a filed project before OCR can re-run");
  const std::vector<std::string> card = textsUnder("ap_match_card_u1");
  EXPECT_NE(std::find(card.begin(), card.end(), "MB-88 \u00b7 5 Mar 2026"), card.end()) << "the date as held, in UTC";
  EXPECT_EQ(textsUnder("ap_match_chips_v1"),
            (std::vector<std::string>{"Kauri Ridge", "PO linked", "VARIANCE A$-30.00"}))
      << "an invoice's amounts in its own currency";
  EXPECT_EQ(textOf("ap_match_variance_v1"), "Invoice is A$-30.00 under the PO po-7 it was checked against.");
  EXPECT_EQ(textOf("ap_match_total_u1"), "NZ$410.00") << "without a code of its own, the company's";
  EXPECT_EQ(find("ap_match_file_v1"), nullptr);
  const std::vector<std::string> matched = textsUnder("ap_match_card_m1");
  EXPECT_NE(std::find(matched.begin(), matched.end(), "Unknown supplier"), matched.end())
      << "a supplier without a name";
  EXPECT_EQ(textsUnder("ap_match_chips_m1"), (std::vector<std::string>{"p1", "MATCHED", "POSTED"}));
  screenshot("invoices_in_queue_1280");
  window_->resize(800, 1100);
  settle();
  screenshot("invoices_in_queue_800");
}

TEST_F(InvoicesInWindowTest, PostingDisablesTheCardSendsTheStatusAndToasts) {
  open("/cadix/finance/invoices");
  ASSERT_TRUE(waitFor("ap_match_post_v1"));
  static_cast<Gtk::Button*>(find("ap_match_post_v1"))->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return buttonText("ap_match_post_v1") == "Posting\u2026"; }));
  for (const char* off : {"ap_match_post_v1", "ap_match_reject_v1", "ap_match_recapture_v1", "ap_match_open_v1"}) {
    EXPECT_FALSE(sensitive(off)) << off;
  }
  EXPECT_EQ(buttonText("ap_match_reject_v1"), "Reject");
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return container_.read(cadixToastProvider).has_value(); }));
  EXPECT_EQ(puts, (std::vector<std::string>{R"({"status":"POSTED"})"}));
  EXPECT_EQ(*container_.read(cadixToastProvider), (CadixToastEvent{"Invoice posted", "INV-7"}));
}

TEST_F(InvoicesInWindowTest, AnInvoiceOnItsApprovalRouteWaitsForTheRouteToPostIt) {
  answer("/go-api/pm/ap-inbox", R"({"items": [{"id": "v1", "invoiceNumber": "INV-7", "total": 47000,
    "projectId": "p1", "projectName": "Kauri Ridge", "status": "PENDING_APPROVAL"}]})");
  open("/cadix/finance/invoices");
  ASSERT_TRUE(waitFor("ap_match_post_v1"));
  EXPECT_FALSE(sensitive("ap_match_post_v1")) << "approving the route's last step is what posts it";
  EXPECT_EQ(find("ap_match_post_v1")->get_tooltip_text(),
            "Waiting on its approval route: approving the last step posts it. Decide the steps in the inspector.");
  EXPECT_NE(find("ap_match_awaiting_route_v1"), nullptr);
  for (const char* on : {"ap_match_reject_v1", "ap_match_recapture_v1", "ap_match_open_v1"}) {
    EXPECT_TRUE(sensitive(on)) << on;
  }
  ASSERT_TRUE(test::clickOnScreen(*find("ap_match_post_v1")));
  settle();
  EXPECT_TRUE(puts.empty()) << "a click on Post sends nothing";
  screenshot("invoices_in_awaiting_route_1280");
}

TEST_F(InvoicesInWindowTest, AnEmptyQueueIsInboxZeroAndAFailedOneOffersRetry) {
  answer("/go-api/pm/ap-inbox", "[]");
  open("/cadix/finance/invoices");
  ASSERT_TRUE(waitFor("invoices_in_queue_empty"));
  EXPECT_EQ(textsUnder("invoices_in_queue_header"), (std::vector<std::string>{"MATCH QUEUE", "0 drafts"}));
  EXPECT_EQ(textsUnder("invoices_in_queue_empty"),
            (std::vector<std::string>{"Inbox zero \u2014 nothing waiting on you."}));
  answer("/go-api/pm/ap-inbox", R"({"items": [{"id": "x", "financeLines": [{"costType": "BOGUS"}]}]})");
  container_.invalidate(cadixApInboxMatchProvider);
  ASSERT_TRUE(waitFor("invoices_in_queue_failed"));
  const std::vector<std::string> failed = textsUnder("invoices_in_queue_failed");
  EXPECT_NE(std::find(failed.begin(), failed.end(), "Queue unavailable"), failed.end());
  EXPECT_NE(std::find(failed.begin(), failed.end(), "Failed to load the AP inbox: Unsupported cost type: BOGUS"),
            failed.end());
  screenshot("invoices_in_failed_1280");
  answer("/go-api/pm/ap-inbox", "[]");
  static_cast<Gtk::Button*>(find("invoices_in_queue_retry"))->clicked();
  ASSERT_TRUE(waitFor("invoices_in_queue_empty"));
}

TEST_F(InvoicesInWindowTest, TheDraftCardListsTheProjectsAndStartsADraftOnTheChosenOne) {
  answer("/go-api/finance/projects/p2/purchase-orders", R"([{"id": "po-1", "reference": "PO-1"}])");
  open("/cadix/finance/invoices");
  ASSERT_TRUE(waitFor("invoice_dropzone_project"));
  EXPECT_FALSE(sensitive("invoice_dropzone_new_draft"));
  EXPECT_EQ(buttonText("invoice_dropzone_project"), "Choose a project  \u25be");
  static_cast<Gtk::Button*>(find("invoice_dropzone_project"))->clicked();
  settle();
  ASSERT_TRUE(chooseDraftProject("p2"));
  EXPECT_EQ(buttonText("invoice_dropzone_project"), "p2  \u25be") << "a blank name reads as the id";
  ASSERT_TRUE(sensitive("invoice_dropzone_new_draft"));
  static_cast<Gtk::Button*>(find("invoice_dropzone_new_draft"))->clicked();
  ASSERT_TRUE(waitFor("cadix_finance_form_sheet"));
  EXPECT_EQ(requestsTo("/go-api/finance/projects/p2/purchase-orders"), 1);
  screenshot("invoices_in_new_invoice_sheet_1280");
}

TEST_F(InvoicesInWindowTest, ASectionLeftWhileTheOrdersLoadOpensNoSheet) {
  test::FakeHold orders;
  backend_.on("GET", "/go-api/finance/projects/p1/purchase-orders",
              [orders](const test::FakeRequest&) { return test::FakeResponse{.body = "[]", .hold = orders}; });
  open("/cadix/finance/invoices");
  ASSERT_TRUE(waitFor("invoice_dropzone_project"));
  static_cast<Gtk::Button*>(find("invoice_dropzone_project"))->clicked();
  settle();
  ASSERT_TRUE(chooseDraftProject("p1"));
  static_cast<Gtk::Button*>(find("invoice_dropzone_new_draft"))->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return orders.held() == 1; }));
  router_->go("/cadix/finance");
  ASSERT_TRUE(test::runLoopUntil([&] { return find("InvoicesInView") == nullptr; }));
  orders.release();
  settle();
  EXPECT_EQ(find("cadix_finance_form_sheet"), nullptr);
}

TEST_F(InvoicesInWindowTest, ACardRebuiltWhilePostingStillEndsItsPostAndToasts) {
  open("/cadix/finance/invoices");
  ASSERT_TRUE(waitFor("ap_match_post_v1"));
  const test::GoneWatch first(*find("ap_match_card_v1"));
  static_cast<Gtk::Button*>(find("ap_match_post_v1"))->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  std::vector<std::string> toasts;
  auto listening = container_.listen(
      cadixToastProvider, [&](const std::optional<CadixToastEvent>*, const std::optional<CadixToastEvent>& next) {
        if (next) toasts.push_back(next->title);
      });
  container_.invalidate(cadixApInboxMatchProvider);
  ASSERT_TRUE(test::runLoopUntil([&] { return first.gone() && find("ap_match_post_v1"); }))
      << "the fetched list makes its cards anew";
  settle();
  EXPECT_EQ(buttonText("ap_match_post_v1"), "Posting\u2026") << "the new card binds the post still running";
  for (const char* off : {"ap_match_post_v1", "ap_match_reject_v1", "ap_match_recapture_v1", "ap_match_open_v1"}) {
    EXPECT_FALSE(sensitive(off)) << off;
  }
  static_cast<Gtk::Button*>(find("ap_match_post_v1"))->clicked();
  settle();
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return !toasts.empty(); }));
  settle();
  EXPECT_EQ(toasts, (std::vector<std::string>{"Invoice posted"}));
  EXPECT_EQ(puts.size(), 1u) << "one post";
}

}  // namespace
}  // namespace cadix::invoices_in_window_test
