/*
 * Builds the one-line text of a ladder step from who decides, the amount band and the mode.
 */
#include "hub/features/finance_hub/approvals/approval_step_summary.h"

#include "hub/models/cadix_finance_approval.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

std::string approvalStepBand(const CadixFinanceApprovalStep& step) {
  using tessarel::Money;
  // The tests ask whether a bound is present, not what it is, so a bound of 0 still counts as one.
  if (step.thresholdMin && step.thresholdMax) {
    return Money::format(*step.thresholdMin) + "\u2013" + Money::format(*step.thresholdMax);
  }
  if (step.thresholdMin) return "from " + Money::format(*step.thresholdMin);
  if (step.thresholdMax) return "up to " + Money::format(*step.thresholdMax);
  return "any amount";
}

std::string approvalStepWho(const CadixFinanceApprovalStep& step) {
  // A named approver wins over a role, and an id of blanks counts as none.
  if (!tessarel::trimText(step.approverId).empty()) return "a named approver";
  const std::string role(tessarel::trimText(step.approverRole));
  // Compared after trimming, so " Approver " also falls through to "any project member", while
  // "approver" in lower case is worded as a role.
  if (!role.empty() && role != "Approver") return tessarel::wireValueWords(role);
  return "any project member";
}

}  // namespace

std::string approvalStepSummary(const CadixFinanceApprovalStep& step) {
  return approvalStepWho(step) + " \u00b7 " + approvalStepBand(step) + " \u00b7 " + std::string(step.modeLabel());
}

}  // namespace cadix
