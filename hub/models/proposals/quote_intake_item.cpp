/*
 * Decides which proposals still wait for an answer and pairs one with its project's id, name and
 * currency.
 */
#include "hub/models/proposals/quote_intake_item.h"

#include <utility>

#include "shared/src/models/assessment.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

std::string trimmedOr(const std::optional<std::string>& text, const char* fallback) {
  if (!text) return fallback;
  const std::string trimmed(tessarel::trimUnicodeSpace(*text));
  // Text made only of blanks counts as missing and gets the fallback.
  return trimmed.empty() ? fallback : trimmed;
}

}  // namespace

bool entersQuoteIntake(const Proposal& proposal) {
  // A decision record keeps a proposal out even while its state still reads proposed.
  if (proposal.state != ProposalState::proposed || proposal.decision) return false;
  return proposal.policyOutcome != PolicyOutcome::blocked && proposal.policyOutcome != PolicyOutcome::suppressed;
}

QuoteIntakeItem quoteIntakeItem(const tessarel::Assessment& project, Proposal proposal) {
  // A project without an id gives "".
  return {.projectId = project.id.value_or(""),
          .projectName = trimmedOr(project.name, "Untitled project"),
          .currency = trimmedOr(project.currency, "NZD"),
          .proposal = std::move(proposal)};
}

}  // namespace cadix
