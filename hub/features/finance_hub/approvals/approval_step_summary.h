#pragma once

#include <string>

namespace cadix {

struct CadixFinanceApprovalStep;

// One line for a ladder step, as the route list and the approval rail show it: who decides, the amount band and the
// mode, joined by " · ". "a named approver" when the step names one; else its role unless blank or exactly
// "Approver"; else "any project member". Bounds are written with Money::format without a currency, so always "$".
[[nodiscard]] std::string approvalStepSummary(const CadixFinanceApprovalStep& step);

}  // namespace cadix
