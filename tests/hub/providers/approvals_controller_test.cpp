/*
 * Runs the approvals controller in its two roles: for a project's approval routes, and for one
 * invoice's rail, where steps are decided and invoices submitted. The fixture binds one controller
 * for each role over the same container and records every write to its fake routes as one string
 * of method, path and body. Most tests perform an action, pump events, then compare the writes,
 * the toast and the reloaded providers. The last test instead checks the drafts that the
 * controllers hold while their views come and go.
 */
#include "hub/providers/approvals_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/panel_controller.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/run_loop.h"

namespace cadix::approvals_controller_test {
namespace {

using tessarel::test::runUntilComplete;

constexpr const char* kRoutes = "/go-api/finance/projects/p1/approval-routes";

class ApprovalsControllerTest : public test::FinanceProviderTest {
 protected:
  // The replies and the open inspector have to be in place before the two controllers are bound at
  // the end.
  ApprovalsControllerTest() {
    // Every method is registered on both the collection and the r-old path, so a write sent to the
    // wrong one is recorded and shows up in the comparison instead of going unanswered.
    for (const char* method : {"POST", "PUT", "DELETE"}) {
      for (const std::string path : {std::string(kRoutes), std::string(kRoutes) + "/r-old"}) {
        backend_.on(method, path, [this, method](const test::FakeRequest& request) {
          // Method, raw path and body are joined by single spaces. A DELETE has an empty body, so
          // its entry ends in a space, which the expected strings below must repeat.
          writes.push_back(std::string(method) + " " + request.rawPath + " " + request.body);
          // Deletes have a status of their own so that a replacement can succeed at creating and
          // then fail at deleting.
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
    // The rail's invoice is open in its inspector, as the rail is shown in it.
    container_.notifier(panelControllerProvider).open(inspector);
    // An empty second part of the key selects the project's routes rather than an invoice. The
    // callback records busy at each change, so a completed write leaves true, then false.
    routes = std::make_unique<Bound>(container_, approvalsControllerProvider(CadixApprovalsKey{"p1", {}}),
                                     [this](ApprovalsController& shown) { busyAtChange.push_back(shown.busy()); });
    rail = std::make_unique<Bound>(container_, approvalsControllerProvider(CadixApprovalsKey{"p1", "inv-1"}));
  }

  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }

  // Loads the routes once and then clears the record, so that a later "routes" entry is a true
  // reload. Tests that expect no reload need this as well, because a provider that was never
  // loaded would prove nothing.
  void watchRoutes() {
    watchReloads("routes", cadixFinanceApprovalRoutesProvider("p1"));
    (void)loaded(cadixFinanceApprovalRoutesProvider("p1"));
    reloads.clear();
  }

  unsigned writeStatus = 200;
  unsigned deleteStatus = 204;
  std::vector<std::string> writes;
  // Filled by the routes controller alone; the rail's changes are not recorded here.
  std::vector<bool> busyAtChange;
  using Bound = test::BoundController<decltype(approvalsControllerProvider(CadixApprovalsKey{}))>;
  // The request is kept as a member so that the same inspector is opened for each test, naming the
  // invoice and project that the rail's key uses.
  const PanelRequestPtr inspector = std::make_shared<const InvoiceInspector>("inv-1", "p1");
  // The project's route views' controller, and the invoice's rail's.
  std::unique_ptr<Bound> routes;
  std::unique_ptr<Bound> rail;
};

CadixFinanceApprovalRouteInput subbies() {
  CadixFinanceApprovalRouteInput input;
  input.name = "Subbies";
  // One default step is enough to form a route, and it is sent as {"mode":"any"}.
  input.steps.push_back({});
  return input;
}

TEST_F(ApprovalsControllerTest, RenamingSendsTheTrimmedNameAndRefusesABlankOne) {
  watchRoutes();
  // The blank name is refused before any request: the toast appears while the list of writes is
  // still empty.
  runUntilComplete((*routes)->renameRoute("r-old", "   "));
  EXPECT_EQ(toast(), (CadixToastEvent{"A route needs a name", ""}));
  EXPECT_TRUE(writes.empty());
  runUntilComplete((*routes)->renameRoute("r-old", " Subbies 2 "));
  tessarel::test::pumpEvents();
  EXPECT_EQ(writes, (std::vector<std::string>{"PUT /go-api/finance/projects/p1/approval-routes/r-old "
                                              R"({"name":"Subbies 2"})"}));
  EXPECT_EQ(toast(), (CadixToastEvent{"Route renamed", ""}));
  EXPECT_EQ(reloads, (std::vector<std::string>{"routes"}));
  // The refused rename never made the controller busy, so these two entries belong to the second
  // call alone.
  EXPECT_EQ(busyAtChange, (std::vector<bool>{true, false}));
  EXPECT_TRUE((*routes)->lastSucceeded());
}

TEST_F(ApprovalsControllerTest, ANewRouteIsCreatedAndAReplacementCreatesBeforeItDeletes) {
  watchRoutes();
  // Without an id to replace, saving is a plain create.
  runUntilComplete((*routes)->saveRoute(subbies(), std::nullopt));
  tessarel::test::pumpEvents();
  EXPECT_EQ(toast(), (CadixToastEvent{"Approval route created", ""}));
  runUntilComplete((*routes)->saveRoute(subbies(), "r-old"));
  tessarel::test::pumpEvents();
  const std::string created =
      std::string("POST ") + kRoutes + R"( {"name":"Subbies","entityType":"Invoice","steps":[{"mode":"any"}]})";
  // The first POST is the plain create, and the second POST and the DELETE make up the
  // replacement. Creating first means that a failure on the way leaves the old route in place
  // rather than no route at all.
  EXPECT_EQ(writes, (std::vector<std::string>{created, created, "DELETE " + std::string(kRoutes) + "/r-old "}));
  EXPECT_EQ(toast(), (CadixToastEvent{"Approval route replaced", ""}));
  EXPECT_EQ(reloads, (std::vector<std::string>{"routes", "routes"}));
}

TEST_F(ApprovalsControllerTest, AfterAFailedDeleteSavingAgainOnlyRetriesTheDelete) {
  watchRoutes();
  // The create still answers 200, so this save stops halfway: the new route exists and the old one
  // has not gone.
  deleteStatus = 409;
  runUntilComplete((*routes)->saveRoute(subbies(), "r-old"));
  tessarel::test::pumpEvents();
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Could not save the route");
  EXPECT_EQ(toast()->subtitle, "ApiError: no (code: HTTP_409)");
  EXPECT_FALSE((*routes)->lastSucceeded());
  EXPECT_TRUE(reloads.empty()) << "a failed save leaves the list as it is";
  deleteStatus = 204;
  writes.clear();
  runUntilComplete((*routes)->saveRoute(subbies(), "r-old"));
  tessarel::test::pumpEvents();
  // The controller remembers that the replacement was already created. A second POST here would
  // leave the project with two copies of the new route.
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

  // A query must carry a note, and spaces do not count as one, so nothing is sent. For a rejection
  // the same blank note is accepted below.
  runUntilComplete((*rail)->decide("inv-1", "s2", "query", "  "));
  EXPECT_EQ(toast(), (CadixToastEvent{"An intercept needs to say what is wrong", ""}));
  EXPECT_TRUE(writes.empty());

  // Notes are trimmed, and a blank or empty one is left out of the body altogether rather than
  // sent as an empty string.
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
    // Cleared for each row, so the two entries expected below show one reload of each provider per
    // decision.
    reloads.clear();
    runUntilComplete((*rail)->decide("inv-1", "s2", c.decision, c.note));
    tessarel::test::pumpEvents();
    EXPECT_EQ(
        writes,
        (std::vector<std::string>{std::string("POST /go-api/finance/projects/p1/approval-steps/s2/decide ") + c.body}));
    EXPECT_EQ(toast(), (CadixToastEvent{c.toast, ""}));
    // The invoice's status and trail; its route is as it was.
    EXPECT_EQ(reloads, (std::vector<std::string>{"status", "trail"}));
  }
}

TEST_F(ApprovalsControllerTest, ARefusedDecisionToastsTheErrorAndRefreshesNothing) {
  watchRoutes();
  // Set after the routes have loaded, and it applies to writes only, so the refusal can come from
  // nothing but the decision.
  writeStatus = 403;
  runUntilComplete((*rail)->decide("inv-1", "s2", "approve", ""));
  tessarel::test::pumpEvents();
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Could not record the decision");
  // The code is looked for inside the subtitle, so the rest of the wording may change without
  // failing the test.
  EXPECT_NE(toast()->subtitle.find("FORBIDDEN"), std::string::npos) << toast()->subtitle;
  EXPECT_EQ(writes.size(), 1u) << "a refused POST is not sent again";
  EXPECT_TRUE(reloads.empty());
}

TEST_F(ApprovalsControllerTest, SubmittingSendsTheRouteAndAnInspectorClosedMeanwhileGetsNoToast) {
  runUntilComplete((*rail)->submit("inv-1", "r-old"));
  tessarel::test::pumpEvents();
  EXPECT_EQ(writes, (std::vector<std::string>{"POST /go-api/finance/projects/p1/invoices/inv-1/submit-approval "
                                              R"({"routeId":"r-old"})"}));
  EXPECT_EQ(toast(), (CadixToastEvent{"Sent for approval", ""}));
  std::vector<std::string> titles;
  // Listening starts after the first submission's toast, so the list holds only what the second
  // one would show.
  auto listening = container_.listen(
      cadixToastProvider, [&](const std::optional<CadixToastEvent>*, const std::optional<CadixToastEvent>& next) {
        if (next) titles.push_back(next->title);
      });
  auto running = (*rail)->submit("inv-1", "r-old");
  // The second submission is still running, so this third call completes at once without sending
  // anything. The count of two writes at the end confirms it.
  EXPECT_TRUE((*rail)->submit("inv-1", "r-old").isReady()) << "one write at a time";
  // The inspector closes and the rail's controller is let go while the request is on its way. The
  // write cannot be called back, but its result no longer has a place to be reported.
  container_.notifier(panelControllerProvider).closeInspector();
  rail->release();
  runUntilComplete(running);
  tessarel::test::pumpEvents();
  EXPECT_TRUE(titles.empty());
  EXPECT_EQ(writes.size(), 2u) << "the submission still went out";
}

TEST_F(ApprovalsControllerTest, DraftsOutliveTheViewsThatTypedThemAndAWriteThatWentThroughClearsWhatItSent) {
  (*rail)->pickRoute("r-old");
  (*rail)->openNote(ApprovalsController::NoteFor::reject);
  (*rail)->note = "Wrong rate on line 2";
  // The route has no steps of its own, so the form opened from it starts with one, and addStep
  // makes the two expected below.
  CadixFinanceApprovalRoute old;
  old.id = "r-old";
  old.name = "Old ladder";
  (*routes)->openForm(old);
  (*routes)->addStep();
  (*routes)->startRename(old);
  (*routes)->typeRename("r-old", "Older ladder");
  // The views are made again within one turn, as a rebuild makes them.
  rail->release();
  // No events are pumped between this release and the new bindings, so the drafts have to survive
  // a moment in which no view holds the controllers.
  routes->release();
  Bound railAgain(container_, approvalsControllerProvider(CadixApprovalsKey{"p1", "inv-1"}));
  Bound routesAgain(container_, approvalsControllerProvider(CadixApprovalsKey{"p1", {}}));
  EXPECT_EQ(railAgain->pickedRoute(), std::optional<std::string>("r-old"));
  EXPECT_EQ(railAgain->noteFor(), ApprovalsController::NoteFor::reject);
  EXPECT_EQ(railAgain->note, "Wrong rate on line 2");
  EXPECT_TRUE(routesAgain->formOpen());
  EXPECT_EQ(routesAgain->routeName, "Old ladder");
  EXPECT_EQ(routesAgain->steps.size(), 2u);
  EXPECT_EQ(routesAgain->renames().at("r-old"), "Older ladder");

  // The decision uses the draft that was carried over. Once it succeeds, both the note and the
  // choice it was for are cleared, so the text cannot be sent again with a later decision.
  runUntilComplete(railAgain->decide("inv-1", "s2", "reject", railAgain->note));
  EXPECT_EQ(railAgain->noteFor(), std::nullopt);
  EXPECT_EQ(railAgain->note, "");
  runUntilComplete(routesAgain->renameRoute("r-old", routesAgain->renames().at("r-old")));
  EXPECT_TRUE(routesAgain->renames().empty());
  // The amount is checked when the form is saved, not when it is typed. The message counts steps
  // from one, so the front step is reported as Step 1.
  routesAgain->steps.front().from = "abc";
  runUntilComplete(routesAgain->saveForm());
  EXPECT_TRUE(routesAgain->formOpen()) << "a refused form stays as typed";
  EXPECT_EQ(toast()->title, "Step 1: \u201cfrom\u201d is not an amount.");
  // An empty amount is allowed, so clearing the field is enough for the same form to be saved.
  routesAgain->steps.front().from.clear();
  runUntilComplete(routesAgain->saveForm());
  EXPECT_FALSE(routesAgain->formOpen());
  // The form still knows that it was opened from r-old, so saving it replaces that route instead
  // of adding another.
  EXPECT_EQ(toast(), (CadixToastEvent{"Approval route replaced", ""}));
}

}  // namespace
}  // namespace cadix::approvals_controller_test
