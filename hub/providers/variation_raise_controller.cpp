/*
 * Checks a typed variation draft, posts it once and resets the form when it went through. save()
 * validates title, cost and revenue with checkVariationDraft and either toasts the refusal or
 * hands the draft to raising(). That flow works on the copied draft, not the live fields, and
 * sends it through sendOnce. saving_ spans the whole flow and keeps a second save out.
 */
#include "hub/providers/variation_raise_controller.h"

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
#include "shared/src/models/money.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

// None for text that is no amount; 0 for an empty field.
std::optional<std::int64_t> centsOf(const std::string& text) {
  const std::string_view trimmed = tessarel::trimText(text);
  // An empty field must give 0 and not none, since none makes checkVariationDraft refuse the
  // draft.
  if (trimmed.empty()) return 0;
  return tessarel::Money::parseToCents(trimmed);
}

}  // namespace

// Checks in a fixed order and returns the first refusal, so one message shows at a time. A title "
// Extra beam " with cost "1200" and an empty revenue gives the draft "Extra beam", 120000 and 0
// cents.
VariationDraftCheck checkVariationDraft(const std::string& title, const std::string& cost, const std::string& revenue) {
  const std::string_view trimmed = tessarel::trimText(title);
  if (trimmed.empty()) return {.refusal = VariationDraftRefusal{"Title required", "Name the variation."}};
  const std::optional<std::int64_t> costCents = centsOf(cost);
  const std::optional<std::int64_t> revenueCents = centsOf(revenue);
  // Tests whether the amounts are present, not their value: a delta of 0 passes.
  if (!costCents || !revenueCents) {
    return {.refusal = VariationDraftRefusal{"Check the amounts", "Deltas are dollar amounts, e.g. 1200 or -350.50."}};
  }
  // Runs on amounts that did parse, and refuses extra decimals openly so that the user corrects
  // the figure instead of having it shortened.
  if (tessarel::Money::cutsDecimals(cost) || tessarel::Money::cutsDecimals(revenue)) {
    return {.refusal = VariationDraftRefusal{"Check the amounts", "Deltas take at most two decimals, e.g. -350.50."}};
  }
  // The draft is set just when refusal is not; save() relies on this when it dereferences the
  // draft after testing only the refusal.
  return {.draft = VariationDraft{std::string(trimmed), *costCents, *revenueCents}};
}

const platform::NotifierProviderFamily<VariationRaiseController, std::string> variationRaiseControllerProvider(
    "variationRaiseControllerProvider");

VariationRaiseController::VariationRaiseController(std::string projectId) : projectId_(std::move(projectId)) {}

std::string VariationRaiseController::saveLabel() const { return saving_ ? "Raising\u2026" : "Raise variation"; }

Future<void> VariationRaiseController::save() {
  if (saving_) return Future<void>::ready();
  // Checked before saving_ is set, so a refused draft leaves the controller idle and the fields as
  // typed.
  VariationDraftCheck check = checkVariationDraft(title, cost, revenue);
  if (check.refusal) {
    showCadixToast(container(), check.refusal->title, check.refusal->subtitle);
    return Future<void>::ready();
  }
  // From here until the flow ends, further calls return at the guard above, so one press leads to
  // one post.
  saving_ = true;
  changed();
  Future<void> flow = raising(self<VariationRaiseController>(), std::move(*check.draft));
  platform::SaveScope::application().run("Raise a variation on " + projectId_, flow);
  hold(flow);
  return flow;
}

Future<void> VariationRaiseController::raising(std::shared_ptr<VariationRaiseController> self, VariationDraft draft) {
  Future<void> attempt = [](std::shared_ptr<VariationRaiseController> self, VariationDraft draft) -> Future<void> {
    Future<std::shared_ptr<CadixFinanceApi>> reading = self->container().future(cadixFinanceApiProvider);
    const std::shared_ptr<CadixFinanceApi> api = co_await reading;
    // A POST of money, sent once: when its answer is lost the register is read again before Raise is offered.
    Future<std::optional<std::string>> posting = sendOnce(
        [](std::shared_ptr<CadixFinanceApi> api, std::string projectId, VariationDraft draft) -> Future<void> {
          Future<tessarel::Json> creating =
              api->createVariation(projectId, draft.costDelta, draft.revenueDelta, draft.title);
          (void)co_await creating;
        }(api, self->projectId_, draft),
        WriteLanding{"The variation was not confirmed", "the project's variations",
                     [container = &self->container(), projectId = self->projectId_,
                      before = cachedIds(self->container(), cadixProjectVariationsProvider(self->projectId_)),
                      title = draft.title] { return variationRaised(container, projectId, before, title); }});
    // Throws unless the answer came or the read found the variation. The landing carries the ids
    // cached before this wait, so that the read can tell a new variation from an older one with
    // the same title.
    const std::optional<std::string> found = co_await posting;
    platform::publishChange(self->container(), {record_kind::variation, ""});
    showCadixToast(self->container(), "Variation raised", found.value_or(draft.title));
    // The form is reset only on success, and in one go before changed(), so listeners see an idle
    // controller and empty fields together. After a failure the typed text stays for another try.
    self->saving_ = false;
    self->title.clear();
    self->cost.clear();
    self->revenue.clear();
    ++self->raises_;
    self->changed();
  }(self, std::move(draft));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // On success the attempt has already cleared saving_ and told the listeners, so nothing is left
  // to do.
  if (!failure) co_return;
  // Cleared ahead of the cancellation test, because the rethrow leaves the function and the
  // controller would otherwise stay busy.
  self->saving_ = false;
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Variation create failed project=" + self->projectId_ + ": " + text);
  // A lost answer has its own complete message, which says whether trying again is in order; any
  // other failure is shown under a general title.
  if (const std::optional<std::string> told = unconfirmedText(failure)) {
    showCadixToast(self->container(), *told);
  } else {
    showCadixToast(self->container(), "Variation failed", text);
  }
  self->changed();
}

}  // namespace cadix
