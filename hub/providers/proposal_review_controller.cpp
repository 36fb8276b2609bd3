/*
 * Runs the sheet where one proposal is approved, adjusted, overridden or rejected, and where that
 * decision can be undone. What it shows is worked out at each read from the project's proposals,
 * with decidedHere_ and decidedAt_ standing in for a decision just made. The commit methods check
 * their input and go through send, which marks the gesture as in flight and starts deciding; undo
 * has its own mark and flow. Once a write succeeds, the change is published, the local marks are
 * updated and a toast appears if the panel is still open. State changes end in update, which
 * resets the timers before it redraws.
 */
#include "hub/providers/proposal_review_controller.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/models/proposal_money.h"
#include "hub/models/proposals/cadix_intercept_format.h"
#include "hub/models/proposals/proposal_review_rules.h"
#include "hub/providers/cadix_cascade_providers.h"
#include "hub/providers/cadix_intercept_providers.h"
#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/src/cadix_proposals_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

constexpr const char* kUndoAvailable = "undo available for 5 minutes";

// Read from the same platform clock that runs the timers in arm, so times and delays agree.
// Milliseconds are scaled to microseconds: 1,500 becomes 1,500,000.
tessarel::DateTime nowUtc() {
  return tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true);
}

// A timer's delay to reach `micros` from `now`, rounded up to whole milliseconds so it never fires early.
platform::Clock::Duration delayUntil(std::int64_t micros, const tessarel::DateTime& now) {
  const std::int64_t left = micros - now.microsecondsSinceEpoch();
  // Adding 999 before the division rounds up: 2,000 microseconds left give 2 ms, 2,001 give 3 ms.
  // The target must not lie in the past, which arm checks before it calls.
  return platform::Clock::Duration((left + 999) / 1000);
}

// The text ends in a dash and a space because deciding appends the error's own text to it.
std::string failurePrefix(ProposalGesture gesture) {
  switch (gesture) {
    case ProposalGesture::adjust:
      return "Could not record the adjustment — ";
    case ProposalGesture::intercept:
      return "Could not apply the override — ";
    case ProposalGesture::approve:
    case ProposalGesture::reject:
      break;
  }
  return "Could not record the call — ";
}

CadixToastEvent successToast(ProposalGesture gesture) {
  switch (gesture) {
    case ProposalGesture::approve:
      return {"Approved — the model’s reading stands", kUndoAvailable};
    case ProposalGesture::adjust:
      return {"Adjusted — your value is now the record", kUndoAvailable};
    case ProposalGesture::intercept:
      return {"Override applied — everything downstream rebuilt", kUndoAvailable};
    case ProposalGesture::reject:
      break;
  }
  // The subtitle is empty because undoPossible never offers an undo for a rejection.
  return {"Rejected — the model tries again from the same information", ""};
}

// Whether the project's proposals, read afresh, show the proposal decided (or, for an undo, open again).
Future<bool> proposalShows(platform::ProviderContainer* container, std::string projectId, std::string proposalId,
                           bool decided) {
  // Refreshes instead of reading the held list, which may date from before the write being
  // checked.
  Future<std::vector<Proposal>> reading = container->refresh(proposalProvider(projectId));
  const std::vector<Proposal> proposals = co_await reading;
  const auto found = std::ranges::find(proposals, proposalId, &Proposal::id);
  // A proposal no longer listed counts as decided. The check therefore confirms a decision but
  // does not confirm an undo, which needs the proposal to be there and open.
  if (found == proposals.end()) co_return decided;
  // True when the state matches what was asked: an approved proposal with decided true, or a
  // proposed one with decided false.
  co_return (found->state != ProposalState::proposed) == decided;
}

}  // namespace

// Call it only after the server has accepted the decision, since followers may read their data
// again in response.
void publishProposalDecision(platform::ProviderContainer& container, const std::string& projectId,
                             const std::string& proposalId, ProposalGesture gesture) {
  platform::publishChange(container, {record_kind::proposal, proposalId});
  // A value committed (or rejected) changes the project's plan, and through it its dates, budget lines and money.
  platform::publishChange(container, {record_kind::issue, ""});
  platform::publishChange(container, {record_kind::project, projectId});
  // Of the gestures only an override touches the standing overrides, so their followers are left
  // alone for the others.
  if (gesture == ProposalGesture::intercept) platform::publishChange(container, {record_kind::standingOverride, ""});
}

