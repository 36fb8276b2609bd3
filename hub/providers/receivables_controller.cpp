/*
 * Carries out payment deletions, forecast method changes and decisions on quote proposals, and
 * tells the rest of the application what changed. Each write runs as a coroutine registered with
 * the application's save scope, so it goes on when the view that started it closes. The two
 * controllers mark themselves or the proposal busy before sending, publish the change on success
 * whether or not a view is left, and show the outcome as a toast only while one is bound. Intake
 * decisions are then kept for a five-minute undo window, during which they are hidden from the
 * pending queue.
 */
#include "hub/providers/receivables_controller.h"

#include <exception>
#include <optional>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/models/proposals/quote_intake_rules.h"
#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/proposal_review_controller.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "hub/src/cadix_proposals_api.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/money.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

constexpr std::int64_t kIntakeUndoMillis = 300'000;
// A lapsed decision can stay in the map until the next tick, up to about 20 seconds. decided()
// filters by time itself, but pending() goes by the map, so the proposal stays hidden until then.
constexpr auto kIntakePruneInterval = std::chrono::seconds(20);

std::int64_t intakeWallMillis() { return platform::Clock::current().wallMillis(); }

// The end is exclusive: a decision made at 1,000,000 ms is inside the window at 1,299,999 and
// outside it at 1,300,000.
bool withinIntakeUndoWindow(const QuoteIntakeDecision& decision, std::int64_t nowMillis) {
  return nowMillis < decision.decidedAtMillis + kIntakeUndoMillis;
}

// The ids are taken by value because the coroutine outlives the call; the container is only
// referenced and has to outlive the flow. A failed delete leaves through the future before
// anything is published.
Future<void> deletingCompanyPayment(platform::ProviderContainer& container, std::string paymentId,
                                    std::string projectId) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = container.future(cadixFinanceApiProvider);
  const std::shared_ptr<CadixFinanceApi> api = co_await reading;
  Future<void> deleting = api->deletePayment(paymentId);
  co_await deleting;
  tessarel::logInfo("Deleted payment " + paymentId + " on project " + projectId);
  platform::publishChange(container, {record_kind::payment, paymentId, true});
  // The invoice it paid is owed again.
  platform::publishChange(container, {record_kind::invoice, ""});
}

// The forecast in the reply is dropped; saving() publishes a forecast change instead, so that
// readers fetch it themselves.
Future<void> putForecastMethod(platform::ProviderContainer& container, std::string projectId,
                               CadixFinanceForecastMethod method, std::optional<std::int64_t> manualCents) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = container.future(cadixFinanceApiProvider);
  const std::shared_ptr<CadixFinanceApi> api = co_await reading;
  Future<CadixFinanceForecast> sending = api->setForecastMethod(std::move(projectId), method, manualCents);
  (void)co_await sending;
}

Future<void> postIntakeDecision(platform::ProviderContainer& container, std::string proposalId, ProposalGesture gesture,
                                std::string adjustedValue) {
  Future<std::shared_ptr<CadixProposalsApi>> reading = container.future(cadixProposalsApiProvider);
  const std::shared_ptr<CadixProposalsApi> api = co_await reading;
  Future<tessarel::Json> sending =
      api->decide(std::move(proposalId), gesture, ProposalDecisionInput{.adjustedValue = std::move(adjustedValue)});
  (void)co_await sending;
}

Future<void> postIntakeUndo(platform::ProviderContainer& container, std::string proposalId) {
  Future<std::shared_ptr<CadixProposalsApi>> reading = container.future(cadixProposalsApiProvider);
  const std::shared_ptr<CadixProposalsApi> api = co_await reading;
  Future<void> sending = api->undo(std::move(proposalId));
  co_await sending;
}

}  // namespace

// Shows no toast and catches nothing: a failure reaches the caller through the returned future.
// The payment id is copied into the flow because the label below still needs it.
Future<void> deleteCompanyPayment(platform::ProviderContainer& container, std::string paymentId,
                                  std::string projectId) {
  Future<void> flow = deletingCompanyPayment(container, paymentId, std::move(projectId));
  platform::SaveScope::application().run("Delete payment " + paymentId, flow);
  return flow;
}

// ---- Forecast method.

