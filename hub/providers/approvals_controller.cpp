/*
 * Holds the editing state of a project's approval routes and carries out the writes on routes,
 * steps and invoices. Apart from deleteRoute, a write refuses to begin while busy_ is set, sets
 * it, and hands a coroutine to start(); the coroutine calls the finance API, publishes a change on
 * success, and calls finish() before it toasts. Creations, decisions and submissions go through
 * sendOnce, each with a check that rereads the server's state if the answer is lost.
 * deletePending_ carries over from one save to the next, so that a half-finished replacement is
 * resumed and not created twice.
 */
#include "hub/providers/approvals_controller.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/models/panel_request.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_membership.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

// A rail's outcome is told while its invoice is open in an inspector: one closed meanwhile shows nothing.
bool invoiceShown(platform::ProviderContainer& container, const std::string& invoiceId) {
  // The list may hold null pointers, and the kind has to be tested before the static_cast, which
  // does no check of its own at run time.
  for (const PanelRequestPtr& open : container.read(panelControllerProvider).inspector) {
    if (open && open->kind() == PanelKind::invoice &&
        static_cast<const InvoiceInspector&>(*open).invoiceId == invoiceId)
      return true;
  }
  return false;
}

// The reads after a lost answer, of the invoice's approval status or the project's routes, afresh.
Future<bool> stepDecided(platform::ProviderContainer* container, std::string projectId, std::string invoiceId,
                         std::string stepId) {
  Future<CadixFinanceApprovalStatus> reading =
      container->refresh(cadixFinanceApprovalStatusProvider(CadixFinanceApprovalStatusKey{invoiceId, projectId}));
  const CadixFinanceApprovalStatus status = co_await reading;
  // The invoice no longer waits on this step, which is enough to show that it was decided.
  if (status.currentStepId != stepId) co_return true;
  // The step is still the current one and there is no route to look it up in, so the decision
  // can't be confirmed.
  if (!status.route) co_return false;
  const auto step = std::ranges::find(status.route->steps, stepId, &CadixFinanceApprovalStep::id);
  // A step that isn't found counts as undecided, and the end() test protects the dereference. If
  // "s2" is still current but its status has left "PENDING", the answer is true.
  co_return step != status.route->steps.end() && step->status != "PENDING";
}

Future<bool> invoiceSubmitted(platform::ProviderContainer* container, std::string projectId, std::string invoiceId,
                              std::string routeId) {
  Future<CadixFinanceApprovalStatus> reading =
      container->refresh(cadixFinanceApprovalStatusProvider(CadixFinanceApprovalStatusKey{invoiceId, projectId}));
  const CadixFinanceApprovalStatus status = co_await reading;
  // The route must be the one that was asked for: an invoice sitting on a different route doesn't
  // show that this submission arrived.
  co_return status.route&& status.route->id == routeId;
}

Future<bool> routeCreated(platform::ProviderContainer* container, std::string projectId,
                          std::optional<std::set<std::string>> before, std::string name) {
  Future<std::vector<CadixFinanceApprovalRoute>> reading =
      container->refresh(cadixFinanceApprovalRoutesProvider(projectId));
  const std::vector<CadixFinanceApprovalRoute> routes = co_await reading;
  // `before` holds the route ids cached ahead of the request, so that an older route of the same
  // name isn't mistaken for the new one. saving() has already trimmed `name`; the stored name is
  // trimmed here to match.
  co_return holdsNew(routes, before,
                     [&](const CadixFinanceApprovalRoute& route) { return tessarel::trimText(route.name) == name; });
}

// A write's failure as a toast: a lost answer's text alone (it says what the read after it found), else `title` with
// the error's text.
void toastFailure(platform::ProviderContainer& container, const std::exception_ptr& failure, std::string title) {
  const std::string text = tessarel::userErrorText(failure);
  if (const std::optional<std::string> told = unconfirmedText(failure)) {
    showCadixToast(container, *told);
  } else {
    showCadixToast(container, std::move(title), text);
  }
}

// A decision other than "approve" or "query" is worded as a rejection, so a new kind of decision
// needs its own line here.
const char* decisionToast(const std::string& decision) {
  if (decision == "approve") return "Approved";
  if (decision == "query") return "Sent back with your note";
  return "Rejected";
}

}  // namespace

