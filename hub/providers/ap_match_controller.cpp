#include "hub/providers/ap_match_controller.h"

#include <utility>

#include "hub/providers/ap_inbox_providers.h"
#include "hub/providers/cadix_counters.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

std::string numberOrFallback(const ApInboxMatch& invoice) {
  return invoice.invoiceNumber.empty() ? std::string("Supplier invoice") : invoice.invoiceNumber;
}

}  // namespace

std::string apMatchFailureText(const std::string& action, const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const tessarel::ServerError& server) {
    if (action == "recapture" && server.statusCode() == 503) return "OCR is not configured on this server.";
    return server.message();
  } catch (const tessarel::ValidationError&) {
    if (action == "recapture") return "This draft has no PDF attachment to re-read.";
  } catch (const tessarel::ApiError& api) {
    if (action == "recapture" && api.code() == "HTTP_404") return "The invoice must be filed on a project first.";
  } catch (...) {
  }
  return tessarel::describeException(error).text;
}

const platform::NotifierProviderFamily<ApMatchController, std::string> apMatchControllerProvider(
    "apMatchControllerProvider");

ApMatchController::ApMatchController(std::string invoiceId) : invoiceId_(std::move(invoiceId)) {}

Future<void> ApMatchController::assignProject(ApInboxMatch invoice, std::string projectId) {
  return start(Call::assign, std::move(invoice), std::move(projectId));
}
Future<void> ApMatchController::post(ApInboxMatch invoice) { return start(Call::post, std::move(invoice), {}); }
Future<void> ApMatchController::reject(ApInboxMatch invoice) { return start(Call::reject, std::move(invoice), {}); }
Future<void> ApMatchController::recapture(ApInboxMatch invoice) {
  return start(Call::recapture, std::move(invoice), {});
}

const char* ApMatchController::actionName(Call call) {
  switch (call) {
    case Call::assign:
      return "assign";
    case Call::post:
      return "post";
    case Call::reject:
      return "reject";
    case Call::recapture:
      break;
  }
  return "recapture";
}

Future<void> ApMatchController::start(Call call, ApInboxMatch invoice, std::string projectId) {
  if (action_) return Future<void>::ready();
  action_ = actionName(call);
  changed();
  Future<void> flow = running(self<ApMatchController>(), call, std::move(invoice), std::move(projectId));
  platform::SaveScope::application().run("Inbox invoice " + *action_ + " " + invoiceId_, flow);
  hold(flow);
  return flow;
}

void ApMatchController::invalidateAfterMutation(const ApInboxMatch& invoice, const std::string& filedTo) {
  const std::string projectId = filedTo.empty() ? invoice.projectId : filedTo;
  platform::ProviderContainer& container = this->container();
  invalidateInvoicesIn(container, projectId);
  container.invalidate(cadixFinanceCommandCenterProvider);
  container.invalidate(cadixFinanceCompanyCashflowProvider);
  container.invalidate(cadixFinanceApInboxProvider);
  container.invalidate(cadixAwaitingProvider);
  if (projectId.empty()) return;
  invalidateCadixFinanceProject(container, projectId);
  invalidateCadixFinanceAdvanced(container, projectId);
}

Future<void> ApMatchController::running(std::shared_ptr<ApMatchController> self, Call call, ApInboxMatch invoice,
                                        std::string projectId) {
  const std::string action = *self->action_;
  const std::string invoiceId = self->invoiceId_;
  Future<void> attempt = [](std::shared_ptr<ApMatchController> self, Call call, std::string projectId,
                            std::string invoiceId) -> Future<void> {
    Future<std::shared_ptr<CadixFinanceApi>> reading = self->container().future(cadixFinanceApiProvider);
    const std::shared_ptr<CadixFinanceApi> api = co_await reading;
    if (call == Call::assign) {
      Future<void> filing = api->assignInvoiceProject(invoiceId, projectId);
      co_await filing;
    } else if (call == Call::recapture) {
      Future<tessarel::Json> reading = api->recaptureInvoiceOcr(invoiceId);
      (void)co_await reading;
    } else {
      Future<tessarel::Json> updating =
          api->updateInvoice(invoiceId, tessarel::Json{{"status", call == Call::post ? "POSTED" : "REJECTED"}});
      (void)co_await updating;
    }
  }(self, call, projectId, invoiceId);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  self->action_.reset();
  if (failure && platform::isCancellation(failure)) std::rethrow_exception(failure);
  if (call == Call::assign) {
    if (!failure) {
      self->invalidateAfterMutation(invoice, projectId);
      tessarel::logInfo("Invoice " + invoiceId + " filed to project " + projectId);
      if (self->bound()) showCadixToast(self->container(), "Invoice filed to project");
    } else {
      const std::string text = tessarel::describeException(failure).text;
      tessarel::logError("Invoice project assignment failed for " + invoiceId + ": " + text);
      if (self->bound()) showCadixToast(self->container(), "Invoice filing failed", text);
    }
  } else if (!failure) {
    self->invalidateAfterMutation(invoice, {});
    const std::string number = numberOrFallback(invoice);
    if (call == Call::recapture) {
      showCadixToast(self->container(), "OCR capture re-run", number + " was re-read from its PDF");
    } else {
      showCadixToast(self->container(), call == Call::post ? "Invoice posted" : "Invoice rejected", number);
    }
    tessarel::logInfo("AP inbox action " + action + " succeeded for invoice " + invoiceId);
  } else {
    showCadixToast(self->container(), "Action failed", apMatchFailureText(action, failure));
    const std::string prefix = "AP inbox action " + action + " failed for invoice " + invoiceId + ": ";
    try {
      std::rethrow_exception(failure);
    } catch (const tessarel::ServerError& server) {
      tessarel::logWarning(prefix + std::to_string(server.statusCode()) + " " + server.message());
    } catch (...) {
      tessarel::logError(prefix + tessarel::describeException(failure).text);
    }
  }
  self->changed();
}

}  // namespace cadix
