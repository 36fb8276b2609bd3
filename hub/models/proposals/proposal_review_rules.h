#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/models/proposal.h"
#include "hub/models/proposals/cadix_intercept_records.h"

namespace tessarel {
class DateTime;
}

namespace cadix {

// The texts and decisions of the proposal review sheet, worked out from the proposal alone. Pure.

// How long a decision made in the sheet (or recorded on the proposal) can be undone.
inline constexpr std::int64_t kProposalUndoSeconds = 300;

// A scope an intercept's override covers: the wire value and what it means.
struct ProposalScopeChoice {
  const char* wire;
  const char* description;
};
// "ONCE", "PROJECT", "ALWAYS", in this order; a new sheet starts at index 1.
[[nodiscard]] const std::array<ProposalScopeChoice, 3>& proposalScopeChoices();

// The uid itself up to 10 characters, else "…" and its last 8 (characters, not bytes).
[[nodiscard]] std::string shortProposalUid(std::string_view uid);
// A proposed value as a reader sees it: the string of {"text": "…"}, a JSON string's content, a number's or a
// boolean's printed form; anything else (other objects, arrays, blank or broken JSON) as it came.
[[nodiscard]] std::string proposalDisplayValue(std::string_view proposedValue);
// "The model wants to set cost on this line item …a1b2c3d4:", or "… set a value on this record:" without a field.
[[nodiscard]] std::string proposalCallSentence(const Proposal& proposal);
// "LINE_ITEM:task-1 · field cost", the field part only when there is one.
[[nodiscard]] std::string proposalCallCaption(const Proposal& proposal);
// The sheet's title: the field, else the subject label.
[[nodiscard]] std::string proposalSheetTitle(const Proposal& proposal);
// Each source's document type and locator, the blank ones left out, joined by one blank; empty lines dropped.
[[nodiscard]] std::vector<std::string> proposalSourceLines(const Proposal& proposal);

// The gesture recorded on the proposal (its wire value in any case), else intercept for an overridden proposal.
[[nodiscard]] std::optional<ProposalGesture> recordedProposalGesture(const Proposal& proposal);

// What the adjust field starts with: a money value's cents as "0.05" (two decimals, no grouping); otherwise the
// string of {"text": …}, nothing for another object, else the display value.
[[nodiscard]] std::string adjustedValuePrefill(const Proposal& proposal);

// The adjusted value to send, or the error that stops it.
struct AdjustedValuePayload {
  std::optional<std::string> payload;
  std::string error;
};
// From the typed text: money is read exactly into cents and sent as {"cents": n}, or as a copy of the proposed
// object with "cents" (or, when it holds no "cents" but the field's own member, that member) replaced; text goes
// as {"text": …}, a JSON string or bare, following the proposed value's shape.
[[nodiscard]] AdjustedValuePayload adjustedValuePayload(const Proposal& proposal, std::string_view typed);

// The start of the undo window: the sheet's own success time when it has one, else the decision's decidedAt.
[[nodiscard]] std::optional<tessarel::DateTime> proposalUndoStart(const Proposal& proposal,
                                                                  const std::optional<tessarel::DateTime>& decidedHere);
// Open while `now` is before start + 300 s; closed without a start.
[[nodiscard]] bool withinProposalUndoWindow(const std::optional<tessarel::DateTime>& start,
                                            const tessarel::DateTime& now);

// "APPROVED", "ADJUSTED", "OVERRIDDEN", "REJECTED".
[[nodiscard]] std::string_view committedStamp(ProposalGesture gesture);
// What the committed decision means now, one sentence or two.
[[nodiscard]] std::string_view committedExplanation(ProposalGesture gesture);
// The footer's status line for a decided gesture.
[[nodiscard]] std::string_view committedStatusLine(ProposalGesture gesture, bool windowOpen);
// "Undoing…" while one runs, else "Undo" or, for intercept, "Undo — back to the model’s reading".
[[nodiscard]] std::string_view committedUndoLabel(ProposalGesture gesture, bool undoInFlight);
// The override byline's quote: the premise typed here, else the decision's note, else "Your version stands.".
[[nodiscard]] std::string overrideBylineQuote(std::string_view premise, const Proposal& proposal);
// "just now" for a decidedAt that does not parse or lies within 90 s of `now` either way, else its timestamp, or
// "—" when that gives nothing.
[[nodiscard]] std::string overrideBylineWhen(const Proposal& proposal, const tessarel::DateTime& now);

// The intercept form's note on the chosen lifetime.
[[nodiscard]] std::string overrideLifetimeExplanation(OverrideDuration lifetime);

}  // namespace cadix
