// The composer's inline completion: the ghost text after the caret, its requests, cache and telemetry.

#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/model_text.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "shared/src/services/chat/sse_event_reader.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/chat/state/chat_composer_controller.h"

namespace tessarel {
namespace {

// reportSuppression sends at most one report per interval and counts the suppressions in between.
constexpr std::chrono::seconds kSuppressionReportInterval{10};

// Telemetry lengths are UTF-16 units, while the ghost text itself is cut by byte offsets: "é" is
// two bytes but one unit.
std::int64_t unitsOf(std::string_view text) { return static_cast<std::int64_t>(utf16Length(text)); }

// Leading blanks are skipped, so "  /x" counts as a command and "a /x" does not; empty or blank
// text gives false because the scan reaches the end.
bool startsWithCommand(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  return at < text.size() && text[at] == '/';
}

}  // namespace

// Brings the completion in line with the current text and caret. A shown ghost is moved along if
// it still fits; otherwise the cache is asked, then the gate, and only then is a request put on
// the debounce timer. Commands and a non-collapsed selection end both the pending request and the
// shown ghost.
void ChatComposerController::syncCompletion() {
  if (startsWithCommand(text_) || !collapsed_) {
    cancelPendingCompletion();
    discardActiveCompletion();
    return;
  }
  const CaretSplit split = CaretSplit::fromText(text_, caret_);
  if (active_) {
    const GhostAdvance advance =
        advanceGhost(active_->ghostText, active_->prefix, active_->suffix, split.prefix, split.suffix);
    if (!advance.invalidated) {
      cancelPendingCompletion();
      // Same ghost at the same prefix: nothing moved, so the stored completion stays as it is.
      if (advance.ghost == active_->ghostText && split.prefix == active_->prefix) return;
      ActiveCompletion moved = *active_;
      moved.prefix = split.prefix;
      moved.suffix = split.suffix;
      // Only the anchor and the remaining ghost change; the copy keeps the original length,
      // accepted length, latency and features for the final report.
      moved.ghostText = advance.ghost;
      setActiveCompletion(std::move(moved));
      return;
    }
    // Records the outcome with the gate before the gate is evaluated below for the new text.
    discardActiveCompletion();
  }
  // From here the text has no usable ghost, so a timer or request begun for the earlier text must
  // not deliver one.
  cancelPendingCompletion();
  if (const std::optional<std::string> cached = cache_.lookup(split.prefix, split.suffix)) {
    // An empty answer means the service had nothing here: do not ask again.
    if (!cached->empty()) showCompletion(split, *cached, Json::object(), true, 0);
    return;
  }
  const platform::Clock::TimePoint now = platform::Clock::current().now();
  const InlineCompletionGateDecision decision =
      gate_.evaluate(typingRate_.lastKeystrokeAt(), typingRate_.msPerChar(), now, split.prefix, split.suffix);
  if (!decision.allowed) {
    reportSuppression(decision, split);
    return;
  }
  // Each sync that gets this far has cancelled the previous timer, so a request starts only after
  // a pause in typing. The split and the features are captured by value and describe the moment of
  // the gate's decision, not the moment the timer fires.
  completionTimer_ = platform::Clock::current().timer(
      InlineCompletionGate::debounceFor(typingRate_.msPerChar()), [this, split, features = decision.features.toJson()] {
        platform::spawn(own_, fetchingCompletion(this, own_.token(), split, features));
      });
}

// Takes its split and features by value, so they live in the coroutine's frame after the timer
// callback has returned. After a suspension the alive token is tested before self is used again,
// since the controller may be gone by then.
platform::Future<void> ChatComposerController::fetchingCompletion(ChatComposerController* self,
                                                                  platform::CancellationToken alive, CaretSplit split,
                                                                  Json features) {
  if (alive.isCancelled() || self->isProcessing()) co_return;
  const std::optional<std::string> sessionId = self->sessionId();
  if (!sessionId) co_return;
  // The number identifies this request, and cancelPendingCompletion also raises it. A request that
  // took 5 finds 6 after a cancel and drops its answer, even if the service replied in spite of
  // the abort.
  const std::uint64_t generation = ++self->completionGeneration_;
  // Built on the alive token and kept in the member so that cancelPendingCompletion can end this
  // request alone.
  self->completionAbort_ = std::make_unique<platform::CancellationScope>(std::initializer_list{alive});
  // Kept to recognise this request's own scope at the end; after the awaits it is only compared,
  // not dereferenced.
  const platform::CancellationScope* mine = self->completionAbort_.get();
  const platform::CancellationToken abort = mine->token();
  const platform::Clock::TimePoint started = platform::Clock::current().now();
  GoAgentSessionController& session = self->container().notifier(goAgentSessionControllerProvider(self->sessionKey_));
  std::string answer;
  try {
    platform::Future<std::shared_ptr<GoAgentRestService>> obtaining = session.createRestService();
    const std::shared_ptr<GoAgentRestService> service = co_await obtaining;
    if (alive.isCancelled()) co_return;
    answer = co_await service->getCompletion(*sessionId, abort, split.prefix, split.suffix);
  } catch (...) {
    // No proposal: the service's failures are not the user's concern.
    answer.clear();
  }
  // A stale answer is neither shown nor cached: the user has typed on.
  if (alive.isCancelled() || generation != self->completionGeneration_) co_return;
  // Stored before the caret is compared, so an answer that no longer fits the field can still
  // serve when the user returns to this split.
  self->cache_.store(answer, split.prefix, split.suffix);
  if (!answer.empty() && CaretSplit::fromText(self->text_, self->caret_) == split) {
    const auto latency =
        std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::current().now() - started).count();
    self->showCompletion(split, std::move(answer), std::move(features), false, latency);
  }
  // Clears the member only if it still holds this request's scope; another one put there meanwhile
  // is left alone.
  if (self->completionAbort_.get() == mine) self->completionAbort_.reset();
}