void publishProposalUndo(platform::ProviderContainer& container, const std::string& projectId,
                         const std::string& proposalId) {
  // Passing intercept publishes all four kinds. An undo is not told which gesture it takes back,
  // so it uses the widest set, override included.
  publishProposalDecision(container, projectId, proposalId, ProposalGesture::intercept);
}

// The decided flag picks both the message and the state the check looks for. The check keeps a
// plain pointer to the container, which must therefore outlive the write and its check.
WriteLanding proposalDecisionLanding(platform::ProviderContainer& container, std::string projectId,
                                     std::string proposalId, bool decided) {
  return {decided ? "The decision was not confirmed" : "The undo was not confirmed", "the project's proposals",
          [container = &container, projectId = std::move(projectId), proposalId = std::move(proposalId), decided] {
            return proposalShows(container, projectId, proposalId, decided);
          }};
}

const platform::NotifierProviderFamily<ProposalReviewController, PanelKey> proposalReviewControllerProvider(
    "proposalReviewControllerProvider");

// The key must hold an InterceptSheet, whose project and proposal ids are the ones used for the
// reads and writes here.
ProposalReviewController::ProposalReviewController(const PanelKey& key) : request_(key.as<InterceptSheet>()) {}

void ProposalReviewController::follow() {
  // Without a project there is nothing to look the proposal up in, so nothing is fetched.
  if (following_ || request_.projectId.empty()) return;
  // Set before the subscriptions because arm does nothing until it is on. It also makes a second
  // follow harmless, with no double subscription.
  following_ = true;
  // The subscriptions and the timers go with the controller, so they call back into it alone.
  proposals_ = container().listen(proposalProvider(request_.projectId),
                                  [this](const platform::AsyncValue<std::vector<Proposal>>*,
                                         const platform::AsyncValue<std::vector<Proposal>>&) { update(); });
  // The projects matter only for the currency symbol, which may change once they have loaded.
  projects_ =
      container().listen(projectProvider, [this](const platform::AsyncValue<ProjectNotifier::Projects>*,
                                                 const platform::AsyncValue<ProjectNotifier::Projects>&) { update(); });
  arm();
}

// The order of the tests matters. An error is reported even if an older list is still held, and
// gone is reported only for a list that has loaded without this proposal.
ProposalReviewController::Status ProposalReviewController::status() {
  if (request_.projectId.empty()) return Status::noProject;
  const auto& proposals = container().read(proposalProvider(request_.projectId));
  if (proposals.hasError()) return Status::failed;
  if (!proposals.value()) return Status::loading;
  if (!proposal()) return Status::gone;
  return decidedGesture() ? Status::decided : Status::open;
}

std::string ProposalReviewController::loadError() {
  if (request_.projectId.empty()) return {};
  const auto& proposals = container().read(proposalProvider(request_.projectId));
  if (!proposals.error()) return {};
  return tessarel::describeException(proposals.error()->exception).text;
}

// The pointer reaches into the provider's list, so it must not be kept across a wait or a publish,
// after which that list may have been replaced. The methods here look it up again each time.
const Proposal* ProposalReviewController::proposal() {
  if (request_.projectId.empty()) return nullptr;
  const auto& proposals = container().read(proposalProvider(request_.projectId));
  if (!proposals.value() || proposals.hasError()) return nullptr;
  for (const Proposal& listed : *proposals.value()) {
    if (listed.id == request_.proposalId) return &listed;
  }
  return nullptr;
}

std::string ProposalReviewController::currencySymbol() {
  const auto& projects = container().read(projectProvider);
  if (projects.value() && !projects.hasError()) {
    for (const auto& project : *projects.value()) {
      if (project && project->id == request_.projectId) return cadixCurrencySymbol(project.get());
    }
  }
  // Used while the projects are loading, after they failed, and when none has this id.
  return cadixCurrencySymbol(nullptr);
}