const platform::ProviderFamily<CadixApprovalViewer, std::string> cadixApprovalViewerProvider(
    "cadixApprovalViewerProvider", [](platform::Ref& ref, const std::string& projectId) {
      CadixApprovalViewer viewer;
      // Without an installed seam userId stays empty, and the viewer is returned with neither a
      // user nor a membership.
      if (tessarel::hasAuthControllerSeam()) viewer.userId = tessarel::authControllerSeam().watchSignedInUserId(ref);
      // Watched before the early return below, so the provider also depends on the project list
      // while no user is signed in, and is computed again when either one changes. The value is
      // null as long as there is no list.
      const auto* projects = ref.watch(projectProvider).value();
      if (!projects || !viewer.userId) return viewer;
      for (const auto& project : *projects) {
        if (project && project->id == projectId) viewer.membership = cadixProjectMembership(ref, *project);
      }
      return viewer;
    });

const platform::NotifierProviderFamily<ApprovalsController, CadixApprovalsKey> approvalsControllerProvider(
    "approvalsControllerProvider");

// Project "p1" with invoice "i9" prints "p1/i9"; without an invoice it prints "p1/routes".
std::string toString(const CadixApprovalsKey& key) { return key.projectId + "/" + key.invoiceId.value_or("routes"); }

// Only the project id is kept. The methods that act on an invoice are given its id by the caller.
ApprovalsController::ApprovalsController(CadixApprovalsKey key) : projectId_(std::move(key.projectId)) {}

void ApprovalsController::pickRoute(std::string routeId) {
  pickedRoute_ = std::move(routeId);
  changed();
}

// Empties the text, so that a note typed for one purpose isn't sent with another.
void ApprovalsController::openNote(NoteFor noteFor) {
  noteFor_ = noteFor;
  note.clear();
  changed();
}

// The text may stay behind, because openNote() clears it before the next use.
void ApprovalsController::closeNote() {
  noteFor_.reset();
  changed();
}

// An entry in renames_ marks a route as being renamed and starts out with its present name. The
// entries are keyed by route id, so several renames can be open together; starting one again
// replaces its text with the route's name.
void ApprovalsController::startRename(const CadixFinanceApprovalRoute& route) {
  renames_[route.id] = route.name;
  changed();
}

void ApprovalsController::cancelRename(const std::string& routeId) {
  renames_.erase(routeId);
  changed();
}

void ApprovalsController::openForm(std::optional<CadixFinanceApprovalRoute> replacing) {
  formOpen_ = true;
  replacing_ = std::move(replacing);
  // Reads the member, since the parameter has just been moved from.
  routeName = replacing_ ? replacing_->name : std::string();
  // The form begins with one blank step even when it replaces a route: the old name is carried
  // over, the old steps are not.
  steps.assign(1, ApprovalStepDraft{});
  changed();
}

void ApprovalsController::closeForm() {
  formOpen_ = false;
  replacing_.reset();
  routeName.clear();
  steps.clear();
  changed();
}

void ApprovalsController::addStep() {
  steps.emplace_back();
  changed();
}

// An index past the end is ignored without notifying views. The last remaining step can be removed
// too; it is firstRouteProblem that refuses a route without steps when the form is saved.
void ApprovalsController::removeStep(std::size_t index) {
  if (index >= steps.size()) return;
  steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(index));
  changed();
}

// Registers one and the same future with the application's save scope, under the name `what`, and
// with this controller, then returns it to the caller. The caller must have set busy_ before
// creating `work`.
Future<void> ApprovalsController::start(std::string what, Future<void> work) {
  platform::SaveScope::application().run(std::move(what), work);
  hold(work);
  return work;
}

// Work started under busy_ has to come through here when it ends: as long as the flag is set,
// renames, saves, decisions and submissions return at once without doing anything.
void ApprovalsController::finish(bool succeeded) {
  busy_ = false;
  lastSucceeded_ = succeeded;
  changed();
}

