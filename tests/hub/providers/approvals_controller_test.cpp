#include "hub/providers/approvals_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/run_loop.h"

namespace cadix::approvals_controller_test {
namespace {

using tessarel::test::runUntilComplete;

constexpr const char* kRoutes = "/go-api/finance/projects/p1/approval-routes";

class ApprovalsControllerTest : public test::FinanceProviderTest {
 protected:
  ApprovalsControllerTest() {
    for (const char* method : {"POST", "PUT", "DELETE"}) {
      for (const std::string path : {std::string(kRoutes), std::string(kRoutes) + "/r-old"}) {
        backend_.on(method, path, [this, method](const test::FakeRequest& request) {
          writes.push_back(std::string(method) + " " + request.rawPath + " " + request.body);
          const unsigned status = std::string(method) == "DELETE" ? deleteStatus : writeStatus;
          return test::FakeResponse{.status = status,
                                    .body = status < 300 ? R"({"id": "r-new"})" : R"({"message": "no"})"};
        });
      }
    }
    for (const char* path : {"/go-api/finance/projects/p1/approval-steps/s2/decide",
                             "/go-api/finance/projects/p1/invoices/inv-1/submit-approval"}) {
      backend_.on("POST", path, [this](const test::FakeRequest& request) {
        writes.push_back("POST " + request.rawPath + " " + request.body);
        return test::FakeResponse{.status = writeStatus,
                                  .body = writeStatus < 300 ? "{}" : R"({"message": "not yours to decide"})"};
      });
    }
    answer(kRoutes, "[]");
    answer("/go-api/finance/projects/p1/invoices/inv-1/approval-status", "{}");
    answer("/go-api/finance/projects/p1/audit-events", "[]");
    controller = ApprovalsController::create(container_, "p1");
    controller->onChanged(this, [this] { busyAtChange.push_back(controller->busy()); });
  }

  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }

  void watchRoutes() {
    watchReloads("routes", cadixFinanceApprovalRoutesProvider("p1"));
    (void)loaded(cadixFinanceApprovalRoutesProvider("p1"));
    reloads.clear();
  }

