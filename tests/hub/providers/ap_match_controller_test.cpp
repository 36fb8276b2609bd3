/*
 * Drives the controller behind an invoice card through posting, rejecting, filing to a project and
 * re-reading by OCR. The fixture's fake routes record each request body and answer with a status
 * that the test sets beforehand. Each action is then judged by four traces: the body sent, the
 * toast shown, the in-flight action reported to listeners, and which watched providers reloaded.
 * Events must be pumped after an action completes, before the reloads are counted.
 */
#include "hub/providers/ap_match_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hub/providers/ap_inbox_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/run_loop.h"

namespace cadix::ap_match_controller_test {
namespace {

using tessarel::test::runUntilComplete;

ApInboxMatch invoiceOf(const char* text) { return ApInboxMatch::fromJson(tessarel::Json::parse(text)); }

class ApMatchControllerTest : public test::FinanceProviderTest {
 protected:
  ApMatchControllerTest() {
    // The handlers read status when a request arrives, not when they are registered, so a test can
    // change it between actions. From 300 upwards each route answers with its own message, which
    // lets a test tell whose error reached the toast.
    backend_.on("PUT", "/go-api/pm/invoices/inv-1", [this](const test::FakeRequest& request) {
      bodies.push_back(request.body);
      return test::FakeResponse{.status = status, .body = status < 300 ? "{}" : R"({"message": "route not approved"})"};
    });
    backend_.on("PUT", "/go-api/pm/invoices/inv-1/project", [this](const test::FakeRequest& request) {
      bodies.push_back(request.body);
      return test::FakeResponse{.status = status, .body = status < 300 ? "{}" : R"({"message": "nope"})"};
    });
    backend_.on("POST", "/go-api/pm/invoices/inv-1/recapture-ocr", [this](const test::FakeRequest& request) {
      bodies.push_back(request.body);
      return test::FakeResponse{.status = status, .body = status < 300 ? "{}" : R"({"message": "ocr says no"})"};
    });
  }

  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }

  using Bound = test::BoundController<decltype(apMatchControllerProvider(std::string()))>;

  unsigned status = 200;
  // Bodies from all three routes land here in the order sent, so the list also shows that a
  // refused second action sent nothing.
  std::vector<std::string> bodies;
};

TEST_F(ApMatchControllerTest, PostAndRejectSendTheStatusToastTheNumberAndInvalidateEachHolderOnce) {
  const struct {
    const char* label;
    bool post;
    const char* body;
    CadixToastEvent toast;
  } cases[] = {
      {"post", true, R"({"status":"POSTED"})", {"Invoice posted", "INV-7"}},
      {"reject", false, R"({"status":"REJECTED"})", {"Invoice rejected", "INV-7"}},
  };
  answer("/go-api/pm/ap-inbox", "[]");
  answer("/go-api/pm/projects/p1/invoices", "[]");
  // Both the queue and the project's list can hold the invoice, so both are watched. They must be
  // loaded before the action, as the test looks for a reload and not a first load.
  watchReloads("queue", cadixApInboxMatchProvider);
  watchReloads("project invoices", cadixProjectInvoicesRichProvider("p1"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    bodies.clear();
    (void)loaded(cadixApInboxMatchProvider);
    (void)loaded(cadixProjectInvoicesRichProvider("p1"));
    reloads.clear();
    const ApInboxMatch invoice = invoiceOf(R"({"id": "inv-1", "invoiceNumber": "INV-7", "projectId": "p1"})");
    std::vector<std::optional<std::string>> seen;
    // The callback runs on each change of the controller and notes the action then in flight,
    // giving a history to compare below instead of just the final state.
    Bound controller(container_, apMatchControllerProvider("inv-1"),
                     [&seen](ApMatchController& shown) { seen.push_back(shown.actionInFlight()); });
    // The action is started but not awaited, so the controller is still busy when the next call is
    // made.
    auto running = c.post ? controller->post(invoice) : controller->reject(invoice);
    // The refused call returns a future that is already complete. It neither waits for the running
    // action nor queues behind it, and the single body expected below proves that no OCR request
    // went out.
    EXPECT_TRUE(controller->recapture(invoice).isReady()) << "a second action while one runs does nothing";
    runUntilComplete(running);
    tessarel::test::pumpEvents();
    EXPECT_EQ(bodies, (std::vector<std::string>{c.body}));
    EXPECT_EQ(toast(), c.toast);
    // Exactly two changes are expected: the action's name when it starts and empty when it ends.
    // The refused recapture adds none.
    EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{c.post ? "post" : "reject", std::nullopt}));
    // One entry per holder means each was invalidated once, and the order here is part of the
    // expectation.
    EXPECT_EQ(reloads, (std::vector<std::string>{"queue", "project invoices"}));
  }
}