Future<void> ApprovalsController::renameRoute(std::string routeId, std::string name) {
  if (busy_) return Future<void>::ready();
  const std::string trimmed(tessarel::trimText(name));
  // Checked before busy_ is set, so that a refusal leaves nothing to undo.
  if (trimmed.empty()) {
    showCadixToast(container(), "A route needs a name");
    return Future<void>::ready();
  }
  // Set before renaming() is called, because that coroutine ends by clearing it. In the reverse
  // order, a coroutine that finished at once would leave the flag set for good.
  busy_ = true;
  changed();
  return start("Approval route rename " + routeId, renaming(self<ApprovalsController>(), routeId, trimmed));
}

Future<void> ApprovalsController::renaming(std::shared_ptr<ApprovalsController> self, std::string routeId,
                                           std::string name) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = self->container().future(cadixFinanceApiProvider);
  // Obtaining the client is part of this inner coroutine, so a failure there ends up in `renamed`
  // and is told like a failed request. The values come in as parameters, which the coroutine keeps
  // in its frame; captures would disappear with the lambda object.
  Future<void> renamed = [](Future<std::shared_ptr<CadixFinanceApi>> api, std::string projectId, std::string routeId,
                            std::string name) -> Future<void> {
    const std::shared_ptr<CadixFinanceApi> finance = co_await api;
    Future<CadixFinanceApprovalRoute> updating = finance->updateApprovalRoute(projectId, routeId, name);
    (void)co_await updating;
  }(reading, self->projectId_, routeId, name);
  const std::exception_ptr failure = co_await platform::failureOf(renamed);
  if (!failure) {
    platform::publishChange(self->container(), {record_kind::approvalRoute, routeId});
    // The rename entry is removed only after success. A failed rename leaves it in place, so the
    // user can try again.
    self->renames_.erase(routeId);
    self->finish(true);
    if (self->bound()) showCadixToast(self->container(), "Route renamed");
    co_return;
  }
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Approval route rename failed route=" + routeId + ": " + text);
  self->finish(false);
  if (self->bound()) showCadixToast(self->container(), "Could not rename the route", text);
}

// Differs from the other writes: it doesn't look at busy_, doesn't enter the save scope and shows
// no toast. An error reaches the caller through the returned future, so the caller has to await it
// and tell the user.
Future<void> ApprovalsController::deleteRoute(std::string routeId) {
  Future<void> work = deleting(self<ApprovalsController>(), std::move(routeId));
  hold(work);
  return work;
}

Future<void> ApprovalsController::deleting(std::shared_ptr<ApprovalsController> self, std::string routeId) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = self->container().future(cadixFinanceApiProvider);
  const std::shared_ptr<CadixFinanceApi> finance = co_await reading;
  Future<void> deleted = finance->deleteApprovalRoute(self->projectId_, routeId);
  co_await deleted;
  // Reached only if the request didn't throw, so a failed deletion publishes nothing.
  platform::publishChange(self->container(), {record_kind::approvalRoute, routeId, true});
}

// Sends `input` without checking it. saveForm() runs firstRouteProblem first, and another caller
// has to bring input that is just as valid.
Future<void> ApprovalsController::saveRoute(CadixFinanceApprovalRouteInput input,
                                            std::optional<std::string> replacing) {
  if (busy_) return Future<void>::ready();
  busy_ = true;
  changed();
  return start("Approval route save " + projectId_,
               saving(self<ApprovalsController>(), std::move(input), std::move(replacing)));
}