// completionLength is fixed here from the full ghost; later steps shorten ghostText but not this
// length, so the report can set the accepted part against the whole proposal.
void ChatComposerController::showCompletion(const CaretSplit& split, std::string ghost, Json features, bool fromCache,
                                            std::int64_t latencyMs) {
  ActiveCompletion completion{.prefix = split.prefix,
                              .suffix = split.suffix,
                              .ghostText = ghost,
                              .completionLength = unitsOf(ghost),
                              .features = std::move(features),
                              .fromCache = fromCache,
                              .latencyMs = latencyMs};
  setActiveCompletion(std::move(completion));
}

// Listeners are told only when the visible ghost differs; a change of prefix or suffix alone is
// stored silently.
void ChatComposerController::setActiveCompletion(std::optional<ActiveCompletion> completion) {
  const std::string before = ghostText();
  active_ = std::move(completion);
  if (ghostText() != before) changed();
}

void ChatComposerController::cancelPendingCompletion() {
  completionTimer_.cancel();
  // Raising the number makes a running request stale even if it finishes before it notices the
  // cancellation.
  ++completionGeneration_;
  // Moved out first: ending the request may resume its coroutine at once, which must find nothing to reset.
  if (std::unique_ptr<platform::CancellationScope> abort = std::move(completionAbort_)) abort->cancel();
}

void ChatComposerController::discardActiveCompletion() {
  if (!active_) return;
  // Copied first, because the next call clears active_ and the report still needs its lengths and
  // features.
  const ActiveCompletion ended = *active_;
  setActiveCompletion(std::nullopt);
  // One accepted unit is enough for partial: 5 of 11 units taken and the rest dropped is partial,
  // 0 of 11 is rejected.
  const InlineCompletionOutcome outcome =
      ended.acceptedLength >= 1 ? InlineCompletionOutcome::partial : InlineCompletionOutcome::rejected;
  gate_.recordOutcome(outcome, platform::Clock::current().now());
  reportCompletionOutcome(ended, outcome);
}