// Opening this form closes the override form, so at most one of the two is open.
void ProposalReviewController::toggleAdjust() {
  adjustOpen_ = !adjustOpen_;
  if (adjustOpen_) {
    interceptOpen_ = false;
    // Prefills only an empty field, so text typed earlier survives closing and reopening the form.
    if (const Proposal* shown = proposal(); shown && adjustedText.empty()) adjustedText = adjustedValuePrefill(*shown);
  }
  update();
}

void ProposalReviewController::toggleIntercept() {
  interceptOpen_ = !interceptOpen_;
  if (interceptOpen_) {
    adjustOpen_ = false;
    if (const Proposal* shown = proposal(); shown && structuredPremiseText.empty()) {
      // The starting premise names the proposal's subject: type "issue" with uid "i7" gives
      // "issue:i7". As with the adjusted value, text already there is kept.
      structuredPremiseText = shown->subjectType + ":" + shown->subjectUid;
    }
  }
  update();
}

void ProposalReviewController::chooseScope(int index) {
  // An index out of range is ignored, which lets commitIntercept index the choices with
  // scopeIndex_ without a check of its own.
  if (index < 0 || index >= static_cast<int>(proposalScopeChoices().size())) return;
  scopeIndex_ = index;
  update();
}

void ProposalReviewController::chooseLifetime(OverrideDuration lifetime) {
  lifetime_ = lifetime;
  update();
}

bool ProposalReviewController::adjustIsMoney() {
  const Proposal* shown = proposal();
  return shown && proposedMoneyCents(shown->field, shown->proposedValue).has_value();
}

std::optional<ProposalGesture> ProposalReviewController::decidedGesture() {
  // The decision made here comes first, because the list may still show the proposal as open until
  // it has been read again.
  if (decidedHere_) return decidedHere_;
  const Proposal* shown = proposal();
  return shown ? recordedProposalGesture(*shown) : std::nullopt;
}

bool ProposalReviewController::withinUndoWindow() {
  const Proposal* shown = proposal();
  if (!shown) return false;
  return withinProposalUndoWindow(proposalUndoStart(*shown, decidedAt_), nowUtc());
}

// False for a rejection, after the window has closed and while an undo is under way. undo itself
// tests only the last of these, so ask here before offering it.
bool ProposalReviewController::undoPossible() {
  const std::optional<ProposalGesture> gesture = decidedGesture();
  return gesture && *gesture != ProposalGesture::reject && withinUndoWindow() && !undoInFlight_;
}

// For gestures that need no further input. While one gesture is in flight another call sends
// nothing and returns a finished future.
Future<void> ProposalReviewController::commit(ProposalGesture gesture) {
  if (gestureInFlight_) return Future<void>::ready();
  return send(gesture, {});
}

Future<void> ProposalReviewController::commitAdjust() {
  if (gestureInFlight_) return Future<void>::ready();
  const Proposal* shown = proposal();
  if (!shown) return Future<void>::ready();
  AdjustedValuePayload payload = adjustedValuePayload(*shown, adjustedText);
  // A value that cannot be read is refused before anything is sent. The message goes to error_ and
  // the future still completes normally, so callers look at the state and not at the future.
  if (!payload.payload) {
    refuse(std::move(payload.error));
    return Future<void>::ready();
  }
  return send(ProposalGesture::adjust, ProposalDecisionInput{.adjustedValue = std::move(*payload.payload)});
}

Future<void> ProposalReviewController::commitIntercept() {
  if (gestureInFlight_) return Future<void>::ready();
  const std::string premise = std::string(tessarel::trimUnicodeSpace(premiseText));
  const std::string structured = std::string(tessarel::trimUnicodeSpace(structuredPremiseText));
  // Both texts are trimmed first, so one of spaces alone counts as empty. With both empty, this
  // message is the one shown.
  if (premise.empty()) {
    refuse("Say what you know — the premise is the point.");
    return Future<void>::ready();
  }
  if (structured.empty()) {
    refuse("The structured premise cannot be empty.");
    return Future<void>::ready();
  }
  // The expiry is counted from the moment of committing, not from when the lifetime was chosen, so
  // a sheet left open for a while does not shorten the override.
  return send(ProposalGesture::intercept,
              ProposalDecisionInput{.premiseText = premise,
                                    .structuredPremise = structured,
                                    .scope = proposalScopeChoices()[static_cast<std::size_t>(scopeIndex_)].wire,
                                    .overrideExpiresAt = expiryFrom(lifetime_, nowUtc()),
                                    .releaseCondition = std::string(tessarel::trimUnicodeSpace(releaseConditionText))});
}

