#include "hub/providers/variation_approve_controller.h"

#include <exception>
#include <utility>

#include "hub/providers/cadix_project_variations_provider.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

}  // namespace

std::shared_ptr<VariationApproveController> VariationApproveController::create(platform::ProviderContainer& container,
                                                                               std::string projectId,
                                                                               std::string variationId) {
  return std::shared_ptr<VariationApproveController>(
      new VariationApproveController(container, std::move(projectId), std::move(variationId)));
}

VariationApproveController::VariationApproveController(platform::ProviderContainer& container, std::string projectId,
                                                       std::string variationId)
    : container_(container), projectId_(std::move(projectId)), variationId_(std::move(variationId)) {}

void VariationApproveController::onChanged(const void* owner, std::function<void()> changed) {
  owner_ = owner;
  changed_ = std::move(changed);
}

void VariationApproveController::detach(const void* owner) {
  if (owner != owner_) return;
  owner_ = nullptr;
  changed_ = nullptr;
}

std::string VariationApproveController::approveLabel() const {
  return approving_ ? "Approving\u2026" : "Approve variation";
}

void VariationApproveController::changed() const {
  if (changed_) changed_();
}

Future<void> VariationApproveController::approve() {
  if (approving_) return Future<void>::ready();
  approving_ = true;
  changed();
  Future<void> flow = approving(shared_from_this());
  platform::SaveScope::application().run("Approve variation " + variationId_, flow);
  return flow;
}

Future<void> VariationApproveController::approving(std::shared_ptr<VariationApproveController> self) {
  Future<void> attempt = [](std::shared_ptr<VariationApproveController> self) -> Future<void> {
    Future<std::shared_ptr<CadixFinanceApi>> reading = self->container_.future(cadixFinanceApiProvider);
    const std::shared_ptr<CadixFinanceApi> api = co_await reading;
    Future<tessarel::Json> posting = api->approveVariation(self->variationId_);
    (void)co_await posting;
    self->container_.invalidate(cadixProjectVariationsProvider(self->projectId_));
    self->container_.invalidate(variationAuditProvider(self->projectId_, self->variationId_));
    showCadixToast(self->container_, "Variation approved", "Line deltas added to the project\u2019s costs.");
  }(self);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  self->approving_ = false;
  if (failure) {
    if (platform::isCancellation(failure)) std::rethrow_exception(failure);
    const std::string text = tessarel::describeException(failure).text;
    tessarel::logError("Variation approve failed variation=" + self->variationId_ + ": " + text);
    showCadixToast(self->container_, "Approval failed", text);
  }
  self->changed();
}

}  // namespace cadix