TEST_F(ApMatchControllerTest, FilingSendsTheProjectAndRefreshesTheQueueAndThatProject) {
  answer("/go-api/pm/ap-inbox", "[]");
  answer("/go-api/pm/projects/prj-9/invoices", "[]");
  watchReloads("queue", cadixApInboxMatchProvider);
  watchReloads("filed to", cadixProjectInvoicesRichProvider("prj-9"));
  (void)loaded(cadixApInboxMatchProvider);
  (void)loaded(cadixProjectInvoicesRichProvider("prj-9"));
  reloads.clear();
  Bound controller(container_, apMatchControllerProvider("inv-1"));
  // The invoice carries no projectId, so the reload of prj-9's list can come only from the project
  // passed in as the target.
  runUntilComplete(controller->assignProject(invoiceOf(R"({"id": "inv-1"})"), "prj-9"));
  tessarel::test::pumpEvents();
  EXPECT_EQ(bodies, (std::vector<std::string>{R"({"projectId":"prj-9"})"}));
  EXPECT_EQ(toast(), (CadixToastEvent{"Invoice filed to project", ""}));
  EXPECT_EQ(reloads, (std::vector<std::string>{"queue", "filed to"}));
}

TEST_F(ApMatchControllerTest, AFailedActionToastsWhyAndInvalidatesNothing) {
  // The OCR rows turn 503, 400 and 404 into fixed explanations, whatever the server's message
  // says. The 409 rows let the server's text through, wrapped as an ApiError with its code, and
  // the 500 row replaces it with a general message.
  const struct {
    const char* label;
    bool recapture;
    unsigned status;
    const char* message;
  } cases[] = {
      {"OCR without a configured server, after its retries", true, 503, "OCR is not configured on this server."},
      {"OCR without a PDF", true, 400, "This draft has no PDF attachment to re-read."},
      {"OCR on an unfiled draft", true, 404, "The invoice must be filed on a project first."},
      {"OCR refused otherwise", true, 409, "ApiError: ocr says no (code: HTTP_409)"},
      {"post on an unapproved route", false, 409, "ApiError: route not approved (code: HTTP_409)"},
      {"post on a server fault: the server error's own message", false, 500,
       "Server error occurred. Please try again later."},
  };
  answer("/go-api/pm/ap-inbox", "[]");
  watchReloads("queue", cadixApInboxMatchProvider);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    status = c.status;
    (void)loaded(cadixApInboxMatchProvider);
    // Loading the queue may itself be recorded, so the list is emptied just before the action.
    reloads.clear();
    const ApInboxMatch invoice = invoiceOf(R"({"id": "inv-1", "projectId": "p1"})");
    Bound controller(container_, apMatchControllerProvider("inv-1"));
    runUntilComplete(c.recapture ? controller->recapture(invoice) : controller->post(invoice));
    tessarel::test::pumpEvents();
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->title, "Action failed");
    EXPECT_EQ(toast()->subtitle, c.message);
    EXPECT_TRUE(reloads.empty());
    // The controller must be free again after a failure, otherwise the card could not be used for
    // another try.
    EXPECT_FALSE(controller->actionInFlight());
  }
}

TEST_F(ApMatchControllerTest, AFailedFilingIsLoggedAndToastedOnlyWhileACardIsShown) {
  // Recording has to start before the first failure, since both failures are counted at the end.
  tessarel::test::startRecordingLogs();
  status = 500;
  const ApInboxMatch invoice = invoiceOf(R"({"id": "inv-1"})");
  Bound controller(container_, apMatchControllerProvider("inv-1"));
  std::vector<std::string> titles;
  // Collecting titles through a listener counts toasts, which reading the current toast could not
  // do: a second, equal failure would look the same as the first one left standing.
  auto listening = container_.listen(
      cadixToastProvider, [&](const std::optional<CadixToastEvent>*, const std::optional<CadixToastEvent>& next) {
        if (next) titles.push_back(next->title);
      });
  runUntilComplete(controller->assignProject(invoice, "prj-9"));
  EXPECT_EQ(titles, (std::vector<std::string>{"Invoice filing failed"}));
  auto running = controller->assignProject(invoice, "prj-9");
  // Releasing the controller while the request is still running stands for the card going away.
  // The future is kept and run to its end, so the failure does happen, but with no card to report
  // to.
  controller.release();
  runUntilComplete(running);
  EXPECT_EQ(titles.size(), 1u) << "the card went while filing";
  int logged = 0;
  for (const std::string& line : tessarel::test::logLines()) {
    if (line.starts_with("error Invoice project assignment failed for inv-1: ")) ++logged;
  }
  // Two failures give two log lines but one toast: the log does not depend on the card being
  // shown.
  EXPECT_EQ(logged, 2);
}

}  // namespace
}  // namespace cadix::ap_match_controller_test