const platform::NotifierProviderFamily<ForecastMethodController, std::string> forecastMethodControllerProvider(
    "forecastMethodControllerProvider");

ForecastMethodController::ForecastMethodController(std::string projectId) : projectId_(std::move(projectId)) {}

// The pending choice wins over the saved one, so the selection does not jump back while a save
// runs or while a manual amount is still to be typed.
CadixFinanceForecastMethod ForecastMethodController::shown(std::optional<CadixFinanceForecastMethod> saved) const {
  if (pending_) return *pending_;
  return saved.value_or(CadixFinanceForecastMethod::hybrid);
}

Future<void> ForecastMethodController::choose(int index, std::optional<CadixFinanceForecastMethod> saved) {
  // The index is the enumerator's number, so this check holds only while the methods count up from
  // 0 with manual as the last.
  if (saving_ || index < 0 || index > static_cast<int>(CadixFinanceForecastMethod::manual)) {
    return Future<void>::ready();
  }
  const auto method = static_cast<CadixFinanceForecastMethod>(index);
  // Manual needs an amount, so choosing it only changes what is shown; applyManual() does the
  // sending.
  if (method == CadixFinanceForecastMethod::manual) {
    pending_ = method;
    changed();
    return Future<void>::ready();
  }
  // The saved method again: a pending manual choice stays shown.
  if (method == saved) return Future<void>::ready();
  pending_ = method;
  return apply(method, std::nullopt);
}

Future<void> ForecastMethodController::applyManual(std::string typed) {
  if (saving_) return Future<void>::ready();
  const std::optional<std::int64_t> cents = tessarel::Money::parseToCents(typed);
  if (!cents) {
    showCadixToast(container(), "Enter a dollar amount", "e.g. 1,779,000");
    return Future<void>::ready();
  }
  // An amount with more than two decimals is refused, not saved with the rest cut off.
  if (tessarel::Money::cutsDecimals(typed)) {
    showCadixToast(container(), "Enter a dollar amount", "At most two decimals, e.g. 1,779,000.50");
    return Future<void>::ready();
  }
  return apply(CadixFinanceForecastMethod::manual, cents);
}

Future<void> ForecastMethodController::apply(CadixFinanceForecastMethod method,
                                             std::optional<std::int64_t> manualCents) {
  // Raised before the flow starts, so choose() and applyManual() both do nothing until saving()
  // lowers it again.
  saving_ = true;
  changed();
  Future<void> flow = saving(self<ForecastMethodController>(), method, manualCents);
  platform::SaveScope::application().run("Set the forecast method of project " + projectId_, flow);
  hold(flow);
  return flow;
}

Future<void> ForecastMethodController::saving(std::shared_ptr<ForecastMethodController> self,
                                              CadixFinanceForecastMethod method,
                                              std::optional<std::int64_t> manualCents) {
  Future<void> putting = putForecastMethod(self->container(), self->projectId_, method, manualCents);
  const std::exception_ptr failure = co_await platform::failureOf(putting);
  if (failure) {
    const std::string text = tessarel::describeException(failure).text;
    tessarel::logError("setForecastMethod failed for " + self->projectId_ + ": " + text);
    if (self->bound()) showCadixToast(self->container(), "Forecast method not saved", text);
  } else {
    // Cleared only on success, after which shown() follows the saved method again. After a failure
    // the choice stays shown and can be sent again.
    self->pending_.reset();
    platform::publishChange(self->container(), {record_kind::forecast, self->projectId_});
    if (self->bound()) showCadixToast(self->container(), "Forecast method set", std::string(label(method)));
  }
  self->saving_ = false;
  self->changed();
}

// ---- Quote intake.

const platform::NotifierProvider<QuoteIntakeController> quoteIntakeControllerProvider("quoteIntakeControllerProvider");

// The queue may still list a proposal just decided here, so those in the map are left out. One
// whose decision is still being sent is not in the map yet and stays listed.
std::vector<QuoteIntakeItem> QuoteIntakeController::pending(const std::vector<QuoteIntakeItem>& queue) const {
  std::vector<QuoteIntakeItem> open;
  for (const QuoteIntakeItem& item : queue) {
    if (!decided_.contains(item.proposal.id)) open.push_back(item);
  }
  return open;
}

