/*
 * Runs one action at a time on a supplier invoice and reports how it ended. The public calls meet
 * in start(), which claims action_ and launches the running() coroutine; that one sends the
 * request, frees action_, publishes a change on success, then toasts and logs. Posts and
 * rejections pass through sendOnce with a check that rereads the inbox, while filing and recapture
 * are simply awaited. Views are notified when the action is claimed and again after its outcome
 * has been told.
 */
#include "hub/providers/ap_match_controller.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/ap_inbox_providers.h"
#include "hub/providers/cadix_counters.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/change_hub.h"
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

// Whether the inbox read afresh shows the invoice as `call` leaves it: posted or rejected, or out of the queue.
Future<bool> inboxShowsDone(platform::ProviderContainer* container, std::string invoiceId, std::string status) {
  // Uses refresh because a cached queue could date from before the write and would then say
  // nothing about whether it landed.
  Future<std::vector<ApInboxMatch>> reading = container->refresh(cadixApInboxMatchProvider);
  const std::vector<ApInboxMatch> queue = co_await reading;
  const auto found = std::ranges::find(queue, invoiceId, &ApInboxMatch::id);
  // The end() test must come first, since `found` may be dereferenced only when the invoice is
  // still in the queue.
  co_return found == queue.end() || found->status == status;
}

}  // namespace

// Rethrows the error to sort it by type; handlers are tried from top to bottom and the first match
// wins. A handler that doesn't return falls through to the general text at the end: a
// ValidationError for "post" takes that way, while for "recapture" it gets its own sentence.
// `error` must not be null, as std::rethrow_exception requires a real exception.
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
// The calls without a project pass an empty id, which running() puts to use only for Call::assign.
Future<void> ApMatchController::post(ApInboxMatch invoice) { return start(Call::post, std::move(invoice), {}); }
Future<void> ApMatchController::reject(ApInboxMatch invoice) { return start(Call::reject, std::move(invoice), {}); }
Future<void> ApMatchController::recapture(ApInboxMatch invoice) {
  return start(Call::recapture, std::move(invoice), {});
}

// These words are more than log text: apMatchFailureText compares its action with "recapture", so
// a change here has to be made there too.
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
  // The test and the claim below have no suspension between them, so on the main loop a second tap
  // can't start another action in the gap.
  if (action_) return Future<void>::ready();
  action_ = actionName(call);
  changed();
  // running() reads *action_ at its start, so the claim has to be made before this call. The
  // shared pointer it receives keeps the controller alive while the request is under way, even if
  // the card goes away.
  Future<void> flow = running(self<ApMatchController>(), call, std::move(invoice), std::move(projectId));
  platform::SaveScope::application().run("Inbox invoice " + *action_ + " " + invoiceId_, flow);
  hold(flow);
  return flow;
}

Future<void> ApMatchController::running(std::shared_ptr<ApMatchController> self, Call call, ApInboxMatch invoice,
                                        std::string projectId) {
  // Copied now because action_ is reset before the toasts and logs that still need the word.
  const std::string action = *self->action_;
  const std::string invoiceId = self->invoiceId_;
  // The lambda captures nothing and takes its values as parameters. A coroutine copies its
  // parameters into its own frame, whereas captures would stay in the lambda object, which is gone
  // once this statement ends. The client is awaited in here as well, so a failure to obtain it is
  // handled like a failed request.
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
  // Posting moves money to the ledger's books: when its answer is lost the queue is read again first, and the card
  // is offered again only once that read has told.
  Future<std::optional<std::string>> sent =
      call == Call::post || call == Call::reject
          ? sendOnce(
                std::move(attempt),
                WriteLanding{call == Call::post ? "The posting was not confirmed" : "The rejection was not confirmed",
                             "the payables inbox",
                             [container = &self->container(), invoiceId,
                              status = std::string(call == Call::post ? "POSTED" : "REJECTED")] {
                               // inboxShowsDone takes the id and status by value, so its coroutine
                               // doesn't refer back into this closure. The container is a plain
                               // pointer and has to outlive the check.
                               return inboxShowsDone(container, invoiceId, status);
                             }})
          : [](Future<void> attempt) -> Future<std::optional<std::string>> {
    // Filing and recapture are brought to the same future type as the branch above, with no text,
    // so that one await below serves all four actions.
    co_await attempt;
    co_return std::nullopt;
  }(std::move(attempt));
  // Turns a thrown outcome into a value, so that the steps below run after success and failure
  // alike. With Cancellation::returned a cancellation arrives here too, which lets action_ be
  // freed before it is thrown on.
  const std::exception_ptr failure = co_await platform::failureOf(sent, platform::Cancellation::returned);
  self->action_.reset();
  if (failure && platform::isCancellation(failure)) std::rethrow_exception(failure);
  if (!failure) platform::publishChange(self->container(), {record_kind::invoice, invoiceId});
  if (call == Call::assign) {
    if (!failure) {
      tessarel::logInfo("Invoice " + invoiceId + " filed to project " + projectId);
      if (self->bound()) showCadixToast(self->container(), "Invoice filed to project");
    } else {
      const std::string text = tessarel::describeException(failure).text;
      tessarel::logError("Invoice project assignment failed for " + invoiceId + ": " + text);
      if (self->bound()) showCadixToast(self->container(), "Invoice filing failed", text);
    }
  } else if (!failure) {
    const std::string number = numberOrFallback(invoice);
    if (call == Call::recapture) {
      showCadixToast(self->container(), "OCR capture re-run", number + " was re-read from its PDF");
    } else {
      // `sent` may be read here because `failure` is null. A text from sendOnce takes precedence;
      // without one, posting invoice "A-17" toasts "Invoice posted" with "A-17".
      showCadixToast(self->container(), call == Call::post ? "Invoice posted" : "Invoice rejected",
                     sent.get().value_or(number));
    }
    tessarel::logInfo("AP inbox action " + action + " succeeded for invoice " + invoiceId);
  } else if (const std::optional<std::string> lost = unconfirmedText(failure)) {
    // A lost answer is neither a success nor a plain failure: nothing is published, the text is
    // toasted alone without the "Action failed" title, and the log entry is a warning.
    const std::string& told = *lost;
    tessarel::logWarning("AP inbox action " + action + " for invoice " + invoiceId + ": " + told);
    showCadixToast(self->container(), told);
  } else {
    showCadixToast(self->container(), "Action failed", apMatchFailureText(action, failure));
    const std::string prefix = "AP inbox action " + action + " failed for invoice " + invoiceId + ": ";
    try {
      // Rethrown just to choose the log level: a server's refusal is a warning with its status
      // code, another kind of error is logged as an error.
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
