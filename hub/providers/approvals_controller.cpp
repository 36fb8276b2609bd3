#include "hub/providers/approvals_controller.h"

#include <exception>
#include <utility>

#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_membership.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/project_notifier.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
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

const char* decisionToast(const std::string& decision) {
  if (decision == "approve") return "Approved";
  if (decision == "query") return "Sent back with your note";
  return "Rejected";
}

}  // namespace

const platform::ProviderFamily<CadixApprovalViewer, std::string> cadixApprovalViewerProvider(
    "cadixApprovalViewerProvider", [](platform::Ref& ref, const std::string& projectId) {
      CadixApprovalViewer viewer;
      if (tessarel::hasAuthControllerSeam()) viewer.userId = tessarel::authControllerSeam().watchSignedInUserId(ref);
      const auto* projects = ref.watch(projectProvider).value();
      if (!projects || !viewer.userId) return viewer;
      for (const auto& project : *projects) {
        if (project && project->id == projectId) viewer.membership = cadixProjectMembership(ref, *project);
      }
      return viewer;
    });

std::shared_ptr<ApprovalsController> ApprovalsController::create(platform::ProviderContainer& container,
                                                                 std::string projectId) {
  return std::shared_ptr<ApprovalsController>(new ApprovalsController(container, std::move(projectId)));
}

ApprovalsController::ApprovalsController(platform::ProviderContainer& container, std::string projectId)
    : container_(container), projectId_(std::move(projectId)) {}

void ApprovalsController::onChanged(const void* owner, std::function<void()> changed) {
  owner_ = owner;
  changed_ = std::move(changed);
}

void ApprovalsController::detach(const void* owner) {
  if (owner != owner_) return;
  owner_ = nullptr;
  changed_ = nullptr;
}

void ApprovalsController::changed() const {
  if (changed_) changed_();
}

Future<void> ApprovalsController::start(std::string what, Future<void> work) {
  platform::SaveScope::application().run(std::move(what), work);
  return work;
}

bool ApprovalsController::finish(bool succeeded) {
  const bool shown = owner_ != nullptr;
  busy_ = false;
  lastSucceeded_ = succeeded;
  changed();
  return shown;
}

void ApprovalsController::refreshInvoice(const std::string& invoiceId) {
  container_.invalidate(cadixFinanceApprovalStatusProvider(CadixFinanceApprovalStatusKey{invoiceId, projectId_}));
  container_.invalidate(cadixFinanceAuditEventsProvider(CadixFinanceAuditEventsKey{invoiceId, projectId_}));
  invalidateCadixFinanceAdvanced(container_, projectId_);
}

Future<void> ApprovalsController::renameRoute(std::string routeId, std::string name) {
  if (busy_) return Future<void>::ready();
  const std::string trimmed(tessarel::trimText(name));
  if (trimmed.empty()) {
    showCadixToast(container_, "A route needs a name");
    return Future<void>::ready();
  }
  busy_ = true;
  changed();
  return start("Approval route rename " + routeId, renaming(shared_from_this(), routeId, trimmed));
}

Future<void> ApprovalsController::renaming(std::shared_ptr<ApprovalsController> self, std::string routeId,
                                           std::string name) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = self->container_.future(cadixFinanceApiProvider);
  Future<void> renamed = [](Future<std::shared_ptr<CadixFinanceApi>> api, std::string projectId, std::string routeId,
                            std::string name) -> Future<void> {
    const std::shared_ptr<CadixFinanceApi> finance = co_await api;
    Future<CadixFinanceApprovalRoute> updating = finance->updateApprovalRoute(projectId, routeId, name);
    (void)co_await updating;
  }(reading, self->projectId_, routeId, name);
  const std::exception_ptr failure = co_await platform::failureOf(renamed);
  if (!failure) {
    invalidateCadixFinanceApprovalRoutes(self->container_, self->projectId_);
    if (self->finish(true)) showCadixToast(self->container_, "Route renamed");
    co_return;
  }
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Approval route rename failed route=" + routeId + ": " + text);
  if (self->finish(false)) showCadixToast(self->container_, "Could not rename the route", text);
}

Future<void> ApprovalsController::deleteRoute(std::string routeId) {
  return deleting(shared_from_this(), std::move(routeId));
}

Future<void> ApprovalsController::deleting(std::shared_ptr<ApprovalsController> self, std::string routeId) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = self->container_.future(cadixFinanceApiProvider);
  const std::shared_ptr<CadixFinanceApi> finance = co_await reading;
  Future<void> deleted = finance->deleteApprovalRoute(self->projectId_, routeId);
  co_await deleted;
  invalidateCadixFinanceApprovalRoutes(self->container_, self->projectId_);
}

Future<void> ApprovalsController::saveRoute(CadixFinanceApprovalRouteInput input,
                                            std::optional<std::string> replacing) {
  if (busy_) return Future<void>::ready();
  busy_ = true;
  changed();
  return start("Approval route save " + projectId_, saving(shared_from_this(), std::move(input), std::move(replacing)));
}