// The callers have already checked that no gesture is in flight. The mark is set before the flow
// starts, so a second press during the wait is turned away, and the previous error is cleared.
Future<void> ProposalReviewController::send(ProposalGesture gesture, ProposalDecisionInput input) {
  gestureInFlight_ = gesture;
  error_.reset();
  update();
  // The flow holds a shared pointer to the controller, so the object is still there when the
  // answer arrives, even if the sheet was closed meanwhile.
  Future<void> flow = deciding(self<ProposalReviewController>(), gesture, std::move(input));
  platform::SaveScope::application().run("Decide proposal " + request_.proposalId, flow);
  hold(flow);
  return flow;
}

Future<void> ProposalReviewController::deciding(std::shared_ptr<ProposalReviewController> self, ProposalGesture gesture,
                                                ProposalDecisionInput input) {
  // An inner coroutine, so that reading the API and sending form one future for sendOnce. Its
  // values are parameters because the closure does not outlive this statement.
  Future<void> attempt = [](std::shared_ptr<ProposalReviewController> self, ProposalGesture gesture,
                            ProposalDecisionInput input) -> Future<void> {
    Future<std::shared_ptr<CadixProposalsApi>> reading = self->container().future(cadixProposalsApiProvider);
    const std::shared_ptr<CadixProposalsApi> api = co_await reading;
    Future<tessarel::Json> sending = api->decide(self->request_.proposalId, gesture, std::move(input));
    (void)co_await sending;
  }(self, gesture, std::move(input));
  Future<std::optional<std::string>> sent =
      sendOnce(std::move(attempt),
               proposalDecisionLanding(self->container(), self->request_.projectId, self->request_.proposalId, true));
  const std::exception_ptr failure = co_await platform::failureOf(sent);
  if (failure) {
    const std::string text = tessarel::describeException(failure).text;
    tessarel::logError("Proposal " + std::string(wireValue(gesture)) + " failed for " + self->request_.proposalId +
                       ": " + text);
    // Cleared before refuse, whose redraw should already show that no gesture is in flight.
    self->gestureInFlight_.reset();
    // The text for an unconfirmed write takes precedence. Otherwise the prefix and the error are
    // joined, as in "Could not record the adjustment — timeout".
    self->refuse(unconfirmedText(failure).value_or(failurePrefix(gesture) + text));
    co_return;
  }
  // The in-flight mark is still set while the followers run, so a commit made from one of them
  // sends nothing.
  publishProposalDecision(self->container(), self->request_.projectId, self->request_.proposalId, gesture);
  self->gestureInFlight_.reset();
  // These two stand in for the server's record until the list shows the decision, so the sheet
  // turns to decided at once and the undo window can be timed.
  self->decidedHere_ = gesture;
  self->decidedAt_ = nowUtc();
  self->adjustOpen_ = false;
  self->interceptOpen_ = false;
  self->update();
  // The state above is updated in any case; only the toast depends on this sheet still being the
  // open panel.
  if (!panelIsOpen(self->container(), self->request_)) co_return;
  CadixToastEvent toast = successToast(gesture);
  // A text returned by sendOnce replaces the usual subtitle. The get() is sound here because the
  // failure check above has already waited for the result.
  showCadixToast(self->container(), std::move(toast.title), sent.get().value_or(std::move(toast.subtitle)));
}

Future<void> ProposalReviewController::undo() {
  if (undoInFlight_) return Future<void>::ready();
  undoInFlight_ = true;
  error_.reset();
  update();
  Future<void> flow = undoing(self<ProposalReviewController>());
  platform::SaveScope::application().run("Undo the decision on proposal " + request_.proposalId, flow);
  hold(flow);
  return flow;
}