  unsigned writeStatus = 200;
  unsigned deleteStatus = 204;
  std::vector<std::string> writes;
  std::vector<bool> busyAtChange;
  std::shared_ptr<ApprovalsController> controller;
};

CadixFinanceApprovalRouteInput subbies() {
  CadixFinanceApprovalRouteInput input;
  input.name = "Subbies";
  input.steps.push_back({});
  return input;
}

TEST_F(ApprovalsControllerTest, RenamingSendsTheTrimmedNameAndRefusesABlankOne) {
  watchRoutes();
  runUntilComplete(controller->renameRoute("r-old", "   "));
  EXPECT_EQ(toast(), (CadixToastEvent{"A route needs a name", ""}));
  EXPECT_TRUE(writes.empty());
  runUntilComplete(controller->renameRoute("r-old", " Subbies 2 "));
  tessarel::test::pumpEvents();
  EXPECT_EQ(writes, (std::vector<std::string>{"PUT /go-api/finance/projects/p1/approval-routes/r-old "
                                              R"({"name":"Subbies 2"})"}));
  EXPECT_EQ(toast(), (CadixToastEvent{"Route renamed", ""}));
  EXPECT_EQ(reloads, (std::vector<std::string>{"routes"}));
  EXPECT_EQ(busyAtChange, (std::vector<bool>{true, false}));
  EXPECT_TRUE(controller->lastSucceeded());
}

TEST_F(ApprovalsControllerTest, ANewRouteIsCreatedAndAReplacementCreatesBeforeItDeletes) {
  watchRoutes();
  runUntilComplete(controller->saveRoute(subbies(), std::nullopt));
  tessarel::test::pumpEvents();
  EXPECT_EQ(toast(), (CadixToastEvent{"Approval route created", ""}));
  runUntilComplete(controller->saveRoute(subbies(), "r-old"));
  tessarel::test::pumpEvents();
  const std::string created =
      std::string("POST ") + kRoutes + R"( {"name":"Subbies","entityType":"Invoice","steps":[{"mode":"any"}]})";
  EXPECT_EQ(writes, (std::vector<std::string>{created, created, "DELETE " + std::string(kRoutes) + "/r-old "}));
  EXPECT_EQ(toast(), (CadixToastEvent{"Approval route replaced", ""}));
  EXPECT_EQ(reloads, (std::vector<std::string>{"routes", "routes"}));
}

TEST_F(ApprovalsControllerTest, AfterAFailedDeleteSavingAgainOnlyRetriesTheDelete) {
  watchRoutes();
  deleteStatus = 409;
  runUntilComplete(controller->saveRoute(subbies(), "r-old"));
  tessarel::test::pumpEvents();
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Could not save the route");
  EXPECT_EQ(toast()->subtitle, "ApiError: no (code: HTTP_409)");
  EXPECT_FALSE(controller->lastSucceeded());
  EXPECT_TRUE(reloads.empty()) << "a failed save leaves the list as it is";
  deleteStatus = 204;
  writes.clear();
  runUntilComplete(controller->saveRoute(subbies(), "r-old"));
  tessarel::test::pumpEvents();
  EXPECT_EQ(writes, (std::vector<std::string>{"DELETE " + std::string(kRoutes) + "/r-old "}));
  EXPECT_EQ(toast(), (CadixToastEvent{"Approval route replaced", ""}));
}

TEST_F(ApprovalsControllerTest, DecisionsSendTheirNoteOnlyWhenThereIsOneAndRefreshTheInvoiceOnce) {
  answer("/go-api/finance/projects/p1/forecast", "{}");
  watchRoutes();
  watchReloads("status", cadixFinanceApprovalStatusProvider(CadixFinanceApprovalStatusKey{"inv-1", "p1"}));
  watchReloads("trail", cadixFinanceAuditEventsProvider(CadixFinanceAuditEventsKey{"inv-1", "p1"}));
  (void)loaded(cadixFinanceApprovalStatusProvider(CadixFinanceApprovalStatusKey{"inv-1", "p1"}));
  (void)loaded(cadixFinanceAuditEventsProvider(CadixFinanceAuditEventsKey{"inv-1", "p1"}));
  reloads.clear();

  runUntilComplete(controller->decide("inv-1", "s2", "query", "  "));
  EXPECT_EQ(toast(), (CadixToastEvent{"An intercept needs to say what is wrong", ""}));
  EXPECT_TRUE(writes.empty());

  const struct {
    const char* decision;
    const char* note;
    const char* body;
    const char* toast;
  } cases[] = {
      {"reject", " ", R"({"decision":"reject"})", "Rejected"},
      {"query", " Wrong PO ", R"({"decision":"query","note":"Wrong PO"})", "Sent back with your note"},
      {"approve", "", R"({"decision":"approve"})", "Approved"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.decision);
    writes.clear();
    reloads.clear();
    runUntilComplete(controller->decide("inv-1", "s2", c.decision, c.note));
    tessarel::test::pumpEvents();
    EXPECT_EQ(
        writes,
        (std::vector<std::string>{std::string("POST /go-api/finance/projects/p1/approval-steps/s2/decide ") + c.body}));
    EXPECT_EQ(toast(), (CadixToastEvent{c.toast, ""}));
    EXPECT_EQ(reloads, (std::vector<std::string>{"status", "trail", "routes"}));
  }
}

TEST_F(ApprovalsControllerTest, ARefusedDecisionToastsTheErrorAndRefreshesNothing) {
  watchRoutes();
  writeStatus = 403;
  runUntilComplete(controller->decide("inv-1", "s2", "approve", ""));
  tessarel::test::pumpEvents();
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Could not record the decision");
  EXPECT_NE(toast()->subtitle.find("FORBIDDEN"), std::string::npos) << toast()->subtitle;
  EXPECT_EQ(writes.size(), 1u) << "a refused POST is not sent again";
  EXPECT_TRUE(reloads.empty());
}

TEST_F(ApprovalsControllerTest, SubmittingSendsTheRouteAndAViewThatWentGetsNoToast) {
  runUntilComplete(controller->submit("inv-1", "r-old"));
  tessarel::test::pumpEvents();
  EXPECT_EQ(writes, (std::vector<std::string>{"POST /go-api/finance/projects/p1/invoices/inv-1/submit-approval "
                                              R"({"routeId":"r-old"})"}));
  EXPECT_EQ(toast(), (CadixToastEvent{"Sent for approval", ""}));
  std::vector<std::string> titles;
  auto listening = container_.listen(
      cadixToastProvider, [&](const std::optional<CadixToastEvent>*, const std::optional<CadixToastEvent>& next) {
        if (next) titles.push_back(next->title);
      });
  auto running = controller->submit("inv-1", "r-old");
  EXPECT_TRUE(controller->submit("inv-1", "r-old").isReady()) << "one write at a time";
  controller->detach(this);
  runUntilComplete(running);
  tessarel::test::pumpEvents();
  EXPECT_TRUE(titles.empty());
  EXPECT_EQ(writes.size(), 2u) << "the submission still went out";
}

}  // namespace
}  // namespace cadix::approvals_controller_test
