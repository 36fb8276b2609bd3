/*
 * Decides which proposals enter quote intake and how a project and a proposal become one intake
 * row. A table runs entersQuoteIntake over combinations of state, policy outcome and decision,
 * while quoteIntakeItem is called repeatedly on one project whose name and currency change in
 * between. Both are called directly, with no container or backend.
 */
#include "hub/models/proposals/quote_intake_item.h"

#include <gtest/gtest.h>

#include "shared/src/models/assessment.h"

namespace cadix {
namespace {

Proposal proposalOf(ProposalState state, std::optional<PolicyOutcome> outcome, bool decided = false) {
  Proposal proposal;
  proposal.state = state;
  proposal.policyOutcome = outcome;
  // A default-constructed decision is enough: its mere presence turns the queued proposal from
  // entering to not entering.
  if (decided) proposal.decision = ProposalDecision{};
  return proposal;
}

TEST(QuoteIntakeItemTest, OnlyOpenProposalsThePolicyLetThroughEnterTheQueue) {
  struct Case {
    const char* what;
    Proposal proposal;
    bool enters;
  };
  Proposal lapsed = proposalOf(ProposalState::proposed, PolicyOutcome::queued);
  // An expiry long in the past does not keep an open proposal out, so this row still expects true.
  lapsed.expiresAt = tessarel::DateTime::utc(2020, 1, 1);
  const Case cases[] = {
      {"queued", proposalOf(ProposalState::proposed, PolicyOutcome::queued), true},
      {"no outcome", proposalOf(ProposalState::proposed, std::nullopt), true},
      {"lapsed", lapsed, true},
      {"blocked", proposalOf(ProposalState::proposed, PolicyOutcome::blocked), false},
      {"suppressed", proposalOf(ProposalState::proposed, PolicyOutcome::suppressed), false},
      {"decided", proposalOf(ProposalState::proposed, PolicyOutcome::queued, true), false},
      {"set", proposalOf(ProposalState::set, PolicyOutcome::queued), false},
  };
  for (const Case& c : cases) EXPECT_EQ(entersQuoteIntake(c.proposal), c.enters) << c.what;
}

TEST(QuoteIntakeItemTest, ABlankNameOrCurrencyReadsUntitledAndNzd) {
  tessarel::Assessment project("prj-1");
  project.name = "   ";
  project.currency = " ";
  const QuoteIntakeItem blank = quoteIntakeItem(project, Proposal{});
  EXPECT_EQ(blank.projectId, "prj-1");
  EXPECT_EQ(blank.projectName, "Untitled project");
  EXPECT_EQ(blank.currency, "NZD");
  // Surrounding spaces are trimmed from a real name, and a missing currency falls back to NZD just
  // as the blank one above did.
  project.name = " Kitchen ";
  project.currency = std::nullopt;
  EXPECT_EQ(quoteIntakeItem(project, Proposal{}).projectName, "Kitchen");
  EXPECT_EQ(quoteIntakeItem(project, Proposal{}).currency, "NZD");
  project.currency = "AUD";
  EXPECT_EQ(quoteIntakeItem(project, Proposal{}).currency, "AUD");
}

}  // namespace
}  // namespace cadix