// Follows the same steps as deciding, but its landing check looks for the proposal to be open
// again.
Future<void> ProposalReviewController::undoing(std::shared_ptr<ProposalReviewController> self) {
  Future<void> attempt = [](std::shared_ptr<ProposalReviewController> self) -> Future<void> {
    Future<std::shared_ptr<CadixProposalsApi>> reading = self->container().future(cadixProposalsApiProvider);
    const std::shared_ptr<CadixProposalsApi> api = co_await reading;
    Future<void> sending = api->undo(self->request_.proposalId);
    co_await sending;
  }(self);
  Future<std::optional<std::string>> sent =
      sendOnce(std::move(attempt),
               proposalDecisionLanding(self->container(), self->request_.projectId, self->request_.proposalId, false));
  const std::exception_ptr failure = co_await platform::failureOf(sent);
  if (failure) {
    tessarel::logError("Proposal undo failed for " + self->request_.proposalId + ": " +
                       tessarel::describeException(failure).text);
    self->undoInFlight_ = false;
    // The error's own text goes only to the log. The sheet shows the unconfirmed text or this
    // fixed sentence.
    self->refuse(
        unconfirmedText(failure).value_or("Could not reverse the decision — the undo window may have passed."));
    co_return;
  }
  publishProposalUndo(self->container(), self->request_.projectId, self->request_.proposalId);
  self->undoInFlight_ = false;
  // Both must go, or decidedGesture would still answer with the decision just reversed.
  self->decidedHere_.reset();
  self->decidedAt_.reset();
  self->update();
  if (!panelIsOpen(self->container(), self->request_)) co_return;
  showCadixToast(self->container(), "Decision reversed",
                 "the project is back where it was, and the draft is open again");
}

void ProposalReviewController::close() { container().notifier(panelControllerProvider).closeSheet(); }

void ProposalReviewController::cancel() {
  // Ignored while a gesture is being sent, so the sheet stays open for its answer. close has no
  // such test, and an undo in flight does not hold cancel back.
  if (gestureInFlight_) return;
  close();
}

void ProposalReviewController::refuse(std::string error) {
  error_ = std::move(error);
  update();
}

void ProposalReviewController::update() {
  // Timers are reset before the redraw because the change may have opened, decided or removed the
  // proposal they were set for.
  arm();
  changed();
}

// Committability and the undo window depend on the time, so a timer redraws the sheet at the instant either turns.
void ProposalReviewController::arm() {
  // Both are cancelled first, so repeated calls leave at most one timer of each kind, and none
  // when the proposal is missing.
  lapse_.cancel();
  undoCloses_.cancel();
  if (!following_) return;
  const Proposal* shown = proposal();
  if (!shown) return;
  const tessarel::DateTime now = nowUtc();
  const auto redraw = [this] { update(); };
  const std::optional<ProposalGesture> decided = decidedGesture();
  // A proposal lapses once now is past its expiry, so the redraw comes a millisecond after it.
  if (!decided && shown->expiresAt && shown->expiresAt->microsecondsSinceEpoch() >= now.microsecondsSinceEpoch()) {
    // With the expiry at 10,000,000 and now at 9,999,500 microseconds, 1,500 remain to the target,
    // rounded up to 2 ms. The redraw then runs at 10,001,500, past the expiry.
    lapse_ =
        platform::Clock::current().timer(delayUntil(shown->expiresAt->microsecondsSinceEpoch() + 1000, now), redraw);
  }
  const std::optional<tessarel::DateTime> start = proposalUndoStart(*shown, decidedAt_);
  if (decided && *decided != ProposalGesture::reject && withinProposalUndoWindow(start, now)) {
    // The start is dereferenced here, which relies on the window test having turned down an empty
    // one. When the timer fires, update calls arm again, and a closed window sets no new timer.
    undoCloses_ = platform::Clock::current().timer(
        delayUntil(start->microsecondsSinceEpoch() + kProposalUndoSeconds * 1'000'000, now), redraw);
  }
}

}  // namespace cadix
