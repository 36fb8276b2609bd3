/*
 * Builds proposals from loosely typed JSON and decides whether a draft may be committed and, if
 * not, which reason to show. Each enum has one table of wire texts, searched in both directions.
 * Small readers turn a JSON member into a text, number, date or flag with a fallback, and the
 * fromJson functions are assembled from them. On the finished record hasLapsed feeds canCommit;
 * commitBlockedReason asks canCommit first and then tests its conditions again one by one, so
 * those two have to change together.
 */
#include "hub/models/proposal.h"

#include <array>
#include <cmath>
#include <utility>

#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::Json;

// N must equal the number of rows. Too many rows do not compile, but too few leave
// value-initialised pairs whose text is empty; "" would then match the first enumerator, and a
// missing policy outcome would read `queued` instead of none.
template <class E, std::size_t N>
using WireTable = std::array<std::pair<E, std::string_view>, N>;

constexpr WireTable<ProposalState, 6> kStates = {{{ProposalState::proposed, "PROPOSED"},
                                                  {ProposalState::set, "SET"},
                                                  {ProposalState::overridden, "OVERRIDDEN"},
                                                  {ProposalState::rejected, "REJECTED"},
                                                  {ProposalState::expired, "EXPIRED"},
                                                  {ProposalState::deadLettered, "DEAD_LETTERED"}}};
constexpr WireTable<PolicyOutcome, 5> kOutcomes = {{{PolicyOutcome::queued, "QUEUED"},
                                                    {PolicyOutcome::autoCommitted, "AUTO_COMMITTED"},
                                                    {PolicyOutcome::suppressed, "SUPPRESSED"},
                                                    {PolicyOutcome::blocked, "BLOCKED"},
                                                    {PolicyOutcome::deadLettered, "DEAD_LETTERED"}}};
constexpr WireTable<ConfidenceTier, 3> kTiers = {{{ConfidenceTier::derived, "DERIVED"},
                                                  {ConfidenceTier::structured, "STRUCTURED"},
                                                  {ConfidenceTier::calibrated, "CALIBRATED"}}};
constexpr WireTable<ProposalGesture, 4> kGestures = {{{ProposalGesture::approve, "APPROVE"},
                                                      {ProposalGesture::adjust, "ADJUST"},
                                                      {ProposalGesture::intercept, "INTERCEPT"},
                                                      {ProposalGesture::reject, "REJECT"}}};

// The views returned point at the string literals in the tables, so they stay valid for the whole
// run. A value without a row gives an empty view.
template <class E, std::size_t N>
std::string_view wireOf(const WireTable<E, N>& table, E value) {
  for (const auto& [member, wire] : table) {
    if (member == value) return wire;
  }
  return {};
}

template <class E, std::size_t N>
std::optional<E> memberOf(const WireTable<E, N>& table, std::string_view text) {
  for (const auto& [member, wire] : table) {
    if (wire == text) return member;
  }
  return std::nullopt;
}

// A text as it is; absent or null ""; any other value its JSON text ("12", "true").
std::string stringValue(const Json& json, std::string_view key) {
  const Json* value = tessarel::findValue(json, key);
  if (!value) return {};
  if (value->is_string()) return value->get<std::string>();
  // An object sent as the proposed value is kept as JSON text: {"cents": 12500} becomes
  // {"cents":12500}, which proposedMoneyCents can parse again.
  return value->dump();
}

