/*
 * Pins how a proposal is parsed from JSON and when it may be committed. Rows hold loose members
 * that read() wraps into an object, so they can leave members out or give them the wrong kind. The
 * parsed state, policy outcome, expiry and decision then feed commitBlockedReason and canCommit.
 * Both take the current time as an argument, and passing a fixed instant keeps the expiry cases
 * independent of the clock.
 */
#include "hub/models/proposal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadix::proposal_test {
namespace {

using tessarel::DateTime;
using tessarel::Json;

// The expiry rows are written around this instant, some a single second away from it, so moving it
// means changing their timestamps as well.
const DateTime kNow = DateTime::utc(2025, 3, 4, 12, 0, 0);

// Takes the inside of a JSON object without its braces; an empty string gives {} and so a proposal
// made of defaults.
Proposal read(const std::string& members) { return Proposal::fromJson(tessarel::parseJson("{" + members + "}")); }

TEST(ProposalTest, StatesOutcomesAndTiersAreExactWireMatches) {
  const struct {
    const char* members;
    // An unrecognised text, a number or a missing member gives proposed. The row with "set" shows
    // that case counts; the one with "proposed" would pass through the fallback alone.
    ProposalState state;
    std::optional<PolicyOutcome> outcome;
    std::optional<ConfidenceTier> tier;
  } cases[] = {
      {"", ProposalState::proposed, std::nullopt, std::nullopt},
      {R"("state": "proposed")", ProposalState::proposed, std::nullopt, std::nullopt},
      {R"("state": "set")", ProposalState::proposed, std::nullopt, std::nullopt},
      {R"("state": "SET", "policyOutcome": "BLOCKED")", ProposalState::set, PolicyOutcome::blocked, std::nullopt},
      {R"("state": "DEAD_LETTERED", "policyOutcome": "AUTO_COMMITTED")", ProposalState::deadLettered,
       PolicyOutcome::autoCommitted, std::nullopt},
      {R"("policyOutcome": "")", ProposalState::proposed, std::nullopt, std::nullopt},
      {R"("policyOutcome": "blocked")", ProposalState::proposed, std::nullopt, std::nullopt},
      {R"("confidenceTier": "CALIBRATED")", ProposalState::proposed, std::nullopt, ConfidenceTier::calibrated},
      {R"("confidenceTier": "calibrated", "state": 3)", ProposalState::proposed, std::nullopt, std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.members);
    const Proposal proposal = read(row.members);
    EXPECT_EQ(proposal.state, row.state);
    EXPECT_EQ(proposal.policyOutcome, row.outcome);
    EXPECT_EQ(proposal.confidenceTier, row.tier);
  }
  // An outcome that isn't recognised reads as none, so the lower-case "blocked" places no hold on
  // the draft, unlike BLOCKED in the reasons table further down.
  EXPECT_TRUE(read(R"("policyOutcome": "")").canCommit(kNow));
  EXPECT_TRUE(read(R"("policyOutcome": "blocked")").canCommit(kNow));
}

TEST(ProposalTest, MembersOfTheWrongKindFallBack) {
  const Proposal proposal = read(R"("id": 42, "field": true, "reasoning": null, "policyReason": " why ",
      "envelopeVersion": "3", "createdAt": "yesterday", "sources": [{"id": "s1", "excerpt": 7}, 5, {"id": "s2"}],
      "decision": "APPROVE")");
  // Scalars are turned into text, so 42 gives "42" and true gives "true", while null gives an
  // empty text. policyReason keeps its blanks at this stage; they are trimmed when the blocking
  // sentence is built.
  EXPECT_EQ(proposal.id, "42");
  EXPECT_EQ(proposal.field, "true");
  EXPECT_EQ(proposal.reasoning, "");
  EXPECT_EQ(proposal.policyReason, " why ");
  EXPECT_EQ(proposal.envelopeVersion, 3);
  // Kept as raw text, so a value that is no date survives. expiresAt is parsed instead and comes
  // out empty for such a value.
  EXPECT_EQ(proposal.createdAt, "yesterday");
  ASSERT_EQ(proposal.sources.size(), 2u);
  EXPECT_EQ(proposal.sources[0].excerpt, "7");
  EXPECT_EQ(proposal.sources[1].id, "s2");
  // A decision that is no object counts as none, so the bare text APPROVE does not mark the draft
  // as decided.
  EXPECT_FALSE(proposal.decision);
  // 2.5 gives 3, so a fraction is rounded here and not cut; the 1200.4 below gives 1200 by
  // rounding too. A text that is no number gives nothing instead of 0.
  EXPECT_EQ(read(R"("envelopeVersion": 2.5)").envelopeVersion, 3);
  EXPECT_EQ(read(R"("envelopeVersion": "two")").envelopeVersion, std::nullopt);

  const Proposal decided = read(R"("decision": {"gesture": "approve", "timeToDecideMs": 1200.4, "note": "n"})");
  ASSERT_TRUE(decided.decision);
  EXPECT_EQ(decided.decision->gesture, "approve");
  EXPECT_EQ(decided.decision->timeToDecideMs, 1200);
  EXPECT_EQ(decided.decision->note, "n");
}

TEST(ProposalTest, FlagsConfidencesAndExpiryReadLeniently) {
  const struct {
    const char* members;
    // The boolean true and the text TRUE set the flag; the number 1 does not.
    bool shadow;
    std::optional<double> confidence;
  } cases[] = {
      {R"("shadow": "TRUE")", true, std::nullopt},      {R"("shadow": 1)", false, std::nullopt},
      {R"("shadow": true)", true, std::nullopt},        {R"("confidence": "0.82")", false, 0.82},
      {R"("confidence": "high")", false, std::nullopt}, {R"("confidence": 1)", false, 1.0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.members);
    const Proposal proposal = read(row.members);
    EXPECT_EQ(proposal.shadow, row.shadow);
    EXPECT_EQ(proposal.confidence, row.confidence);
  }
  // 23:00 at +11:00 is 12:00 UTC. The offset has to be applied while parsing for the result to
  // equal the UTC instant.
  EXPECT_EQ(read(R"("expiresAt": "2025-03-04T23:00:00+11:00")").expiresAt, DateTime::utc(2025, 3, 4, 12));
  EXPECT_EQ(read(R"("expiresAt": "soon")").expiresAt, std::nullopt);
  EXPECT_EQ(read(R"("expiresAt": "  ")").expiresAt, std::nullopt);
}

TEST(ProposalTest, GesturesAreUpperCasedBeforeMatching) {
  // Case is ignored here, unlike for states, outcomes and tiers. An unknown or missing gesture
  // gives nothing, with no default gesture to act on.
  EXPECT_EQ(proposalGestureFromJson("approve"), ProposalGesture::approve);
  EXPECT_EQ(proposalGestureFromJson("Intercept"), ProposalGesture::intercept);
  EXPECT_EQ(proposalGestureFromJson("nope"), std::nullopt);
  EXPECT_EQ(proposalGestureFromJson(std::nullopt), std::nullopt);
  EXPECT_EQ(wireValue(ProposalGesture::reject), "REJECT");
}

TEST(ProposalTest, WhetherADraftMayBeCommittedAndWhyNot) {
  const std::string lapsed =
      "This draft lapsed and is no longer safe to commit — re-run the job for a current reading.";
  // Ends without a full stop because the ending depends on the policy reason: a blank one adds a
  // full stop, a real one adds a colon and the trimmed text.
  const std::string deadLetter =
      "This draft never reached the queue — its envelope could not be routed to anything that could apply it";
  const struct {
    const char* label;
    std::string members;
    std::string reason;
  } cases[] = {
      {"a plain draft", "", ""},
      {"one expiring in a second", R"("expiresAt": "2025-03-04T12:00:01Z")", ""},
      {"one that expired a second ago", R"("expiresAt": "2025-03-04T11:59:59Z")", lapsed},
      {"an unparseable expiry counts as absent", R"("expiresAt": "later")", ""},
      {"an expired state", R"("state": "EXPIRED")", lapsed},
      {"a decision object", R"("decision": {"gesture": "APPROVE"})", "This draft has already been decided."},
      {"a set state", R"("state": "SET")", "This draft has already been decided."},
      {"dead-lettered without a reason", R"("state": "DEAD_LETTERED", "policyReason": "  ")", deadLetter + "."},
      {"dead-lettered with a reason", R"("state": "DEAD_LETTERED", "policyReason": " no route ")",
       deadLetter + ": no route"},
      {"dead-lettered before lapsed", R"("state": "DEAD_LETTERED", "expiresAt": "2025-03-01T00:00:00Z")",
       deadLetter + "."},
      {"held by a hold point", R"("policyOutcome": "BLOCKED", "policyReason": "Hold point 3")",
       "A hold point blocks this draft: Hold point 3"},
      {"held without a reason", R"("policyOutcome": "BLOCKED")", "A hold point blocks this draft."},
      {"suppressed", R"("policyOutcome": "SUPPRESSED")", "A standing override already overruled this draft."},
      {"queued", R"("policyOutcome": "QUEUED")", ""},
  };
  // The rows also fix which reason wins. A dead-lettered draft whose expiry has passed reports the
  // dead letter and not the lapse, so that check must come first. QUEUED blocks nothing.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    const Proposal proposal = read(row.members);
    EXPECT_EQ(proposal.commitBlockedReason(kNow), row.reason);
    EXPECT_EQ(proposal.canCommit(kNow), row.reason.empty());
  }
  // Without an expiry there is no moment to lapse at, so time alone doesn't end such a draft.
  EXPECT_FALSE(read("").hasLapsed(kNow));
}

}  // namespace
}  // namespace cadix::proposal_test