Future<void> ApprovalsController::saving(std::shared_ptr<ApprovalsController> self,
                                         CadixFinanceApprovalRouteInput input, std::optional<std::string> replacing) {
  // Take a save that replaces "r1": the new route is created, deletePending_ becomes "r1", and
  // then the deletion fails. The next save for "r1" finds the two equal, skips the creation and
  // sends just the deletion. The leading test on `replacing` keeps a plain creation from matching
  // an empty deletePending_, since two empty optionals compare equal.
  const bool retryingDelete = replacing && self->deletePending_ == replacing;
  Future<void> saved = [](std::shared_ptr<ApprovalsController> self, CadixFinanceApprovalRouteInput input,
                          std::optional<std::string> replacing, bool retryingDelete) -> Future<void> {
    Future<std::shared_ptr<CadixFinanceApi>> reading = self->container().future(cadixFinanceApiProvider);
    const std::shared_ptr<CadixFinanceApi> finance = co_await reading;
    if (!retryingDelete) {
      // A POST, sent once: its lost answer is looked for among the routes new since.
      WriteLanding landing{"The route was not confirmed", "the project's approval routes",
                           [container = &self->container(), projectId = self->projectId_,
                            before = cachedIds(self->container(), cadixFinanceApprovalRoutesProvider(self->projectId_)),
                            name = std::string(tessarel::trimText(input.name))] {
                             // The closure is built before the request goes out, so `before` was
                             // taken while the new route could not yet be in the list.
                             return routeCreated(container, projectId, before, name);
                           }};
      Future<std::optional<std::string>> creating = sendOnce(
          [](std::shared_ptr<CadixFinanceApi> finance, std::string projectId,
             CadixFinanceApprovalRouteInput input) -> Future<void> {
            Future<CadixFinanceApprovalRoute> created = finance->createApprovalRoute(projectId, input);
            (void)co_await created;
          }(finance, self->projectId_, input),
          std::move(landing));
      (void)co_await creating;
      // Set between the creation and the deletion, so that it survives if the deletion throws. A
      // plain creation stores none here, which also drops a deletion left over from an earlier
      // replacement.
      self->deletePending_ = replacing;
    }
    if (!replacing) co_return;
    // The old route goes last. If something fails on the way, the project still has a route and
    // isn't left with none.
    Future<void> deleting = finance->deleteApprovalRoute(self->projectId_, *replacing);
    co_await deleting;
    self->deletePending_.reset();
  }(self, std::move(input), replacing, retryingDelete);
  const std::exception_ptr failure = co_await platform::failureOf(saved);
  if (!failure) {
    tessarel::logInfo("Approval route saved for project " + self->projectId_);
    // No single id is given: the creation's answer isn't kept, and a replacement touches two
    // routes.
    platform::publishChange(self->container(), {record_kind::approvalRoute, ""});
    // These are the same resets as in closeForm(), repeated here so that finish() announces the
    // closed form and the end of the work in one notification.
    self->formOpen_ = false;
    self->replacing_.reset();
    self->routeName.clear();
    self->steps.clear();
    self->finish(true);
    // `replacing` can still be read for the toast because it was copied into the coroutine above,
    // while `input` was moved.
    if (self->bound())
      showCadixToast(self->container(), replacing ? "Approval route replaced" : "Approval route created");
    co_return;
  }
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Approval route save failed for " + self->projectId_ + ": " + text);
  // The form's fields are left as they are, so the user can correct them or save again.
  self->finish(false);
  if (self->bound()) toastFailure(self->container(), failure, "Could not save the route");
}

Future<void> ApprovalsController::saveForm() {
  // saveRoute() makes this test too, but without it here a tap during a running save could toast a
  // problem with the form.
  if (busy_) return Future<void>::ready();
  if (const std::optional<std::string> problem = firstRouteProblem(routeName, steps)) {
    showCadixToast(container(), *problem);
    return Future<void>::ready();
  }
  std::optional<std::string> replaced;
  if (replacing_) replaced = replacing_->id;
  return saveRoute(approvalRouteInputOf(routeName, steps), std::move(replaced));
}

Future<void> ApprovalsController::decide(std::string invoiceId, std::string stepId, std::string decision,
                                         std::string note) {
  // An empty step id means that there is nothing to decide, and the call ends without a toast.
  if (busy_ || stepId.empty()) return Future<void>::ready();
  const std::string trimmed(tessarel::trimText(note));
  // Only a query must carry a note, as its text tells the other side what to correct. Approvals
  // and rejections may go without one.
  if (decision == "query" && trimmed.empty()) {
    showCadixToast(container(), "An intercept needs to say what is wrong");
    return Future<void>::ready();
  }
  busy_ = true;
  changed();
  // `stepId` is copied and not moved, because the first argument reads it as well and C++ doesn't
  // fix the order in which arguments are evaluated.
  return start("Approval decision " + stepId,
               deciding(self<ApprovalsController>(), std::move(invoiceId), stepId, std::move(decision), trimmed));
}