std::vector<QuoteIntakeDecision> QuoteIntakeController::decided() const {
  const std::int64_t now = intakeWallMillis();
  std::vector<QuoteIntakeDecision> shown;
  for (const auto& [id, decision] : decided_) {
    if (withinIntakeUndoWindow(decision, now)) shown.push_back(decision);
  }
  // Newest first; decisions with the same time keep the order of the map.
  std::stable_sort(shown.begin(), shown.end(), [](const QuoteIntakeDecision& a, const QuoteIntakeDecision& b) {
    return a.decidedAtMillis > b.decidedAtMillis;
  });
  return shown;
}

Future<void> QuoteIntakeController::approve(QuoteIntakeItem item) {
  return decide(std::move(item), ProposalGesture::approve, "SET", "Approved \u2014 the value is set", std::nullopt);
}

Future<void> QuoteIntakeController::reject(QuoteIntakeItem item) {
  return decide(std::move(item), ProposalGesture::reject, "REJECTED", "Rejected \u2014 the draft is closed",
                std::nullopt);
}

Future<void> QuoteIntakeController::adjust(QuoteIntakeItem item, std::string typed) {
  // Checked ahead of the typed text, so no toast about the amount appears while a decision on this
  // proposal runs. decide() checks again because approve() and reject() go straight to it.
  if (busy(item.proposal.id)) return Future<void>::ready();
  IntakeAdjustment adjustment = intakeAdjustment(item.proposal, typed);
  switch (adjustment.outcome) {
    case IntakeAdjustment::Outcome::nothing:
      return Future<void>::ready();
    case IntakeAdjustment::Outcome::notAnAmount:
      showCadixToast(container(), "Enter a dollar amount", "e.g. 486,000");
      return Future<void>::ready();
    case IntakeAdjustment::Outcome::send:
      break;
  }
  return decide(std::move(item), ProposalGesture::adjust, "ADJUSTED", "Adjusted \u2014 your value is set",
                std::move(adjustment.value));
}

Future<void> QuoteIntakeController::decide(QuoteIntakeItem item, ProposalGesture gesture, std::string label,
                                           std::string toastTitle, std::optional<std::string> adjustedValue) {
  if (busy(item.proposal.id)) return Future<void>::ready();
  // Busy is kept per proposal, so different proposals can be decided side by side while a second
  // tap on the same one does nothing.
  busy_.insert(item.proposal.id);
  changed();
  // Built before the item is moved into the coroutine, which would leave its id unusable here.
  const std::string what = "Decide proposal " + item.proposal.id;
  Future<void> flow = deciding(self<QuoteIntakeController>(), std::move(item), gesture, std::move(label),
                               std::move(toastTitle), std::move(adjustedValue));
  platform::SaveScope::application().run(what, flow);
  hold(flow);
  return flow;
}

Future<void> QuoteIntakeController::deciding(std::shared_ptr<QuoteIntakeController> self, QuoteIntakeItem item,
                                             ProposalGesture gesture, std::string label, std::string toastTitle,
                                             std::optional<std::string> adjustedValue) {
  // Should the answer be lost, the landing has the project's proposals read afresh to see whether
  // this one is now decided. The undo passes false to look for it open again.
  Future<std::optional<std::string>> posting =
      sendOnce(postIntakeDecision(self->container(), item.proposal.id, gesture, std::move(adjustedValue).value_or("")),
               proposalDecisionLanding(self->container(), item.projectId, item.proposal.id, true));
  const std::exception_ptr failure = co_await platform::failureOf(posting);
  // Lifted on both outcomes. The views learn of it from changed() in the failure branch, or from
  // record() after a success.
  self->busy_.erase(item.proposal.id);
  if (failure) {
    const std::string text = tessarel::describeException(failure).text;
    tessarel::logError("Proposal " + std::string(wireValue(gesture)) + " failed for " + item.proposal.id + ": " + text);
    if (self->bound()) {
      // A failure that unconfirmedText() has words for is told in those words alone, since
      // "Decision not recorded" would claim more than is known.
      if (const std::optional<std::string> told = unconfirmedText(failure)) {
        showCadixToast(self->container(), *told);
      } else {
        showCadixToast(self->container(), "Decision not recorded", text);
      }
    }
    self->changed();
    co_return;
  }
  // Comes before the check for a bound view, because other screens must follow the decision even
  // when this one has gone.
  publishProposalDecision(self->container(), item.projectId, item.proposal.id, gesture);
  // A view that went for good is told nothing; its decided cards go with the controller.
  if (!self->bound()) co_return;
  // The item is moved away on the next line, so the name the toast falls back on is copied first.
  const std::string projectName = item.projectName;
  // The undo window counts from the moment the answer is in, not from the tap.
  self->record({std::move(item), std::move(label), intakeWallMillis()});
  showCadixToast(self->container(), std::move(toastTitle), posting.get().value_or(projectName));
}