// Keeps non-text values out of the enum lookups. Callers turn none into "", which no table holds,
// so the state becomes `proposed` and the tier and outcome become none.
std::optional<std::string> textIfString(const Json& json, std::string_view key) {
  const Json* value = tessarel::findValue(json, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// An integer as it is, another number rounded, text parsed as an integer; anything else none.
std::optional<std::int64_t> wholeNumberOrNull(const Json& json, std::string_view key) {
  const Json* value = tessarel::findValue(json, key);
  if (!value) return std::nullopt;
  if (value->is_number_integer()) return tessarel::readInt(json, key);
  if (value->is_number_float()) {
    const double rounded = std::round(value->get<double>());
    // Casting a double outside the 64-bit range is undefined, so the limit sits just below the
    // maximum of about 9.22e18. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(rounded);
  }
  return tessarel::parseDecimalInt(stringValue(json, key));
}

// A confidence sent as the text "0.8" reads 0.8. The number is not clamped to a range here.
std::optional<double> doubleOrNull(const Json& json, std::string_view key) {
  const Json* value = tessarel::findValue(json, key);
  if (!value) return std::nullopt;
  if (value->is_number()) return value->get<double>();
  return tessarel::parseDecimalDouble(stringValue(json, key));
}

std::optional<tessarel::DateTime> dateTimeOrNull(const Json& json, std::string_view key) {
  const std::string text = stringValue(json, key);
  const std::string_view trimmed = tessarel::trimText(text);
  // Leaving here or through the catch gives no expiry, and a proposal without one lapses only
  // through its state.
  if (trimmed.empty()) return std::nullopt;
  try {
    return tessarel::DateTime::parse(trimmed).toUtc();
  } catch (const tessarel::DateFormatError&) {
    return std::nullopt;
  }
}

bool boolValue(const Json& json, std::string_view key) {
  const Json* value = tessarel::findValue(json, key);
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  // The text "TRUE" counts as true; the number 1 and the text "yes" do not, since their text is
  // not "true".
  return tessarel::lowerCaseAscii(stringValue(json, key)) == "true";
}

// "… followed by ": " and the reason, or by "." when there is none".
std::string withReason(std::string sentence, std::string_view reason) {
  // The sentence must come without closing punctuation, because this adds it: "A hold point blocks
  // this draft" ends in "." alone or in ": " and the reason as given.
  return reason.empty() ? sentence + "." : sentence + ": " + std::string(reason);
}

}  // namespace

std::string_view wireValue(ProposalState state) { return wireOf(kStates, state); }
std::string_view wireValue(PolicyOutcome outcome) { return wireOf(kOutcomes, outcome); }
std::string_view wireValue(ConfidenceTier tier) { return wireOf(kTiers, tier); }
std::string_view wireValue(ProposalGesture gesture) { return wireOf(kGestures, gesture); }

ProposalState proposalStateFromWire(std::string_view text) {
  // An unknown state counts as open, so whether it can be committed then rests on the decision,
  // the policy outcome and the expiry.
  return memberOf(kStates, text).value_or(ProposalState::proposed);
}
std::optional<PolicyOutcome> policyOutcomeFromWire(std::string_view text) { return memberOf(kOutcomes, text); }
std::optional<ConfidenceTier> confidenceTierFromWire(std::string_view text) { return memberOf(kTiers, text); }

std::optional<ProposalGesture> proposalGestureFromJson(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string upper = *text;
  // The tables hold upper-case texts and memberOf compares exactly, so the case has to change
  // first. The state, outcome and tier lookups skip this step and miss on "approved"-style lower
  // case.
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return memberOf(kGestures, upper);
}

ProposalSource ProposalSource::fromJson(const Json& json) {
  // Designated initialisers must follow the order in which the struct declares its members; moving
  // a member there means moving it here.
  return {.id = stringValue(json, "id"),
          .documentType = stringValue(json, "documentType"),
          .documentUid = stringValue(json, "documentUid"),
          .locator = stringValue(json, "locator"),
          .excerpt = stringValue(json, "excerpt"),
          .qualityGrade = stringValue(json, "qualityGrade")};
}

ProposalDecision ProposalDecision::fromJson(const Json& json) {
  return {.id = stringValue(json, "id"),
          .gesture = stringValue(json, "gesture"),
          .decidedAt = stringValue(json, "decidedAt"),
          .timeToDecideMs = wholeNumberOrNull(json, "timeToDecideMs"),
          .adjustedValue = stringValue(json, "adjustedValue"),
          .note = stringValue(json, "note")};
}

Proposal Proposal::fromJson(const Json& json) {
  Proposal proposal;
  proposal.id = stringValue(json, "id");
  proposal.generatingTask = stringValue(json, "generatingTask");
  proposal.subjectType = stringValue(json, "subjectType");
  proposal.subjectUid = stringValue(json, "subjectUid");
  proposal.field = stringValue(json, "field");
  proposal.proposedValue = stringValue(json, "proposedValue");
  proposal.state = proposalStateFromWire(textIfString(json, "state").value_or(""));
  proposal.confidence = doubleOrNull(json, "confidence");
  proposal.confidenceTier = confidenceTierFromWire(textIfString(json, "confidenceTier").value_or(""));
  proposal.reasoning = stringValue(json, "reasoning");
  proposal.policyOutcome = policyOutcomeFromWire(textIfString(json, "policyOutcome").value_or(""));
  proposal.policyReason = stringValue(json, "policyReason");
  proposal.kind = stringValue(json, "kind");
  proposal.envelopeVersion = wholeNumberOrNull(json, "envelopeVersion");
  proposal.expiresAt = dateTimeOrNull(json, "expiresAt");
  proposal.shadow = boolValue(json, "shadow");
  proposal.createdAt = stringValue(json, "createdAt");
  if (const Json* sources = tessarel::findValue(json, "sources"); sources && sources->is_array()) {
    for (const Json& source : *sources) {
      // Elements that are not objects are skipped, and the rest keep their order.
      if (source.is_object()) proposal.sources.push_back(ProposalSource::fromJson(source));
    }
  }
  // Any object counts as a recorded decision, even {}, and its presence alone makes canCommit()
  // false.
  if (const Json* decision = tessarel::findValue(json, "decision"); decision && decision->is_object()) {
    proposal.decision = ProposalDecision::fromJson(*decision);
  }
  return proposal;
}

bool Proposal::hasLapsed(const tessarel::DateTime& now) const {
  if (state == ProposalState::expired) return true;
  // The comparison is strict, so at the exact expiry instant the draft has not lapsed yet; one
  // microsecond later it has. The state does not matter here: a draft already set also lapses once
  // its time is past.
  return expiresAt && now.microsecondsSinceEpoch() > expiresAt->microsecondsSinceEpoch();
}

bool Proposal::canCommit(const tessarel::DateTime& now) const {
  // policyOutcome is optional, and none differs from both blocked and suppressed, so a proposal
  // without an outcome is not held back by it.
  return state == ProposalState::proposed && !decision && policyOutcome != PolicyOutcome::blocked &&
         policyOutcome != PolicyOutcome::suppressed && !hasLapsed(now);
}

std::string Proposal::commitBlockedReason(const tessarel::DateTime& now) const {
  if (canCommit(now)) return {};
  const std::string_view reason = tessarel::trimText(policyReason);
  // Dead-lettered drafts are answered first, because their state is not `proposed` and the test
  // further down would call them decided.
  if (state == ProposalState::deadLettered) {
    return withReason(
        "This draft never reached the queue — its envelope could not be routed to anything that could apply it",
        reason);
  }
  // Has to precede the decided test, or a draft in state `expired` would be reported as decided.
  // It also means that a decided draft past its expiry is reported as lapsed.
  if (hasLapsed(now))
    return "This draft lapsed and is no longer safe to commit — re-run the job for a current reading.";
  if (state != ProposalState::proposed || decision) return "This draft has already been decided.";
  if (policyOutcome == PolicyOutcome::blocked) return withReason("A hold point blocks this draft", reason);
  if (policyOutcome == PolicyOutcome::suppressed) {
    return withReason("A standing override already overruled this draft", reason);
  }
  // Each condition of canCommit() has a branch above. A condition added there needs one here too,
  // or a refused draft would return "", which stands for "may be committed".
  return {};
}

}  // namespace cadix