void ChatComposerController::acceptInlineCompletion(bool wordOnly) {
  if (!active_ || active_->ghostText.empty()) return;
  // A reference into active_, so taken and rest are copied out before setActiveCompletion replaces
  // the object it points into.
  const std::string& ghost = active_->ghostText;
  const std::size_t count = wordOnly ? nextWordAcceptLength(ghost) : ghost.size();
  if (count == 0) return;
  const std::string taken = ghost.substr(0, count);
  const std::string rest = ghost.substr(count);
  const std::string newPrefix = active_->prefix + taken;
  const std::string suffix = active_->suffix;
  // Updated in place before the copies below, so both the moved and the ended completion include
  // this step.
  active_->acceptedLength += unitsOf(taken);
  if (!rest.empty()) {
    ActiveCompletion moved = *active_;
    // With prefix "The ", ghost "quick fox" and 5 bytes taken, the prefix becomes "The quick" and
    // the ghost " fox". This is done before the field is written, so the completion already
    // matches the new text.
    moved.prefix = newPrefix;
    moved.ghostText = rest;
    setActiveCompletion(std::move(moved));
  } else {
    const ActiveCompletion ended = *active_;
    setActiveCompletion(std::nullopt);
    gate_.recordOutcome(InlineCompletionOutcome::accepted, platform::Clock::current().now());
    reportCompletionOutcome(ended, InlineCompletionOutcome::accepted);
  }
  // The caret is given in characters, not bytes, and lands between the accepted text and the
  // untouched suffix.
  writeField(newPrefix + suffix, characterCount(newPrefix));
  requestFocus(true);
}

// Offered only while the input has no text, the agent is idle and no question waits; without a
// loaded, non-empty list there is none.
std::optional<std::string> ChatComposerController::inlineSuggestion() const {
  if (isProcessing() || questionPending() || hasInputText_) return std::nullopt;
  const auto& suggestions = owner().read(goAgentSuggestionsProvider(sessionKey_));
  if (suggestions.value() == nullptr || suggestions.value()->empty()) return std::nullopt;
  return suggestions.value()->front();
}

void ChatComposerController::acceptInlineSuggestion() {
  // Asks again at the moment of acceptance, so a key that comes after the suggestion has lapsed
  // writes nothing.
  const std::optional<std::string> suggestion = inlineSuggestion();
  if (!suggestion) return;
  writeField(*suggestion, characterCount(*suggestion));
  requestFocus(true);
}

void ChatComposerController::reportCompletionOutcome(const ActiveCompletion& completion,
                                                     InlineCompletionOutcome outcome) {
  sendTelemetry(outcome, {.prefixLength = unitsOf(completion.prefix),
                          .suffixLength = unitsOf(completion.suffix),
                          .completionLength = completion.completionLength,
                          .acceptedLength = completion.acceptedLength,
                          .latencyMs = completion.latencyMs,
                          .fromCache = completion.fromCache,
                          .features = completion.features});
}

// Every suppression is counted before the interval is checked, so those held back appear in the
// next report. With one at 0 s, 3 s, 6 s and 11 s, the first report says 1 and the one at 11 s
// says 3.
void ChatComposerController::reportSuppression(const InlineCompletionGateDecision& decision, const CaretSplit& split) {
  ++suppressionsRepresented_;
  const platform::Clock::TimePoint now = platform::Clock::current().now();
  if (lastSuppressionReportAt_ && now - *lastSuppressionReportAt_ < kSuppressionReportInterval) return;
  lastSuppressionReportAt_ = now;
  Json features = decision.features.toJson();
  features["suppressions_represented"] = static_cast<double>(suppressionsRepresented_);
  suppressionsRepresented_ = 0;
  sendTelemetry(InlineCompletionOutcome::suppressed,
                {.reason = std::string(inlineCompletionGateReasonName(decision.reason)),
                 .prefixLength = unitsOf(split.prefix),
                 .suffixLength = unitsOf(split.suffix),
                 .features = std::move(features)});
}

void ChatComposerController::sendTelemetry(InlineCompletionOutcome outcome, CompletionOutcomeReport report) {
  const std::optional<std::string> id = sessionId();
  if (!id) return;
  report.outcome = std::string(inlineCompletionOutcomeName(outcome));
  // The coroutine gets the container and its own copies of the keys and report, so it does not
  // reach back into the controller.
  platform::spawn(own_, sendingTelemetry(&container(), sessionKey_, *id, std::move(report)));
}

platform::Future<void> ChatComposerController::sendingTelemetry(platform::ProviderContainer* container,
                                                                std::string sessionKey, std::string sessionId,
                                                                CompletionOutcomeReport report) {
  try {
    platform::Future<std::shared_ptr<GoAgentRestService>> obtaining =
        container->notifier(goAgentSessionControllerProvider(sessionKey)).createRestService();
    const std::shared_ptr<GoAgentRestService> service = co_await obtaining;
    co_await service->reportCompletionOutcome(std::move(sessionId), std::move(report));
  } catch (...) {
    // Telemetry never bothers the user.
  }
}

}  // namespace tessarel
