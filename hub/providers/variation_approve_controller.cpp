/*
 * Runs the approval of one variation from the button press to the toast. approve() guards against
 * a second run, marks the controller busy and starts approving(), which posts through sendOnce
 * and, on success, publishes the change. The flag approving_ is set before the flow starts and
 * cleared after it ends, with changed() telling listeners, so the label follows it.
 */
#include "hub/providers/variation_approve_controller.h"

#include <exception>
#include <optional>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_project_variations_provider.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

}  // namespace

const platform::NotifierProviderFamily<VariationApproveController, std::string> variationApproveControllerProvider(
    "variationApproveControllerProvider");

VariationApproveController::VariationApproveController(std::string variationId)
    : variationId_(std::move(variationId)) {}

std::string VariationApproveController::approveLabel() const {
  return approving_ ? "Approving\u2026" : "Approve variation";
}

Future<void> VariationApproveController::approve(std::string projectId) {
  // A second press gets a future that is already complete, not the one of the running approval.
  if (approving_) return Future<void>::ready();
  // Set before the flow starts, so that no second call can get past the guard and post again.
  approving_ = true;
  changed();
  Future<void> flow = approving(self<VariationApproveController>(), std::move(projectId));
  platform::SaveScope::application().run("Approve variation " + variationId_, flow);
  hold(flow);
  return flow;
}

Future<void> VariationApproveController::approving(std::shared_ptr<VariationApproveController> self,
                                                   std::string projectId) {
  // Wrapping the steps in one inner coroutine gathers a failure of the API lookup, the post, the
  // publishing or the toast in a single future, which is examined once below.
  Future<void> attempt = [](std::shared_ptr<VariationApproveController> self, std::string projectId) -> Future<void> {
    Future<std::shared_ptr<CadixFinanceApi>> reading = self->container().future(cadixFinanceApiProvider);
    const std::shared_ptr<CadixFinanceApi> api = co_await reading;
    // A POST of money, sent once: when its answer is lost the register is read again before Approve is offered.
    Future<std::optional<std::string>> posting = sendOnce(
        [](std::shared_ptr<CadixFinanceApi> api, std::string variationId) -> Future<void> {
          Future<tessarel::Json> approving = api->approveVariation(variationId);
          (void)co_await approving;
        }(api, self->variationId_),
        WriteLanding{"The approval was not confirmed", "the project's variations",
                     [container = &self->container(), projectId, variationId = self->variationId_] {
                       return variationApproved(container, projectId, variationId);
                     }});
    // Two cases get past this line: the answer came and found is none, or it was lost but the
    // register shows the approval and found holds that text, which then replaces the usual
    // subtitle. Otherwise it throws, and neither the change nor the success toast follows.
    const std::optional<std::string> found = co_await posting;
    platform::publishChange(self->container(), {record_kind::variation, self->variationId_});
    showCadixToast(self->container(), "Variation approved",
                   found.value_or("Line deltas added to the project\u2019s costs."));
  }(self, std::move(projectId));
  // The cancellation is asked for as a value, so that approving_ is cleared before it is thrown
  // on. Otherwise the controller would stay busy and approve() would keep returning at its guard.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  self->approving_ = false;
  if (failure) {
    if (platform::isCancellation(failure)) std::rethrow_exception(failure);
    const std::string text = tessarel::describeException(failure).text;
    tessarel::logError("Variation approve failed variation=" + self->variationId_ + ": " + text);
    // The text is already a full message naming what the read found, so it is toasted alone; other
    // failures get a title with the error's text below it.
    if (const std::optional<std::string> told = unconfirmedText(failure)) {
      showCadixToast(self->container(), *told);
    } else {
      showCadixToast(self->container(), "Approval failed", text);
    }
  }
  self->changed();
}

}  // namespace cadix