Future<void> ApprovalsController::deciding(std::shared_ptr<ApprovalsController> self, std::string invoiceId,
                                           std::string stepId, std::string decision, std::string note) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = self->container().future(cadixFinanceApiProvider);
  // A POST, sent once: its lost answer is looked for in the invoice's approval status.
  Future<std::optional<std::string>> decided = sendOnce(
      [](Future<std::shared_ptr<CadixFinanceApi>> api, std::string projectId, std::string stepId, std::string decision,
         std::string note) -> Future<void> {
        const std::shared_ptr<CadixFinanceApi> finance = co_await api;
        std::optional<std::string> sent;
        // An empty note is passed on as no note at all, not as an empty text.
        if (!note.empty()) sent = note;
        Future<tessarel::Json> deciding = finance->decideApprovalStep(projectId, stepId, decision, sent);
        (void)co_await deciding;
      }(reading, self->projectId_, stepId, decision, note),
      WriteLanding{"The decision was not confirmed", "the invoice's approval steps",
                   [container = &self->container(), projectId = self->projectId_, invoiceId, stepId] {
                     return stepDecided(container, projectId, invoiceId, stepId);
                   }});
  const std::exception_ptr failure = co_await platform::failureOf(decided);
  if (!failure) {
    tessarel::logInfo("Approval step " + stepId + " decided " + decision);
    platform::publishChange(self->container(), {record_kind::invoice, invoiceId});
    // The note is closed and emptied only after success. After a failure the typed text is still
    // there for another attempt.
    self->noteFor_.reset();
    self->note.clear();
    self->finish(true);
    if (invoiceShown(self->container(), invoiceId)) {
      // `decided` holds a text when sendOnce has something to add about how the write was
      // confirmed; otherwise the toast shows its title alone.
      showCadixToast(self->container(), decisionToast(decision), decided.get().value_or(""));
    }
    co_return;
  }
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Approval decision " + decision + " failed for step " + stepId + ": " + text);
  self->finish(false);
  if (invoiceShown(self->container(), invoiceId))
    toastFailure(self->container(), failure, "Could not record the decision");
}

Future<void> ApprovalsController::submit(std::string invoiceId, std::string routeId) {
  // The route comes from the caller, not from pickedRoute_. An empty id means none was chosen, and
  // nothing is sent.
  if (busy_ || routeId.empty()) return Future<void>::ready();
  busy_ = true;
  changed();
  return start("Invoice approval submit " + invoiceId,
               submitting(self<ApprovalsController>(), std::move(invoiceId), std::move(routeId)));
}

Future<void> ApprovalsController::submitting(std::shared_ptr<ApprovalsController> self, std::string invoiceId,
                                             std::string routeId) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = self->container().future(cadixFinanceApiProvider);
  // A POST, sent once: its lost answer is looked for in the invoice's approval status.
  Future<std::optional<std::string>> submitted = sendOnce(
      [](Future<std::shared_ptr<CadixFinanceApi>> api, std::string projectId, std::string invoiceId,
         std::string routeId) -> Future<void> {
        // Awaited inside the coroutine given to sendOnce, so that a client that can't be obtained
        // also counts as a failure of this submission.
        const std::shared_ptr<CadixFinanceApi> finance = co_await api;
        Future<tessarel::Json> submitting = finance->submitInvoiceForApproval(projectId, invoiceId, routeId);
        (void)co_await submitting;
      }(reading, self->projectId_, invoiceId, routeId),
      WriteLanding{"The submission was not confirmed", "the invoice's approval route",
                   [container = &self->container(), projectId = self->projectId_, invoiceId, routeId] {
                     return invoiceSubmitted(container, projectId, invoiceId, routeId);
                   }});
  const std::exception_ptr failure = co_await platform::failureOf(submitted);
  if (!failure) {
    tessarel::logInfo("Invoice " + invoiceId + " submitted for approval");
    // The change is published for the invoice, since it is the invoice that now has a route; the
    // route's own definition stays the same.
    platform::publishChange(self->container(), {record_kind::invoice, invoiceId});
    self->finish(true);
    if (invoiceShown(self->container(), invoiceId)) {
      showCadixToast(self->container(), "Sent for approval", submitted.get().value_or(""));
    }
    co_return;
  }
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Submit for approval failed for " + invoiceId + ": " + text);
  // busy_ is freed before the check for an open inspector, so closing the invoice in the meantime
  // silences the toast but doesn't block later writes.
  self->finish(false);
  if (invoiceShown(self->container(), invoiceId))
    toastFailure(self->container(), failure, "Could not submit for approval");
}

}  // namespace cadix
