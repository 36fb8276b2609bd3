#pragma once

#include <string>

#include "platform/state/future_provider.h"
#include "platform/state/provider.h"

// The finance centre's own derived holders, over the module's project list and each project's proposals. Main
// loop only.
namespace cadix {

// The company's currency, the one every finance section writes its amounts in: the first non-blank (trimmed)
// currency of the project list in list order, else "NZD"; a list without a value counts as empty, so it never
// fails. Recomputed whenever the list changes.
extern const tessarel::platform::Provider<std::string> cadixCompanyCurrencyProvider;

struct FinanceOpenProposals {
  std::int64_t count = 0;
  // The proposals of at least one project could not be read.
  bool partial = false;

  friend bool operator==(const FinanceOpenProposals&, const FinanceOpenProposals&) = default;
};

// The proposals waiting on a decision across every project: proposed, undecided, neither blocked nor suppressed. A
// project whose proposals fail (at the first failed read, not after retries) is logged as a warning and skipped, and
// the result is then partial; a failing project
// list fails the holder. Up to six projects are read at once, counted in list order. Recomputed when the list or any
// project's proposals change.
extern const tessarel::platform::FutureProvider<FinanceOpenProposals> financeOpenProposalsProvider;

}  // namespace cadix
