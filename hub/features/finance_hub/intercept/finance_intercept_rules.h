#pragma once

#include <string>
#include <vector>

#include "hub/models/proposals/cadix_intercept_records.h"

namespace tessarel {
class Assessment;
}

namespace cadix {

// What the finance intercept section shows above its per-project lists, decided without a window.

// The eyebrow of a project's block: its trimmed name, else its trimmed slug, else its id, in upper case.
[[nodiscard]] std::string financeInterceptProjectEyebrow(const tessarel::Assessment& project);

// One project's dial list as far as it has come: none while loading or failed.
using FinanceInterceptDials = const std::vector<CadixAutomationDial>*;

struct FinanceInterceptHeadline {
  // The locked dials, the first met for each job key, in project-list then dial order.
  std::vector<CadixAutomationDial> locked;
  // No list has loaded yet and none gave a locked dial: "Reading the standing rules…".
  bool reading = false;
};
// `dials` in the order of the project list.
[[nodiscard]] FinanceInterceptHeadline financeInterceptHeadline(const std::vector<FinanceInterceptDials>& dials);

}  // namespace cadix
