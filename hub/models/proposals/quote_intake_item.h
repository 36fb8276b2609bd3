#pragma once

#include <optional>
#include <string>

#include "hub/models/proposal.h"

namespace tessarel {
class Assessment;
}

namespace cadix {

// One open proposal of the quote intake queue with the project it belongs to. A value.
struct QuoteIntakeItem {
  std::string projectId;
  // The trimmed name, "Untitled project" when missing or blank.
  std::string projectName;
  // The trimmed currency code, "NZD" when missing or blank.
  std::string currency;
  Proposal proposal;
};

// Proposed, undecided, and neither blocked nor suppressed by the policy. A lapsed proposal stays in: its card says
// why it cannot be committed.
[[nodiscard]] bool entersQuoteIntake(const Proposal& proposal);
[[nodiscard]] QuoteIntakeItem quoteIntakeItem(const tessarel::Assessment& project, Proposal proposal);

}  // namespace cadix