Future<void> ApprovalsController::saving(std::shared_ptr<ApprovalsController> self,
                                         CadixFinanceApprovalRouteInput input, std::optional<std::string> replacing) {
  const bool retryingDelete = replacing && self->deletePending_ == replacing;
  Future<void> saved = [](std::shared_ptr<ApprovalsController> self, CadixFinanceApprovalRouteInput input,
                          std::optional<std::string> replacing, bool retryingDelete) -> Future<void> {
    Future<std::shared_ptr<CadixFinanceApi>> reading = self->container_.future(cadixFinanceApiProvider);
    const std::shared_ptr<CadixFinanceApi> finance = co_await reading;
    if (!retryingDelete) {
      Future<CadixFinanceApprovalRoute> creating = finance->createApprovalRoute(self->projectId_, input);
      (void)co_await creating;
      self->deletePending_ = replacing;
    }
    if (!replacing) co_return;
    Future<void> deleting = finance->deleteApprovalRoute(self->projectId_, *replacing);
    co_await deleting;
    self->deletePending_.reset();
  }(self, std::move(input), replacing, retryingDelete);
  const std::exception_ptr failure = co_await platform::failureOf(saved);
  if (!failure) {
    tessarel::logInfo("Approval route saved for project " + self->projectId_);
    invalidateCadixFinanceApprovalRoutes(self->container_, self->projectId_);
    if (self->finish(true)) {
      showCadixToast(self->container_, replacing ? "Approval route replaced" : "Approval route created");
    }
    co_return;
  }
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Approval route save failed for " + self->projectId_ + ": " + text);
  if (self->finish(false)) showCadixToast(self->container_, "Could not save the route", text);
}

Future<void> ApprovalsController::decide(std::string invoiceId, std::string stepId, std::string decision,
                                         std::string note) {
  if (busy_ || stepId.empty()) return Future<void>::ready();
  const std::string trimmed(tessarel::trimText(note));
  if (decision == "query" && trimmed.empty()) {
    showCadixToast(container_, "An intercept needs to say what is wrong");
    return Future<void>::ready();
  }
  busy_ = true;
  changed();
  return start("Approval decision " + stepId,
               deciding(shared_from_this(), std::move(invoiceId), stepId, std::move(decision), trimmed));
}

Future<void> ApprovalsController::deciding(std::shared_ptr<ApprovalsController> self, std::string invoiceId,
                                           std::string stepId, std::string decision, std::string note) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = self->container_.future(cadixFinanceApiProvider);
  Future<void> decided = [](Future<std::shared_ptr<CadixFinanceApi>> api, std::string projectId, std::string stepId,
                            std::string decision, std::string note) -> Future<void> {
    const std::shared_ptr<CadixFinanceApi> finance = co_await api;
    std::optional<std::string> sent;
    if (!note.empty()) sent = note;
    Future<tessarel::Json> deciding = finance->decideApprovalStep(projectId, stepId, decision, sent);
    (void)co_await deciding;
  }(reading, self->projectId_, stepId, decision, note);
  const std::exception_ptr failure = co_await platform::failureOf(decided);
  if (!failure) {
    tessarel::logInfo("Approval step " + stepId + " decided " + decision);
    self->refreshInvoice(invoiceId);
    if (self->finish(true)) showCadixToast(self->container_, decisionToast(decision));
    co_return;
  }
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Approval decision " + decision + " failed for step " + stepId + ": " + text);
  if (self->finish(false)) showCadixToast(self->container_, "Could not record the decision", text);
}

Future<void> ApprovalsController::submit(std::string invoiceId, std::string routeId) {
  if (busy_ || routeId.empty()) return Future<void>::ready();
  busy_ = true;
  changed();
  return start("Invoice approval submit " + invoiceId,
               submitting(shared_from_this(), std::move(invoiceId), std::move(routeId)));
}

Future<void> ApprovalsController::submitting(std::shared_ptr<ApprovalsController> self, std::string invoiceId,
                                             std::string routeId) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = self->container_.future(cadixFinanceApiProvider);
  Future<void> submitted = [](Future<std::shared_ptr<CadixFinanceApi>> api, std::string projectId,
                              std::string invoiceId, std::string routeId) -> Future<void> {
    const std::shared_ptr<CadixFinanceApi> finance = co_await api;
    Future<tessarel::Json> submitting = finance->submitInvoiceForApproval(projectId, invoiceId, routeId);
    (void)co_await submitting;
  }(reading, self->projectId_, invoiceId, routeId);
  const std::exception_ptr failure = co_await platform::failureOf(submitted);
  if (!failure) {
    tessarel::logInfo("Invoice " + invoiceId + " submitted for approval");
    self->refreshInvoice(invoiceId);
    if (self->finish(true)) showCadixToast(self->container_, "Sent for approval");
    co_return;
  }
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Submit for approval failed for " + invoiceId + ": " + text);
  if (self->finish(false)) showCadixToast(self->container_, "Could not submit for approval", text);
}

}  // namespace cadix
