/*
 * Judges from the text around the caret and the user's past reactions whether a completion may be
 * requested, and picks the wait before asking. The outcomes given to recordOutcome feed both the
 * reject run that evaluate checks and the features it measures. The evaluation itself changes no
 * state.
 */
#include "shared/src/widgets/chat/state/inline_completion_gate.h"

#include "shared/src/models/model_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

std::int64_t millisSince(std::optional<platform::Clock::TimePoint> then, platform::Clock::TimePoint now) {
  // With no earlier event the feature is -1, which keeps "never" apart from 0 ms, "just now".
  if (!then) return -1;
  return std::chrono::duration_cast<std::chrono::milliseconds>(now - *then).count();
}

}  // namespace

InlineCompletionGateDecision InlineCompletionGate::evaluate(std::optional<platform::Clock::TimePoint> lastKeystrokeAt,
                                                            std::optional<std::int64_t> msPerChar,
                                                            platform::Clock::TimePoint now, std::string_view prefix,
                                                            std::string_view suffix) const {
  InlineCompletionFeatures::Typing typing;
  typing.msPerChar = msPerChar.value_or(-1);
  typing.msSinceLastKeystroke = millisSince(lastKeystrokeAt, now);
  typing.consecutiveRejects = consecutiveRejects_;
  typing.msSinceLastAccept = millisSince(lastAcceptAt_, now);
  typing.previousOutcome = lastOutcome_;
  InlineCompletionGateDecision decision;
  // Measured before the checks, since midWord depends on it and a refused decision carries the
  // features too.
  decision.features = InlineCompletionFeatures::measure(prefix, suffix, typing);

  const auto reason = [&]() {
    // The first failing check names the reason: a prefix of "a" and two spaces trims to 1 unit and
    // gives tooShort, even with the caret inside a word.
    if (utf16Units(trimUnicodeSpace(prefix)).size() < kMinPrefixLength) return InlineCompletionGateReason::tooShort;
    if (!decision.features.suffixStartsAtBreak) return InlineCompletionGateReason::midWord;
    if (consecutiveRejects_ < kRejectThreshold) return InlineCompletionGateReason::allowed;
    // Reached from the third reject in a row: the answer is rejectBackoff while nothing has been
    // accepted yet or the last accept is less than 20 seconds old.
    if (!lastAcceptAt_ || now - *lastAcceptAt_ < kBackoff) return InlineCompletionGateReason::rejectBackoff;
    return InlineCompletionGateReason::allowed;
  }();
  decision.reason = reason;
  decision.allowed = reason == InlineCompletionGateReason::allowed;
  return decision;
}

void InlineCompletionGate::recordOutcome(InlineCompletionOutcome outcome, platform::Clock::TimePoint at) {
  lastOutcome_ = outcome;
  // A partial accept ends the reject run just as a full one does. An outcome that is neither of
  // these nor a reject changes lastOutcome_ alone.
  if (outcome == InlineCompletionOutcome::accepted || outcome == InlineCompletionOutcome::partial) {
    consecutiveRejects_ = 0;
    lastAcceptAt_ = at;
  } else if (outcome == InlineCompletionOutcome::rejected) {
    ++consecutiveRejects_;
  }
}

std::chrono::milliseconds InlineCompletionGate::debounceFor(std::optional<std::int64_t> msPerChar) {
  // Both limits are exclusive: 119 ms waits 400 ms, 120 and 400 ms wait 260 ms, and 401 ms waits
  // 160 ms. An unknown pace counts as normal.
  if (!msPerChar) return kNormalDebounce;
  if (*msPerChar < kFastMsPerChar) return kFastDebounce;
  if (*msPerChar > kSlowMsPerChar) return kSlowDebounce;
  return kNormalDebounce;
}

}  // namespace tessarel
