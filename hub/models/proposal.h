#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// The agent's proposals ("drafts") as every hub view reads them: a proposed value for one field of one subject,
// with its reasoning, confidence, sources and what the automation policy did with it. Read leniently: a member of
// the wrong kind falls back (texts to their text form or "", unknown states to `proposed`, others to none), so a
// record never fails. Immutable values; each refetch of the list replaces them.

enum class ProposalState { proposed, set, overridden, rejected, expired, deadLettered };
enum class PolicyOutcome { queued, autoCommitted, suppressed, blocked, deadLettered };
enum class ConfidenceTier { derived, structured, calibrated };
// In the order gestures are offered.
enum class ProposalGesture { approve, adjust, intercept, reject };

// "PROPOSED", "AUTO_COMMITTED", "CALIBRATED", "APPROVE": the wire values.
[[nodiscard]] std::string_view wireValue(ProposalState state);
[[nodiscard]] std::string_view wireValue(PolicyOutcome outcome);
[[nodiscard]] std::string_view wireValue(ConfidenceTier tier);
[[nodiscard]] std::string_view wireValue(ProposalGesture gesture);

// Exact, case-sensitive wire matches; anything else is `proposed` or none.
[[nodiscard]] ProposalState proposalStateFromWire(std::string_view text);
[[nodiscard]] std::optional<PolicyOutcome> policyOutcomeFromWire(std::string_view text);
[[nodiscard]] std::optional<ConfidenceTier> confidenceTierFromWire(std::string_view text);
// Upper-cased before matching, so "approve" reads `approve`; none stays none.
[[nodiscard]] std::optional<ProposalGesture> proposalGestureFromJson(const std::optional<std::string>& text);

// A document the agent read.
struct ProposalSource {
  std::string id;
  std::string documentType;
  std::string documentUid;
  std::string locator;
  std::string excerpt;
  std::string qualityGrade;

  [[nodiscard]] static ProposalSource fromJson(const tessarel::Json& json);
};

// The decision already recorded on a proposal. `gesture` and `decidedAt` are kept as the server wrote them.
struct ProposalDecision {
  std::string id;
  std::string gesture;
  std::string decidedAt;
  std::optional<std::int64_t> timeToDecideMs;
  std::string adjustedValue;
  // The premise of an intercept.
  std::string note;

  [[nodiscard]] static ProposalDecision fromJson(const tessarel::Json& json);
};

struct Proposal {
  std::string id;
  std::string generatingTask;
  std::string subjectType;
  std::string subjectUid;
  // The subject's field the proposal sets ("cost", "unitPrice").
  std::string field;
  // Usually JSON text: {"cents": 12500}, {"<field>": 12500}, {"text": …}, a string literal or a bare number.
  std::string proposedValue;
  ProposalState state = ProposalState::proposed;
  std::optional<double> confidence;
  std::optional<ConfidenceTier> confidenceTier;
  std::string reasoning;
  std::optional<PolicyOutcome> policyOutcome;
  std::string policyReason;
  std::string kind;
  std::optional<std::int64_t> envelopeVersion;
  // In UTC; an unparseable value reads none.
  std::optional<tessarel::DateTime> expiresAt;
  bool shadow = false;
  // Kept as received.
  std::string createdAt;
  std::vector<ProposalSource> sources;
  std::optional<ProposalDecision> decision;

  [[nodiscard]] static Proposal fromJson(const tessarel::Json& json);

  // `now` is the current instant. Expired, or past `expiresAt`.
  [[nodiscard]] bool hasLapsed(const tessarel::DateTime& now) const;
  // Proposed, undecided, neither blocked nor suppressed, and not lapsed.
  [[nodiscard]] bool canCommit(const tessarel::DateTime& now) const;
  // Why it may not be committed, or "" when it may.
  [[nodiscard]] std::string commitBlockedReason(const tessarel::DateTime& now) const;
};

}  // namespace cadix