void QuoteIntakeController::record(QuoteIntakeDecision decision) {
  // Copied out because the decision that holds it is moved in the next statement. Deciding the
  // same proposal again replaces the entry and restarts its window.
  const std::string id = decision.item.proposal.id;
  decided_.insert_or_assign(id, std::move(decision));
  // One timer serves all decisions: prune() stops it on dropping the last one, and the next
  // decision recorded starts it again.
  if (!prune_.isActive()) {
    // The timer goes with the controller.
    prune_ = platform::Clock::current().periodic(kIntakePruneInterval, [this] { prune(); });
  }
  changed();
}

void QuoteIntakeController::prune() {
  const std::int64_t now = intakeWallMillis();
  const std::size_t dropped =
      std::erase_if(decided_, [now](const auto& entry) { return !withinIntakeUndoWindow(entry.second, now); });
  // Most ticks may find nothing lapsed; the views are then left alone.
  if (dropped == 0) return;
  if (decided_.empty()) prune_.cancel();
  changed();
}

// Only forgets the decision here and sends nothing. It can no longer be undone from this
// controller, and pending() shows the proposal again if the queue still lists it.
void QuoteIntakeController::dismiss(const std::string& proposalId) {
  if (decided_.erase(proposalId) > 0) changed();
}

Future<void> QuoteIntakeController::undo(std::string proposalId) {
  const auto found = decided_.find(proposalId);
  // With an id, undoing() asks whether an undo is running; with a controller and a decision, it is
  // the coroutine that performs one.
  if (found == decided_.end() || undoing(proposalId)) return Future<void>::ready();
  undoing_.insert(proposalId);
  changed();
  // The coroutine gets its own copy of the decision, so dismissing or pruning the entry meanwhile
  // does not take away the ids and name it needs.
  Future<void> flow = undoing(self<QuoteIntakeController>(), found->second);
  platform::SaveScope::application().run("Undo the intake decision on proposal " + proposalId, flow);
  hold(flow);
  return flow;
}

Future<void> QuoteIntakeController::undoing(std::shared_ptr<QuoteIntakeController> self, QuoteIntakeDecision decision) {
  const std::string proposalId = decision.item.proposal.id;
  Future<std::optional<std::string>> posting =
      sendOnce(postIntakeUndo(self->container(), proposalId),
               proposalDecisionLanding(self->container(), decision.item.projectId, proposalId, false));
  const std::exception_ptr failure = co_await platform::failureOf(posting);
  if (failure) {
    const std::string text = tessarel::describeException(failure).text;
    tessarel::logError("Proposal undo failed for " + proposalId + ": " + text);
    // Only the running mark goes; the decision stays in the map, so its card remains and the undo
    // can be tried again.
    self->undoing_.erase(proposalId);
    if (self->bound()) {
      if (const std::optional<std::string> told = unconfirmedText(failure)) {
        showCadixToast(self->container(), *told);
      } else {
        showCadixToast(self->container(), "Not undone", text);
      }
    }
    self->changed();
    co_return;
  }
  publishProposalUndo(self->container(), decision.item.projectId, proposalId);
  if (self->bound())
    showCadixToast(self->container(), "Undone \u2014 the draft is back in the queue", decision.item.projectName);
  self->undoing_.erase(proposalId);
  // Dropping the entry is what lets pending() show the proposal again once the queue lists it.
  // Both marks are gone before the views are told, so they never see a finished undo as still
  // running.
  self->decided_.erase(proposalId);
  self->changed();
}

}  // namespace cadix
